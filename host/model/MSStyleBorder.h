#pragma once

#include "model/MSStyleBasicFill.h"

// A border of a style: position 0 centre, 1 inside, 2 outside; thickness in points.
class MSStyleBorder : public MSStyleBasicFill
{
public:
    using MSStyleBasicFill::MSStyleBasicFill;
    QString className() const override { return QStringLiteral("MSStyleBorder"); }
    int position() const { return int(json()["position"].toInteger(0)); }
    double thickness() const { return json()["thickness"].toDouble(1); }
};
