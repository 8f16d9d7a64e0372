/*
 * Works through one pending list instead of recursing. Each symbol id found on an instance is
 * recorded and its master, if the document has one, joins the same list, so symbols used inside
 * masters surface too. visitedMasters lets the loop end when masters use each other.
 */
#include "archive/MSPasteboardLayersBase.h"

#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"

QSet<QString> MSPasteboardLayersBase::usedSymbolsInContainer(const QList<MSLayerPtr>& layers,
                                                             const MSDocumentData* document)
{
    QSet<QString> used;
    QList<MSLayerPtr> pending = layers;
    // Masters are visited once each, so masters that use one another end.
    QSet<QString> visitedMasters;
    auto use = [&](const QString& symbolID) {
        if (symbolID.isEmpty())
            return;
        // Recorded before the master is looked up, so an id with no master, or one met without a
        // document, is still reported.
        used.insert(symbolID);
        if (!document || visitedMasters.contains(symbolID))
            return;
        visitedMasters.insert(symbolID);
        if (const auto master = document->symbolWithID(symbolID))
            pending.append(master);
    };
    while (!pending.isEmpty()) {
        const MSLayerPtr layer = pending.takeLast();
        if (!layer)
            continue;
        QList<MSLayerPtr> tree{layer};
        if (auto* group = dynamic_cast<const MSLayerGroup*>(layer.get()))
            tree += group->allDescendants();
        for (const MSLayerPtr& member : tree) {
            auto* instance = dynamic_cast<const MSSymbolInstance*>(member.get());
            if (!instance)
                continue;
            use(instance->symbolID());
            const QVariantMap overrides = instance->overrides();
            for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
                // A key such as "A1_symbolID" holds the id of the symbol swapped in; use() drops
                // an empty value.
                if (it.key().endsWith(QLatin1String("_symbolID")))
                    use(it.value().toString());
            }
        }
    }
    return used;
}
