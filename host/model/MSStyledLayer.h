#pragma once

#include "model/MSLayer.h"

// A layer that carries a style: groups, shapes, text, bitmaps, symbol instances.
class MSStyledLayer : public MSLayer
{
public:
    QString className() const override { return QStringLiteral("MSStyledLayer"); }

protected:
    using MSLayer::MSLayer;
};
