#pragma once

#include "model/MSLayer.h"

// A prototyping hotspot (file class "MSImmutableHotspotLayer"). Not a styled layer.
class MSHotspotLayer : public MSLayer
{
public:
    QString className() const override { return QStringLiteral("MSHotspotLayer"); }

protected:
    using MSLayer::MSLayer;
    friend class YLHostLayerFactory;
};
