#pragma once

#include <QList>
#include <QString>

#include <memory>

class MSLayer;
class MSSymbolInstance;

// Turns layers into a symbol, as the host's "Create Symbol" command does.
class MSSymbolCreator
{
public:
    // Moves the layers (those sharing the first layer's group) into a new master named `name` and puts an
    // instance of it where they were, at their combined frame. The master goes to the symbols page (made
    // when missing) when asked, else next to the layers. Returns the instance; nullptr, and nothing
    // changes, for no layers or layers outside a document. Main thread.
    static std::shared_ptr<MSSymbolInstance> createSymbolFromLayers(const QList<std::shared_ptr<MSLayer>>& layers,
                                                                    const QString& name, bool onSymbolsPage);
};
