/*
 * Reads the pasteboard, pastes onto the current page through MSLayerPaster and selects the result.
 */
#include "app/MSPasteAction.h"

#include "app/MSLayerPaster.h"
#include "app/MSPasteboardManager.h"
#include "model/MSDocument.h"
#include "model/MSPage.h"

bool MSPasteAction::performAction()
{
    if (!m_document)
        return false;
    const std::optional<MSPasteboardLayers> layers =
        MSPasteboardManager::applicationPasteboardManager()->readPasteboardLayers();
    const std::shared_ptr<MSPage> page = m_document->currentPage();
    if (!layers || layers->isEmpty() || !page)
        return false;
    const QList<MSLayerPtr> pasted = MSLayerPaster::pasteLayers(*layers, page.get());
    // When no layer was taken in, the old selection stays. Masters may have been added to the
    // document by then.
    if (pasted.isEmpty())
        return false;
    m_document->setSelectedLayers(pasted);
    return true;
}
