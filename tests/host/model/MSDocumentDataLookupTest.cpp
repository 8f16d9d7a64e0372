#include "support/YLTestSupport.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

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

TEST(MSDocumentDataLookupTest, ASnapshotKeepsTheModelAsItWasAndOutlivesItsDocument)
{
    std::unique_ptr<MSDocument> document =
        MSDocument::readFromFile(YLTestSupport::fixturePath(u"v121-travel-app.sketch"_s));
    ASSERT_TRUE(document);
    MSDocumentData* data = document->documentData();
    const std::shared_ptr<MSPage> page = data->pages().first();
    ASSERT_FALSE(page->layers().isEmpty());
    const std::shared_ptr<MSLayer> moved = page->layers().first();
    const std::shared_ptr<MSLayer> removed = page->layers().last();
    const QRectF frame = moved->frame().rect();
    const QStringList images = data->otherEntries().filter(u"images/"_s);

    const QByteArray json = data->dumpJSON();
    const std::shared_ptr<const MSDocumentData> snapshot = data->immutableSnapshot();
    ASSERT_TRUE(snapshot);
    moved->setFrame(frame.translated(40, 40));
    removed->removeFromParent();
    data->pages().last()->setName(u"Renamed"_s);

    // The snapshot has its own layers, as they were when it was taken, with the same ids and masters.
    const std::shared_ptr<MSLayer> movedThen = snapshot->layerWithID(moved->objectID());
    ASSERT_TRUE(movedThen);
    EXPECT_NE(movedThen, moved);
    EXPECT_EQ(movedThen->frame().rect(), frame);
    EXPECT_EQ(movedThen->documentData(), snapshot.get());
    EXPECT_TRUE(snapshot->layerWithID(removed->objectID()));
    EXPECT_NE(snapshot->pages().last()->name(), u"Renamed"_s);
    EXPECT_EQ(snapshot->pages().size(), data->pages().size());
    EXPECT_EQ(snapshot->allSymbols().size(), data->allSymbols().size());
    EXPECT_EQ(snapshot->foreignSymbols().size(), data->foreignSymbols().size());
    EXPECT_EQ(snapshot->colorSpace(), data->colorSpace());
    // Every value, in its order, as the document had it (pages and layers are copied on several threads).
    EXPECT_EQ(snapshot->dumpJSON(), json);

    // Its images still come from the document's file once the document is gone.
    QByteArray image;
    if (!images.isEmpty())
        image = data->dataForEntry(images.first());
    document.reset();
    EXPECT_EQ(movedThen->documentData(), snapshot.get());
    if (!images.isEmpty()) {
        EXPECT_FALSE(image.isEmpty());
        EXPECT_EQ(snapshot->dataForEntry(images.first()), image);
    }
}
