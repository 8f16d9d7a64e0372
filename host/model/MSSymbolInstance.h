#pragma once

#include "model/MSStyledLayer.h"

#include <QVariantMap>

class MSSymbolMaster;

// An instance of a symbol master, found by symbolID among the document's local masters, then its
// foreign (library) masters.
class MSSymbolInstance : public MSStyledLayer
{
public:
    QString className() const override { return QStringLiteral("MSSymbolInstance"); }

    QString symbolID() const { return json()["symbolID"].toString(); }
    // nullptr when the master is missing.
    std::shared_ptr<MSSymbolMaster> symbolMaster() const;
    // The file's "overrideValues" list of {"overrideName", "value"}, as stored.
    YLHostJsonView overrideValues() const { return json()["overrideValues"]; }
    // The same as a map: "<path>_<property>" → value.
    QVariantMap overrides() const;
    double scale() const { return json()["scale"].toDouble(1); }

protected:
    using MSStyledLayer::MSStyledLayer;
    friend class YLHostLayerFactory;
};
