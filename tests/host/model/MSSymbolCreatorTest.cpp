/*
 * Turns one rectangle of a small document into a symbol, moves and renames layers, and checks the
 * live model against a copy that is saved and read back. SetUp builds a fresh artboard with three
 * rectangles for each test, and the tests find them by id through m_data. Within one document
 * layers are compared as pointers; the reread document has new objects, so there the checks go by
 * ids, names and frames.
 */
#include "model/MSSymbolCreator.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"

#include "support/YLTestSupport.h"
#include "support/YLTestSketchDocument.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// The write check is non-fatal, so the read is tried even after a failed write. The result can be
// null, and callers assert it before they use it.
std::unique_ptr<MSDocument> saveAndRead(const MSDocument& document)
{
    const QString path = QDir(YLTestSupport::homePath()).filePath(u"symbols.sketch"_s);
    QString error;
    EXPECT_TRUE(document.writeToFile(path, &error)) << error.toStdString();
    return MSDocument::readFromFile(path);
}

QStringList names(const QList<MSLayerPtr>& layers)
{
    QStringList result;
    for (const MSLayerPtr& layer : layers)
        result.append(layer->name());
    return result;
}

class MSSymbolCreatorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        using namespace YLTestSketchDocument;
        const QJsonObject red = style({fill(color(1, 0, 0))});
        // Children are placed relative to the artboard, so Card at (20, 30) in an artboard at
        // (100, 100) lies at (120, 130) on the canvas. With a sibling on either side of Card, an
        // instance inserted at the wrong index changes the order of names.
        m_document = withLayers({artboard(u"A"_s, QRectF(100, 100, 400, 400),
                                          {rectangle(u"Below"_s, QRectF(0, 0, 10, 10), red),
                                           rectangle(u"Card"_s, QRectF(20, 30, 200, 100), red),
                                           rectangle(u"Above"_s, QRectF(0, 0, 10, 10), red)})});
        ASSERT_TRUE(m_document);
        m_data = m_document->documentData();
    }

    std::unique_ptr<MSDocument> m_document;
    // Borrowed from m_document, so it is valid only while that document lives.
    MSDocumentData* m_data = nullptr;
};

} // namespace

TEST_F(MSSymbolCreatorTest, LayerBecomesAMasterOnTheSymbolsPageAndAnInstanceInItsPlace)
{
    const MSLayerPtr card = m_data->layerWithID(u"Card"_s);
    // The document starts without a symbols page; creating the symbol has to add one.
    EXPECT_FALSE(m_data->symbolsPage());
    const std::shared_ptr<MSSymbolInstance> instance =
        MSSymbolCreator::createSymbolFromLayers({card}, u"Card"_s, true);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->name(), u"Card"_s);
    EXPECT_EQ(instance->rect(), QRectF(20, 30, 200, 100));
    const auto* artboard = dynamic_cast<MSLayerGroup*>(m_data->layerWithID(u"A"_s).get());
    EXPECT_EQ(names(artboard->layers()), (QStringList{u"Below"_s, u"Card"_s, u"Above"_s}));
    EXPECT_EQ(artboard->layerAtIndex(1), instance);

    const std::shared_ptr<MSSymbolMaster> master = instance->symbolMaster();
    ASSERT_TRUE(master);
    ASSERT_TRUE(m_data->symbolsPage());
    EXPECT_EQ(master->parentGroup(), m_data->symbolsPage().get());
    EXPECT_EQ(master->name(), u"Card"_s);
    EXPECT_EQ(master->rect().size(), QSizeF(200, 100));
    ASSERT_EQ(master->count(), 1);
    // The master holds the original layer object, not a copy. Its frame moves from (20, 30) to the
    // master's origin, and the instance's rect keeps the old offset.
    EXPECT_EQ(master->layerAtIndex(0), card);
    EXPECT_EQ(card->rect(), QRectF(0, 0, 200, 100));

    const auto saved = saveAndRead(*m_document);
    ASSERT_TRUE(saved);
    MSDocumentData* data = saved->documentData();
    const auto reread = std::dynamic_pointer_cast<MSSymbolInstance>(data->layerWithID(instance->objectID()));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->symbolID(), master->symbolID());
    ASSERT_TRUE(reread->symbolMaster());
    // The reread instance has to resolve its master inside its own document, under that document's
    // symbols page.
    EXPECT_EQ(reread->symbolMaster()->parentGroup(), data->symbolsPage().get());
    EXPECT_EQ(names(reread->symbolMaster()->layers()), QStringList{u"Card"_s});
    EXPECT_EQ(reread->parentGroup()->objectID(), u"A"_s);
}

TEST_F(MSSymbolCreatorTest, MasterMakesInstancesAndPagesTakeAndGiveLayers)
{
    const auto instance = MSSymbolCreator::createSymbolFromLayers({m_data->layerWithID(u"Card"_s)}, u"Card"_s, true);
    ASSERT_TRUE(instance);
    const std::shared_ptr<MSSymbolMaster> master = instance->symbolMaster();
    const std::shared_ptr<MSSymbolInstance> second = master->newSymbolInstance();
    ASSERT_TRUE(second);
    // A new instance has no parent until it is added to a group, but it already carries the
    // master's symbol id and size.
    EXPECT_FALSE(second->parentGroup());
    EXPECT_EQ(second->symbolID(), master->symbolID());
    EXPECT_EQ(second->rect().size(), QSizeF(200, 100));

    const std::shared_ptr<MSPage> page = m_document->currentPage();
    const int before = page->count();
    EXPECT_EQ(page->addLayers({second}).size(), 1);
    EXPECT_EQ(page->count(), before + 1);
    EXPECT_EQ(second->symbolMaster(), master);
    EXPECT_TRUE(page->removeLayer(second));
    EXPECT_EQ(page->count(), before);

    const auto saved = saveAndRead(*m_document);
    ASSERT_TRUE(saved);
    // Comparing with the earlier count relies on the current page being the first page of the
    // saved document.
    EXPECT_EQ(saved->documentData()->pages().first()->count(), before);
    EXPECT_FALSE(saved->documentData()->layerWithID(second->objectID()));
}

TEST_F(MSSymbolCreatorTest, MoveKeepsTheCanvasPlaceAndNewIdsAreSaved)
{
    const MSLayerPtr card = m_data->layerWithID(u"Card"_s);
    const QRectF onCanvas = card->absoluteRect();
    const std::shared_ptr<MSPage> page = m_document->currentPage();
    // A null sibling puts the layer last in its new parent. The frame is converted on the way:
    // (20, 30) inside the artboard becomes (120, 130) on the page, which is why rect() must then
    // equal the earlier absoluteRect().
    ASSERT_TRUE(card->moveToLayer(page.get(), nullptr));
    EXPECT_EQ(card->parentGroup(), page.get());
    EXPECT_EQ(page->layers().last(), card);
    EXPECT_EQ(card->rect(), onCanvas);
    const MSLayerPtr above = m_data->layerWithID(u"Above"_s);
    // With a sibling given, the layer lands directly before it.
    ASSERT_TRUE(above->moveToLayer(page.get(), card.get()));
    EXPECT_EQ(page->indexOfLayer(above.get()), page->indexOfLayer(card.get()) - 1);
    // Moving a group into itself is refused with false.
    EXPECT_FALSE(page->moveToLayer(page.get(), nullptr));

    card->setObjectID(u"NEW-CARD"_s);
    // The id lookup has to follow the change: the new id finds the same object and the old one
    // finds nothing.
    EXPECT_EQ(m_data->layerWithID(u"NEW-CARD"_s), card);
    EXPECT_FALSE(m_data->layerWithID(u"Card"_s));

    const auto saved = saveAndRead(*m_document);
    ASSERT_TRUE(saved);
    const MSLayerPtr reread = saved->documentData()->layerWithID(u"NEW-CARD"_s);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->rect(), onCanvas);
    EXPECT_EQ(dynamic_cast<MSPage*>(reread->parentGroup()), saved->documentData()->pages().first().get());
}
