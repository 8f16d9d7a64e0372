/*
 * Tests how layers link to shared styles and when a linked layer counts as out of sync with its
 * style. One test counts such layers in stored fixture files. The others build a small document in
 * memory, create a style through the layer or add one through the document data, then save the
 * document and read it back. The later checks run on that second document, so they show that the
 * link and the style reach the file. Layer styles and text styles sit in separate lists, and the
 * tests check which list a new style lands in.
 */
#include "YLBuildPaths.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSTextLayer.h"

#include "support/YLTestSupport.h"
#include "support/YLTestSketchDocument.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// A failed write is recorded with its message but does not end the test, because a fatal assertion
// needs a function returning void. The read is tried regardless, so callers assert the returned
// pointer before using it.
std::unique_ptr<MSDocument> saveAndRead(const MSDocument& document)
{
    // The name is fixed, so two saved documents cannot be kept here side by side.
    const QString path = QDir(YLTestSupport::homePath()).filePath(u"styled.sketch"_s);
    QString error;
    EXPECT_TRUE(document.writeToFile(path, &error)) << error.toStdString();
    return MSDocument::readFromFile(path);
}

// The directory macro has to expand to a string literal, since QStringLiteral accepts nothing
// else.
std::unique_ptr<MSDocument> fixture(const char* name)
{
    return MSDocument::readFromFile(QDir(QStringLiteral(YL_FIXTURES_DIR)).filePath(QString::fromLatin1(name)));
}

} // namespace

TEST(MSLayerSharedStyleTest, ReportsOutOfSyncOnlyForLayersThatDiffer)
{
    struct Row
    {
        const char* file;
        // An exact count, so a comparison that turns either looser or stricter makes the row fail.
        int dirty;
    };
    // The first holds one layer whose shadow differs; the second overrides colours, fonts and borders of
    // hundreds of linked layers.
    for (const Row& row : {Row{"lint-layer-styles-dirty.sketch", 1}, Row{"v119-auds-components.sketch", 230},
                           Row{"lint-library-layer-styles.sketch", 0}, Row{"v139-sample-file.sketch", 0}}) {
        SCOPED_TRACE(row.file);
        const auto document = fixture(row.file);
        // This leaves the whole test, not just this row: a fixture that cannot be read also stops
        // the rows after it.
        ASSERT_TRUE(document);
        int linked = 0;
        int dirty = 0;
        for (const auto& page : document->pages()) {
            for (const MSLayerPtr& layer : page->allDescendants()) {
                if (!layer->sharedStyle())
                    continue;
                ++linked;
                dirty += layer->isSharedStyleOutOfSync() ? 1 : 0;
            }
        }
        // Guards the rows that expect 0: in a file without linked layers the count would be 0 with
        // nothing compared.
        EXPECT_GT(linked, 0);
        EXPECT_EQ(dirty, row.dirty);
    }
}

namespace {

// One fill only. The same value serves as a layer's own style and as the content of a shared
// style, so the two start out equal.
QJsonObject redStyle()
{
    using namespace YLTestSketchDocument;
    return style({fill(color(1, 0, 0))});
}

} // namespace

TEST(MSLayerSharedStyleTest, UnlinkedLayerGainsANewSharedStyleThatSurvivesSaving)
{
    using namespace YLTestSketchDocument;
    // A shared style of the same name exists already: a new one is made all the same.
    const QJsonObject existing{{u"_class"_s, u"sharedStyleContainer"_s},
                               {u"objects"_s, QJsonArray{QJsonObject{{u"_class"_s, u"sharedStyle"_s},
                                                                     {u"do_objectID"_s, u"OLD-CARD"_s},
                                                                     {u"name"_s, u"Card"_s},
                                                                     {u"value"_s, redStyle()}}}}};
    auto document =
        withLayers({rectangle(u"R"_s, QRectF(0, 0, 10, 10), redStyle())}, QJsonObject{{u"layerStyles"_s, existing}});
    ASSERT_TRUE(document);
    const MSLayerPtr layer = document->documentData()->layerWithID(u"R"_s);
    // With no link there is nothing to differ from, so the out-of-sync question has to answer
    // false.
    EXPECT_FALSE(layer->sharedStyle());
    EXPECT_FALSE(layer->isSharedStyleOutOfSync());

    // Creating the style also links the layer: no call to set the id follows, yet the layer must
    // carry the new id below.
    const MSSharedStyle created = layer->createSharedStyleWithName(u"Card"_s);
    ASSERT_TRUE(created.isValid());
    EXPECT_EQ(created.name(), u"Card"_s);
    // The old style matches in name and in content, so neither may cause it to be reused.
    EXPECT_NE(created.objectID(), u"OLD-CARD"_s);
    EXPECT_EQ(layer->sharedStyleID(), created.objectID());
    EXPECT_FALSE(layer->isSharedStyleOutOfSync());

    const auto saved = saveAndRead(*document);
    ASSERT_TRUE(saved);
    const QList<MSSharedStyle> styles = saved->documentData()->layerStyles();
    // Fatal, because last() must not be called on an empty list. The two are OLD-CARD and the new
    // style, and the next check relies on the new one coming after it.
    ASSERT_EQ(styles.size(), 2);
    EXPECT_EQ(styles.last().name(), u"Card"_s);
    const MSLayerPtr reread = saved->documentData()->layerWithID(u"R"_s);
    ASSERT_TRUE(reread->sharedStyle());
    EXPECT_EQ(reread->sharedStyle()->objectID(), created.objectID());
    EXPECT_EQ(reread->sharedStyle()->style().fills().size(), 1);
    EXPECT_FALSE(reread->isSharedStyleOutOfSync());
}

// The kind of layer picks the list: the same creating call as for a rectangle must fill the text
// styles here and leave the layer styles empty.
TEST(MSLayerSharedStyleTest, TextLayerGetsATextStyleAndChangesMakeItOutOfSync)
{
    using namespace YLTestSketchDocument;
    auto document = withLayers({text(u"T"_s, QRectF(0, 0, 100, 20), u"Body"_s, 16, redStyle())});
    ASSERT_TRUE(document);
    const MSLayerPtr layer = document->documentData()->layerWithID(u"T"_s);
    const MSSharedStyle created = layer->createSharedStyleWithName(u"Body"_s);
    ASSERT_TRUE(created.isValid());
    EXPECT_EQ(document->documentData()->layerTextStyles().size(), 1);
    EXPECT_TRUE(document->documentData()->layerStyles().isEmpty());
    EXPECT_FALSE(layer->isSharedStyleOutOfSync());
    // The fill is reached through a returned list, so the setter has to change the layer's own
    // data and not a detached copy, or the next check fails.
    layer->style().fills().first().setIsEnabled(false);
    EXPECT_TRUE(layer->isSharedStyleOutOfSync());

    const auto saved = saveAndRead(*document);
    ASSERT_TRUE(saved);
    const MSLayerPtr reread = saved->documentData()->layerWithID(u"T"_s);
    ASSERT_TRUE(reread->sharedStyle());
    EXPECT_EQ(reread->sharedStyle()->name(), u"Body"_s);
    // Saving must neither push the disabled fill into the shared style nor restore the layer from
    // it; either would bring the two back in sync.
    EXPECT_TRUE(reread->isSharedStyleOutOfSync());
}

TEST(MSLayerSharedStyleTest, SharedStyleMadeWithAGivenIdIsFoundByItAfterSaving)
{
    using namespace YLTestSketchDocument;
    auto document = withLayers({rectangle(u"R"_s, QRectF(0, 0, 10, 10), redStyle())});
    ASSERT_TRUE(document);
    MSDocumentData* data = document->documentData();
    // The style is added inside the expectation, so dropping the check would also drop the style
    // that the rest of the test needs.
    EXPECT_EQ(data->addSharedStyle(u"Cloud"_s, redStyle(), u"CLOUD-1"_s).objectID(), u"CLOUD-1"_s);
    QJsonObject textStyle = redStyle();
    // Apart from name and id, this key is all that sets the second style apart from the first, and
    // it is what files CLOUD-2 under the text styles.
    textStyle.insert(u"textStyle"_s, QJsonObject{{u"_class"_s, u"textStyle"_s}, {u"verticalAlignment"_s, 0}});
    EXPECT_EQ(data->addSharedStyle(u"Heading"_s, textStyle, u"CLOUD-2"_s).objectID(), u"CLOUD-2"_s);
    data->layerWithID(u"R"_s)->setSharedStyleID(u"CLOUD-1"_s);

    const auto saved = saveAndRead(*document);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->documentData()->layerStyleWithID(u"CLOUD-1"_s));
    EXPECT_EQ(saved->documentData()->layerStyleWithID(u"CLOUD-1"_s)->name(), u"Cloud"_s);
    ASSERT_TRUE(saved->documentData()->textStyleWithID(u"CLOUD-2"_s));
    // Each lookup must search its own list only, so a text style's id finds nothing among the
    // layer styles.
    EXPECT_FALSE(saved->documentData()->layerStyleWithID(u"CLOUD-2"_s));
    EXPECT_EQ(saved->documentData()->layerWithID(u"R"_s)->sharedStyle()->name(), u"Cloud"_s);
}
