/*
 * Exercises the resource pane from its layout down to single tiles, with a real view model and a
 * scripted server behind it. Tests select a group on m_model, build a pane or tile from it, act
 * through clicks, presses or direct calls, and then read the widgets, the view model's signals and
 * the requests the server received. Reading a design, applying an item and running a drag go
 * through replaceable static hooks, which TearDown puts back because they outlive a test. Server
 * replies and held presses finish later, so the tests wait on signal spies before checking.
 */
#include "YLBuildPaths.h"
#include "Application/Asset/View/List/Item/YLAssetColorItemView.h"
#include "Application/Asset/View/List/Item/YLAssetComponentItemView.h"
#include "Application/Asset/View/List/Item/YLAssetIconItemView.h"
#include "Application/Asset/View/List/Item/YLAssetImageItemView.h"
#include "Application/Asset/View/List/Item/YLAssetLayerItemView.h"
#include "Application/Asset/View/List/YLAssetResourceBoxView.h"
#include "Application/Asset/View/List/YLAssetResourceEmptyView.h"
#include "Application/Asset/View/List/YLAssetResourceHeaderView.h"
#include "Application/Asset/View/List/YLAssetResourceListView.h"
#include "Application/Asset/ViewModel/YLAssetAddResourceFlow.h"
#include "Application/Asset/ViewModel/YLAssetItemActions.h"
#include "YLCore/UIComponent/YLAssetsViewController.h"
#include "YLCore/UIComponent/YLBoxView.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLViewGeometry.h"

#include "YLAssetItemsTestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

// Encodes the picture in memory. The thumbnail test stores one result and compares the tile's drag
// data with a second, so both calls have to give the same bytes.
QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

class YLAssetResourcePaneTest : public YLAssetItemsTest
{
protected:
    void TearDown() override
    {
        // The hooks set by tests capture their locals by reference. Left in place, they would be
        // called in a later test with references to variables that no longer exist.
        YLAssetAddResourceFlow::setReader({});
        YLAssetItemActions::current() = YLAssetItemActions::defaults();
        YLAssetBaseItemView::setDragRunner(
            [](QDrag* drag, YLAssetBaseItemView*) { return drag->exec(Qt::CopyAction, Qt::CopyAction); });
        YLAssetItemsTest::TearDown();
    }

    // The width of 560 gives the five columns and the 520-point text width that the expected
    // numbers build on. The pane comes back created but not filled; the caller runs updateView
    // after choosing a group.
    std::unique_ptr<YLAssetResourceBoxView> pane(int height)
    {
        auto box = std::make_unique<YLAssetResourceBoxView>();
        box->resize(560, height);
        box->setHomeViewModel(m_model.get());
        box->createView();
        return box;
    }

    // The view model and the record have to be set before renderView, which draws from them. A
    // test that must watch the rendering itself builds its tile by hand instead.
    template <typename Item> std::unique_ptr<Item> item(const QVariantMap& record)
    {
        auto view = std::make_unique<Item>();
        view->homeViewModel = m_model.get();
        view->data = record;
        view->renderView();
        return view;
    }

    // The key has no leading slash, while the address in a record does: "asset/full.png" is
    // reached as "/asset/full.png".
    void store(const QString& key, const QByteArray& data, const QString& type)
    {
        m_standin.updateState([&](YLStandinState& state) {
            state.files.insert(key, YLStandinStoredObject{data, type, QDateTime::currentDateTimeUtc()});
        });
    }

    static void shoot(QWidget* widget, const QString& name)
    {
        QDir().mkpath(QStringLiteral(YL_SCREENSHOT_DIR));
        widget->grab().save(QStringLiteral(YL_SCREENSHOT_DIR "/") + name + u".png"_s);
    }
};

} // namespace

TEST_F(YLAssetResourcePaneTest, paneLayouts)
{
    loadLibrary();
    auto tall = pane(600);
    tall->updateView();
    // With no group selected there is nothing to lay out, so the whole column stays hidden.
    EXPECT_TRUE(tall->boxView()->isHidden());

    // Offsets count from the bottom and the column is at least as high as the pane. An empty group
    // needs 86 for the header, 200 for its body and 40 above and below, 366 in all, so a pane of
    // 200 puts the header at 366 - 86 = 280. A single row of tiles needs 120 + 20 = 140, so the
    // grid column is 226 high there and the header starts at 140.
    const struct
    {
        const char* name;
        QString group;
        int paneHeight;
        int columnHeight;
        int headerY;
        int bodyY;
    } rows[] = {
        // The default description fits one line: the header is 50 + 16 + 20 high.
        {"empty group, tall pane", u"grp-color-muted"_s, 600, 600, 514, (600 - 86 - 200) / 2},
        {"empty group, short pane", u"grp-color-muted"_s, 200, 366, 280, 40},
        {"short grid, tall pane", u"grp-color-brand"_s, 600, 600, 514, 600 - 86 - 140},
        {"grid taller than the pane", u"grp-color-brand"_s, 200, 226, 140, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_model->setSelectedGroup(node(row.group));
        auto box = pane(row.paneHeight);
        box->updateView();
        EXPECT_FALSE(box->boxView()->isHidden());
        EXPECT_EQ(box->boxView()->height(), row.columnHeight);
        EXPECT_EQ(box->headerView()->height(), 86);
        EXPECT_EQ(YLViewGeometry::frameOf(box->headerView()).y(), row.headerY);
        const bool empty = m_model->selectedGroup()->items->isEmpty();
        // The cast gives both branches a common type; the two views are unrelated pointer types to
        // the conditional operator.
        QWidget* body = empty ? static_cast<QWidget*>(box->emptyView()) : box->listView();
        EXPECT_FALSE(body->isHidden());
        EXPECT_EQ(empty ? box->listView()->isHidden() : box->emptyView()->isHidden(), true);
        EXPECT_EQ(YLViewGeometry::frameOf(body).y(), row.bodyY);
        // A scroll value of 0 is the top, so a column taller than the pane still opens with its
        // header in view.
        EXPECT_EQ(box->scrollView()->verticalScrollBar()->value(), 0);
    }
}

TEST_F(YLAssetResourcePaneTest, headerHeightFollowsTheDescription)
{
    loadLibrary();
    m_model->setSelectedGroup(node(u"grp-color-brand"_s));
    // Written straight into the node in memory, with no request. Three lines of 16 give 50 + 48 +
    // 20 = 118.
    m_model->selectedGroup()->data.insert(u"desc"_s, u"one\ntwo\nthree"_s);
    auto box = pane(600);
    box->updateView();
    EXPECT_EQ(box->headerView()->height(), 118);
    const QFont font = box->headerView()->findChild<QLabel*>(u"groupDescTextView"_s)->font();
    const QString wide(400, u'w');
    // The text width is 560 less two margins of 20. Dividing and adding one counts the last,
    // partly filled line: an advance of 4000 would give 7 + 1 = 8 lines, 128 points. Measuring
    // with the label's own font keeps the result independent of the fonts installed.
    const int lines = int(QFontMetricsF(font).horizontalAdvance(wide) / 520) + 1;
    EXPECT_EQ(YLAssetResourceHeaderView::descriptionHeight(wide, 560, font), lines * 16);
    // Guards the check above: with a single line it would pass without any wrapping.
    EXPECT_GT(lines, 1);

    // Read-only: only the texts show.
    m_model->setIsEditable(false);
    box->updateView();
    EXPECT_FALSE(box->headerView()->findChild<QLabel*>(u"groupNameTextView"_s)->isHidden());
    for (const char* name : {"addBtnView", "moreMenuBtnView", "groupNameBtnView", "groupDescBtnView"})
        EXPECT_TRUE(box->headerView()->findChild<QPushButton*>(QString::fromLatin1(name))->isHidden()) << name;
}

TEST_F(YLAssetResourcePaneTest, gridFiltersAndReorders)
{
    loadLibrary();
    m_model->setSelectedGroup(node(u"grp-color-brand"_s));
    YLAssetResourceListView grid;
    grid.resize(560, 100);
    grid.setHomeViewModel(m_model.get());
    grid.updateView();
    ASSERT_EQ(grid.itemViews().size(), 3);
    // The grid sets its own height from its content, 120 + 20 for one row, whatever it was resized
    // to before.
    EXPECT_EQ(grid.height(), 140);

    m_model->setIsSearch(true);
    // The record is named with a capital, so the lower-case key matches nothing and only the
    // 20-point margin remains.
    m_model->setSearchKey(u"dawn"_s);
    grid.updateView();
    EXPECT_TRUE(grid.itemViews().isEmpty());
    EXPECT_EQ(grid.height(), 20);
    m_model->setSearchKey(u"Dawn"_s);
    grid.updateView();
    ASSERT_EQ(grid.itemViews().size(), 1);
    // No reorder under a filter: the indexes would point into the whole list.
    grid.handleDragStart(QPointF(0, 0), grid.itemViews().first());
    grid.handleDragMove(QPointF(-500, 0), grid.itemViews().first());
    grid.draggingEnded();
    EXPECT_TRUE(received(u"POST"_s, u"reorder-list"_s).isEmpty());

    m_model->setIsSearch(false);
    grid.updateView();
    // The first of three dropped after the last: second, third, first.
    YLAssetBaseItemView* first = grid.itemViews().first();
    grid.handleDragStart(QPointF(100, 100), first);
    ASSERT_TRUE(grid.auxiView());
    // Only the distance from the start counts: 250 to the right takes the first tile from x 20 to
    // 270, past the third tile at 220, so the gap after the last one, index 3, is chosen.
    grid.handleDragMove(QPointF(100 + 250, 100), first);
    EXPECT_EQ(grid.insertIndex(), 3);
    // The spy is created before the drop, because the new order is applied and announced only
    // after the server's reply.
    QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);
    grid.draggingEnded();
    YL_TRY_VERIFY(!changed.isEmpty());
    const auto bodies = received(u"POST"_s, u"reorder-list/color/grp-color-brand"_s);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0].value(u"orders"_s).toArray(), (QJsonArray{u"itm-veil"_s, u"itm-dawn"_s, u"itm-red"_s}));
    EXPECT_EQ(m_model->selectedGroup()->items->last().value(u"_id"_s), u"itm-red"_s);
    // The type node above the group keeps a list of its own records, and it has to follow the new
    // order as well.
    EXPECT_EQ(node(u"color"_s)->items->last().value(u"_id"_s), u"itm-red"_s);

    // A drop the grid did not see start sends nothing, and a refusal keeps the order.
    grid.updateView();
    grid.draggingEnded();
    EXPECT_EQ(received(u"POST"_s, u"reorder-list"_s).size(), 1);
    m_standin.scriptApi(u"POST"_s, u"qv/lib/lib-asset-1/reorder-list/color/grp-color-brand"_s,
                        YLStandinReply::envelope(412, u"no"_s));
    // A refusal changes no records, so the loading state serves as the sign that it has been
    // handled: one change when the request goes out and one when the answer is in.
    QSignalSpy overlay(m_model.get(), &YLAssetHomeViewModel::loadingChanged);
    grid.handleDragStart(QPointF(100, 100), grid.itemViews().first());
    grid.handleDragMove(QPointF(100 + 250, 100), grid.itemViews().first());
    grid.draggingEnded();
    YL_TRY_VERIFY(overlay.size() == 2);
    EXPECT_EQ(m_model->selectedGroup()->items->first().value(u"_id"_s), u"itm-veil"_s);
}

TEST_F(YLAssetResourcePaneTest, colourItem)
{
    auto tile =
        item<YLAssetColorItemView>({{u"_id"_s, u"c"_s}, {u"name"_s, u"Half red"_s}, {u"value"_s, u"#ff000080"_s}});
    // The arrow cycles through three formats, so the fourth value equals the first.
    const QStringList values{u"rgba(255,0,0,0.50)"_s, u"#ff000080"_s, u"hsla(0,100,50,0.50)"_s,
                             u"rgba(255,0,0,0.50)"_s};
    auto* arrow = tile->findChild<QPushButton*>(u"switchButton"_s);
    ASSERT_TRUE(arrow);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tile->colorValue(), values[i]);
        // A value wider than the tile is cut, with the whole text in the tooltip.
        const QLabel* label = tile->findChild<QLabel*>(u"colorValueView"_s);
        if (label->text() != values[i])
            EXPECT_TRUE(label->toolTip().contains(values[i])) << label->toolTip().toStdString();
        // Three clicks inside the loop bring the tile back to rgba. The click after the loop moves
        // it on to hex, which is the text the copy band then puts on the clipboard.
        if (i < 3)
            arrow->click();
    }
    arrow->click();
    tile->show();
    tile->hoverBoxView()->show();
    auto* band = tile->findChild<YLBoxView*>(u"copy"_s);
    QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);
    QTest::mouseClick(band, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"#ff000080"_s);
    EXPECT_EQ(toasts(changed), QStringList{YLI18n::localizedString(u"asset_tips_copy_color_success"_s)});

    // A quick click applies the fill and leaves no drag pending.
    QList<QString> applied;
    // Records the colour in place of applying it to a design. The reference to the local list is
    // valid until TearDown restores the default actions.
    YLAssetItemActions::current().applyColorToFill = [&](const YLColorHelper& color) {
        applied.append(color.colorToString(YLColorHelper::Hex));
    };
    m_model->setIsEditable(true);
    auto* area = tile->findChild<YLBoxView*>(u"move"_s);
    QTest::mousePress(area, Qt::LeftButton);
    // A press only arms the drag. Releasing before the delay runs out disarms it and counts as a
    // click.
    EXPECT_TRUE(tile->isPressPending());
    QTest::mouseRelease(area, Qt::LeftButton);
    EXPECT_FALSE(tile->isPressPending());
    EXPECT_EQ(applied, QList<QString>{u"#ff000080"_s});

    // A press held starts the drag, which carries no data and stores the tree's payload.
    m_model->setSelectedGroup(std::make_shared<YLAssetTreeNode>());
    // The drag owns its mime data and may be gone when the checks run. The content is therefore
    // read inside the runner, and afterwards the pointer is compared with null but not followed.
    QMimeData* carried = nullptr;
    bool pdfEmpty = false;
    // Returning at once takes the place of QDrag::exec, which would block until a real drop.
    YLAssetBaseItemView::setDragRunner([&](QDrag* drag, YLAssetBaseItemView*) {
        carried = drag->mimeData();
        pdfEmpty = carried->data(u"application/pdf"_s).isEmpty();
        return Qt::IgnoreAction;
    });
    QSignalSpy started(tile.get(), &YLAssetBaseItemView::dragStarted);
    QTest::mousePress(area, Qt::LeftButton);
    YL_TRY_VERIFY(!started.isEmpty());
    EXPECT_TRUE(carried);
    EXPECT_TRUE(pdfEmpty);
    EXPECT_EQ(YLAssetTreeNodePasteboard::pasteboardData().value(u"data"_s).toMap().value(u"_id"_s), u"c"_s);

    // Read-only: no drag, and an empty menu.
    m_model->setIsEditable(false);
    auto readOnly = item<YLAssetColorItemView>({{u"value"_s, u"rgb(0,0,255)"_s}});
    readOnly->show();
    readOnly->hoverBoxView()->show();
    EXPECT_TRUE(readOnly->contextMenu()->isEmpty());
    QTest::mousePress(readOnly->findChild<YLBoxView*>(u"move"_s), Qt::LeftButton);
    EXPECT_FALSE(readOnly->isPressPending());

    auto unreadable = item<YLAssetColorItemView>({{u"value"_s, u"blue"_s}});
    // A value that cannot be parsed gives transparent black instead of an error.
    EXPECT_EQ(unreadable->colorValue(), u"rgba(0,0,0,0.00)"_s);
    auto gradient = item<YLAssetColorItemView>(
        {{u"value"_s, QVariantMap{{u"stops"_s, QVariantList{QVariantMap{{u"value"_s, u"#ff8800"_s}}}}}}});
    // A gradient shows the colour of its stop. The tile writes rgba even for an opaque colour,
    // here 88 hex as 136 and an alpha of 1.00.
    EXPECT_EQ(gradient->colorValue(), u"rgba(255,136,0,1.00)"_s);
}

TEST_F(YLAssetResourcePaneTest, layerStyleSquares)
{
    const QVariantMap shadow{
        {u"enabled"_s, true}, {u"blur"_s, 4}, {u"x"_s, 1}, {u"y"_s, 2}, {u"color"_s, u"#00000080"_s}};
    const QVariantMap record{
        {u"name"_s, u"Card"_s},
        {u"shadows"_s, QVariantList{shadow, shadow}},
        {u"fills"_s,
         QVariantList{QVariantMap{{u"enabled"_s, false}, {u"fillType"_s, u"Color"_s}, {u"color"_s, u"#ff0000"_s}}}},
        {u"borders"_s,
         QVariantList{QVariantMap{
             {u"enabled"_s, true}, {u"thickness"_s, 20}, {u"fillType"_s, u"Color"_s}, {u"color"_s, u"#0000ff"_s}}}}};
    auto tile = item<YLAssetLayerItemView>(record);
    const QList<QWidget*> squares = tile->styleSquares();
    // Two shadows and one border make three squares, in that order; the disabled fill gets none.
    ASSERT_EQ(squares.size(), 3);
    EXPECT_EQ(squares[0]->objectName(), u"shadowSquare"_s);
    EXPECT_EQ(squares[1]->objectName(), u"shadowSquare"_s);
    EXPECT_TRUE(squares[0]->graphicsEffect());
    EXPECT_EQ(squares[2]->objectName(), u"borderSquare"_s);
    // The thickness of 20 is cut to 14 for the preview square.
    EXPECT_EQ(qobject_cast<YLKitBox*>(squares[2])->borderWidth(), 14);

    auto pattern = item<YLAssetLayerItemView>(
        {{u"fills"_s, QVariantList{QVariantMap{{u"enabled"_s, true}, {u"fillType"_s, u"Pattern"_s}}}}});
    // A pattern fill carries no colour here, yet it still gets its square, without the effect that
    // a shadow square has.
    ASSERT_EQ(pattern->styleSquares().size(), 1);
    EXPECT_FALSE(pattern->styleSquares().first()->graphicsEffect());
}

TEST_F(YLAssetResourcePaneTest, thumbnailTiles)
{
    loadLibrary();
    store(u"asset/full.png"_s, pngBytes(), u"image/png"_s);
    store(u"asset/icon.svg"_s, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>",
          u"image/svg+xml"_s);
    store(u"asset/not-svg.txt"_s, "hello", u"text/plain"_s);

    auto image = std::make_unique<YLAssetImageItemView>();
    image->homeViewModel = m_model.get();
    // The thumbnail address is empty, so the tile falls back to the full picture. The record is
    // set by hand here so that the spy is in place before renderView starts the load.
    image->data = {{u"name"_s, u"Photo"_s}, {u"thumbURL"_s, QString()}, {u"URL"_s, u"/asset/full.png"_s}};
    QSignalSpy loaded(image.get(), &YLAssetThumbItemView::thumbnailLoaded);
    image->renderView();
    YL_TRY_VERIFY(!loaded.isEmpty());
    EXPECT_TRUE(loaded.first().at(0).toBool());
    EXPECT_FALSE(image->thumbView()->pixmap().isNull());
    EXPECT_EQ(image->provideDataForType(u"image/png"_s), pngBytes());

    const QColor light = image->thumbBoxView()->fillColor();
    // Action 2 switches the background between light and dark, so a second call restores the first
    // colour.
    image->handleMenuAction(2);
    EXPECT_TRUE(image->showDarkBackground());
    EXPECT_NE(image->thumbBoxView()->fillColor(), light);
    image->handleMenuAction(2);
    EXPECT_EQ(image->thumbBoxView()->fillColor(), light);

    auto icon = item<YLAssetIconItemView>({{u"svgURL"_s, u"/asset/icon.svg"_s}});
    // As plain text the icon offers the SVG source itself. The next three addresses, a file that
    // is not SVG, one that does not exist and one on the local disk, each leave the drag data
    // empty.
    EXPECT_TRUE(icon->provideDataForType(u"text/plain"_s).startsWith("<svg"));
    icon->data.insert(u"svgURL"_s, u"/asset/not-svg.txt"_s);
    EXPECT_TRUE(icon->provideDataForType(u"text/plain"_s).isEmpty());
    icon->data.insert(u"svgURL"_s, u"/asset/missing.svg"_s);
    EXPECT_TRUE(icon->provideDataForType(u"text/plain"_s).isEmpty());
    icon->data.insert(u"svgURL"_s, u"file:///etc/passwd"_s);
    EXPECT_TRUE(icon->provideDataForType(u"text/plain"_s).isEmpty());

    EXPECT_TRUE(YLAssetComponentItemView::placeholderPdf().startsWith("%PDF"));

    // Read-only: the menu holds the background item alone; the drag still runs.
    m_model->setIsEditable(false);
    auto component = item<YLAssetComponentItemView>({{u"_id"_s, u"k"_s}, {u"fileURL"_s, u"/f"_s}});
    ASSERT_EQ(component->contextMenu()->actions().size(), 1);
    // The action's data is the number handleMenuAction takes, 2 for the background.
    EXPECT_EQ(component->contextMenu()->actions().first()->data().toInt(), 2);
    QVariantMap dropped;
    YLRequest* droppedThrough = nullptr;
    // Keeps the address of the request layer, so that the test can compare it with the one from
    // the fixture.
    YLAssetItemActions::current().dragComponentToSketch = [&](YLRequest& request, const QVariantMap& record) {
        dropped = record;
        droppedThrough = &request;
    };
    QByteArray pdf;
    // CopyAction reports an accepted drop, which is what makes the tile go on to place the
    // component. The PDF is copied out while the drag still holds its data.
    YLAssetBaseItemView::setDragRunner([&](QDrag* drag, YLAssetBaseItemView*) {
        pdf = drag->mimeData()->data(u"application/pdf"_s);
        return Qt::CopyAction;
    });
    QSignalSpy started(component.get(), &YLAssetBaseItemView::dragStarted);
    component->show();
    QTest::mousePress(component->thumbBoxView(), Qt::LeftButton);
    YL_TRY_VERIFY(!started.isEmpty());
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(dropped.value(u"_id"_s), u"k"_s);
    // The archive is read through the request layer of the item's view model, which its window made.
    EXPECT_EQ(droppedThrough, m_request.get());

    // A release before the delay starts no drag.
    QTest::mousePress(component->thumbBoxView(), Qt::LeftButton);
    QTest::mouseRelease(component->thumbBoxView(), Qt::LeftButton);
    EXPECT_FALSE(component->isPressPending());

    // Its view model gone while the drag ran (the window dropped it), there is no request layer to read
    // the archive through: the placeholder is left as it is.
    dropped.clear();
    // Clearing the pointer inside the runner puts the loss between the start of the drag and its
    // end, so the tile has to look at its view model again after the runner returns.
    YLAssetBaseItemView::setDragRunner([&](QDrag*, YLAssetBaseItemView* source) {
        source->homeViewModel = nullptr;
        return Qt::CopyAction;
    });
    QTest::mousePress(component->thumbBoxView(), Qt::LeftButton);
    // The first drag gave one signal and the quick press none, so a count of 2 marks this drag and
    // also confirms that the released press never started one.
    YL_TRY_VERIFY(started.size() == 2);
    EXPECT_TRUE(dropped.isEmpty());
}

TEST_F(YLAssetResourcePaneTest, addFlowFromTheHeader)
{
    loadLibrary();
    m_model->setSelectedGroup(node(u"grp-color-brand"_s));
    auto box = pane(600);
    box->updateView();
    YLAssetAddResourceFlow* flow = box->headerView()->flow();
    QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);

    // An empty read result means nothing usable is selected in the design, and the user gets a
    // toast.
    YLAssetAddResourceFlow::setReader([](quint64) { return YLAssetAddResourceFlow::ReadResult{}; });
    box->headerView()->addResource();
    EXPECT_EQ(toasts(changed), QStringList{YLI18n::localizedString(u"asset_tips_not_resource"_s)});

    YLAssetAddResourceFlow::setReader([](quint64) {
        return YLAssetAddResourceFlow::ReadResult{1, {QVariantMap{{u"name"_s, u"Heading"_s}}}, {}};
    });
    box->headerView()->addResource();
    YLAssetAddResourceFlow::setReader([](quint64) {
        return YLAssetAddResourceFlow::ReadResult{0, {u"#111111"_s, u"#222222"_s}, {}};
    });
    box->headerView()->addResource();
    // A single text style opens the tips dialog with the style's name. Two colours open the add
    // dialog, which receives the target group and both values.
    const auto opened = dialogs(changed);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].first, u"YLAssetUpdateSharedStyleTipsViewController"_s);
    EXPECT_EQ(opened[0].second.toString(), u"Heading"_s);
    EXPECT_EQ(opened[1].first, u"YLAssetAddResourceViewController"_s);
    EXPECT_EQ(opened[1].second.toMap().value(u"collectionID"_s), u"grp-color-brand"_s);
    EXPECT_EQ(opened[1].second.toMap().value(u"data"_s).toList().size(), 2);

    YLAssetAddResourceFlow::setReader([](quint64) {
        return YLAssetAddResourceFlow::ReadResult{0, {u"#111111"_s}, {}};
    });
    // A single colour needs no dialog and goes straight to the server; the value becomes its name
    // as well.
    const qsizetype before = m_model->selectedGroup()->items->size();
    QSignalSpy finished(flow, &YLAssetAddResourceFlow::finished);
    box->headerView()->addResource();
    YL_TRY_VERIFY(!finished.isEmpty());
    EXPECT_EQ(m_model->selectedGroup()->items->size(), before + 1);
    EXPECT_EQ(m_model->selectedGroup()->items->last().value(u"name"_s), u"#111111"_s);
    // One request in total, so opening the dialog for two colours has sent nothing by itself.
    EXPECT_EQ(received(u"PUT"_s, u"/addResources/color/grp-color-brand"_s).size(), 1);

    // A refusal toasts and adds nothing.
    m_standin.scriptApi(u"PUT"_s, u"qv/lib/lib-asset-1/addResources/color/grp-color-brand"_s,
                        YLStandinReply::envelope(412, u"no"_s));
    // The spy still holds the signal of the first addition; without clearing it the wait would
    // pass before the refusal arrives.
    finished.clear();
    box->headerView()->addResource();
    YL_TRY_VERIFY(!finished.isEmpty());
    EXPECT_EQ(toasts(changed).last(), YLI18n::localizedString(u"asset_tips_no_auth"_s));
    EXPECT_EQ(m_model->selectedGroup()->items->size(), before + 1);

    // A component of the group standing for the same symbol opens the overwrite instead.
    m_model->setSelectedGroup(node(u"grp-comp-buttons"_s));
    const QString symbolId = u"symbol-button"_s;
    (*m_model->selectedGroup()->items)[0].insert(u"symbolId"_s, symbolId);
    // The symbol id matches the one just put on the first component of the group. That match, not
    // the name "B", leads to the overwrite dialog.
    YLAssetAddResourceFlow::setReader([symbolId](quint64) {
        return YLAssetAddResourceFlow::ReadResult{0, {QVariantMap{{u"symbolId"_s, symbolId}, {u"name"_s, u"B"_s}}}, {}};
    });
    // Drops the dialogs opened earlier in this test, so that the count below covers this step
    // alone.
    changed.clear();
    box->headerView()->addResource();
    ASSERT_EQ(dialogs(changed).size(), 1);
    EXPECT_EQ(dialogs(changed).first().first, u"YLAssetCoverResourceViewController"_s);
}

// A type with no group yet gets one, named like its default group, first and selected.
TEST_F(YLAssetResourcePaneTest, emptyTypeGetsItsFirstGroup)
{
    loadLibrary(u"lib-asset-2"_s);
    const YLAssetTreeNodePtr colors = node(u"color"_s);
    ASSERT_TRUE(colors);
    ASSERT_TRUE(colors->children.isEmpty());
    // The type node itself is selected, as it has no group to choose. Adding then takes two steps:
    // create the group, then put the colour into it.
    m_model->setSelectedGroup(colors);
    auto box = pane(600);
    box->updateView();
    EXPECT_FALSE(box->emptyView()->isHidden());
    YLAssetAddResourceFlow::setReader([](quint64) {
        return YLAssetAddResourceFlow::ReadResult{0, {u"#abcdef"_s}, {}};
    });
    QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);
    QSignalSpy finished(box->emptyView()->flow(), &YLAssetAddResourceFlow::finished);
    box->emptyView()->addButton()->click();
    // This signal comes after both steps, so the tree, the selection and the requests can be
    // checked together.
    YL_TRY_VERIFY(!finished.isEmpty());
    ASSERT_EQ(colors->children.size(), 1);
    const YLAssetTreeNodePtr created = colors->children.first();
    EXPECT_EQ(m_model->selectedGroup(), created);
    // Both nodes point to the same list, so a later change to the only group shows under its type
    // too.
    EXPECT_EQ(colors->items, created->items);
    ASSERT_EQ(created->items->size(), 1);
    const auto creates = received(u"PUT"_s, u"/add/color"_s);
    ASSERT_EQ(creates.size(), 1);
    // The expected name comes from the helper and not from a literal, so the check does not depend
    // on the current language.
    EXPECT_EQ(creates[0].value(u"name"_s).toString(), YLAssetHelper::createDefaultGroup(YLAssetTypeColor)->name);
    EXPECT_TRUE(keys(changed).contains(ASSET_UPDATE_VIEW_HOME_TREE_INSERT));
}

TEST_F(YLAssetResourcePaneTest, screenshotsInBothLanguages)
{
    YLAssetsViewController assets; // fills the registry of images and colours
    loadLibrary();
    // Adds a text style to the node in memory, without a request, so that the pictures show a
    // large, centred and coloured sample.
    node(u"grp-font-body"_s)
        ->items->append({{u"_id"_s, u"itm-title"_s},
                         {u"name"_s, u"Title"_s},
                         {u"fontFamily"_s, u"DejaVu Sans"_s},
                         {u"fontWeight"_s, 9},
                         {u"fontSize"_s, 28},
                         {u"textColor"_s, u"#1f6feb"_s},
                         {u"lineHeight"_s, 36},
                         {u"alignment"_s, u"center"_s}});
    for (const QString& language : {u"zh-cn"_s, u"en-us"_s}) {
        YLI18n::changeLanguage(language);
        for (const QString& group : {u"grp-color-brand"_s, u"grp-font-body"_s, u"grp-color-muted"_s}) {
            m_model->setSelectedGroup(node(group));
            // A new pane for each picture takes its texts in the language just set. Two languages
            // and three groups make six pictures.
            auto box = pane(420);
            box->updateView();
            box->show();
            shoot(box.get(), u"asset-pane-%1-%2"_s.arg(group, language));
            EXPECT_FALSE(box->boxView()->isHidden());
            // The muted group is empty, so there the expected number of tiles is zero while the
            // column itself still shows.
            EXPECT_EQ(box->listView()->itemViews().size(), node(group)->items->size());
        }
    }
}
