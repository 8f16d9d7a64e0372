#include "Application/Asset/ViewModel/YLAssetApplyResourceHelper.h"

#include "Application/Asset/View/List/Item/YLAssetComponentItemView.h"
#include "Application/Asset/View/List/Item/YLAssetIconItemView.h"
#include "Application/Asset/View/List/Item/YLAssetImageItemView.h"
#include "Application/Asset/ViewModel/YLAssetFileReader.h"
#include "Application/Asset/ViewModel/YLAssetGetResourceHelper.h"
#include "Application/Asset/ViewModel/YLAssetItemActions.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLRequest.h"
#include "framework/Application/Common/YLHostVersionScope.h"

#include "app/MSDocumentController.h"
#include "app/MSLayerArray.h"
#include "model/MSBitmapLayer.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"
#include "shell/YLHostCanvasView.h"

#include "YLAssetItemsTestSupport.h"
#include "YLBuildPaths.h"
#include "support/YLLogCapture.h"
#include "support/YLTestSketchDocument.h"
#include "support/YLTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QJsonDocument>
#include <QSet>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// symbolMaster() is given only the id ARCH-MASTER, and the tests expect this symbolID on the
// master it builds, so the two strings have to change together.
const QString kMasterSymbol = u"ARCH-MASTER-SYMBOL"_s;

// Builds the rect object for layers written out by hand here, the lone instance and the page. The
// other layers get their frames from the YLTestSketchDocument builders.
QJsonObject frame(double x, double y, double width, double height)
{
    return {{u"_class"_s, u"rect"_s}, {u"constrainProportions"_s, false}, {u"x"_s, x}, {u"y"_s, y}, {u"width"_s, width},
            {u"height"_s, height}};
}

// Wraps a root object in an archive header and returns it as text, since a record's layerData is a
// string. The root may be a single layer or an object with a layers list and a symbols map; the
// tests feed both shapes.
QString archiveText(const QJsonObject& root)
{
    const QJsonObject header{{u"_class"_s, u"MSArchiveHeader"_s}, {u"version"_s, 146}, {u"root"_s, root}};
    return QString::fromUtf8(QJsonDocument(header).toJson(QJsonDocument::Compact));
}

// A component read from another document: one master with a rectangle inside.
QString masterArchive()
{
    using namespace YLTestSketchDocument;
    // The 120 by 40 size differs from the 100 by 100 placeholder on purpose of the checks: a
    // dropped instance that measures 120 by 40 took its size from the master.
    return archiveText(symbolMaster(u"ARCH-MASTER"_s, QRectF(0, 0, 120, 40),
                                    {rectangle(u"ARCH-BG"_s, QRectF(0, 0, 120, 40), style({fill(color(0, 0, 1))}))}));
}

// An instance whose symbolID has no master, neither in this archive nor in the test document, so a
// drop has nothing to resolve it against.
QString instanceArchive()
{
    return archiveText(QJsonObject{{u"_class"_s, u"symbolInstance"_s},
                                   {u"do_objectID"_s, u"ARCH-INSTANCE"_s},
                                   {u"symbolID"_s, u"ELSEWHERE-SYMBOL"_s},
                                   {u"name"_s, u"Card"_s},
                                   {u"frame"_s, frame(0, 0, 80, 30)},
                                   {u"overrideValues"_s, QJsonArray()}});
}

// Fixture with one current test document. The helpers below go through m_document, so
// openDocument() has to run before select(), data(), artboard(), placeholderAt() or selected() is
// called.
class YLAssetComponentDropTest : public YLAssetItemsTest
{
protected:
    void SetUp() override
    {
        YLAssetItemsTest::SetUp();
        // Drops reach the open document through the real actions, whatever an earlier test left.
        YLAssetItemActions::current() = YLAssetItemActions::defaults();
    }

    // The accessors return references to shared settings, so assigning to them restores the
    // defaults for later tests. The documents are closed before the base fixture is torn down.
    void TearDown() override
    {
        YLAssetApplyResourceHelper::archiveTimeoutMs() = YLAssetFileReader::TimeoutMs;
        YLAssetApplyResourceHelper::archiveSizeCap() = YLAssetFileReader::SizeCap;
        // The canvas test installs a runner that captures its own local variables by reference.
        // Leaving it in place would let a later drag call into variables that are gone, so the
        // real QDrag::exec() is put back.
        YLAssetBaseItemView::setDragRunner(
            [](QDrag* drag, YLAssetBaseItemView*) { return drag->exec(Qt::CopyAction, Qt::CopyAction); });
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        YLAssetItemsTest::TearDown();
    }

    // A page with the artboard "AB" at (100, 50), holding the placeholder "PH" and a rectangle "Other".
    MSDocument* openDocument()
    {
        using namespace YLTestSketchDocument;
        const QJsonObject plain = style({});
        m_document = MSDocumentController::sharedDocumentController()->addDocument(
            withLayers({YLTestSketchDocument::artboard(u"AB"_s, QRectF(100, 50, 375, 667),
                                                       {rectangle(u"PH"_s, QRectF(40, 60, 100, 100), plain),
                                                        rectangle(u"Other"_s, QRectF(40, 300, 50, 50), plain)})}),
            true);
        // The drop replaces the selected layer, so PH is the target unless a test selects
        // something else.
        select({u"PH"_s});
        return m_document;
    }

    // Replaces the selection with the layers of these ids, in the given order. An empty list
    // leaves nothing selected, which the NoneSelected row relies on.
    void select(const QStringList& ids)
    {
        QList<MSLayerPtr> layers;
        for (const QString& id : ids)
            layers.append(data()->layerWithID(id));
        m_document->setSelectedLayers(layers);
    }

    // Looked up on each call, so it follows m_document when a test closes one document and opens
    // the next.
    MSDocumentData* data() const { return m_document->documentData(); }
    // Gives null if AB is not in the document or is not a group. The pointer is borrowed from the
    // document and must not be kept after it closes.
    MSLayerGroup* artboard() const { return dynamic_cast<MSLayerGroup*>(data()->layerWithID(u"AB"_s).get()); }

    // A new placeholder in the artboard, selected alone, as the host leaves one after a drop.
    void placeholderAt(double x, double y)
    {
        // The position is relative to the artboard, whose origin is (100, 50): a placeholder at
        // (200, 400) lies at (300, 450) on the page.
        const MSLayerPtr layer = artboard()->addLayer(MSLayerGroup::groupWithFrame(*data(), QRectF(x, y, 100, 100)));
        m_document->setSelectedLayers({layer});
    }

    QList<MSLayerPtr> selected() const { return m_document->selectedLayers().layers(); }

    // Counts the masters instead of looking one up, because a lookup by symbolID would still
    // succeed if a second drop had added a duplicate.
    int mastersWithSymbolID(const QString& symbolID) const
    {
        int count = 0;
        for (const auto& master : data()->allSymbols())
            count += master->symbolID() == symbolID ? 1 : 0;
        return count;
    }

    // Set by openDocument() and not deleted here. A loop that closes the documents at the end of a
    // round opens a new one before using this again.
    MSDocument* m_document = nullptr;
};

} // namespace

// Runs the same two drops under two host versions. The first drop has to create the symbols page
// and its master, the second has to find that master and add only an instance.
TEST_F(YLAssetComponentDropTest, aSingleMasterMakesTheSymbolsPageAndASecondDropReusesItsMaster)
{
    for (const QString& version : {u"2025.1.1"_s, u"100.3"_s}) {
        SCOPED_TRACE(version.toStdString());
        YLHostVersionScope host(version);
        openDocument();
        // Proves that the page found after the drop was made by the drop.
        ASSERT_FALSE(data()->symbolsPage());
        // The record needs a fileURL even though layerData supplies the archive; without one the
        // drop is refused, as the NoFileURL row further down shows. The symbolMasterId differs
        // from the archive's own id so that the checks can tell which of the two was used.
        const QVariantMap record{{u"name"_s, u"Primary"_s},
                                 {u"fileURL"_s, u"/asset/not-read.skla"_s},
                                 {u"layerData"_s, masterArchive()},
                                 {u"symbolMasterId"_s, u"MASTER-IN-SOURCE"_s}};
        YLAssetApplyResourceHelper::dragComponentToSketch(*m_request, record);

        const std::shared_ptr<MSPage> symbols = data()->symbolsPage();
        ASSERT_TRUE(symbols);
        EXPECT_EQ(symbols->name(), MSPage::defaultSymbolsPageName());
        auto master = std::dynamic_pointer_cast<MSSymbolMaster>(symbols->layerAtIndex(0));
        ASSERT_TRUE(master);
        EXPECT_EQ(master->symbolID(), kMasterSymbol);
        EXPECT_EQ(master->name(), u"ARCH-MASTER"_s);
        // The master's objectID comes from the record's symbolMasterId, while its symbolID and
        // name come from the archive.
        EXPECT_EQ(master->objectID(), u"MASTER-IN-SOURCE"_s);
        ASSERT_EQ(master->layers().size(), 1);
        // Layers inside the master get new ids, so the archive's ARCH-BG must not turn up in the
        // document.
        EXPECT_NE(master->layers().first()->objectID(), u"ARCH-BG"_s);

        // The instance took the placeholder's place and is the only selected layer.
        EXPECT_FALSE(data()->layerWithID(u"PH"_s));
        ASSERT_EQ(selected().size(), 1);
        auto first = std::dynamic_pointer_cast<MSSymbolInstance>(selected().first());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->parentGroup(), artboard());
        EXPECT_EQ(first->name(), u"Primary"_s);
        EXPECT_EQ(first->symbolID(), kMasterSymbol);
        // The top left corner (40, 60) is that of PH and the size 120 by 40 is that of the master;
        // the placeholder's 100 by 100 is not kept.
        EXPECT_EQ(first->frame().rect(), QRectF(40, 60, 120, 40));
        EXPECT_FALSE(first->objectID().isEmpty());
        EXPECT_NE(first->objectID(), u"ARCH-MASTER"_s);

        placeholderAt(200, 400);
        YLAssetApplyResourceHelper::dragComponentToSketch(*m_request, record);
        EXPECT_EQ(mastersWithSymbolID(kMasterSymbol), 1);
        ASSERT_EQ(selected().size(), 1);
        auto second = std::dynamic_pointer_cast<MSSymbolInstance>(selected().first());
        ASSERT_TRUE(second);
        // Compares the master objects themselves, so an equal copy with the same symbolID would
        // not pass.
        EXPECT_EQ(second->symbolMaster(), master);
        EXPECT_NE(second->objectID(), first->objectID());
        EXPECT_EQ(second->frame().rect().topLeft(), QPointF(200, 400));

        // Closing here gives the next host version a document without a symbols page, which the
        // check at the start of the round needs.
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
}

// Covers two more sources: a downloaded archive that carries an instance together with its master,
// and an archive in layerData that holds just an instance.
TEST_F(YLAssetComponentDropTest, pasteboardAndInstanceArchives)
{
    openDocument();
    // The stored archive of the seeded button: its instance with its master.
    const QVariantMap button{{u"name"_s, u"Button"_s}, {u"fileURL"_s, u"/asset/button.skla"_s}};
    YLAssetApplyResourceHelper::dragComponentToSketch(*m_request, button);
    // With no layerData in the record, the archive has to be fetched from fileURL, and one drop
    // asks for it once.
    EXPECT_EQ(m_standin.received(u"GET"_s, u"/asset/button.skla"_s).size(), 1);
    ASSERT_EQ(selected().size(), 1);
    auto instance = std::dynamic_pointer_cast<MSSymbolInstance>(selected().first());
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->name(), u"Button"_s);
    // The dropped instance must not keep the id it has in the archive, or a second drop of the
    // same button would put that id in the document twice.
    EXPECT_NE(instance->objectID(), u"SEED-BUTTON-INSTANCE"_s);
    ASSERT_TRUE(instance->symbolMaster());
    EXPECT_EQ(instance->symbolMaster()->parentPage(), data()->symbolsPage().get());
    placeholderAt(10, 10);
    YLAssetApplyResourceHelper::dragComponentToSketch(*m_request, button);
    // Two drops of the button leave one master, and the check after this one shows that they still
    // made two separate instances.
    EXPECT_EQ(mastersWithSymbolID(u"SEED-BUTTON-SYMBOL"_s), 1);
    EXPECT_NE(selected().first()->objectID(), instance->objectID());

    // A lone instance is dropped as it is: no master is looked up or made for it.
    MSDocumentController::sharedDocumentController()->closeAllDocuments();
    openDocument();
    YLAssetApplyResourceHelper::dragComponentToSketch(
        *m_request,
        {{u"name"_s, u"Card"_s}, {u"fileURL"_s, u"/asset/card.skla"_s}, {u"layerData"_s, instanceArchive()}});
    ASSERT_EQ(selected().size(), 1);
    auto card = std::dynamic_pointer_cast<MSSymbolInstance>(selected().first());
    ASSERT_TRUE(card);
    // The symbolID is kept although nothing in the document answers to it, and no symbols page
    // appears as a side effect.
    EXPECT_EQ(card->symbolID(), u"ELSEWHERE-SYMBOL"_s);
    EXPECT_FALSE(data()->symbolsPage());
    // layerData was used: the file was never asked for.
    EXPECT_TRUE(m_standin.received(u"GET"_s, u"/asset/card.skla"_s).isEmpty());
}

TEST_F(YLAssetComponentDropTest, outsideItsArtboardItLandsOnThePageWhereItWas)
{
    openDocument();
    // The artboard is 375 wide, so a placeholder starting at x 500 lies wholly past its right edge
    // while still being its child.
    placeholderAt(500, 60);
    YLAssetApplyResourceHelper::dragComponentToSketch(
        *m_request, {{u"name"_s, u"Primary"_s}, {u"fileURL"_s, u"/f.skla"_s}, {u"layerData"_s, masterArchive()}});
    ASSERT_EQ(selected().size(), 1);
    const MSLayerPtr dropped = selected().first();
    EXPECT_EQ(dropped->parentGroup(), m_document->currentPage().get());
    // The parent changes but the place on the canvas does not: artboard origin (100, 50) plus
    // (500, 60) gives (600, 110).
    EXPECT_EQ(dropped->absoluteRect().topLeft(), QPointF(600, 110));
}

// Each row is one reason to refuse a drop. A refusal has to log its message and leave the
// selection, the placeholder, the pages and the masters untouched, with nothing half added.
TEST_F(YLAssetComponentDropTest, whatCannotBeDroppedLeavesTheDocumentAsItWas)
{
    // The reply is held back for 20000 ms, far beyond the 300 ms limit set below, so the Slow row
    // ends by running out of time.
    m_standin.script(u"GET"_s, u"/asset/slow.skla"_s,
                     YLStandinReply::raw(200, masterArchive().toUtf8(), "application/json").delayed(20000));
    // Well formed JSON with a proper header, so what fails is the class of the root layer and not
    // the parsing.
    const QString unknownClass = archiveText(QJsonObject{{u"_class"_s, u"spaceship"_s}, {u"do_objectID"_s, u"X"_s}});
    const QString noLayers = archiveText(QJsonObject{{u"layers"_s, QJsonArray()}, {u"symbols"_s, QJsonObject()}});
    // Masters to add, but nothing to drop: refused before any master is made.
    const QJsonObject master = QJsonDocument::fromJson(masterArchive().toUtf8()).object().value(u"root"_s).toObject();
    // The symbols map is keyed by symbolID and its values are whole masters.
    const QString mastersOnly =
        archiveText(QJsonObject{{u"layers"_s, QJsonArray()}, {u"symbols"_s, QJsonObject{{kMasterSymbol, master}}}});
    // A page is a layer that holds others, but it cannot stand in for a placeholder. It is tried
    // as the root here and, in pageListed, as an entry of the layers list beside a valid symbols
    // map.
    const QString page = archiveText(QJsonObject{{u"_class"_s, u"page"_s},
                                                 {u"do_objectID"_s, u"ARCH-PAGE"_s},
                                                 {u"name"_s, u"Page"_s},
                                                 {u"frame"_s, frame(0, 0, 0, 0)},
                                                 {u"layers"_s, QJsonArray{master}}});
    const QString pageListed = archiveText(
        QJsonObject{{u"layers"_s, QJsonArray{QJsonDocument::fromJson(page.toUtf8()).object().value(u"root"_s)}},
                    {u"symbols"_s, QJsonObject{{kMasterSymbol, master}}}});
    struct Row
    {
        const char* name;
        QStringList selection;
        QVariantMap record;
        QString logged;
        // Rows that leave this out run with the normal cap; only the two TooBig rows lower it.
        qint64 sizeCap = YLAssetFileReader::SizeCap;
    };
    // Shared by the failures of getting and of reading the archive: bad JSON, unusable content,
    // size, a missing file, a refused address and a timeout log the same text.
    const QString fileError = u"get archive data error"_s;
    // The selection and fileURL rows carry a good archive, so the refusal can only come from the
    // property the row is named after. TooBig applies the cap of 64 to a downloaded file,
    // TooBigText to the text in layerData.
    const QList<Row> rows{
        {"TwoSelected",
         {u"PH"_s, u"Other"_s},
         {{u"fileURL"_s, u"/f"_s}, {u"layerData"_s, masterArchive()}},
         u"selected layer must be one layer!"_s},
        {"NoneSelected",
         {},
         {{u"fileURL"_s, u"/f"_s}, {u"layerData"_s, masterArchive()}},
         u"selected layer must be one layer!"_s},
        {"NoFileURL",
         {u"PH"_s},
         {{u"layerData"_s, masterArchive()}},
         u"component data must include property 'fileURL'!"_s},
        {"NullFileURL",
         {u"PH"_s},
         {{u"fileURL"_s, QVariant::fromValue(nullptr)}, {u"layerData"_s, masterArchive()}},
         u"component data must include property 'fileURL'!"_s},
        {"NotJson", {u"PH"_s}, {{u"fileURL"_s, u"/f"_s}, {u"layerData"_s, u"not json {"_s}}, fileError},
        {"UnknownClass", {u"PH"_s}, {{u"fileURL"_s, u"/f"_s}, {u"layerData"_s, unknownClass}}, fileError},
        {"NoLayerInTheArchive", {u"PH"_s}, {{u"fileURL"_s, u"/f"_s}, {u"layerData"_s, noLayers}}, fileError},
        {"MastersButNoLayer", {u"PH"_s}, {{u"fileURL"_s, u"/f"_s}, {u"layerData"_s, mastersOnly}}, fileError},
        {"PageArchive", {u"PH"_s}, {{u"fileURL"_s, u"/f"_s}, {u"layerData"_s, page}}, fileError},
        {"PageListed", {u"PH"_s}, {{u"fileURL"_s, u"/f"_s}, {u"layerData"_s, pageListed}}, fileError},
        {"TooBig", {u"PH"_s}, {{u"fileURL"_s, u"/asset/button.skla"_s}}, fileError, 64},
        {"TooBigText", {u"PH"_s}, {{u"fileURL"_s, u"/f"_s}, {u"layerData"_s, masterArchive()}}, fileError, 64},
        {"NotFound", {u"PH"_s}, {{u"fileURL"_s, u"/asset/missing.skla"_s}}, fileError},
        {"NotHttp", {u"PH"_s}, {{u"fileURL"_s, u"file:///etc/passwd"_s}}, fileError},
        {"Slow", {u"PH"_s}, {{u"fileURL"_s, u"/asset/slow.skla"_s}}, fileError},
    };
    YLAssetApplyResourceHelper::archiveTimeoutMs() = 300;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openDocument();
        select(row.selection);
        // Assigned in every round, so the 64 of a TooBig row does not carry over to NotFound and
        // the rows after it.
        YLAssetApplyResourceHelper::archiveSizeCap() = row.sizeCap;
        // Taken after select(), because the expected selection differs by row: two layers, none,
        // or PH alone.
        const QList<MSLayerPtr> before = selected();
        YLLogCapture log;
        YLAssetApplyResourceHelper::dragComponentToSketch(*m_request, row.record);
        EXPECT_TRUE(log.contains(row.logged)) << log.text().toStdString();
        EXPECT_EQ(selected(), before);
        // Stops the test if PH is gone, since the next check dereferences it.
        ASSERT_TRUE(data()->layerWithID(u"PH"_s));
        EXPECT_EQ(data()->layerWithID(u"PH"_s)->parentGroup(), artboard());
        // The two children are PH and Other; a third would be a component that landed despite the
        // refusal.
        EXPECT_EQ(artboard()->count(), 2);
        // These checks catch a drop that adds masters first and fails later: there may be no
        // symbols page, no master and no second page.
        EXPECT_FALSE(data()->symbolsPage());
        EXPECT_TRUE(data()->allSymbols().isEmpty());
        EXPECT_EQ(m_document->documentData()->pages().size(), 1);
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
}

// The item views' drags end on the host's canvas: the drop's data becomes a layer there, and a
// component's placeholder is then replaced by the component.
TEST_F(YLAssetComponentDropTest, componentIconAndImageDraggedOntoTheHostCanvasLandInItsDocument)
{
    openDocument();
    m_model->setIsEditable(true);
    YLHostCanvasView canvas(m_document);
    // The page's bounds (the artboard, 375 by 667) fill the view between its margins at scale 1, so a
    // view point is the canvas point moved by the artboard's origin less the 24 point margin.
    canvas.resize(375 + 48, 667 + 48);
    canvas.show();
    // Works out to (-76, -26), so the canvas point (150, 130) becomes the view point (74, 104).
    const QPointF toView = QPointF(24, 24) - QPointF(100, 50);
    // Links the two lambdas below: drag() sets it before pressing the mouse, and the runner reads
    // it once the item starts its drag.
    QPointF dropAt;
    // Stands in for QDrag::exec(), which would wait for real mouse input. It sends the enter and
    // drop events straight to the canvas with the mime data the item view prepared, so both ends
    // of the drag are the real ones.
    YLAssetBaseItemView::setDragRunner([&](QDrag* drag, YLAssetBaseItemView*) {
        QDragEnterEvent enter(dropAt.toPoint(), Qt::CopyAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        // Cleared first, so that an accepted event can only mean the canvas accepted it.
        enter.setAccepted(false);
        QCoreApplication::sendEvent(&canvas, &enter);
        // A target that refuses the enter event gets no drop, as in a real drag.
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        QDropEvent drop(dropAt, Qt::CopyAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        QCoreApplication::sendEvent(&canvas, &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    });
    // Starts a drag from the item's thumbnail and lets it end at canvasPoint. The caller has to
    // set the item's data first, because renderView() is called here.
    auto drag = [&](YLAssetThumbItemView* item, const QPointF& canvasPoint) {
        item->homeViewModel = m_model.get();
        item->renderView();
        item->show();
        dropAt = canvasPoint + toView;
        // Created before the press so that a drag started at once is not missed. The button is
        // released only after dragStarted has been seen.
        QSignalSpy started(item, &YLAssetBaseItemView::dragStarted);
        QTest::mousePress(item->thumbBoxView(), Qt::LeftButton);
        YL_TRY_VERIFY(!started.isEmpty());
        QTest::mouseRelease(item->thumbBoxView(), Qt::LeftButton);
    };

    YLAssetComponentItemView component;
    component.data = {{u"_id"_s, u"itm-button"_s}, {u"name"_s, u"Button"_s}, {u"fileURL"_s, u"/asset/button.skla"_s}};
    drag(&component, QPointF(150, 130));
    ASSERT_EQ(selected().size(), 1);
    const MSLayerPtr button = selected().first();
    EXPECT_EQ(button->className(), u"MSSymbolInstance"_s);
    EXPECT_EQ(button->name(), u"Button"_s);
    EXPECT_EQ(button->parentGroup(), artboard());
    // The drop point becomes the top left corner, relative to the artboard: (150, 130) less (100,
    // 50) is (50, 80).
    EXPECT_EQ(button->frame().rect(), QRectF(50, 80, 120, 40));

    YLAssetIconItemView icon;
    icon.data = {{u"_id"_s, u"itm-icon"_s}, {u"svgURL"_s, u"/asset/button.svg"_s}};
    drag(&icon, QPointF(150, 330));
    ASSERT_EQ(selected().size(), 1);
    const MSLayerPtr svg = selected().first();
    // The icon's SVG ends up as a bitmap layer too, 120 by 40 in size, at (150, 330) less the
    // artboard's origin.
    EXPECT_EQ(svg->className(), u"MSBitmapLayer"_s);
    EXPECT_EQ(svg->frame().rect(), QRectF(50, 280, 120, 40));

    // The sides differ and are tiny, so the layer's 3 by 2 frame and the image read back at the
    // end can only match if size and orientation survived.
    QImage photo(3, 2, QImage::Format_ARGB32);
    photo.fill(Qt::red);
    QByteArray photoBytes;
    QBuffer buffer(&photoBytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    m_standin.updateState([&](YLStandinState& state) {
        state.files.insert(u"asset/photo.png"_s,
                           YLStandinStoredObject{photoBytes, u"image/png"_s, QDateTime::currentDateTimeUtc()});
    });
    YLAssetImageItemView image;
    image.data = {
        {u"_id"_s, u"itm-image"_s}, {u"URL"_s, u"/asset/photo.png"_s}, {u"thumbURL"_s, u"/asset/photo.png"_s}};
    drag(&image, QPointF(150, 530));
    ASSERT_EQ(selected().size(), 1);
    const MSLayerPtr png = selected().first();
    EXPECT_EQ(png->className(), u"MSBitmapLayer"_s);
    EXPECT_EQ(png->frame().rect(), QRectF(50, 480, 3, 2));

    // Saved and read again, the document holds all three.
    const QString path = QDir(YLTestSupport::homePath()).filePath(u"dropped.sketch"_s);
    QString error;
    ASSERT_TRUE(m_document->writeToFile(path, &error)) << error.toStdString();
    const std::unique_ptr<MSDocument> read = MSDocument::readFromFile(path);
    ASSERT_TRUE(read);
    // The layers are found again by objectID, so this also shows that saving and reading keep the
    // ids.
    for (const MSLayerPtr& layer : {button, svg, png}) {
        const MSLayerPtr again = read->documentData()->layerWithID(layer->objectID());
        ASSERT_TRUE(again) << layer->className().toStdString();
        EXPECT_EQ(again->className(), layer->className());
    }
    const auto bitmap = std::dynamic_pointer_cast<MSBitmapLayer>(read->documentData()->layerWithID(png->objectID()));
    ASSERT_TRUE(bitmap);
    // Decodes the stored bytes, which shows that the picture itself was saved and not just a layer
    // with the right frame.
    EXPECT_EQ(QImage::fromData(bitmap->imageData()).size(), QSize(3, 2));
}

namespace {

// Every object id on the document's pages, pages included.
QStringList objectIDs(MSDocumentData* data)
{
    // A list and not a set, so that an id used twice stays in it twice; the uniqueness check below
    // depends on that.
    QStringList ids;
    for (const std::shared_ptr<MSPage>& page : data->pages()) {
        ids.append(page->objectID());
        for (const MSLayerPtr& layer : page->allDescendants())
            ids.append(layer->objectID());
    }
    return ids;
}

} // namespace

// A component read from one document, as the add flow reads it, and dropped into another: saved and
// read again, that document has one master per symbol, the dropped instance has ids of its own and
// shows its master.
TEST_F(YLAssetComponentDropTest, componentReadInOneDocumentLandsInAnother)
{
    // Both ids belong to the fixture document: the instance that gets selected and the symbol it
    // shows.
    const QString instanceID = u"03AC0C91-D8B2-442B-8EBF-59E3681AA6AB"_s;
    const QString symbolID = u"C909473C-EBAA-4778-9043-2C5737848967"_s;
    MSDocument* source = MSDocumentController::sharedDocumentController()->openDocument(
        QDir(QString::fromUtf8(YL_FIXTURES_DIR)).filePath(u"v119-auds-components.sketch"_s), true);
    ASSERT_TRUE(source);
    const std::shared_ptr<MSSymbolMaster> sourceMaster = source->documentData()->symbolWithID(symbolID);
    ASSERT_TRUE(sourceMaster);
    // The symbols the component needs: its own and those its master shows.
    QSet<QString> needed{symbolID};
    for (const MSLayerPtr& layer : sourceMaster->allDescendants()) {
        if (layer->className() == u"MSSymbolInstance"_s)
            needed.insert(std::static_pointer_cast<MSSymbolInstance>(layer)->symbolID());
    }
    // With a single symbol the test would say nothing about nested masters, so the fixture has to
    // have at least one.
    ASSERT_GT(needed.size(), 1);
    // getSelectedComponent() takes no document, so what it reads is decided by this selection in
    // the document that is open now.
    source->setSelectedLayers({source->documentData()->layerWithID(instanceID)});
    const YLAssetGetResourceResult read = YLAssetGetResourceHelper::getSelectedComponent(true);
    ASSERT_EQ(read.data.size(), 1);
    // Keeps what follows the comma of the data URL, drops line breaks and decodes the rest. From
    // "data:application/x-skla;base64,e30=" that would be "{}".
    const QString dataURL = read.data.first().toMap().value(u"layerBase64Data"_s).toString();
    const QByteArray archive =
        QByteArray::fromBase64(dataURL.mid(dataURL.indexOf(u',') + 1).remove(u"\r\n"_s).toLatin1());
    ASSERT_FALSE(archive.isEmpty());
    m_standin.updateState([&](YLStandinState& state) {
        state.files.insert(u"asset/copied.skla"_s,
                           YLStandinStoredObject{archive, u"application/json"_s, QDateTime::currentDateTimeUtc()});
    });
    const QStringList sourceIDs = objectIDs(source->documentData());

    openDocument();
    // The source document is still open, so this makes sure the new one is current before anything
    // is dropped.
    ASSERT_EQ(YLCommonUtils::getSelectedDocument(), m_document);
    const QVariantMap record{{u"name"_s, u"Copied"_s},
                             {u"fileURL"_s, u"/asset/copied.skla"_s},
                             {u"symbolMasterId"_s, sourceMaster->objectID()}};
    YLAssetApplyResourceHelper::dragComponentToSketch(*m_request, record);
    ASSERT_EQ(selected().size(), 1);
    // Kept as a string because the layer is looked up again in the document read back from disk.
    const QString droppedID = selected().first()->objectID();
    placeholderAt(200, 400);
    YLAssetApplyResourceHelper::dragComponentToSketch(*m_request, record);
    ASSERT_EQ(selected().size(), 1);
    const QString secondID = selected().first()->objectID();

    const QString path = QDir(YLTestSupport::homePath()).filePath(u"copied.sketch"_s);
    QString error;
    ASSERT_TRUE(m_document->writeToFile(path, &error)) << error.toStdString();
    const std::unique_ptr<MSDocument> reopened = MSDocument::readFromFile(path);
    ASSERT_TRUE(reopened);
    MSDocumentData* target = reopened->documentData();

    // Counts masters by symbolID. The keys have to equal the needed set, so nothing is lost or
    // extra, and each count has to be 1 although the component was dropped twice.
    QMap<QString, int> masters;
    for (const auto& master : target->allSymbols())
        ++masters[master->symbolID()];
    EXPECT_EQ(QSet<QString>(masters.keyBegin(), masters.keyEnd()), needed);
    for (auto it = masters.cbegin(); it != masters.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();

    for (const QString& id : {droppedID, secondID}) {
        SCOPED_TRACE(id.toStdString());
        const auto instance = std::dynamic_pointer_cast<MSSymbolInstance>(target->layerWithID(id));
        ASSERT_TRUE(instance);
        EXPECT_EQ(instance->name(), u"Copied"_s);
        EXPECT_EQ(instance->parentGroup()->objectID(), u"AB"_s);
        EXPECT_EQ(instance->symbolID(), symbolID);
        ASSERT_TRUE(instance->symbolMaster());
        EXPECT_EQ(instance->symbolMaster()->parentPage(), target->symbolsPage().get());
        // The master takes the source master's objectID through the record's symbolMasterId,
        // whereas the instance's own id may not occur anywhere in the source document.
        EXPECT_EQ(instance->symbolMaster()->objectID(), sourceMaster->objectID());
        EXPECT_FALSE(sourceIDs.contains(id));
    }
    EXPECT_NE(droppedID, secondID);
    // No object id appears twice in the document.
    const QStringList ids = objectIDs(target);
    // Putting the list into a set removes repeats, so the two sizes are equal only when all ids
    // differ.
    EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size());
    // The instances inside the masters show masters of this document.
    for (const auto& master : target->allSymbols()) {
        // A nested instance whose symbolID was changed, or whose master was left behind, would
        // find nothing here.
        for (const MSLayerPtr& layer : master->allDescendants()) {
            if (layer->className() == u"MSSymbolInstance"_s) {
                EXPECT_TRUE(target->symbolWithID(std::static_pointer_cast<MSSymbolInstance>(layer)->symbolID()));
            }
        }
    }
}

// The archive downloads while events run: whatever the user does meanwhile, the drop stays with the
// document it was dropped on.
TEST_F(YLAssetComponentDropTest, theDropStaysWithItsDocumentWhileTheArchiveDownloads)
{
    using namespace YLTestSketchDocument;
    // One thing the user may do during the download. meanwhile() runs while the drop waits, and
    // lands says whether the component should still arrive.
    struct Row
    {
        const char* name;
        std::function<void(MSDocument* dropped)> meanwhile;
        bool lands;
    };
    // Filled in by the first row's lambda and reset each round, so it is null for rows that open
    // no second document.
    MSDocument* other = nullptr;
    const QList<Row> rows{
        {"AnotherDocumentBecomesCurrent",
         [&](MSDocument*) {
             other = MSDocumentController::sharedDocumentController()->addDocument(
                 withLayers({rectangle(u"Elsewhere"_s, QRectF(0, 0, 10, 10), style({}))}), true);
             other->setSelectedLayers({other->documentData()->layerWithID(u"Elsewhere"_s)});
         },
         true},
        {"DocumentClosed",
         [](MSDocument* dropped) { MSDocumentController::sharedDocumentController()->removeDocument(dropped); }, false},
        {"PlaceholderDeleted", [&](MSDocument*) { data()->layerWithID(u"PH"_s)->removeFromParent(); }, false},
    };
    // Far above the 300 ms delay of the reply, so a refusal in these rows comes from the event and
    // not from the time limit.
    YLAssetApplyResourceHelper::archiveTimeoutMs() = 30000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        other = nullptr;
        // The stored archive comes late enough for the events of the wait to run first.
        m_standin.script(u"GET"_s, u"/asset/button.skla"_s, YLStandinReply::notAnswered().delayed(300));
        // Becomes null by itself if the document is deleted, which the checks after the drop need
        // in the DocumentClosed row.
        QPointer<MSDocument> dropped = openDocument();
        bool dropping = false;
        bool happenedMeanwhile = false;
        // A zero timer fires the next time events are processed, and that happens inside
        // dragComponentToSketch() while it waits. The dropping flag records that it really ran
        // during the call.
        QTimer::singleShot(0, m_document, [&] {
            happenedMeanwhile = dropping;
            row.meanwhile(dropped);
        });
        YLLogCapture log;
        dropping = true;
        YLAssetApplyResourceHelper::dragComponentToSketch(
            *m_request, {{u"name"_s, u"Button"_s}, {u"fileURL"_s, u"/asset/button.skla"_s}});
        dropping = false;
        // Without this a row could pass although its event came too late to disturb the drop.
        ASSERT_TRUE(happenedMeanwhile);
        if (other) {
            // The other document is as it was, and still the current one.
            EXPECT_EQ(YLCommonUtils::getSelectedDocument(), other);
            EXPECT_FALSE(other->documentData()->symbolsPage());
            EXPECT_EQ(other->currentPage()->count(), 1);
            ASSERT_EQ(other->selectedLayers().layers().size(), 1);
            EXPECT_EQ(other->selectedLayers().layers().first()->objectID(), u"Elsewhere"_s);
        }
        if (row.lands) {
            ASSERT_TRUE(dropped);
            // selected() asks m_document, the document dropped on, even when another one has
            // become current.
            ASSERT_EQ(selected().size(), 1);
            const auto instance = std::dynamic_pointer_cast<MSSymbolInstance>(selected().first());
            ASSERT_TRUE(instance);
            EXPECT_EQ(instance->parentGroup(), artboard());
            EXPECT_FALSE(data()->layerWithID(u"PH"_s));
            ASSERT_TRUE(instance->symbolMaster());
            EXPECT_EQ(instance->symbolMaster()->parentPage(), data()->symbolsPage().get());
        } else {
            EXPECT_TRUE(log.contains(u"get archive data error"_s)) << log.text().toStdString();
            // A closed document may be gone or may just have left the controller's list. Both are
            // ruled out before data() and artboard() touch it.
            if (dropped && MSDocumentController::sharedDocumentController()->documents().contains(dropped.data())) {
                EXPECT_TRUE(data()->allSymbols().isEmpty());
                // The row removed PH itself, so only Other is left; 2 would mean the component
                // landed without its placeholder.
                EXPECT_EQ(artboard()->count(), 1);
            }
        }
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
}
