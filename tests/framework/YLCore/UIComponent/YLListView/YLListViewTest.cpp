/*
 * Tests a list widget from its data to its callbacks: nodes go in, the list shows copies of them,
 * builds row widgets when it is first drawn, and reports clicks, hover and selection through a
 * delegate. The filter tests call a static function and need no window. The others share a
 * fixture: they set up the list, show the window so that the rows are built, then look up nodes
 * and rows by id.
 */
#include "YLCore/UIComponent/YLListView/YLListView.h"

#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"
#include "YLCore/UIComponent/YLOutlineView.h"
#include "YLCore/UIComponent/YLScrollView.h"
#include "YLCore/UIComponent/YLUIKitTimings.h"
#include "framework/YLCore/UIComponent/YLKitTestSupport.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QScrollBar>

#include <stdexcept>

namespace {

YLListNodePtr makeNode(const QString& id, const QString& label, bool selected = false)
{
    auto node = std::make_shared<YLListNode>(label);
    node->nodeID = id;
    node->isSelected = selected;
    return node;
}

QStringList idsOf(const QList<YLListNodePtr>& nodes)
{
    QStringList ids;
    for (const YLListNodePtr& node : nodes)
        ids << node->nodeID;
    return ids;
}

// An owner that builds each row as a label and records what the list tells it.
struct Owner
{
    // Handed to the delegate as its owner. The lambdas in delegate() hold a pointer to this
    // struct, so it must stay in place and alive while they may run.
    QObject context;
    QStringList calls;

    YLListViewDelegate delegate()
    {
        YLListViewDelegate d;
        d.owner = &context;
        d.customRowView = [](const YLListNodePtr& node, YLListRowView* row) {
            auto* label = new YLKitLabel(node->label, row);
            label->setObjectName(QStringLiteral("ownerLabel"));
            label->setGeometry(10, 0, 200, row->height());
            label->show();
        };
        d.customRowStyle = [this](const YLListNodePtr& node, YLListRowView*) {
            // Writes the flags as they stand at the moment of the call: a hovered, unselected node
            // a gives "style a plain hover". A test can thus tell whether a flag was changed
            // before the restyle or after it.
            calls << QStringLiteral("style %1 %2%3")
                         .arg(node->nodeID, node->isSelected ? u"selected" : u"plain", node->isHover ? u" hover" : u"");
        };
        d.listRowClickAction = [this](const YLMouseEvent&, const YLListNodePtr& node, YLListRowView*) {
            calls << QStringLiteral("click %1").arg(node->nodeID);
        };
        d.selectChange = [this](const YLListNodePtr& node) { calls << QStringLiteral("select %1").arg(node->nodeID); };
        d.listRowMouseEntered = [this](const YLMouseEvent&, const YLListNodePtr& node, YLListRowView*) {
            calls << QStringLiteral("entered %1").arg(node->nodeID);
        };
        return d;
    }
};

class YLListViewTest : public testing::Test
{
protected:
    YLListViewTest()
    {
        // Keeps the wait for a possible second click short, since click() sits through it each
        // time it is called.
        YLUIKitTimings::current().clickIntervalMs = 20;
        // Away from the pointer, so no row is hovered by accident.
        window.setGeometry(400, 300, 300, 400);
        list = new YLListView(&window);
        list->setGeometry(0, 0, 300, 400);
    }

    // Shows the window and waits for the first draw, which builds the list's views.
    void showAndBuild()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        YL_TRY_VERIFY(list->outlineView() != nullptr);
    }

    // Returns once the row has stopped waiting for a second click, so that the single click is
    // settled when the caller checks its effects. The row must already be built; if it is not, the
    // ASSERT leaves this helper but not the test that called it.
    void click(const QString& nodeID)
    {
        YLListRowView* row = list->getItemViewByNodeID(nodeID);
        ASSERT_NE(row, nullptr) << nodeID.toStdString();
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 10));
        YL_TRY_VERIFY(!row->isAwaitingSecondClick());
    }

    QWidget window;
    YLListView* list;
};

} // namespace

TEST(YLListViewFilterTest, KeepsTheNodesWhoseLabelContainsTheKeyInSourceOrder)
{
    auto noLabel = makeNode(QStringLiteral("none"), QString());
    const QList<YLListNodePtr> nodes = {makeNode(QStringLiteral("1"), QStringLiteral("Primary blue")),
                                        makeNode(QStringLiteral("2"), QStringLiteral("secondary")), noLabel,
                                        makeNode(QStringLiteral("3"), QStringLiteral("Blue 200"))};
    struct Row
    {
        const char* name;
        QString key;
        QStringList ids;
    };
    // Matching respects case and accepts any part of the label: "Blue" finds "Blue 200" but not
    // "Primary blue", while "ary" is inside both "Primary blue" and "secondary". The node with a
    // null label appears when there is no key and matches none of the others.
    const Row rows[] = {
        {"EmptyKeyShowsAll", QStringLiteral(""), {"1", "2", "none", "3"}},
        {"NoKeyShowsAll", QString(), {"1", "2", "none", "3"}},
        {"CaseSensitive", QStringLiteral("Blue"), {"3"}},
        {"Substring", QStringLiteral("ary"), {"1", "2"}},
        {"NothingMatches", QStringLiteral("green"), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(idsOf(YLListView::filterListNodeForKey(nodes, row.key)), row.ids);
    }
}

TEST(YLListViewFilterTest, CopiesCarryTheOwnersFieldsButNotHoverOrView)
{
    auto node = makeNode(QStringLiteral("7"), QStringLiteral("Seven"), true);
    node->index = 7;
    node->prefixIcon = QStringLiteral("yl_icon_folder");
    node->suffixIcon = QStringLiteral("yl_icon_more");
    node->data = QVariantMap{{QStringLiteral("id"), 7}};
    node->disabled = true;
    node->isHover = true;
    // Building a row for the node points node->view at that row, so the copy below has a view it
    // could wrongly take over.
    YLListRowView row(QRectF(0, 0, 100, 40), node);

    // A copy is made even when nothing is filtered out. If the result were empty, value(0) would
    // give a null pointer, which the ASSERT catches before the fields are read.
    const YLListNodePtr copy = YLListView::filterListNodeForKey({node}, QString()).value(0);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, node);
    EXPECT_EQ(copy->nodeID, node->nodeID);
    EXPECT_EQ(copy->label, node->label);
    EXPECT_EQ(copy->index, 7);
    EXPECT_EQ(copy->prefixIcon, node->prefixIcon);
    EXPECT_EQ(copy->suffixIcon, node->suffixIcon);
    EXPECT_EQ(copy->data, node->data);
    EXPECT_TRUE(copy->disabled);
    EXPECT_TRUE(copy->isSelected);
    EXPECT_FALSE(copy->isHover);
    EXPECT_EQ(copy->view, nullptr);
    EXPECT_EQ(node->view, &row);
}

TEST_F(YLListViewTest, AClickClearsAndRestylesTheOldSelectionThenSelectsAndRestylesTheNewOne)
{
    Owner owner;
    list->setDelegate(owner.delegate());
    list->setData({makeNode(QStringLiteral("a"), QStringLiteral("Alpha")),
                   makeNode(QStringLiteral("b"), QStringLiteral("Beta")),
                   makeNode(QStringLiteral("c"), QStringLiteral("Gamma"))});
    showAndBuild();

    click(QStringLiteral("b"));
    // The record was not cleared after the build, so this also shows that drawing the rows makes
    // no style or select call. Nothing was selected before, so no "plain" restyle comes first.
    EXPECT_EQ(owner.calls, QStringList({"click b", "style b selected", "select b"}));

    owner.calls.clear();
    click(QStringLiteral("c"));
    EXPECT_EQ(owner.calls, QStringList({"click c", "style b plain", "style c selected", "select c"}));

    // Clicking the selected node goes through the whole sequence again.
    owner.calls.clear();
    click(QStringLiteral("c"));
    // The node counts as its own predecessor: its flag goes off and it is restyled, then on again,
    // giving two style calls but one select.
    EXPECT_EQ(owner.calls, QStringList({"click c", "style c plain", "style c selected", "select c"}));
    EXPECT_EQ(list->selectedNode(), list->getItemNodeByNodeID(QStringLiteral("c")));
}

TEST_F(YLListViewTest, HoverIsSetOnTheDisplayedNodeAndRestyledBeforeTheOwnerHearsOfIt)
{
    Owner owner;
    list->setDelegate(owner.delegate());
    list->setData({makeNode(QStringLiteral("a"), QStringLiteral("Alpha"))});
    showAndBuild();
    YLListRowView* row = list->getItemViewByNodeID(QStringLiteral("a"));
    ASSERT_NE(row, nullptr);
    // Sent straight to the row, so the real pointer plays no part. sendEvent() returns after the
    // event is handled, so the result can be checked at once.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
    EXPECT_EQ(owner.calls, QStringList({"style a plain hover", "entered a"}));
    EXPECT_TRUE(list->getItemNodeByNodeID(QStringLiteral("a"))->isHover);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    EXPECT_FALSE(list->getItemNodeByNodeID(QStringLiteral("a"))->isHover);
}

TEST_F(YLListViewTest, TheFirstPreselectedNodeBecomesTheSelectionAfterTheFirstDraw)
{
    list->setData({makeNode(QStringLiteral("a"), QStringLiteral("Alpha")),
                   makeNode(QStringLiteral("b"), QStringLiteral("Beta"), true),
                   makeNode(QStringLiteral("c"), QStringLiteral("Gamma"), true)});
    // Setting the data selects nothing yet; the flags are taken up after the views exist, hence
    // the wait that follows showAndBuild().
    EXPECT_EQ(list->selectedNode(), nullptr);
    showAndBuild();
    YL_TRY_VERIFY(list->selectedNode() != nullptr);
    // Both b and c are flagged. The first in order wins, and c keeps its flag without being the
    // selection.
    EXPECT_EQ(list->selectedNode()->nodeID, QStringLiteral("b"));
    EXPECT_TRUE(list->getItemNodeByNodeID(QStringLiteral("c"))->isSelected);

    // Without a delegate a click still moves the selection; only the selected node is cleared.
    click(QStringLiteral("a"));
    EXPECT_EQ(list->selectedNode()->nodeID, QStringLiteral("a"));
    EXPECT_FALSE(list->getItemNodeByNodeID(QStringLiteral("b"))->isSelected);
    EXPECT_TRUE(list->getItemNodeByNodeID(QStringLiteral("c"))->isSelected);
}

TEST_F(YLListViewTest, LooksUpDisplayedCopiesAndTheirRowsById)
{
    const auto alpha = makeNode(QStringLiteral("a"), QStringLiteral("Alpha"));
    list->setData({alpha, makeNode(QStringLiteral("b"), QStringLiteral("Beta"))});
    showAndBuild();
    const YLListNodePtr shown = list->getItemNodeByNodeID(QStringLiteral("a"));
    ASSERT_TRUE(shown);
    // The node handed in is not the one on display, so code that wants the displayed state has to
    // look the node up.
    EXPECT_NE(shown, alpha);
    EXPECT_EQ(list->getItemViewByNodeID(QStringLiteral("a"))->node(), shown);
    EXPECT_EQ(shown->view, list->getItemViewByNodeID(QStringLiteral("a")));

    list->searchForKey(QStringLiteral("Beta"));
    // Lookups go through the filtered nodes, so an id that is filtered out gives null just like an
    // unknown one.
    EXPECT_EQ(list->getItemNodeByNodeID(QStringLiteral("a")), nullptr);
    EXPECT_EQ(list->getItemViewByNodeID(QStringLiteral("a")), nullptr);
    EXPECT_EQ(list->getItemNodeByNodeID(QStringLiteral("missing")), nullptr);
    EXPECT_EQ(list->outlineView()->numberOfRows(), 1);
}

TEST_F(YLListViewTest, ARowBuilderThatThrowsGivesTheRowTheDefaultLook)
{
    QObject context;
    YLListViewDelegate delegate;
    delegate.owner = &context;
    delegate.customRowView = [](const YLListNodePtr& node, YLListRowView* row) {
        if (node->nodeID == QStringLiteral("bad")) {
            new QWidget(row); // half built when it fails
            throw std::runtime_error("no such template");
        }
    };
    list->setDelegate(delegate);
    auto bad = makeNode(QStringLiteral("bad"), QStringLiteral("Broken row"));
    bad->prefixIcon = QStringLiteral("yl_icon_folder");
    list->setData({makeNode(QStringLiteral("good"), QStringLiteral("Fine row")), bad});
    showAndBuild();

    YLListRowView* good = list->getItemViewByNodeID(QStringLiteral("good"));
    YLListRowView* broken = list->getItemViewByNodeID(QStringLiteral("bad"));
    ASSERT_TRUE(good && broken);
    // This row's builder added nothing but ran to its end, and no default label appeared: the
    // fallback depends on the exception, not on the row being empty.
    EXPECT_EQ(good->findChild<YLKitLabel*>(QStringLiteral("label")), nullptr);
    const auto* label = broken->findChild<YLKitLabel*>(QStringLiteral("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Broken row"));
    EXPECT_NE(broken->findChild<QWidget*>(QStringLiteral("prefixIcon")), nullptr);
    // The half-built child would make it four. The count is waited for because its removal may
    // come after the draw.
    YL_TRY_COMPARE(broken->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(),
                   3); // cell, icon, label
}

TEST_F(YLListViewTest, RowHeightZeroGivesRowsOf30ThatAreBuiltWithHeightZero)
{
    QObject context;
    QList<int> builtHeights;
    YLListViewDelegate delegate;
    delegate.owner = &context;
    delegate.customRowView = [&](const YLListNodePtr&, YLListRowView* row) { builtHeights << row->height(); };
    list->setDelegate(delegate);
    list->setRowHeight(0);
    list->setData({makeNode(QStringLiteral("a"), QStringLiteral("Alpha")),
                   makeNode(QStringLiteral("b"), QStringLiteral("Beta"))});
    showAndBuild();
    EXPECT_EQ(list->outlineView()->rowHeight(), 0);
    // The builder sees the configured height of 0, and the rows get their 30 points afterwards. A
    // builder that sizes its children from row->height() therefore works with 0 here.
    EXPECT_EQ(builtHeights, QList<int>({0, 0}));
    EXPECT_EQ(list->getItemViewByNodeID(QStringLiteral("b"))->geometry(), QRect(0, 30, 300, 30));
}

TEST_F(YLListViewTest, UpdateDataReloadsTwiceAndRebindsKeptRowsToTheFreshCopies)
{
    Owner owner;
    list->setDelegate(owner.delegate());
    list->setData({makeNode(QStringLiteral("a"), QStringLiteral("Alpha"))});
    showAndBuild();
    YLListRowView* row = list->getItemViewByNodeID(QStringLiteral("a"));
    ASSERT_NE(row, nullptr);
    // Keeps the old displayed copy alive past the update, so that its view pointer can still be
    // read.
    const YLListNodePtr before = row->node();

    QSignalSpy reloads(list->outlineView(), &YLOutlineView::reloaded);
    list->updateData({makeNode(QStringLiteral("a"), QStringLiteral("Alpha, renamed"))});
    EXPECT_EQ(reloads.count(), 2);
    // The id is unchanged, so the same row widget is kept and bound to the new node. The old node
    // must let go of it, or two nodes would claim one row.
    EXPECT_EQ(list->getItemViewByNodeID(QStringLiteral("a")), row);
    EXPECT_EQ(row->node(), list->getItemNodeByNodeID(QStringLiteral("a")));
    EXPECT_EQ(before->view, nullptr);
    // The owner's builder runs again on the kept row and adds a label with the new text, so the
    // earlier label has to go; the wait allows for a removal that comes later.
    YL_TRY_COMPARE(row->findChildren<YLKitLabel*>(QStringLiteral("ownerLabel")).size(), 1);
    EXPECT_EQ(row->findChildren<YLKitLabel*>(QStringLiteral("ownerLabel")).value(0)->text(),
              QStringLiteral("Alpha, renamed"));
}

TEST_F(YLListViewTest, NewDataKeepsTheSelectionUntilTheNextClick)
{
    list->setData({makeNode(QStringLiteral("a"), QStringLiteral("Alpha"), true)});
    showAndBuild();
    YL_TRY_VERIFY(list->selectedNode() != nullptr);
    const YLListNodePtr old = list->selectedNode();
    list->setData({makeNode(QStringLiteral("a"), QStringLiteral("Alpha")),
                   makeNode(QStringLiteral("b"), QStringLiteral("Beta"))});
    // The new data also has a node with the id a, yet the selection stays on the object from the
    // first data: it is not matched again by id.
    EXPECT_EQ(list->selectedNode(), old);
    click(QStringLiteral("b"));
    EXPECT_FALSE(old->isSelected);
    EXPECT_EQ(list->selectedNode()->nodeID, QStringLiteral("b"));
}

TEST_F(YLListViewTest, PaddingInsetsTheRowsWhileTheScrollerSpansTheWholeHeight)
{
    list->setPadding(QMarginsF(8, 12, 8, 12));
    list->setStripe(true);
    QList<YLListNodePtr> nodes;
    // Thirty rows of 40 points make 1200, three times the list's height of 400, so a scroller is
    // needed and the last row starts out of view.
    for (int i = 0; i < 30; ++i)
        nodes << makeNode(QString::number(i), QStringLiteral("Row %1").arg(i));
    list->setData(nodes);
    showAndBuild();
    // The side margins take 8 points each from the width of 300, which leaves 284, and the top
    // margin moves the first row down by 12.
    EXPECT_EQ(list->getItemViewByNodeID(QStringLiteral("0"))->geometry(), QRect(8, 12, 284, 40));
    EXPECT_TRUE(list->outlineView()->usesAlternatingRowBackgroundColors());
    QScrollBar* scroller = list->scrollView()->overlayScroller();
    EXPECT_TRUE(scroller->isVisible());
    EXPECT_EQ(scroller->geometry().top(), 0);
    // QRect counts the last pixel inside as its bottom and right, so 399 and 299 are the very
    // edges of the 300 by 400 list.
    EXPECT_EQ(scroller->geometry().bottom(), 399);
    EXPECT_EQ(scroller->geometry().right(), 299);
    // Rows come into being as they come into view.
    EXPECT_EQ(list->getItemViewByNodeID(QStringLiteral("29")), nullptr);
    // Selecting by id also brings the row into view, and that is what builds it.
    list->selectItem(QStringLiteral("29"));
    EXPECT_NE(list->getItemViewByNodeID(QStringLiteral("29")), nullptr);
}
