/*
 * Turns texts, bytes, colours and JSON into digests, storage keys, random codes and page
 * groupings, keeping no results between calls. Content hashing is layered: data goes through
 * SHA-256 and MD5, and the hex of both is hashed once more with SHA-1 to form the last part of an
 * image's storage path. Input that can't be parsed or written comes back as an empty optional or
 * an undefined JSON value. Page grouping first flattens the group tree, then sorts the items by
 * ids compared as text. Hashing large data is the one job that may borrow a second thread, and its
 * result doesn't depend on that thread ever running.
 */
#include "Application/Common/YLCommonUtils.h"

#include "Application/Common/YLColorHelper.h"
#include "Application/Common/YLContentDigest.h"
#include "Application/Common/YLLog.h"
#include "YLCore/YLBrowser.h"

#include "app/BCSketchInfo.h"
#include "model/MSColor.h"

#include <openssl/evp.h>

#include <QCryptographicHash>
#include <QHash>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <sys/utsname.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The leading decimal integer of a text, read as strtol does, held within 32 bits.
std::int32_t leadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    std::int64_t value = 0;
    // Stops once the value passes 2^31, long before 64 bits could overflow. 2147483648 itself is
    // let through because its negative is a valid 32-bit minimum; "99999999999" leaves the loop
    // early and is clamped to 2147483647.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            break;
    }
    value = negative ? -value : value;
    return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// The leading decimal number of a text; 0 when it begins with none.
double leadingNumber(const QString& text)
{
    // The pattern admits digits, a point and an exponent only, so "nan", "inf" and hex forms read
    // as 0, while "0.5abc" gives 0.5.
    static const QRegularExpression number(u"^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"_s);
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

// Walks nested lists and objects because Qt's JSON writer would otherwise turn NaN or an infinity
// into null without an error.
bool allFinite(const QJsonValue& value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble());
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(), [](const QJsonValue& item) { return allFinite(item); });
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        return std::all_of(object.begin(), object.end(), [](const QJsonValue& item) { return allFinite(item); });
    }
    return true;
}

// An identifier compared by its text; nothing when there is none.
std::optional<QString> idText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Below 9.0e15, just under 2^53, a double holds whole numbers exactly, so the cast loses
        // nothing. The number 12 and the text "12" both become "12" and therefore match.
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        // 17 significant digits are enough to tell any two different doubles apart.
        return QString::number(number, 'g', 17);
    }
    return std::nullopt;
}

// The host's "appVersion" from its version record; "" when the host gives none.
QString hostAppVersion()
{
    return BCSketchInfo::shared()->metadata().value(u"appVersion"_s).toString();
}

} // namespace

QString YLCommonUtils::stringHashDigest(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // As many bytes as the text has UTF-16 units: the whole text only when it is ASCII.
    const qsizetype length = std::min(text.size(), utf8.size());
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(utf8.constData(), length), QCryptographicHash::Sha1).toHex());
}

// Hashes all the bytes it is given, so it agrees with stringHashDigest only while they are ASCII.
QString YLCommonUtils::asciiHashDigest(QByteArrayView ascii)
{
    // OpenSSL's SHA-1 uses the processor's SHA instructions: this hashes every artboard's design data.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(ascii.data(), size_t(ascii.size()), digest, &length, EVP_sha1(), nullptr))
        return QString::fromLatin1(QCryptographicHash::hash(ascii, QCryptographicHash::Sha1).toHex());
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

QString YLCommonUtils::formartIdWithIdentify(const QString& identify, const QString& objectID, bool byName)
{
    if (!byName)
        return objectID;
    // The object id comes first in the hashed text although it is the second parameter: identify
    // "p" and id "A1" hash "A1-p".
    return stringHashDigest(objectID + u'-' + identify);
}

namespace {

// One digest of OpenSSL (which uses the processor's instructions); Qt's own when OpenSSL refuses.
QByteArray evpDigest(const QByteArray& data, const EVP_MD* type, QCryptographicHash::Algorithm fallback)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(data.constData(), size_t(data.size()), digest, &length, type, nullptr))
        return QCryptographicHash::hash(data, fallback);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

} // namespace

namespace {

// MD5 over the data in chunks, fed by whichever thread takes the next chunk.
struct Md5Chunks
{
    static constexpr qsizetype Chunk = qsizetype(64) << 10;

    // The context may be null here; ok then stays false and step() leaves it untouched.
    explicit Md5Chunks(const QByteArray& bytes) : data(bytes), context(EVP_MD_CTX_new())
    {
        ok = context && EVP_DigestInit_ex(context, EVP_md5(), nullptr);
    }
    ~Md5Chunks() { EVP_MD_CTX_free(context); }
    // A copy would free the same context twice.
    Md5Chunks(const Md5Chunks&) = delete;
    Md5Chunks& operator=(const Md5Chunks&) = delete;

    // False when no chunk is left.
    bool step()
    {
        // The lock covers both taking a chunk and hashing it. MD5 depends on byte order, so if
        // only the offset were guarded, two threads could feed their chunks in the wrong order.
        std::lock_guard guard(lock);
        if (next >= data.size())
            return false;
        const qsizetype count = std::min(Chunk, data.size() - next);
        ok = ok && EVP_DigestUpdate(context, data.constData() + next, size_t(count));
        // Advances even after a failed update, so that the loops calling step() still end; ok
        // carries the failure to the final step.
        next += count;
        return true;
    }

    std::mutex lock;
    const QByteArray data; // shared, not copied: a helper that starts late keeps it alive
    EVP_MD_CTX* context;
    qsizetype next = 0;
    bool ok = false;
};

} // namespace

QString YLCommonUtils::computeHashForData(const QByteArray& data)
{
    // Both digests in one pass on this thread, at about the cost of MD5 alone, where the processor allows.
    if (const std::optional<YLContentDigest::Digests> both = YLContentDigest::md5AndSha256(data)) {
        // fromRawData only borrows the digest's memory, but toHex builds a new array, so nothing
        // returned points into the digests.
        const auto bytes = [](const auto& digest, qsizetype count) {
            return QByteArray::fromRawData(reinterpret_cast<const char*>(digest.data()), count).toHex();
        };
        // 16 bytes of each digest give 32 hex digits each, SHA-256 first. The other two paths
        // below must build the same 64 digits, or equal data would hash differently depending on
        // its size or the processor.
        return asciiHashDigest(bytes(both->sha256, 16) + bytes(both->md5, 16));
    }
    // From this size a pooled thread feeds MD5, the slower digest, while this thread runs SHA-256; then
    // this thread feeds MD5's remaining chunks itself. On a busy machine, where the helper starts late
    // or not at all, that costs no more than one thread doing both; nobody waits for the helper.
    constexpr qsizetype ParallelFrom = qsizetype(256) << 10;
    if (data.size() < ParallelFrom) {
        const QByteArray sha256 = evpDigest(data, EVP_sha256(), QCryptographicHash::Sha256);
        const QByteArray md5 = evpDigest(data, EVP_md5(), QCryptographicHash::Md5);
        return asciiHashDigest(sha256.left(16).toHex() + md5.toHex());
    }
    // Shared ownership, because the helper may start or finish after this function has returned.
    auto md5 = std::make_shared<Md5Chunks>(data);
    // The result is ignored on purpose: if the pool has no free thread, the loop after SHA-256
    // feeds every chunk.
    QThreadPool::globalInstance()->tryStart([md5] {
        while (md5->step()) {
        }
    });
    const QByteArray sha256 = evpDigest(data, EVP_sha256(), QCryptographicHash::Sha256);
    // When step() returns false here, all chunks have been hashed, not merely handed out, since
    // each update finishes under the lock that step() takes.
    while (md5->step()) {
    }
    QByteArray md5Digest;
    {
        std::lock_guard guard(md5->lock);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        // If any MD5 step failed, the partial state is dropped and the digest is computed again
        // from the whole data.
        md5Digest = md5->ok && EVP_DigestFinal_ex(md5->context, digest, &length)
                        ? QByteArray(reinterpret_cast<const char*>(digest), int(length))
                        : QCryptographicHash::hash(data, QCryptographicHash::Md5);
    }
    // The 64 hex digits are ASCII, so their text digest is the SHA-1 of exactly these bytes.
    return asciiHashDigest(sha256.left(16).toHex() + md5Digest.toHex());
}

// Equal image bytes give an equal path, whatever the image is called.
QString YLCommonUtils::generateOSSImageDir(const QByteArray& imageData)
{
    return u"qiro/sketch/%1"_s.arg(computeHashForData(imageData));
}

QString YLCommonUtils::uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString YLCommonUtils::getSourceFileSaveKey()
{
    return getSourceFileSaveKey(QDateTime::currentDateTime(), uuid());
}

// The date is the local one, so the same instant can fall under different days on machines in
// different time zones.
QString YLCommonUtils::getSourceFileSaveKey(const QDateTime& now, const QString& uuid)
{
    return u"preview/sketchSource/%1/%2"_s.arg(now.toLocalTime().toString(u"yyyy-MM-dd"_s), uuid);
}

QString YLCommonUtils::generateUUID()
{
    // The code lets the service hand out a sign-in token, so it comes from the system's CSPRNG.
    QStringList groups;
    for (int i = 0; i < 8; ++i)
        groups.append(u"%1"_s.arg(QRandomGenerator::system()->generate() & 0xFFFFu, 4, 16, QLatin1Char('0')));
    return u"%1%2-%3-%4-%5-%6%7%8"_s.arg(groups[0], groups[1], groups[2], groups[3], groups[4], groups[5], groups[6],
                                         groups[7]);
}

QString YLCommonUtils::genSketchNameForQiro(const QString& name)
{
    return genSketchNameForQiro(name, QDateTime::currentDateTime());
}

QString YLCommonUtils::genSketchNameForQiro(const QString& name, const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    // For "Home" on 7 March 2025 at 09:05 the result is "Home_2025_3_7_95.sketch".
    return u"%1_%2_%3_%4_%5%6.sketch"_s.arg(name)
        .arg(local.date().year())
        .arg(local.date().month())
        .arg(local.date().day())
        .arg(local.time().hour())
        .arg(local.time().minute());
}

std::optional<QString> YLCommonUtils::dictionaryToJSON(const QJsonObject& dictionary)
{
    if (!allFinite(dictionary))
        return std::nullopt;
    return QString::fromUtf8(QJsonDocument(dictionary).toJson(QJsonDocument::Indented));
}

std::optional<QString> YLCommonUtils::arrayToJSON(const QJsonArray& array)
{
    if (!allFinite(array))
        return std::nullopt;
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

QJsonValue YLCommonUtils::jsonToObject(const QString& text)
{
    // Wrapped in a list, so a top-level text or number parses too.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + text.toUtf8() + ']', &error);
    // The size check rejects what only the added brackets made valid: an empty text gives no
    // elements and "1,2" gives two. The text "null" yields a JSON null, which is distinct from
    // undefined.
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    return document.array().first();
}

QString YLCommonUtils::encodeURIComponent(const QString& text)
{
    // Separators such as "/" and "?" stay as they are, so "a b/c?d" becomes "a%20b/c?d"; "%"
    // itself becomes "%25".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*+,;=:@/?"));
}

std::optional<QString> YLCommonUtils::decodeURIComponent(const QString& text)
{
    const QByteArray encoded = text.toUtf8();
    // Checks every escape beforehand, because fromPercentEncoding reports no error for a malformed
    // one. In "%4" the second digit would lie past the end, so it is refused.
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%')
            continue;
        if (i + 2 >= encoded.size() || !std::isxdigit(uchar(encoded[i + 1])) || !std::isxdigit(uchar(encoded[i + 2])))
            return std::nullopt;
        // Together with the loop's own increment this moves past the whole escape.
        i += 2;
    }
    // Stateless makes a sequence cut off at the end an error; otherwise the decoder would hold it
    // back, waiting for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding takes place when the result is converted to QString, so this must come before
    // hasError() is asked.
    const QString decoded = decoder.decode(QByteArray::fromPercentEncoding(encoded));
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

void YLCommonUtils::openUrlInBrowser(const QString& url)
{
    YLBrowser::instance().openUrl(QUrl(url));
}

QString YLCommonUtils::rgbaToHex(const YLModelRgbaColor& color)
{
    // Held to one byte each, so every pair has two digits.
    const auto pair = [](std::int64_t value) {
        return u"%1"_s.arg(std::clamp<std::int64_t>(value, 0, 255), 2, 16, QLatin1Char('0'));
    };
    // Adding 0.5 before the cast rounds to the nearest byte: alpha 0.5 gives 127.5 + 0.5 = 128,
    // written "80".
    const double alphaByte = color.a * 255 + 0.5;
    // Clamped before the cast, since converting a double outside the integer's range is undefined.
    // NaN and infinities would give no usable byte and become 0, fully transparent.
    const std::int64_t alpha = std::isfinite(alphaByte) ? std::int64_t(std::clamp(alphaByte, 0.0, 255.0)) : 0;
    return u"#%1%2%3%4"_s.arg(pair(color.r), pair(color.g), pair(color.b), pair(alpha));
}

YLModelRgbaColor YLCommonUtils::mscolorToRgbaColor(const MSColor& color)
{
    const YLColorHelper helper(color);
    return YLModelRgbaColor{helper.red, helper.green, helper.blue, helper.alpha};
}

std::optional<YLModelRgbaColor> YLCommonUtils::stringToRgbaColor(const QString& text)
{
    if (text.startsWith(u"rgb"_s)) {
        QString inner = text;
        // "rgba(" has to be told apart first, since it also starts with "rgb" but doesn't contain
        // "rgb(".
        inner.remove(text.startsWith(u"rgba("_s) ? u"rgba("_s : u"rgb("_s);
        inner.remove(u')');
        inner.remove(u' ');
        const QStringList items = inner.split(u',');
        // value() gives an empty text for a missing item, which reads as 0: "rgb(10)" becomes 10,
        // 0, 0 with alpha 1. Channels aren't limited to 0-255 here; rgbaToHex does that when
        // writing.
        YLModelRgbaColor color{leadingInteger(items.value(0)), leadingInteger(items.value(1)),
                               leadingInteger(items.value(2)), 1.0};
        // The count of items decides, not the prefix, so a fourth value in "rgb(1,2,3,0.5)" is
        // taken as alpha too.
        if (items.size() >= 4)
            color.a = leadingNumber(items[3]);
        return color;
    }
    if (text.startsWith(u'#')) {
        const YLColorHelper helper = YLColorHelper::fromHex(text);
        return YLModelRgbaColor{helper.red, helper.green, helper.blue, helper.alpha};
    }
    return std::nullopt;
}

QJsonObject YLCommonUtils::formatPagesFromGroups(const QJsonArray& items, const QJsonArray& groupTree)
{
    // Maps id text to node for the whole tree. If two nodes share an id, the later one in
    // depth-first order replaces the earlier.
    QHash<QString, QJsonObject> nodes;
    for (const QJsonValue& node : parseTreeToArray(groupTree)) {
        if (const auto id = idText(node.toObject().value(u"_id"_s)))
            nodes.insert(*id, node.toObject());
    }

    // Lists rather than hashes, so pages come out in the order in which their first item appeared.
    QList<QJsonObject> coverPages;
    QList<QJsonObject> uploadPages;
    const auto entryWithId = [](QList<QJsonObject>& entries, const std::optional<QString>& id) -> QJsonObject* {
        // Without this, a missing id would equal the missing id of an earlier entry, and unrelated
        // items would be merged. The pointer returned below is valid only until the list grows, so
        // callers use it at once.
        if (!id)
            return nullptr;
        for (QJsonObject& entry : entries) {
            if (idText(entry.value(u"id"_s)) == id)
                return &entry;
        }
        return nullptr;
    };
    const auto addChild = [](QJsonObject& entry, const QJsonValue& item) {
        // toArray() returns a copy, so the extended list has to be put back into the entry.
        QJsonArray children = entry.value(u"children"_s).toArray();
        children.append(item);
        entry.insert(u"children"_s, children);
    };

    for (const QJsonValue& item : items) {
        const QJsonValue pageID = item.toObject().value(u"pageID"_s);
        const std::optional<QString> pageText = idText(pageID);
        if (pageText && nodes.contains(*pageText)) {
            // The entry takes the id as the tree holds it: an item with pageID "12" that matches a
            // node with _id 12 is filed under the number 12.
            const QJsonValue nodeID = nodes.value(*pageText).value(u"_id"_s);
            if (QJsonObject* entry = entryWithId(coverPages, idText(nodeID)))
                addChild(*entry, item);
            else
                coverPages.append({{u"id"_s, nodeID}, {u"children"_s, QJsonArray{item}}});
            continue;
        }
        if (QJsonObject* entry = entryWithId(uploadPages, pageText)) {
            addChild(*entry, item);
            continue;
        }
        // The page's name comes from its first item; names on later items with the same page id
        // are not looked at.
        QJsonObject entry{{u"name"_s, item.toObject().value(u"pageName"_s)}, {u"children"_s, QJsonArray{item}}};
        // An item without a page id gets an entry of its own, without an id.
        if (pageText)
            entry.insert(u"id"_s, pageID);
        uploadPages.append(entry);
    }

    QJsonArray cover;
    for (const QJsonObject& entry : coverPages)
        cover.append(entry);
    QJsonArray upload;
    for (const QJsonObject& entry : uploadPages)
        upload.append(entry);
    return {{u"needUploadPages"_s, upload}, {u"needCoverPages"_s, cover}};
}

// Calls itself on each node's children, and an absent or empty list ends the descent. A node keeps
// its nested "children" in the result, so A holding B, followed by C, gives A, B, C with B still
// inside A.
QJsonArray YLCommonUtils::parseTreeToArray(const QJsonArray& nodes)
{
    QJsonArray flat;
    for (const QJsonValue& node : nodes) {
        flat.append(node);
        const QJsonArray children = node.toObject().value(u"children"_s).toArray();
        for (const QJsonValue& child : parseTreeToArray(children))
            flat.append(child);
    }
    return flat;
}

QJsonValue YLCommonUtils::arrayFind(const QJsonValue& list, const std::function<bool(const QJsonValue&)>& judge)
{
    // An empty function is treated as no match, since calling it would throw.
    if (!list.isArray() || !judge)
        return QJsonValue(QJsonValue::Undefined);
    for (const QJsonValue& element : list.toArray()) {
        if (judge(element))
            return element;
    }
    return QJsonValue(QJsonValue::Undefined);
}

YLSketchVersion YLCommonUtils::getSketchVersion()
{
    const QString text = hostAppVersion();
    YL_LOG(u"sketch version: %1"_s.arg(text));
    return YLSketchVersion(text);
}

// A failed query counts as "not arm64". The comparison is exact, so "aarch64", the name Linux uses
// for the same architecture, gives false.
bool YLCommonUtils::isArm64()
{
    utsname name{};
    if (uname(&name) != 0)
        return false;
    return QString::fromUtf8(name.machine) == u"arm64"_s;
}
