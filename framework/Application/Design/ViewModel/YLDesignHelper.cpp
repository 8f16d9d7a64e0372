/*
 * Resolves each selected layer to its enclosing artboard and compares object ids, so a selection
 * deep inside an artboard counts for it; null layers and layers outside an artboard are skipped.
 */
#include "Application/Design/ViewModel/YLDesignHelper.h"

#include "model/MSLayer.h"
#include "model/MSLayerGroup.h"

bool YLDesignHelper::isSelectedArtboartd(const QString& artboardID,
                                         const QList<std::shared_ptr<MSLayer>>& selectedLayers)
{
    for (const std::shared_ptr<MSLayer>& layer : selectedLayers) {
        const MSLayerGroup* artboard = layer ? layer->parentArtboard() : nullptr;
        if (artboard && artboard->objectID() == artboardID)
            return true;
    }
    return false;
}
