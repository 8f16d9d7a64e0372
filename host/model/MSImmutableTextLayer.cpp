#include "model/MSImmutableTextLayer.h"

#include "model/MSTextLayer.h"
#include "model/YLHostFontTable.h"
#include "model/YLHostLayerFactory_p.h"

MSImmutableTextLayer::MSImmutableTextLayer(const MSTextLayer& layer)
    : MSModelObject(YLHostLayerFactory::storageOf(layer), YLHostLayerFactory::jsonOf(layer)),
      m_fontName(layer.fontPostScriptName()), m_fontSize(layer.fontSize())
{
}

// The renderer lays text out with the same figure, so measured and drawn lines agree.
double MSImmutableTextLayer::defaultLineHeight() const
{
    return YLHostFontTable::defaultLineHeight(m_fontName, m_fontSize);
}
