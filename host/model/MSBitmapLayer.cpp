/*
 * Finds a bitmap's image bytes, derives a number from them and builds new bitmaps. An image with a
 * "_ref" is read through the document, one without comes from base64 text in the layer's JSON.
 * bitmapWithImageData writes the second form, which imageData can read back without an archive.
 */
#include "model/MSBitmapLayer.h"

#include "model/MSDocumentData.h"
#include "model/YLHostLayerFactory_p.h"

#include <QCryptographicHash>

QString MSBitmapLayer::imageReference() const
{
    return json()["image"]["_ref"].toString();
}

QByteArray MSBitmapLayer::imageData() const
{
    const YLHostJsonView image = json()["image"];
    const QString reference = image["_ref"].toString();
    if (!reference.isEmpty()) {
        // A layer that outlives its document has no way to the archive any more and gives no
        // bytes.
        MSDocumentData* data = documentData();
        return data ? data->dataForEntry(reference) : QByteArray();
    }
    const QString inlineData = image["data"]["_data"].toString();
    return QByteArray::fromBase64(inlineData.toLatin1());
}

qint64 MSBitmapLayer::imageHash() const
{
    QByteArray digest;
    const QString reference = imageReference();
    if (!reference.isEmpty()) {
        // The document remembers digests of entries, so asking again does not read and hash the
        // image again.
        const MSDocumentData* data = documentData();
        digest = data ? data->digestForEntry(reference) : QByteArray();
    } else if (const QByteArray data = imageData(); !data.isEmpty()) {
        digest = QCryptographicHash::hash(data, QCryptographicHash::Sha1);
    }
    if (digest.size() < 8)
        return 0;
    quint64 value = 0;
    // The first byte ends up highest: 00 00 00 00 00 00 01 02 gives 258. The quint8 cast stops
    // bytes from 0x80 up from being sign-extended over the bits already collected.
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | quint8(digest[i]);
    return qint64(value);
}

std::shared_ptr<MSBitmapLayer> MSBitmapLayer::bitmapWithImageData(MSDocumentData& document, const QByteArray& imageData,
                                                                  const QString& name, const QRectF& frame)
{
    auto bitmap = std::dynamic_pointer_cast<MSBitmapLayer>(YLHostLayerFactory::create(document, "bitmap", name, frame));
    if (!bitmap)
        return nullptr;
    YLHostJson* json = YLHostLayerFactory::jsonOf(*bitmap);
    YLHostJsonAllocator& allocator = YLHostLayerFactory::storageOf(*bitmap)->allocator();
    // The allocator copies the characters, because text is gone when the lambda returns.
    const auto base64 = [&allocator](const QByteArray& bytes) {
        const QByteArray text = bytes.toBase64();
        YLHostJson data(rapidjson::kObjectType);
        data.AddMember("_data", YLHostJson(text.constData(), rapidjson::SizeType(text.size()), allocator), allocator);
        return data;
    };
    YLHostJson image(rapidjson::kObjectType);
    image.AddMember("_class", "MSJSONOriginalDataReference", allocator);
    image.AddMember("_ref_class", "MSImageData", allocator);
    image.AddMember("data", base64(imageData), allocator);
    image.AddMember("sha1", base64(QCryptographicHash::hash(imageData, QCryptographicHash::Sha1)), allocator);
    YLHostJsonWrite::set(json, "image", std::move(image), allocator);
    YLHostJsonWrite::setBool(json, "fillReplacesImage", false, allocator);
    YLHostJsonWrite::setNumber(json, "intendedDPI", 72, allocator);
    return bitmap;
}
