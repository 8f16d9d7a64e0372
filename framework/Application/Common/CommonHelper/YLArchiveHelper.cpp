/*
 * Turns layers into archive bytes and archive bytes back into host objects. On the way out a layer
 * is frozen into an immutable copy, run through the JSON archiver and placed as the root of a
 * header the host itself writes; both the plain form and the form with symbol masters end in that
 * same wrapping step. On the way in the bytes are checked for size and shape before the unarchiver
 * sees them. Which masters travel along depends on the host version and the layer's class.
 * Failures come back as an empty optional or a null object.
 */
#include "Application/Common/CommonHelper/YLArchiveHelper.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLSketchVersionHelper.h"

#include "app/MSLayerArray.h"
#include "archive/MSImmutableLayer.h"
#include "archive/MSJSONDataArchiver.h"
#include "archive/MSJSONDataUnarchiver.h"
#include "archive/MSPasteboardLayersBase.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// A header without "_class" "MSArchiveHeader" is a bare archive of this format.
constexpr int kBareArchiveVersion = 95;

// The frozen copy is a temporary that lives until the end of the return expression, so the raw
// pointer stays valid for the whole call.
QJsonObject dictionaryOf(const MSLayer* layer)
{
    return YLArchiveHelper::immutableModelObjectToDictionary(MSImmutableLayer::fromLayer(layer).get());
}

// Indexing once spares a walk through the document's masters for every id looked up. If two
// masters shared an id, the later one would win.
QHash<QString, std::shared_ptr<MSSymbolMaster>> symbolsByID(const MSDocumentData& data)
{
    QHash<QString, std::shared_ptr<MSSymbolMaster>> index;
    for (const std::shared_ptr<MSSymbolMaster>& master : data.allSymbols())
        index.insert(master->symbolID(), master);
    return index;
}

// The masters an archived layer needs. Nothing when the layer's class collects none (its archive then
// has a plain root).
std::optional<QJsonObject> collectSymbols(const std::shared_ptr<MSLayer>& object, MSDocumentData& data)
{
    // Keyed by symbol id, so a master reached by several routes is written once.
    QJsonObject symbols;
    // A master the document does not have is left out rather than written as nothing.
    auto enter = [&symbols](const QString& symbolID, const std::shared_ptr<MSSymbolMaster>& master) {
        // A lookup of an unknown id in the index gives a null pointer, which this test drops.
        if (!symbolID.isEmpty() && master)
            symbols.insert(symbolID, dictionaryOf(master.get()));
    };
    YLSketchVersionHelper& version = YLSketchVersionHelper::instance();
    // From 88 on the layer's class decides: an instance or master brings its master and the nested
    // ones, a group brings those of its instances, and other classes collect nothing.
    if (version.isGreateAndEqualWithString(u"88"_s)) {
        const QHash<QString, std::shared_ptr<MSSymbolMaster>> index = symbolsByID(data);
        if (YLCommonUtils::isSymbolInstance(object.get()) || YLCommonUtils::isSymbolMaster(object.get())) {
            std::shared_ptr<MSSymbolMaster> master =
                YLCommonUtils::isSymbolMaster(object.get())
                    ? std::static_pointer_cast<MSSymbolMaster>(object)
                    : static_cast<const MSSymbolInstance*>(object.get())->symbolMaster();
            // An instance may have no master. The result is then an empty object, not an absent
            // one, so the archive still gets the root with "layers" and "symbols".
            if (master) {
                // The master is entered directly, so it is written even if the document's index
                // lacks it. Nested masters go through the index and are left out when it does not
                // know them.
                enter(master->symbolID(), master);
                for (const std::shared_ptr<MSSymbolMaster>& nested : master->nestedSymbols())
                    enter(nested->symbolID(), index.value(nested->symbolID()));
            }
            return symbols;
        }
        // The exact class name is compared, so a layer reporting another name does not count as a
        // group here, even if its class derives from one.
        if (object->className() == u"MSLayerGroup"_s) {
            for (const std::shared_ptr<MSLayer>& child : YLCommonUtils::getLayerChildren(object.get())) {
                if (!YLCommonUtils::isSymbolInstance(child.get()))
                    continue;
                const std::shared_ptr<MSSymbolMaster> master =
                    static_cast<const MSSymbolInstance*>(child.get())->symbolMaster();
                if (master)
                    enter(master->symbolID(), index.value(master->symbolID()));
            }
            return symbols;
        }
        // Absent differs from empty: it makes archiveDataFromSketchObject write the layer itself
        // as the root.
        return std::nullopt;
    }
    // Older hosts search the layer for the symbols it uses.
    const QSet<QString> used =
        version.isGreateAndEqualWithString(u"84"_s)
            ? MSPasteboardLayersBase::usedSymbolsInContainer(QList<MSLayerPtr>{object}, &data)
            : MSPasteboardLayersBase::usedSymbolsInContainer(MSLayerArray::arrayWithLayer(object), &data);
    const QHash<QString, std::shared_ptr<MSSymbolMaster>> index = symbolsByID(data);
    for (const QString& symbolID : used)
        enter(symbolID, index.value(symbolID));
    // This path returns an object even when no symbol was found, so the older hosts never get the
    // plain root when dependencies are asked for.
    return symbols;
}

} // namespace

// The archiver yields bytes, which are parsed again so that the result can be nested in a larger
// JSON object. Bytes that do not parse give an empty object.
QJsonObject YLArchiveHelper::immutableModelObjectToDictionary(const MSImmutableLayer* object)
{
    MSJSONDataArchiver archiver;
    archiver.setArchiveObjectIDs(true);
    return QJsonDocument::fromJson(archiver.archivedDataWithRootObject(object)).object();
}

std::optional<QByteArray> YLArchiveHelper::wrapArchiveDataInHeader(const QByteArray& rootData)
{
    const QJsonDocument root = QJsonDocument::fromJson(rootData);
    if (!root.isObject())
        return std::nullopt;
    // An empty layer is archived only to obtain the header; its root is replaced by the insert
    // below.
    QJsonObject header = QJsonDocument::fromJson(MSJSONDataArchiver::archivedDataWithHeaderAndRootObject(
                                                     MSImmutableLayer::emptyLayer().get()))
                             .object();
    header.insert(u"root"_s, root.object());
    const std::optional<QString> text = YLCommonUtils::dictionaryToJSON(header);
    return text ? std::optional<QByteArray>(text->toUtf8()) : std::nullopt;
}

std::optional<QByteArray> YLArchiveHelper::archiveDataFromSketchObject(const std::shared_ptr<MSLayer>& object,
                                                                       const YLArchiveOptions* options)
{
    if (!object)
        return std::nullopt;
    // Frozen once and used by both forms of the archive.
    const std::shared_ptr<MSImmutableLayer> frozen = MSImmutableLayer::fromLayer(object.get());
    auto plainArchive = [&frozen]() -> std::optional<QByteArray> {
        MSJSONDataArchiver archiver;
        archiver.setArchiveObjectIDs(true);
        return wrapArchiveDataInHeader(archiver.archivedDataWithRootObject(frozen.get()));
    };
    if (!options || !options->includeDependencies)
        return plainArchive();
    // The document is held by a QPointer, so this also catches one that was destroyed after the
    // options were filled in.
    if (!options->document || !options->document->documentData()) {
        YL_LOG(u"Options must include \"document\" when \"includeDependencies\" is true"_s);
        return std::nullopt;
    }
    const std::optional<QJsonObject> symbols = collectSymbols(object, *options->document->documentData());
    if (!symbols)
        return plainArchive();
    // For a group holding one instance of master A this is {"layers": [group], "symbols": {"A":
    // master}}.
    const QJsonObject root{{u"layers"_s, QJsonArray{immutableModelObjectToDictionary(frozen.get())}},
                           {u"symbols"_s, *symbols}};
    const std::optional<QString> text = YLCommonUtils::dictionaryToJSON(root);
    return text ? wrapArchiveDataInHeader(text->toUtf8()) : std::nullopt;
}

YLHostUnarchivedObject YLArchiveHelper::sketchObjectFromArchiveData(const QByteArray& data)
{
    // Read as JSON only: there is no fallback to other archive forms.
    const YLHostArchiveLimits limits;
    // Checked before parsing, so oversized data costs no parse. The same limits go on to the
    // unarchiver.
    if (data.size() > limits.maxSize) {
        YL_LOG(u"archive data refused: %1 bytes is more than %2"_s.arg(data.size()).arg(limits.maxSize));
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(data, &parseError);
    if (!json.isObject()) {
        YL_LOG(u"archive data refused: not a JSON object (%1)"_s.arg(parseError.errorString()));
        return {};
    }
    const QJsonObject parsed = json.object();
    // Without a header the whole object is the root; with one, both values are replaced below.
    int version = kBareArchiveVersion;
    QJsonValue root = parsed;
    if (parsed.value(u"_class"_s).toString() == u"MSArchiveHeader"_s) {
        // The fraction is dropped, so 95.5 reads as 95; a missing or non-numeric version reads as
        // 0.
        version = int(float(parsed.value(u"version"_s).toDouble()));
        root = parsed.value(u"root"_s);
    }
    // A header without "root" gives an undefined value, which is no object and is refused below.
    const std::optional<QString> text =
        root.isObject() ? YLCommonUtils::dictionaryToJSON(root.toObject()) : std::nullopt;
    if (!text) {
        YL_LOG(u"archive data refused: its root is not an object"_s);
        return {};
    }
    bool corrupt = false;
    QString error;
    // The unarchiver's entry point differs by name: hosts below 64 take the first, 64 and later
    // the second.
    const YLHostUnarchivedObject object =
        YLSketchVersionHelper::instance().isLessWithString(u"64"_s)
            ? MSJSONDataUnarchiver::unarchiveObjectWithString(*text, version, &corrupt, &error, limits)
            : MSJSONDataUnarchiver::unarchivedObjectWithString(*text, version, &corrupt, &error, limits);
    if (object.isNull())
        YL_LOG(u"archive data refused: %1"_s.arg(error));
    return object;
}
