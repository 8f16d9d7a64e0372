/*
 * Turns archive text into layers, checking the whole text before it wraps the first one. The
 * checks go from cheap to costly: format number, byte size, a parse with bounded depth, then a
 * walk over the tree. The root is then either a single layer or an object with a "layers" array
 * and optional "symbols". Wrapped layers point into one storage, which is passed along with each
 * of them. A failure gives an empty result and a reason, and the corruption flag separates bad
 * content from an archive that is merely too new.
 */
#include "archive/MSJSONDataUnarchiver.h"

#include "model/MSSymbolMaster.h"
#include "model/YLHostDocumentStorage_p.h"
#include "model/YLHostLayerFactory_p.h"
#include "model/YLHostReadError.h"
#include "model/YLHostSafeName.h"
#include "model/YLHostSketchReader_p.h"
#include "model/YLHostVersion.h"

namespace {

// The classes accepted as a root layer or as an element of "layers". The names must match the
// file's "_class" text exactly, including case.
const QSet<QString> kLayerClasses = {
    QStringLiteral("page"),           QStringLiteral("artboard"),
    QStringLiteral("group"),          QStringLiteral("symbolMaster"),
    QStringLiteral("symbolInstance"), QStringLiteral("text"),
    QStringLiteral("shapeGroup"),     QStringLiteral("shapePath"),
    QStringLiteral("rectangle"),      QStringLiteral("oval"),
    QStringLiteral("polygon"),        QStringLiteral("star"),
    QStringLiteral("triangle"),       QStringLiteral("bitmap"),
    QStringLiteral("slice"),          QStringLiteral("MSImmutableHotspotLayer"),
};

// What layers carry: styles and their parts, text, geometry, export settings, prototyping, layout,
// symbol overrides and data references, from format 88 to today's.
const QSet<QString> kPartClasses = {
    QStringLiteral("MSArchiveHeader"),
    QStringLiteral("rect"),
    QStringLiteral("style"),
    QStringLiteral("fill"),
    QStringLiteral("border"),
    QStringLiteral("borderOptions"),
    QStringLiteral("shadow"),
    QStringLiteral("innerShadow"),
    QStringLiteral("blur"),
    QStringLiteral("color"),
    QStringLiteral("gradient"),
    QStringLiteral("gradientStop"),
    QStringLiteral("graphicsContextSettings"),
    QStringLiteral("colorControls"),
    QStringLiteral("textStyle"),
    QStringLiteral("paragraphStyle"),
    QStringLiteral("fontDescriptor"),
    QStringLiteral("fontReference"),
    QStringLiteral("attributedString"),
    QStringLiteral("stringAttribute"),
    QStringLiteral("MSAttributedString"),
    QStringLiteral("curvePoint"),
    QStringLiteral("path"),
    QStringLiteral("exportOptions"),
    QStringLiteral("exportFormat"),
    QStringLiteral("overrideValue"),
    QStringLiteral("sharedStyle"),
    QStringLiteral("swatch"),
    QStringLiteral("layoutGrid"),
    QStringLiteral("simpleGrid"),
    QStringLiteral("rulerData"),
    QStringLiteral("MSJSONFileReference"),
    QStringLiteral("MSJSONOriginalDataReference"),
    QStringLiteral("MSImmutableOverrideProperty"),
    QStringLiteral("MSImmutableFlowConnection"),
    QStringLiteral("MSImmutableFreeformGroupLayout"),
    QStringLiteral("MSImmutableInferredGroupLayout"),
    QStringLiteral("MSImmutableFlexGroupLayout"),
    QStringLiteral("MSImmutableFlexItem"),
    QStringLiteral("MSImmutableStyleCorners"),
    QStringLiteral("MSImmutablePrototypeViewport"),
    QStringLiteral("MSImmutablePatchInfo"),
};

// Returns false in every case, so a check can report and leave in one statement. Both outputs are
// optional. corrupt is passed as false for an archive that is too new, since its content has not
// been looked at.
bool fail(bool* corruptionDetected, QString* error, const QString& reason, bool corrupt = true)
{
    if (corruptionDetected)
        *corruptionDetected = corrupt;
    if (error)
        *error = reason;
    return false;
}

QString classOf(const YLHostJson& object)
{
    return YLHostJsonRead::string(&object, "_class");
}

// Counts objects and arrays and checks every class and data reference. Depth is already bounded.
bool validate(const YLHostJson& value, qint64 maxObjects, qint64* count, bool* corruptionDetected, QString* error)
{
    // Strings, numbers, booleans and nulls hold nothing to check and do not count towards the
    // limit.
    if (!value.IsObject() && !value.IsArray())
        return true;
    // The count is shared by the whole recursion and raised before the test, so exactly maxObjects
    // passes. With a limit of 3, {"a": [{}]} is accepted as object, array and object; one more
    // container would fail.
    if (++*count > maxObjects)
        return fail(corruptionDetected, error,
                    QStringLiteral("The archive holds more than %1 objects.").arg(maxObjects));
    if (value.IsArray()) {
        for (const YLHostJson& element : value.GetArray()) {
            if (!validate(element, maxObjects, count, corruptionDetected, error))
                return false;
        }
        return true;
    }
    // An object without "_class" is let through, because the root of the dictionary form must not
    // have one.
    if (const YLHostJson* fileClass = YLHostJsonRead::member(&value, "_class")) {
        const QString name = YLHostJsonRead::toString(fileClass);
        // A "_class" that is not a string is refused like an unknown name. The message quotes at
        // most 100 characters, as the name comes from the archive and may be very long.
        if (!fileClass->IsString() || !MSJSONDataUnarchiver::knownClasses().contains(name))
            return fail(corruptionDetected, error,
                        QStringLiteral("The archive holds an object of the unknown class \"%1\".").arg(name.left(100)));
        // A reference names an entry of a document's archive: it must stay inside it.
        if (name == QLatin1String("MSJSONFileReference") &&
            !YLHostSafeName::isSafeEntryPath(YLHostJsonRead::string(&value, "_ref")))
            return fail(corruptionDetected, error, QStringLiteral("The archive refers to data outside a document."));
    }
    // Descends into each member whatever its key, so an unknown class is found even under a key
    // that nothing here reads.
    for (const auto& member : value.GetObject()) {
        if (!validate(member.value, maxObjects, count, corruptionDetected, error))
            return false;
    }
    return true;
}

} // namespace

const QSet<QString>& MSJSONDataUnarchiver::knownClasses()
{
    // Joined once, on the first call. A part such as "fill" is therefore known to validate() but
    // still refused by isLayerClass() as a layer.
    static const QSet<QString> known = kLayerClasses + kPartClasses;
    return known;
}

bool MSJSONDataUnarchiver::isLayerClass(const QString& fileClass)
{
    return kLayerClasses.contains(fileClass);
}

YLHostUnarchivedObject MSJSONDataUnarchiver::unarchivedObjectWithString(const QString& text, int version,
                                                                        bool* corruptionDetected, QString* error,
                                                                        const Limits& limits)
{
    // Cleared first, so a flag left over from an earlier call cannot be taken for this result. On
    // success, error is not written.
    if (corruptionDetected)
        *corruptionDetected = false;
    const int newest = YLHostVersion::newestReadableFormat(YLHostVersion::current());
    // version comes from the caller, not from the text. With newest at 100, 100 is read and 101
    // refused; a negative newest turns the test off.
    if (newest >= 0 && version > newest) {
        fail(corruptionDetected, error,
             QStringLiteral(
                 "The archive was written by a newer version of the host (format %1); this host reads up to format %2.")
                 .arg(version)
                 .arg(newest),
             false);
        return {};
    }
    // The limit applies to the UTF-8 bytes the parser gets, not to characters: ten characters of
    // three bytes each count as 30.
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > limits.maxSize) {
        fail(corruptionDetected, error, QStringLiteral("The archive is larger than %1 bytes.").arg(limits.maxSize));
        return {};
    }

    // Shared ownership lets the parsed tree outlive this call, since the layers returned point
    // into it.
    auto storage = std::make_shared<YLHostDocumentStorage>();
    YLHostReadError readError;
    // Must run before validate(), whose recursion has no depth limit of its own and relies on
    // maxDepth being enforced here.
    if (!YLHostSketchReader::parseJson(utf8, &storage->document, QStringLiteral("archive"), limits.maxDepth,
                                       &readError)) {
        fail(corruptionDetected, error, readError.message);
        return {};
    }
    qint64 count = 0;
    if (!validate(storage->document, limits.maxObjects, &count, corruptionDetected, error))
        return {};

    YLHostLayerFactory::Context context;
    // The same value goes into the context and the storage, so the two agree for each layer
    // wrapped below.
    context.canvasFrames = YLHostVersion::hasCanvasFrames();
    storage->canvasFrames = context.canvasFrames;
    YLHostJson& root = storage->document;
    if (isLayerClass(classOf(root)))
        return YLHostUnarchivedObject::withLayer(YLHostLayerFactory::wrap(storage, &root, context));

    // The lookup returns const pointers, while wrapping needs mutable ones; the cast is valid
    // because the tree belongs to the non-const storage created above.
    auto* layers = const_cast<YLHostJson*>(YLHostJsonRead::member(&root, "layers"));
    auto* symbols = const_cast<YLHostJson*>(YLHostJsonRead::member(&root, "symbols"));
    // A root with a class that is not a layer, such as "fill", ends here. "symbols" may be absent
    // but must be an object if present, while {"layers": []} is accepted and gives an empty list.
    if (root.HasMember("_class") || !layers || !layers->IsArray() || (symbols && !symbols->IsObject())) {
        fail(corruptionDetected, error, QStringLiteral("The archive holds no layer."));
        return {};
    }
    QList<MSLayerPtr> wrapped;
    for (YLHostJson& layer : layers->GetArray()) {
        // One wrong element fails the whole archive: if the third of three is a "fill", the two
        // already wrapped are dropped and no partial list is returned.
        if (!layer.IsObject() || !isLayerClass(classOf(layer))) {
            fail(corruptionDetected, error,
                 QStringLiteral("The archive's layer list holds something that is not a layer."));
            return {};
        }
        // Keeps a pointer to the element inside the tree, so the array must not grow or be
        // reordered afterwards.
        wrapped.append(YLHostLayerFactory::wrap(storage, &layer, context));
    }
    QMap<QString, std::shared_ptr<MSSymbolMaster>> masters;
    if (symbols) {
        for (auto& member : symbols->GetObject()) {
            // The static cast below does no run-time check and depends on this class test.
            if (!member.value.IsObject() || classOf(member.value) != QLatin1String("symbolMaster")) {
                fail(corruptionDetected, error,
                     QStringLiteral("The archive's symbols hold something that is not a symbol master."));
                return {};
            }
            // The explicit length keeps an id whole even if it contains a null character.
            const QString symbolID = QString::fromUtf8(member.name.GetString(), int(member.name.GetStringLength()));
            // RapidJSON keeps repeated keys; insert() overwrites, so the last master under an id
            // wins.
            masters.insert(symbolID, std::static_pointer_cast<MSSymbolMaster>(
                                         YLHostLayerFactory::wrap(storage, &member.value, context)));
        }
    }
    // Without "symbols" the master map is simply empty.
    return YLHostUnarchivedObject::withDictionary(wrapped, masters);
}
