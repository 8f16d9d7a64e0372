#pragma once

#include "model/MSStyledLayer.h"

#include <vector>

// A group of layers; also the base of artboards, symbol masters, pages and shape groups.
// On a host from 2025.1.1 a file's artboard, frame or graphic is an MSLayerGroup with isCanvasFrame().
class MSLayerGroup : public MSStyledLayer
{
public:
    ~MSLayerGroup() override;
    QString className() const override { return QStringLiteral("MSLayerGroup"); }

    // The direct children, bottom first, as a snapshot: changing the group later does not change it.
    QList<MSLayerPtr> layers() const;
    // The same direct children under the names newer (containedLayers, count) and older
    // (children, containedLayersCount) hosts use.
    QList<MSLayerPtr> containedLayers() const { return layers(); }
    QList<MSLayerPtr> children() const { return layers(); }
    int count() const { return int(m_layers.size()); }
    int containedLayersCount() const { return count(); }
    MSLayerPtr layerAtIndex(int index) const;
    int indexOfLayer(const MSLayer* layer) const;

    // Puts a layer into this group at an index (clamped); it leaves its old group first.
    // A layer of another document is copied into this one. Returns the layer now in the group.
    MSLayerPtr insertLayer(const MSLayerPtr& layer, int index);
    MSLayerPtr addLayer(const MSLayerPtr& layer) { return insertLayer(layer, count()); }
    // Adds the layers on top, in order; returns the layers now in the group.
    QList<MSLayerPtr> addLayers(const QList<MSLayerPtr>& layers);
    bool removeLayer(const MSLayer* layer);
    bool removeLayer(const MSLayerPtr& layer) { return removeLayer(layer.get()); }

    // 0 a plain group, 1 a frame, 2 a graphic (2025 files); 0 in older files.
    int groupBehavior() const;
    // A frame or graphic directly on the canvas, a file's artboard, or a symbol master.
    virtual bool isCanvasFrame() const;
    // Whether the group cuts its children to its bounds (artboards, frames that clip).
    virtual bool clipsContents() const;
    bool hasClickThrough() const;
    // Smart layout ("groupLayout" inferred) lets the group grow with its contents.
    bool shouldGrowSizeOfGroupForInferredLayout() const;

    // Every layer below this group, depth first, parents before children.
    QList<MSLayerPtr> allDescendants() const;

    // A new empty group with a frame, for the given document; insert it with insertLayer/addLayer.
    static std::shared_ptr<MSLayerGroup> groupWithFrame(MSDocumentData& document, const QRectF& frame);

protected:
    using MSStyledLayer::MSStyledLayer;

private:
    void relinkChildren(); // after the JSON array changed
    std::vector<MSLayerPtr> m_layers;
    bool m_fromArtboardFile = false; // an artboard read on a host with canvas frames

    friend class YLHostLayerFactory;
};
