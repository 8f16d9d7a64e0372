#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerData.h"

#include <QList>
#include <QRectF>

class MSLayer;
class QPainterPath;

// Rectangles of host layers in canvas coordinates: a layer's outline, the area its borders, shadows and
// blurs make visible, and the extent of already-built child records.
class YLDesignUploadGetLayerBounds
{
public:
    // The bounding box of the layer's outline.
    static QRectF getAbsoluteRect(const MSLayer* layer);
    // The outline's box widened by the enabled borders, shadows and blurs.
    static QRectF getAbsoluteInfluenceRect(const MSLayer* layer);
    // The rectangle around the bounds of the records, masks left out. An empty list gives an origin of
    // 9999999999 and a negative size.
    static QRectF getAbsoluteRectByChildren(const QList<YLModelLayerDataPtr>& children);
    // The bounding box of the rectangle rotated by degrees about its centre.
    static QRectF getRotateRect(const QRectF& rect, double rotate);
    // The bounding box of the path rotated by degrees about the centre of its bounding box.
    static QRectF getPathRotatedBoundingBoxByCenter(const QPainterPath& path, double rotate);
};
