#pragma once

#include "model/MSExportOptions.h"
#include "model/MSFlowConnection.h"
#include "model/MSModelObject.h"
#include "model/MSRect.h"
#include "model/MSSharedStyle.h"
#include "model/MSStyle.h"

#include <QList>
#include <QPointF>
#include <QPainterPath>
#include <QRectF>

#include <memory>
#include <optional>

class MSDocumentData;
class MSLayer;
class MSLayerGroup;
class MSPage;
class MSSymbolMaster;
using MSLayerPtr = std::shared_ptr<MSLayer>;

// A layer of a document. Layers are shared objects (MSLayerPtr): a list the caller holds keeps them
// alive even when they are removed from their group meanwhile. Properties are read from the file's
// JSON when asked, so values the model does not know stay in the file unchanged.
//
// Threads: reading may happen on any thread while nothing changes the document; changes (setters,
// insert, remove) belong to the main thread.
class MSLayer : public MSModelObject, public std::enable_shared_from_this<MSLayer>
{
public:
    ~MSLayer() override;
    MSLayer(const MSLayer&) = delete;
    MSLayer& operator=(const MSLayer&) = delete;

    // A file class the host does not know is kept as an opaque "MSLayer".
    QString className() const override { return QStringLiteral("MSLayer"); }

    QString name() const;
    void setName(const QString& name);
    bool isVisible() const;
    void setIsVisible(bool visible);
    bool isLocked() const;
    bool hasClippingMask() const;
    void setHasClippingMask(bool mask);
    // 0 outline, 1 alpha.
    int clippingMaskMode() const;
    bool shouldBreakMaskChain() const;
    void setShouldBreakMaskChain(bool breaks);
    // -1 none, 0 union, 1 subtract, 2 intersect, 3 difference.
    int booleanOperation() const;
    // Degrees, counter-clockwise, about the frame's centre.
    double rotation() const;
    bool isFlippedHorizontal() const;
    bool isFlippedVertical() const;
    int resizingConstraint() const;

    // The frame in the parent's coordinates (children of an artboard or frame are relative to it).
    MSRect frame() const;
    void setFrame(const QRectF& frame);
    QRectF rect() const { return frame().rect(); }
    // The frame in canvas coordinates: carried through every ancestor's rotation, flips and origin, and
    // boxed (the layer's own rotation is not applied; see pathForAbsoluteRect()).
    QRectF absoluteRect() const;
    // The layer's outline in canvas coordinates: its frame turned and flipped about its centre, then
    // carried through every ancestor the same way.
    QPainterPath pathForAbsoluteRect() const;
    QPointF absolutePosition() const { return absoluteRect().topLeft(); }
    // The sum of this layer's and its ancestors' rotations.
    double absoluteRotation() const;

    MSLayerGroup* parentGroup() const { return m_parent; }
    // Position among the parent's layers, -1 without a parent.
    int indexInParent() const;
    MSPage* parentPage() const;
    // The nearest enclosing artboard (or canvas frame, or symbol master); nullptr when there is none.
    MSLayerGroup* parentArtboard() const;
    MSSymbolMaster* parentSymbolMaster() const;
    // The document this layer was read into or created for; nullptr once that is closed.
    MSDocumentData* documentData() const;
    // Takes the layer out of its group; the caller's pointer keeps it. False without a parent.
    bool removeFromParent();

    MSExportOptions exportOptions() const { return MSExportOptions(m_storage, m_json); }
    // The prototype link, when the layer has one.
    std::optional<MSFlowConnection> flow() const;
    // The shared style this layer follows ("sharedStyleID", or the style's "sharedObjectID" in old files).
    QString sharedStyleID() const;
    // Links the layer to a shared style by its objectID ("" unlinks it). Main thread.
    void setSharedStyleID(const QString& sharedStyleID);
    // The style; an invalid handle for layers without one (slices, hotspots).
    MSStyle style() const;
    // Gives the layer a copy of the style (main thread); the link to a shared style stays. A text
    // layer's whole text takes the style's text style, when it has one.
    void setStyle(const MSStyle& style);
    // The document's shared style this layer follows (text styles for text layers, else layer styles);
    // nullopt when it follows none or the shared style is missing.
    std::optional<MSSharedStyle> sharedStyle() const;
    // Whether the layer's style has changes its shared style lacks; false without a shared style.
    bool isSharedStyleOutOfSync() const;
    // Makes a new shared style of the document from a copy of this layer's style and links the layer to
    // it: a text style for a text layer, else a layer style. An invalid style for layers without a style.
    MSSharedStyle createSharedStyleWithName(const QString& name);

    // Gives the layer another object id (main thread); "" removes it.
    void setObjectID(const QString& objectID);
    // Moves the layer into a group, below `beforeLayer` of that group (nullptr: on top), keeping its
    // place on the canvas. False when the group cannot take it (itself, a descendant, no document).
    bool moveToLayer(MSLayerGroup* group, const MSLayer* beforeLayer);
    YLHostJsonView userInfo() const { return json()["userInfo"]; }

    // A deep copy, not in any group, in the same document. New ids for it and everything inside when asked.
    MSLayerPtr duplicate(bool freshObjectIDs = true) const;

protected:
    MSLayer(const std::shared_ptr<YLHostDocumentStorage>& storage, void* json);

    void* mutableJson() const { return m_json; }

private:
    MSLayerGroup* m_parent = nullptr; // the group owns this layer

    friend class MSLayerGroup;
    friend class YLHostLayerFactory;
};
