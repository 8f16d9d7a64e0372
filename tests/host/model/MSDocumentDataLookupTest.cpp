#include "support/YLTestSupport.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"

TEST(MSDocumentDataLookupTest, LookupsFollowLayersAndMastersThatMove)
{
    std::unique_ptr<MSDocument> document =
        MSDocument::readFromFile(YLTestSupport::fixturePath(QStringLiteral("v139-sample-file.sketch")));
    ASSERT_TRUE(document);
    MSDocumentData* data = document->documentData();
    const QList<std::shared_ptr<MSSymbolMaster>> masters = data->allSymbols();
    ASSERT_FALSE(masters.isEmpty());
    const std::shared_ptr<MSSymbolMaster> master = masters.first();
    ASSERT_EQ(data->symbolWithID(master->symbolID()), master);

    // A new plain group is found at once; the masters stay as they were.
    const std::shared_ptr<MSLayerGroup> group = MSLayerGroup::groupWithFrame(*data, QRectF(0, 0, 10, 10));
    ASSERT_TRUE(group);
    document->pages().first()->addLayer(group);
    EXPECT_EQ(data->layerWithID(group->objectID()), group);
    EXPECT_EQ(data->symbolWithID(master->symbolID()), master);

    // A master taken out of its page is no longer the document's.
    MSLayerGroup* page = master->parentGroup();
    ASSERT_TRUE(page);
    page->removeLayer(master.get());
    EXPECT_NE(data->symbolWithID(master->symbolID()), master);
    EXPECT_FALSE(data->layerWithID(master->objectID()));
    page->addLayer(master);
    EXPECT_EQ(data->symbolWithID(master->symbolID()), master);
}
