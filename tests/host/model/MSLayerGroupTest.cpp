/*
 * Checks what happens to the layer tree when layers are moved, removed, copied between documents,
 * duplicated or created, and how symbol masters are looked up. The layer tests share one small
 * tree, built anew for each, and change it through live layer objects. Where a change has to last,
 * the document is saved and read back, so both the tree in memory and the written JSON are
 * covered. layerWithID serves as the index and must follow the tree as layers come and go. The
 * symbol tests use real fixtures.
 */
#include "support/YLSketchFileBuilder.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSRectangleShape.h"
#include "model/MSSliceLayer.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"

#include "support/YLTestSupport.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

QJsonObject layerJson(const QString& fileClass, const QString& id, const QJsonArray& children = {})
{
    QJsonObject layer{
        {u"_class"_s, fileClass},
        {u"do_objectID"_s, id},
        {u"name"_s, id},
        {u"frame"_s,
         QJsonObject{{u"_class"_s, u"rect"_s}, {u"x"_s, 10}, {u"y"_s, 20}, {u"width"_s, 30}, {u"height"_s, 40}}}};
    // Just these two classes get a "layers" array; children passed for another class are ignored.
    // Each layer has the same frame, so its absolute position shows how deeply it is nested.
    if (fileClass == u"group" || fileClass == u"artboard")
        layer.insert(u"layers"_s, children);
    return layer;
}

QStringList ids(const QList<MSLayerPtr>& layers)
{
    QStringList result;
    for (const MSLayerPtr& layer : layers)
        result.append(layer->objectID());
    return result;
}

class MSLayerGroupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Page: A (artboard with G (group with R1, R2)), B (rectangle).
        const QJsonArray layers{
            layerJson(u"artboard"_s, u"A"_s,
                      {layerJson(u"group"_s, u"G"_s,
                                 {layerJson(u"rectangle"_s, u"R1"_s), layerJson(u"rectangle"_s, u"R2"_s)})}),
            layerJson(u"rectangle"_s, u"B"_s)};
        m_document = MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(146, layers).build());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
        // members unchecked.
        ASSERT_TRUE(m_document);
        m_data = m_document->documentData();
    }

    // Returns a document read anew from disk, so what is checked on it can't come from the objects
    // changed in memory.
    std::unique_ptr<MSDocument> saveAndRead()
    {
        const QString path = QDir(YLTestSupport::homePath()).filePath(u"changed.sketch"_s);
        QString error;
        EXPECT_TRUE(m_document->writeToFile(path, &error)) << error.toStdString();
        return MSDocument::readFromFile(path);
    }

    // Gives null for an unknown ID as well as for a layer that isn't a group. The pointer is
    // borrowed and holds while the layer stays in the tree.
    MSLayerGroup* group(const QString& id) { return dynamic_cast<MSLayerGroup*>(m_data->layerWithID(id).get()); }

    std::unique_ptr<MSDocument> m_document;
    // Belongs to m_document and must not outlive it.
    MSDocumentData* m_data = nullptr;
};

TEST_F(MSLayerGroupTest, GeometryAndAncestry)
{
    const MSLayerPtr r1 = m_data->layerWithID(u"R1"_s);
    ASSERT_TRUE(r1);
    // The frame is relative to the parent, while the absolute rectangle adds the origins on the
    // way up: x is 10 + 10 + 10 = 30 and y is 20 + 20 + 20 = 60, with the size unchanged.
    EXPECT_EQ(r1->frame().rect(), QRectF(10, 20, 30, 40));
    // R1 sits in G (at 10,20) in A (at 10,20).
    EXPECT_EQ(r1->absoluteRect(), QRectF(30, 60, 30, 40));
    // The search goes past the direct parent G up to A. B lies directly on the page, so it has no
    // artboard.
    EXPECT_EQ(r1->parentArtboard(), group(u"A"_s));
    EXPECT_EQ(r1->parentPage(), m_document->pages().first().get());
    EXPECT_EQ(r1->indexInParent(), 0);
    EXPECT_EQ(m_data->layerWithID(u"B"_s)->parentArtboard(), nullptr);
    EXPECT_EQ(ids(group(u"G"_s)->children()), ids(group(u"G"_s)->containedLayers()));
    EXPECT_EQ(group(u"G"_s)->containedLayersCount(), 2);
    // Depth first with parents before their children, and without the page itself.
    EXPECT_EQ(ids(m_document->pages().first()->allDescendants()),
              (QStringList{u"A"_s, u"G"_s, u"R1"_s, u"R2"_s, u"B"_s}));
}

TEST_F(MSLayerGroupTest, SnapshotSurvivesRemovalDuringAWalk)
{
    // The list is a copy that shares ownership, so removing layers neither disturbs the loop nor
    // destroys them.
    const QList<MSLayerPtr> snapshot = group(u"G"_s)->layers();
    for (const MSLayerPtr& layer : snapshot)
        EXPECT_TRUE(layer->removeFromParent());
    EXPECT_EQ(group(u"G"_s)->count(), 0);
    // Removed layers keep their values and can go elsewhere.
    EXPECT_EQ(snapshot[1]->name(), u"R2"_s);
    EXPECT_FALSE(snapshot[1]->parentGroup());
    // A removed layer can't be found by its ID until it is inserted again, though the object still
    // exists.
    EXPECT_FALSE(m_data->layerWithID(u"R2"_s));
    m_document->pages().first()->insertLayer(snapshot[1], 0);
    EXPECT_EQ(ids(m_document->pages().first()->layers()), (QStringList{u"R2"_s, u"A"_s, u"B"_s}));
    EXPECT_EQ(m_data->layerWithID(u"R2"_s), snapshot[1]);

    const auto saved = saveAndRead();
    ASSERT_TRUE(saved);
    EXPECT_EQ(ids(saved->pages().first()->layers()), (QStringList{u"R2"_s, u"A"_s, u"B"_s}));
    EXPECT_EQ(dynamic_cast<MSLayerGroup*>(saved->documentData()->layerWithID(u"G"_s).get())->count(), 0);
}

TEST_F(MSLayerGroupTest, ChangesAreSavedAndUnknownValuesKept)
{
    const MSLayerPtr b = m_data->layerWithID(u"B"_s);
    b->setName(u"Renamed"_s);
    b->setFrame(QRectF(1.5, 2, 3, 4));
    b->setIsVisible(false);
    b->exportOptions().setExportFormats({MSExportFormat::formatWithScale(2, u"@2x"_s, u"png"_s)});
    // B already has a parent, so this moves it. Index 1 puts it between R1 and R2.
    group(u"G"_s)->insertLayer(b, 1);
    const auto saved = saveAndRead();
    ASSERT_TRUE(saved);
    const MSLayerPtr reread = saved->documentData()->layerWithID(u"B"_s);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->name(), u"Renamed"_s);
    EXPECT_EQ(reread->frame().rect(), QRectF(1.5, 2, 3, 4));
    EXPECT_FALSE(reread->isVisible());
    EXPECT_EQ(reread->parentGroup()->objectID(), u"G"_s);
    EXPECT_EQ(reread->indexInParent(), 1);
    ASSERT_EQ(reread->exportOptions().exportFormats().size(), 1);
    EXPECT_EQ(reread->exportOptions().exportFormats()[0].scale(), 2);
    // Setting the frame changes its numbers but must leave the other keys of that object in place.
    EXPECT_EQ(reread->json()["frame"]["_class"].toString(), u"rect"_s);
}

TEST_F(MSLayerGroupTest, GroupCannotGoInsideItself)
{
    // A contains G, so this would close a loop in the tree. The next line tries the shortest such
    // loop, a group inside itself.
    EXPECT_FALSE(group(u"G"_s)->insertLayer(m_data->layerWithID(u"A"_s), 0));
    EXPECT_FALSE(group(u"A"_s)->insertLayer(m_data->layerWithID(u"A"_s), 0));
    // A refused insert must leave A where it was, so the check has to come before A is taken from
    // its old parent.
    EXPECT_EQ(ids(m_document->pages().first()->layers()), (QStringList{u"A"_s, u"B"_s}));
}

TEST_F(MSLayerGroupTest, LayerFromAnotherDocumentIsCopiedIn)
{
    const auto other = MSDocument::readFromData(
        YLSketchFileBuilder::minimalDocument(146, {layerJson(u"group"_s, u"X"_s, {layerJson(u"oval"_s, u"X1"_s)})})
            .build());
    ASSERT_TRUE(other);
    const MSLayerPtr x = other->documentData()->layerWithID(u"X"_s);
    m_document->pages().first()->addLayer(x);
    // The layer object itself now belongs to this document, and its child X1 came along. The other
    // document no longer finds it.
    EXPECT_EQ(x->documentData(), m_data);
    EXPECT_EQ(m_data->layerWithID(u"X1"_s)->parentGroup(), x.get());
    EXPECT_FALSE(other->documentData()->layerWithID(u"X"_s));
    const auto saved = saveAndRead();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->documentData()->layerWithID(u"X1"_s));
}

TEST_F(MSLayerGroupTest, DuplicateGetsFreshIds)
{
    const MSLayerPtr copy = m_data->layerWithID(u"G"_s)->duplicate();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->objectID(), u"G"_s);
    EXPECT_EQ(copy->name(), u"G"_s);
    const auto* copiedGroup = dynamic_cast<MSLayerGroup*>(copy.get());
    ASSERT_TRUE(copiedGroup);
    ASSERT_EQ(copiedGroup->count(), 2);
    // The children need new IDs too, or two layers in one document would share an ID.
    EXPECT_NE(copiedGroup->layerAtIndex(0)->objectID(), u"R1"_s);
    // The children must point to the copy and not to the original group.
    EXPECT_EQ(copiedGroup->layerAtIndex(0)->parentGroup(), copiedGroup);
}

TEST_F(MSLayerGroupTest, NewLayersAreSavedAsTheHostWritesThem)
{
    // These layers are created for the document but have no place in the tree until they are
    // inserted.
    const auto wrapper = MSLayerGroup::groupWithFrame(*m_data, QRectF(5, 6, 70, 80));
    const auto marker = MSRectangleShape::shapeWithRect(*m_data, QRectF(0, 0, 30, 40));
    const auto slice = MSSliceLayer::sliceWithRect(*m_data, QRectF(1, 2, 3, 4));
    ASSERT_TRUE(wrapper && marker && slice);
    EXPECT_EQ(wrapper->frame().rect(), QRectF(5, 6, 70, 80));
    EXPECT_EQ(marker->points().size(), 4);
    EXPECT_FALSE(slice->style().isValid());
    marker->setName(u"_yalvo_fix_"_s);
    group(u"A"_s)->insertLayer(marker, 0);
    m_document->pages().first()->addLayer(wrapper);
    // B moves from the page into the wrapper, so the page ends with two layers, A and the wrapper.
    // A also ends with two, the marker and G, once the slice is gone.
    wrapper->addLayer(m_data->layerWithID(u"B"_s));
    // A temporary slice comes and goes without a trace.
    group(u"A"_s)->addLayer(slice);
    EXPECT_EQ(slice->parentArtboard(), group(u"A"_s));
    EXPECT_TRUE(slice->removeFromParent());

    const auto saved = saveAndRead();
    ASSERT_TRUE(saved);
    const auto page = saved->pages().first();
    EXPECT_EQ(page->layers().size(), 2);
    const auto artboard = std::dynamic_pointer_cast<MSLayerGroup>(page->layerAtIndex(0));
    ASSERT_TRUE(artboard);
    EXPECT_EQ(artboard->layerAtIndex(0)->name(), u"_yalvo_fix_"_s);
    EXPECT_EQ(artboard->layerAtIndex(0)->className(), u"MSRectangleShape"_s);
    EXPECT_EQ(artboard->count(), 2);
    const auto savedWrapper = std::dynamic_pointer_cast<MSLayerGroup>(page->layerAtIndex(1));
    ASSERT_TRUE(savedWrapper);
    EXPECT_EQ(savedWrapper->layerAtIndex(0)->objectID(), u"B"_s);
    EXPECT_FALSE(saved->documentData()->layerWithID(slice->objectID()));
}

TEST(MSDocumentDataTest, ForeignMasterMadeLocalIsFoundFirst)
{
    const auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v121-travel-app.sketch"_s));
    ASSERT_TRUE(document);
    MSDocumentData* data = document->documentData();
    ASSERT_FALSE(data->foreignSymbols().isEmpty());
    // Held by value, because the list it comes from is a temporary.
    const MSForeignSymbol foreign = data->foreignSymbols().first();
    EXPECT_FALSE(foreign.libraryID().isEmpty());
    const QString symbolID = foreign.symbolMaster()->symbolID();
    // With no local master yet, the search falls back to the foreign one. After the copy is added,
    // the same ID must lead to the local one.
    EXPECT_EQ(data->symbolWithID(symbolID), foreign.symbolMaster());
    const int localBefore = data->allSymbols().size();

    const auto local = data->addSymbolMaster(foreign.symbolMaster());
    ASSERT_TRUE(local);
    // The foreign master is copied, not moved. The copy keeps the symbolID, so instances that
    // refer to it need no change.
    EXPECT_NE(local, foreign.symbolMaster());
    EXPECT_EQ(local->symbolID(), symbolID);
    EXPECT_EQ(data->allSymbols().size(), localBefore + 1);
    EXPECT_EQ(data->symbolWithID(symbolID), local);
    EXPECT_EQ(local->parentPage()->name(), u"Symbols"_s);

    const QString path = QDir(YLTestSupport::homePath()).filePath(u"local.sketch"_s);
    ASSERT_TRUE(document->writeToFile(path));
    const auto saved = MSDocument::readFromFile(path);
    ASSERT_TRUE(saved);
    const auto reread = saved->documentData()->symbolWithID(symbolID);
    ASSERT_TRUE(reread);
    // A master with a parent page is the local one, so the local master still comes first after a
    // save.
    EXPECT_TRUE(reread->parentPage());
}

TEST(MSDocumentDataTest, NestedSymbolsAreFoundOnceEach)
{
    const auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v119-auds-components.sketch"_s));
    ASSERT_TRUE(document);
    int mastersWithNested = 0;
    for (const auto& master : document->documentData()->allSymbols()) {
        const auto nested = master->nestedSymbols();
        QSet<QString> unique;
        for (const auto& inner : nested) {
            unique.insert(inner->symbolID());
            EXPECT_NE(inner->symbolID(), master->symbolID());
        }
        // A set drops duplicates, so equal sizes mean that no nested symbol was listed twice.
        EXPECT_EQ(unique.size(), nested.size());
        if (!nested.isEmpty())
            ++mastersWithNested;
    }
    // Guards against a fixture without nested symbols, for which the checks in the loop would pass
    // without testing anything.
    EXPECT_GT(mastersWithNested, 0);
}

} // namespace
