/*
 * Builds one-layer arrays, empty for a null layer, and looks layers up with bounds checking.
 */
#include "app/MSLayerArray.h"

MSLayerArray MSLayerArray::arrayWithLayer(const MSLayerPtr& layer)
{
    return layer ? MSLayerArray({layer}) : MSLayerArray();
}

MSLayerPtr MSLayerArray::layerAtIndex(int index) const
{
    return index >= 0 && index < m_layers.size() ? m_layers[index] : nullptr;
}
