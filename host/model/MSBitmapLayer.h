#pragma once

#include "model/MSStyledLayer.h"

#include <QByteArray>
#include <QRectF>

#include <memory>

class MSDocumentData;

// A bitmap. Its image is an entry of the archive ("images/<sha1>.png") or data inside the JSON.
class MSBitmapLayer : public MSStyledLayer
{
public:
    QString className() const override { return QStringLiteral("MSBitmapLayer"); }

    // The archive entry of the image, "" for an image stored inside the JSON.
    QString imageReference() const;
    // The image's bytes; empty when they cannot be found.
    QByteArray imageData() const;
    // A stable signed 64-bit value from the image bytes (the first 8 bytes of their SHA-1, big-endian);
    // 0 without image data.
    qint64 imageHash() const;
    bool fillReplacesImage() const { return json()["fillReplacesImage"].toBool(false); }

    // A new bitmap showing the image bytes (kept inside the layer), not in any group yet.
    static std::shared_ptr<MSBitmapLayer> bitmapWithImageData(MSDocumentData& document, const QByteArray& imageData,
                                                              const QString& name, const QRectF& frame);

protected:
    using MSStyledLayer::MSStyledLayer;
    friend class YLHostLayerFactory;
};
