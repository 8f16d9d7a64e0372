#pragma once

#include "model/MSLayer.h"

#include <QList>

// An ordered list of layers as the host hands it out (a selection, the layers of a paste).
// Newer hosts count it with count(), older ones with containedLayersCount(); both answer here.
class MSLayerArray
{
public:
    MSLayerArray() = default;
    explicit MSLayerArray(QList<MSLayerPtr> layers) : m_layers(std::move(layers)) {}
    static MSLayerArray arrayWithLayer(const MSLayerPtr& layer);
    static MSLayerArray arrayWithLayers(const QList<MSLayerPtr>& layers) { return MSLayerArray(layers); }

    QString className() const { return QStringLiteral("MSLayerArray"); }
    int count() const { return int(m_layers.size()); }
    int containedLayersCount() const { return count(); }
    // nullptr outside 0..count()-1.
    MSLayerPtr layerAtIndex(int index) const;
    MSLayerPtr firstLayer() const { return layerAtIndex(0); }
    QList<MSLayerPtr> layers() const { return m_layers; }
    bool isEmpty() const { return m_layers.isEmpty(); }

private:
    QList<MSLayerPtr> m_layers;
};
