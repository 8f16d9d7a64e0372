#pragma once

#include "model/MSLayerGroup.h"

// A combined shape: its children are joined by their boolean operations. Always drawn as one leaf.
class MSShapeGroup : public MSLayerGroup
{
public:
    QString className() const override { return QStringLiteral("MSShapeGroup"); }
    bool isCanvasFrame() const override { return false; }
    int windingRule() const { return int(json()["windingRule"].toInteger(1)); }

protected:
    using MSLayerGroup::MSLayerGroup;
    friend class YLHostLayerFactory;
};
