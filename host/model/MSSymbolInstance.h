#pragma once

#include "model/MSStyledLayer.h"

#include <QVariantMap>

class MSLayerGroup;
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
    // Points the instance at another master (main thread).
    void setSymbolID(const QString& symbolID);
    // An instance without a size of its own (zero width or height) takes its master's size; any other
    // instance keeps its frame. Nothing changes when the master is missing.
    void resizeToFitContentsIfNeeded();

    // Replaces this instance, at its place in its group, by a group of its master's layers at the
    // instance's size with its overrides applied, and returns the group. Nested instances stay
    // instances, or are detached too with the recursive forms. nullptr, and nothing changes, when the
    // master is missing or the instance is in no group. Main thread.
    std::shared_ptr<MSLayerGroup> detachStylesAndReplaceWithGroup();
    std::shared_ptr<MSLayerGroup> detachStylesAndReplaceWithGroupRecursively()
    {
        return detachStylesAndReplaceWithGroupRecursively(true);
    }
    // The form older hosts offer: recursive or not by the flag.
    std::shared_ptr<MSLayerGroup> detachStylesAndReplaceWithGroupRecursively(bool recursively);
    // The group the non-recursive detach would put in place, built without changing the document, so
    // any thread may build it while the main thread changes other layers; nullptr when the master is
    // missing. It reads as if in the instance's place (its parent is the instance's) until it is swapped
    // in. Handing it to the detach leaves the main thread only the swap.
    std::shared_ptr<MSLayerGroup> detachedGroup() const;
    std::shared_ptr<MSLayerGroup> detachStylesAndReplaceWithGroup(std::shared_ptr<MSLayerGroup> prepared);

protected:
    using MSStyledLayer::MSStyledLayer;
    friend class YLHostLayerFactory;
};
