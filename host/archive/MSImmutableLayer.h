#pragma once

#include "model/MSLayer.h"
#include "model/MSModelObject.h"

#include <QByteArray>
#include <QString>

#include <memory>

// A frozen copy of a layer, as archivers and text measurement read it: later changes to the layer do
// not reach it. Its class is the layer's immutable twin ("MSImmutableTextLayer" for a text layer).
// Images the layer shows are carried inside the copy, so it stands on its own outside the document.
class MSImmutableLayer : public MSModelObject
{
public:
    // nullptr for no layer.
    static std::shared_ptr<MSImmutableLayer> fromLayer(const MSLayer* layer);
    // An empty layer (what the archiver's header is made for).
    static std::shared_ptr<MSImmutableLayer> emptyLayer();

    QString className() const override { return m_className; }
    QString superclassName() const override;
    // The frozen file JSON, compact.
    QByteArray jsonText() const { return json().serialized(); }

private:
    MSImmutableLayer() = default;
    QString m_className;
};
