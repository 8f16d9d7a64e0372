/*
 * Freezes a layer by copying its JSON into new storage, putting image bytes in place of image
 * references there, and binding a new object to the result. The source layer's JSON is only read.
 * The twin's class name is derived from the layer's own, and the superclass is looked up from that
 * name.
 */
#include "archive/MSImmutableLayer.h"

#include "model/MSDocumentData.h"
#include "model/YLHostDocumentStorage_p.h"
#include "model/YLHostLayerFactory_p.h"

#include <QCryptographicHash>

#include <cstring>

namespace {

// Both fields must match, so a file reference to another kind of data stays a reference.
bool isFileReferenceToImage(const YLHostJson& value)
{
    return YLHostJsonRead::string(&value, "_class") == QLatin1String("MSJSONFileReference") &&
           YLHostJsonRead::string(&value, "_ref_class") == QLatin1String("MSImageData");
}

// Image references into the document's archive become the image bytes themselves.
void inlineImages(YLHostJson& value, const MSDocumentData* document, YLHostJsonAllocator& allocator)
{
    if (value.IsObject()) {
        if (isFileReferenceToImage(value)) {
            const QByteArray bytes =
                document ? document->dataForEntry(YLHostJsonRead::string(&value, "_ref")) : QByteArray();
            // With no document or no data for the entry, the reference is left as it was.
            if (bytes.isEmpty())
                return;
            auto base64 = [&allocator](const QByteArray& data) {
                const QByteArray text = data.toBase64();
                YLHostJson wrapped(rapidjson::kObjectType);
                // The allocator makes RapidJSON copy the text, which is needed because the
                // QByteArray is gone once the lambda returns.
                wrapped.AddMember("_data", YLHostJson(text.constData(), rapidjson::SizeType(text.size()), allocator),
                                  allocator);
                return wrapped;
            };
            YLHostJson inlined(rapidjson::kObjectType);
            inlined.AddMember("_class", "MSJSONOriginalDataReference", allocator);
            inlined.AddMember("_ref_class", "MSImageData", allocator);
            inlined.AddMember("data", base64(bytes), allocator);
            // The hash covers the raw image bytes, not their base64 text; its 20 bytes become 28
            // base64 characters.
            inlined.AddMember("sha1", base64(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1)), allocator);
            // Assigning in place keeps the parent's member and changes only its value. Returning
            // then avoids a walk through the new object.
            value = std::move(inlined);
            return;
        }
        for (auto& member : value.GetObject())
            inlineImages(member.value, document, allocator);
    } else if (value.IsArray()) {
        for (YLHostJson& element : value.GetArray())
            inlineImages(element, document, allocator);
    }
}

} // namespace

std::shared_ptr<MSImmutableLayer> MSImmutableLayer::fromLayer(const MSLayer* layer)
{
    if (!layer)
        return nullptr;
    auto storage = std::make_shared<YLHostDocumentStorage>();
    // Everything added to the copy must come from this allocator, so that the tree lives as long
    // as its storage and borrows no memory from the layer's document.
    YLHostJsonAllocator& allocator = storage->document.GetAllocator();
    // A layer without JSON freezes as an empty object.
    if (const YLHostJson* source = YLHostLayerFactory::jsonOf(*layer))
        storage->document.CopyFrom(*source, allocator);
    else
        storage->document.SetObject();
    inlineImages(storage->document, layer->documentData(), allocator);

    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<MSImmutableLayer> frozen(new MSImmutableLayer);
    YLHostModelAccess::set(*frozen, storage, &storage->document);
    const QString className = layer->className();
    // The "MS" prefix is swapped, not doubled: "MSTextLayer" gives "MSImmutableTextLayer".
    frozen->m_className = QStringLiteral("MSImmutable") + (className.startsWith(u"MS") ? className.mid(2) : className);
    return frozen;
}

std::shared_ptr<MSImmutableLayer> MSImmutableLayer::emptyLayer()
{
    auto storage = std::make_shared<YLHostDocumentStorage>();
    storage->document.SetObject();
    std::shared_ptr<MSImmutableLayer> empty(new MSImmutableLayer);
    YLHostModelAccess::set(*empty, storage, &storage->document);
    empty->m_className = QStringLiteral("MSImmutableLayer");
    return empty;
}

QString MSImmutableLayer::superclassName() const
{
    // The host's table knows the text twin; every other twin is an immutable layer.
    if (isKnownClass(m_className))
        return superclassOf(m_className);
    return QStringLiteral("MSImmutableLayer");
}
