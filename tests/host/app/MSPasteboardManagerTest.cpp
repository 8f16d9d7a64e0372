/*
 * Copies a layer from one document to another through the shared pasteboard and follows its id,
 * its name, the symbol masters it uses and the selection. The pasteboard is shared by the process,
 * so it is cleared at the start and at the end.
 */
#include "app/MSPasteboardManager.h"

#include "app/MSLayerArray.h"
#include "app/MSPasteAction.h"
#include "archive/MSPasteboardLayersBase.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"

#include "support/YLSketchFileBuilder.h"
#include "support/YLTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Returns the first match in page order, or null when no layer has the name.
std::shared_ptr<MSLayer> layerNamed(MSDocument& document, const QString& name)
{
    for (const std::shared_ptr<MSPage>& page : document.pages()) {
        for (const std::shared_ptr<MSLayer>& layer : page->allDescendants()) {
            if (layer->name() == name)
                return layer;
        }
    }
    return nullptr;
}

} // namespace

TEST(MSPasteboardManagerTest, PastedLayersKeepTheirIdsBringTheirMastersAndBecomeTheSelection)
{
    MSPasteboardManager* pasteboard = MSPasteboardManager::applicationPasteboardManager();
    pasteboard->clearPasteboard();
    const auto source = MSDocument::readFromFile(YLTestSupport::testDataPath(u"design/design-symbols-v146.sketch"_s));
    ASSERT_TRUE(source);
    const auto target = MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(146, {}).build());
    ASSERT_TRUE(target);
    // With the pasteboard empty, pasting reports false.
    EXPECT_FALSE(MSPasteAction(target.get()).performAction());

    const std::shared_ptr<MSLayer> home = layerNamed(*source, u"Home"_s);
    ASSERT_TRUE(home);
    // Collected before the paste, to check that every symbol the layer needs arrives with it.
    const QSet<QString> used =
        MSPasteboardLayersBase::usedSymbolsInContainer(QList<MSLayerPtr>{home}, source->documentData());
    ASSERT_FALSE(used.isEmpty());
    pasteboard->writePasteboardLayers(MSPasteboardLayers::pasteboardLayersWithLayers({home}, source->documentData()));
    // Later edits of the original do not reach the pasteboard.
    home->setName(u"Changed"_s);

    ASSERT_TRUE(MSPasteAction(target.get()).performAction());
    const MSLayerPtr pasted = target->selectedLayers().firstLayer();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->objectID(), home->objectID());
    EXPECT_EQ(pasted->name(), u"Home"_s);
    EXPECT_EQ(pasted->parentPage(), target->currentPage().get());
    // The pasted layer must also be registered in the target, not merely placed on its page.
    EXPECT_EQ(target->documentData()->layerWithID(home->objectID()), pasted);
    for (const QString& symbolID : used)
        EXPECT_TRUE(target->documentData()->symbolWithID(symbolID)) << qPrintable(symbolID);

    // A second paste cannot take the same id again.
    ASSERT_TRUE(MSPasteAction(target.get()).performAction());
    const MSLayerPtr again = target->selectedLayers().firstLayer();
    EXPECT_NE(again->objectID(), home->objectID());
    // The target began without layers, so two pastes make exactly two.
    EXPECT_EQ(target->currentPage()->layers().size(), 2);
    pasteboard->clearPasteboard();
}
