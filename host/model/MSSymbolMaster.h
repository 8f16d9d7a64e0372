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

    // Main thread. Changing the symbolID makes the document look its masters up afresh.
    void setSymbolID(const QString& symbolID);
    bool includeBackgroundColorInInstance() const { return json()["includeBackgroundColorInInstance"].toBool(false); }
    void setHasBackgroundColor(bool has);
    void setBackgroundColor(const MSColor& color);
    void setIncludeBackgroundColorInExport(bool include);
    void setIncludeBackgroundColorInInstance(bool include);

    // A new master made from the given one, in no group yet: its layers copied with fresh object ids and
    // a symbolID of its own. Hosts from 2025.1.1 make it as a canvas frame, older ones as an artboard;
    // this model keeps both as masters. nullptr for no master.
    static std::shared_ptr<MSSymbolMaster> convertSymbolToFrame(const std::shared_ptr<MSSymbolMaster>& master);
    static std::shared_ptr<MSSymbolMaster> convertSymbolToArtboard(const std::shared_ptr<MSSymbolMaster>& master);

protected:
    using MSArtboardGroup::MSArtboardGroup;
    friend class YLHostLayerFactory;
};
