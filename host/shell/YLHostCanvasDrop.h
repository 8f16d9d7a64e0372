#pragma once

#include "model/MSLayer.h"

#include <QPointF>
#include <QStringList>

class MSDocument;
class MSDocumentData;
class QMimeData;

// What the canvas makes of data dropped on it, as the host imports it: SVG text and PNG images become
// layers showing them, and a PDF becomes a layer of its page's size.
class YLHostCanvasDrop
{
public:
    YLHostCanvasDrop() = delete;

    // The kinds of data the canvas takes, in the order it prefers them.
    static QStringList acceptedTypes();
    static bool canTake(const QMimeData* data);
    // A new layer of the document for the first kind of data it can use; nullptr when none is usable.
    static MSLayerPtr layerForMimeData(MSDocumentData& document, const QMimeData* data);
    // Puts the layer with its top left at the point of the current page (canvas coordinates): into the
    // topmost artboard there, else onto the page. The layer is then the only one selected.
    static MSLayerPtr dropLayer(MSDocument& document, const MSLayerPtr& layer, const QPointF& canvasPoint);
};
