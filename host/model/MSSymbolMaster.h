#pragma once

#include "model/MSArtboardGroup.h"

class MSSymbolInstance;

// A symbol master. Instances find it by symbolID (not by objectID).
class MSSymbolMaster : public MSArtboardGroup
{
public:
    QString className() const override { return QStringLiteral("MSSymbolMaster"); }
    QString symbolID() const { return json()["symbolID"].toString(); }
    bool allowsOverrides() const { return json()["allowsOverrides"].toBool(true); }
    // Every master used inside this one, recursively, each once, in the order first met
    // (local masters first, then the document's foreign ones).
    QList<std::shared_ptr<MSSymbolMaster>> nestedSymbols() const;
    // A new instance of this master at the master's frame, not in any group yet; nullptr outside a document.
    std::shared_ptr<MSSymbolInstance> newSymbolInstance() const;

protected:
    using MSArtboardGroup::MSArtboardGroup;
    friend class YLHostLayerFactory;
};
