#pragma once

#include "model/MSColor.h"
#include "model/MSLayer.h"

// A slice: an area of the canvas to export. Not a styled layer.
class MSSliceLayer : public MSLayer
{
public:
    QString className() const override { return QStringLiteral("MSSliceLayer"); }
    bool hasBackgroundColor() const { return json()["hasBackgroundColor"].toBool(false); }
    MSColor backgroundColor() const { return MSColor::fromJson(json()["backgroundColor"]); }

    // A new slice for the given document; insert it with insertLayer/addLayer.
    static std::shared_ptr<MSSliceLayer> sliceWithRect(MSDocumentData& document, const QRectF& rect);

protected:
    using MSLayer::MSLayer;
    friend class YLHostLayerFactory;
};
