/*
 * Resolves a symbol instance against its document and edits its JSON. The master is looked up
 * through the document data by symbolID on each call, so an instance outside a document has none.
 * The detach forms differ only in what they pass to YLHostSymbolDetacher, which builds the group
 * and swaps it in.
 */
#include "model/MSSymbolInstance.h"

#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostLayerFactory_p.h"
#include "model/YLHostSymbolDetacher_p.h"

std::shared_ptr<MSSymbolMaster> MSSymbolInstance::symbolMaster() const
{
    MSDocumentData* data = documentData();
    return data ? data->symbolWithID(symbolID()) : nullptr;
}

QVariantMap MSSymbolInstance::overrides() const
{
    QVariantMap result;
    const YLHostJsonView list = overrideValues();
    for (int i = 0; i < list.size(); ++i) {
        const QString name = list.at(i)["overrideName"].toString();
        // An entry without a name is skipped; when a name occurs twice the later value wins, since
        // insert replaces.
        if (!name.isEmpty())
            result.insert(name, list.at(i)["value"].toVariant());
    }
    return result;
}

std::shared_ptr<MSLayerGroup> MSSymbolInstance::detachStylesAndReplaceWithGroup()
{
    return YLHostSymbolDetacher::detach(*this, false);
}

std::shared_ptr<MSLayerGroup> MSSymbolInstance::detachedGroup() const
{
    return YLHostSymbolDetacher::prepare(*this);
}

std::shared_ptr<MSLayerGroup> MSSymbolInstance::detachStylesAndReplaceWithGroup(std::shared_ptr<MSLayerGroup> prepared)
{
    return YLHostSymbolDetacher::detach(*this, false, std::move(prepared));
}

std::shared_ptr<MSLayerGroup> MSSymbolInstance::detachStylesAndReplaceWithGroupRecursively(bool recursively)
{
    return YLHostSymbolDetacher::detach(*this, recursively);
}

void MSSymbolInstance::setSymbolID(const QString& symbolID)
{
    YLHostJson* json = YLHostLayerFactory::jsonOf(*this);
    if (!json)
        return;
    YLHostJsonWrite::setString(json, "symbolID", symbolID, YLHostLayerFactory::storageOf(*this)->allocator());
}

void MSSymbolInstance::resizeToFitContentsIfNeeded()
{
    const std::shared_ptr<MSSymbolMaster> master = symbolMaster();
    const QRectF own = frame().rect();
    // One zero side is enough: 120 × 0 with a master of 80 × 40 becomes 80 × 40, at the same top
    // left corner.
    if (!master || (own.width() > 0 && own.height() > 0))
        return;
    setFrame(QRectF(own.topLeft(), master->frame().rect().size()));
}
