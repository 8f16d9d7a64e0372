/*
 * Answers a team's library list from the seeded state and builds library details out of Sketch
 * documents. The list route registered by addAll checks the caller's token, picks the team's seed
 * entries and reshapes each one with its defaults filled in. A detail request enters through
 * referenceLibraryDetail instead, which checks the same token, honours a seeded refusal code and
 * then asks libraryPayload for the content. That function reads a document only when its
 * process-wide cache has no entry for the library and path; the cache is guarded by a mutex
 * because it outlives any single request.
 */
#include "YLStandinLintRoutes.h"
#include "YLBuildPaths.h"

#include "YLStandinAssetRoutes.h"

#include "YLStandinServer.h"

#include "Application/Common/YLAppleFontHelper.h"
#include "Application/Common/YLCommonUtils.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSSymbolMaster.h"
#include "model/MSTextLayer.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>

#include <mutex>

namespace YLStandinLintRoutes {

namespace {

// Seeds may hold an id as a number or as a string, and this gives both the same text, so 42 and
// "42" compare equal. A fraction is cut off (12.9 becomes "12"); null, booleans, arrays, objects
// and missing values become an empty string.
QString text(const QJsonValue& value)
{
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toString();
}

bool isSignedIn(const YLStandinRequest& request, const YLStandinState& state)
{
    // The empty token has to be refused before the scan: a seeded user without a "token" also
    // reads as an empty string and would otherwise match a caller who sent none.
    const QString token = request.bearerToken();
    if (token.isEmpty())
        return false;
    for (const QJsonValue& user : state.data.value(QStringLiteral("users")).toArray()) {
        if (user.toObject().value(QStringLiteral("token")).toString() == token)
            return true;
    }
    return false;
}

QJsonObject seededLibrary(const YLStandinState& state, const QString& libID)
{
    for (const QJsonValue& library : state.data.value(QStringLiteral("libraries")).toArray()) {
        if (library.toObject().value(QStringLiteral("_id")).toString() == libID)
            return library.toObject();
    }
    return {};
}

// A library as the team's list shows it.
QJsonObject listedLibrary(const QJsonObject& seed)
{
    // The fallback applies only when the key is absent. A key that is present but null or empty
    // yields an empty string, so a seed can blank a field on purpose.
    const auto textOr = [&](const char* key, const QString& fallback) {
        const QJsonValue value = seed.value(QLatin1String(key));
        return value.isUndefined() ? fallback : text(value);
    };
    const QString id = seed.value(QStringLiteral("_id")).toString();
    // The fallbacks chain: an entry with just "_id" 7f and "name" Kit is listed with libID and
    // fileId 7f, fileName "Kit.sketch" and version "1.0.0". "editable" comes out true when the
    // seed has no such flag, so a caller that needs the real permission must overwrite it, as the
    // list route does.
    return {
        {QStringLiteral("_id"), id},
        {QStringLiteral("name"), textOr("name", QString())},
        {QStringLiteral("libID"), textOr("libID", id)},
        {QStringLiteral("fileId"), textOr("fileId", id)},
        {QStringLiteral("fileName"), textOr("fileName", textOr("name", QString()) + QStringLiteral(".sketch"))},
        {QStringLiteral("coverUrl"), textOr("coverUrl", QString())},
        {QStringLiteral("fileUrl"), textOr("fileUrl", textOr("fileURL", QString()))},
        {QStringLiteral("version"), textOr("version", QStringLiteral("1.0.0"))},
        {QStringLiteral("updateUser"), textOr("updateUser", QString())},
        {QStringLiteral("updateUserName"), textOr("updateUserName", QString())},
        {QStringLiteral("fileUpdateTime"), textOr("fileUpdateTime", textOr("updateAt", QString()))},
        {QStringLiteral("fileSize"), seed.value(QStringLiteral("fileSize")).toInt(0)},
        {QStringLiteral("editable"), seed.value(QStringLiteral("editable")).toBool(true)},
    };
}

// Wraps the items of one type in a single root group whose id is derived from library and type:
// "lib1" and "color" give "lib1-color". Each item is tied to that group through its collectionID
// and its path, here "ROOT,lib1-color", so the two must stay built from the same id. An empty list
// still yields a group, with empty "items".
QJsonObject group(const QString& libID, const QString& type, const QString& name, const QJsonArray& items)
{
    const QString id = libID + QLatin1Char('-') + type;
    QJsonArray placed;
    int sort = 0;
    for (const QJsonValue& value : items) {
        // toObject() returns a copy, so the additions reach the payload only through the append
        // below. "sort" counts from 0 in the order the items were passed in.
        QJsonObject item = value.toObject();
        item.insert(QStringLiteral("collectionID"), id);
        item.insert(QStringLiteral("libID"), libID);
        item.insert(QStringLiteral("sort"), sort++);
        item.insert(QStringLiteral("path"), QStringLiteral("ROOT,") + id);
        placed.append(item);
    }
    return {{QStringLiteral("_id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("path"), QStringLiteral("ROOT")},
            {QStringLiteral("sort"), 0},
            {QStringLiteral("items"), placed},
            {QStringLiteral("desc"), QString()},
            {QStringLiteral("libID"), libID},
            {QStringLiteral("entityType"), type}};
}

// The font and paragraph settings sit in the style's encoded attributes, and the font is known
// there by its PostScript name. Family and weight are both worked out from that name.
QJsonObject textStyleItem(const MSSharedStyle& style)
{
    const YLHostJsonView attributes = style.value().textStyle()["encodedAttributes"];
    const YLHostJsonView font = attributes["MSAttributedStringFontAttribute"]["attributes"];
    const QString postScriptName = font["name"].toString();
    // The size is sent as a whole number with the fraction dropped, so 13.5 becomes 13.
    QJsonObject item{{QStringLiteral("_id"), style.objectID()},
                     {QStringLiteral("name"), style.name()},
                     {QStringLiteral("sharedStyleID"), style.objectID()},
                     {QStringLiteral("fontFamily"), MSTextLayer::familyForPostScriptName(postScriptName)},
                     {QStringLiteral("fontSize"), qint64(font["size"].toDouble(12))}};
    item.insert(QStringLiteral("fontWeight"), YLAppleFontHelper::weightOfFont(postScriptName));
    const YLHostJsonView paragraph = attributes["paragraphStyle"];
    const YLHostJsonView minimum = paragraph["minimumLineHeight"];
    const YLHostJsonView maximum = paragraph["maximumLineHeight"];
    // A line height is fixed only when minimum and maximum agree: 20 and 20 give 20, while 18 and
    // 24, or a missing bound, leave the key out of the item altogether.
    if (minimum.isNumber() && maximum.isNumber() && minimum.toDouble() == maximum.toDouble())
        item.insert(QStringLiteral("lineHeight"), maximum.toDouble());
    return item;
}

// Collects the four resource lists first and wraps them afterwards, outside the document block.
// The payload therefore has the same four keys, each with one group, whether or not the document
// could be read.
QJsonObject buildPayload(const QString& libID, const QString& documentPath)
{
    QJsonArray colors;
    QJsonArray fontStyles;
    QJsonArray layerStyles;
    QJsonArray components;
    if (const std::unique_ptr<MSDocument> document = MSDocument::readFromFile(documentPath)) {
        // This raw pointer is used only inside the block, while the document it was obtained from
        // is still held.
        const MSDocumentData* data = document->documentData();
        for (const MSSwatch& swatch : data->allSwatches()) {
            colors.append(QJsonObject{{QStringLiteral("_id"), swatch.objectID()},
                                      {QStringLiteral("name"), swatch.name()},
                                      {QStringLiteral("value"),
                                       YLCommonUtils::rgbaToHex(YLCommonUtils::mscolorToRgbaColor(swatch.value()))}});
        }
        for (const MSSharedStyle& style : data->layerTextStyles())
            fontStyles.append(textStyleItem(style));
        for (const MSSharedStyle& style : data->layerStyles()) {
            layerStyles.append(QJsonObject{{QStringLiteral("_id"), style.objectID()},
                                           {QStringLiteral("name"), style.name()},
                                           {QStringLiteral("sharedStyleID"), style.objectID()}});
        }
        // A symbol has two identities here: "symbolId" is the master's symbolID, while "_id" and
        // "symbolMasterId" both carry its object ID. Swapping them would change which one a client
        // looks up.
        for (const std::shared_ptr<MSSymbolMaster>& master : data->allSymbols()) {
            components.append(QJsonObject{{QStringLiteral("_id"), master->objectID()},
                                          {QStringLiteral("name"), master->name()},
                                          {QStringLiteral("symbolId"), master->symbolID()},
                                          {QStringLiteral("symbolMasterId"), master->objectID()}});
        }
    }
    return {
        {QStringLiteral("color"), QJsonArray{group(libID, QStringLiteral("color"), QStringLiteral("Colors"), colors)}},
        {QStringLiteral("fontStyle"),
         QJsonArray{group(libID, QStringLiteral("fontStyle"), QStringLiteral("Text styles"), fontStyles)}},
        {QStringLiteral("layerStyle"),
         QJsonArray{group(libID, QStringLiteral("layerStyle"), QStringLiteral("Layer styles"), layerStyles)}},
        {QStringLiteral("component"),
         QJsonArray{group(libID, QStringLiteral("component"), QStringLiteral("Components"), components)}}};
}

} // namespace

// QDir::filePath returns an absolute name unchanged, so a seed can also point outside the fixtures
// directory.
QString fixturePath(const QString& name)
{
    return QDir(QStringLiteral(YL_STANDIN_FIXTURES_DIR)).filePath(name);
}

// Looks in the cache, builds on a miss and stores the result for the rest of the process, empty
// groups from an unreadable document included.
QJsonObject libraryPayload(const QString& libID, const QString& documentPath)
{
    // Reading a document is the slow part; a reference document does not change while the stand-in runs.
    static std::mutex mutex;
    static QHash<QString, QJsonObject> built;
    // The library ID is part of the key because it is written into the groups and items, so two
    // libraries sharing a document need separate payloads. The newline keeps pairs such as "a" +
    // "bc" and "ab" + "c" apart.
    const QString key = libID + QLatin1Char('\n') + documentPath;
    {
        // The lock covers just the lookup and is released before the slow build, so other
        // libraries are not held up. Two threads may then build the same payload at once; the
        // later insert simply replaces the earlier one.
        std::lock_guard lock(mutex);
        const auto found = built.constFind(key);
        if (found != built.constEnd())
            return *found;
    }
    const QJsonObject payload = buildPayload(libID, documentPath);
    std::lock_guard lock(mutex);
    built.insert(key, payload);
    return payload;
}

YLStandinReply referenceLibraryDetail(const YLStandinRequest& request, const YLStandinState& state,
                                      const QJsonObject& library)
{
    // Sign-in is checked before the seeded refusal, so a caller without a known token gets 401
    // whatever "detailCode" says.
    if (!isSignedIn(request, state))
        return YLStandinReply::envelope(401, QStringLiteral("not signed in"));
    // A missing or non-numeric "detailCode" reads as 0, which means the detail is served.
    const int code = library.value(QStringLiteral("detailCode")).toInt(0);
    if (code != 0)
        return YLStandinReply::envelope(code, QStringLiteral("library not available"));
    return YLStandinReply::ok(libraryPayload(library.value(QStringLiteral("_id")).toString(),
                                             fixturePath(library.value(QStringLiteral("lintFixture")).toString())));
}

void addAll(YLStandinServer& server)
{
    const QString GET = QStringLiteral("GET");

    // Every seeded library of the team.
    server.addApiRoute(GET, QStringLiteral("qv/all/:teamID"),
                       [](const YLStandinRequest& request, YLStandinState& state) {
                           if (!isSignedIn(request, state))
                               return YLStandinReply::envelope(401, QStringLiteral("not signed in"));
                           const QString teamID = request.pathParams.value(QStringLiteral("teamID"));
                           QJsonArray libraries;
                           for (const QJsonValue& library : state.data.value(QStringLiteral("libraries")).toArray()) {
                               // The path parameter is text while the seed's teamID may be a
                               // number, hence the conversion: a seeded 7 matches "qv/all/7".
                               if (text(library.toObject().value(QStringLiteral("teamID"))) != teamID)
                                   continue;
                               QJsonObject listed = listedLibrary(library.toObject());
                               // Without a seeded flag, the caller's role in the team decides.
                               if (!library.toObject().contains(QStringLiteral("editable")))
                                   listed.insert(QStringLiteral("editable"),
                                                 YLStandinAssetRoutes::callerMayEdit(request, state, teamID));
                               libraries.append(listed);
                           }
                           // A team with no matching library gets a successful reply with an empty
                           // list, not an error.
                           return YLStandinReply::ok(libraries);
                       });
}

} // namespace YLStandinLintRoutes
