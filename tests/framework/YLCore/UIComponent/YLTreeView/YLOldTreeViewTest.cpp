/*
 * Drives the old tree view and its row view through real widgets: search filtering, the split of a
 * label into highlighted segments, the tips shown instead of rows, positioning on a node, and the
 * events passed to an owner. Nodes come from makeNode and go in through setData; the tests that
 * look at rows show the window and wait until the outline view exists, since rows cannot be looked
 * up before that. Results are read from the displayed nodes, from row views found under "row-"
 * plus the node ID, or from a recording delegate. Tests that depend on the shared click or scroll
 * timings set them first.
 */
#include "YLCore/UIComponent/YLTreeView/YLOldTreeView.h"

#include "YLCore/UIComponent/YLAssetsViewController.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLTreeView/YLOldTreeRowView.h"
#include "YLCore/UIComponent/YLUIKitTimings.h"
#include "framework/YLCore/UIComponent/YLFakeAppearance.h"
#include "framework/YLCore/UIComponent/YLKitTestSupport.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QScrollBar>
#include <QToolButton>

namespace {

// The level is set on direct children only and is not increased further down: a grandchild made by
// a nested call also ends up with level 1, and a root keeps the default. A node counts as
// expandable exactly when it was given children.
YLOldTreeNodePtr makeNode(const QString& id, const QString& label, QList<YLOldTreeNodePtr> children = {})
{
    auto node = std::make_shared<YLOldTreeNode>();
    node->nodeID = id;
    node->label = label;
    node->icon = QStringLiteral("yl_icon_folder");
    node->children = std::move(children);
    // Reads the member, because the parameter has already been moved from.
    node->expandable = !node->children.isEmpty();
    node->selectable = true;
    for (const YLOldTreeNodePtr& child : node->children)
        child->level = 1;
    return node;
}

// Flattens up to three levels in pre-order, with two spaces of indent per level, so that one
// comparison covers both the content and the nesting of a tree. Nodes below the third level are
// left out.
QStringList labelsOf(const QList<YLOldTreeNodePtr>& nodes)
{
    QStringList labels;
    for (const YLOldTreeNodePtr& node : nodes) {
        labels << node->label;
        for (const YLOldTreeNodePtr& child : node->children) {
            labels << QStringLiteral("  ") + child->label;
            for (const YLOldTreeNodePtr& grandchild : child->children)
                labels << QStringLiteral("    ") + grandchild->label;
        }
    }
    return labels;
}

// The segments of a row's highlighted label: text, and whether it is a key segment.
QStringList segmentsOf(const YLOldTreeRowView& row)
{
    QStringList segments;
    // findChildren follows the order of the child list, so the result reads from left to right as
    // long as the row adds its segments in that order.
    for (const YLKitLabel* label : row.labelBoxView()->findChildren<YLKitLabel*>()) {
        segments << (label->objectName() == QStringLiteral("keySegment") ? "[" + label->text() + "]" : label->text());
    }
    return segments;
}

} // namespace

TEST(YLOldTreeViewTest, SearchKeepsTheBranchesToMatchesAndAMatchKeepsItsChildren)
{
    auto button = makeNode("b", "Button", {makeNode("bp", "Primary"), makeNode("bs", "Secondary")});
    auto inputs = makeNode("i", "Inputs", {makeNode("it", "Text field", {makeNode("ip", "Password")})});
    const QList<YLOldTreeNodePtr> roots = {button, inputs, makeNode("c", "Colours")};

    // An empty key filters nothing out.
    EXPECT_EQ(labelsOf(YLOldTreeView::filterTreeNodeForKey(roots, QString())), labelsOf(roots));
    // "Pass" occurs only in the third level. Inputs and Text field stay because they lead to the
    // match, while Button and Colours have no match below them and are dropped.
    EXPECT_EQ(labelsOf(YLOldTreeView::filterTreeNodeForKey(roots, "Pass")),
              QStringList({"Inputs", "  Text field", "    Password"}));
    const QList<YLOldTreeNodePtr> matched = YLOldTreeView::filterTreeNodeForKey(roots, "Butt");
    ASSERT_EQ(matched.size(), 1);
    // The matching root comes back as a copy, but its child list holds the very same node
    // pointers. Primary and Secondary therefore stay although neither contains "Butt", and a
    // change to them through the result reaches the caller's nodes.
    EXPECT_NE(matched[0], button);
    EXPECT_EQ(matched[0]->children, button->children);
    // Matching is case sensitive, so "button" does not find "Button".
    EXPECT_TRUE(YLOldTreeView::filterTreeNodeForKey(roots, "button").isEmpty());
}

TEST(YLOldTreeViewTest, SplitsTheLabelIntoSegmentsAtTheKey)
{
    YLOldTreeRowView row(QRectF(0, 0, 300, 34));
    struct Row
    {
        const char* name;
        QString label;
        QString key;
        QStringList segments;
    };
    // Each occurrence of the key becomes a segment of its own, so two occurrences in the middle
    // give five segments. A key at the start leaves no empty segment before it, and an empty key
    // leaves the label whole.
    const Row rows[] = {
        {"KeyTwice", "ab-key-cd-key-ef", "key", {"ab-", "[key]", "-cd-", "[key]", "-ef"}},
        {"LeadingKey", "keynote", "key", {"[key]", "note"}},
        {"EmptyKey", "Plain label", "", {"Plain label"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto node = makeNode("n", r.label);
        // The same row serves all cases, so the labels of the previous case must be gone from the
        // box by the time the next ones are read; a leftover would show up as an extra segment.
        row.setData(node);
        row.searchKeyStyle(r.key, 35, 235);
        EXPECT_EQ(segmentsOf(row), r.segments);
    }
}

TEST(YLOldTreeViewTest, ASegmentThatDoesNotFitTakesTheRestAndEndsTheLayout)
{
    YLOldTreeRowView row(QRectF(0, 0, 300, 34));
    // Given enough room this label would split into five segments: text, key, text, key, text.
    // With a limit of 80 the layout has to stop earlier, which is what the count below checks.
    row.setData(makeNode("n", "A very long label about the key and then more key text"));
    row.searchKeyStyle("key", 35, 80);
    const QList<YLKitLabel*> segments = row.labelBoxView()->findChildren<YLKitLabel*>();
    ASSERT_FALSE(segments.isEmpty());
    const YLKitLabel* last = segments.last();
    // QRect::right() is x + width - 1, so adding 1 gives the true edge, which must meet the limit
    // of 80 passed to searchKeyStyle.
    EXPECT_EQ(last->geometry().right() + 1, 80);
    // U+2026 is the ellipsis. It is looked for in the displayed text, as the shortened form is
    // what the reader sees.
    EXPECT_TRUE(last->displayedText().endsWith(QChar(0x2026)));
    EXPECT_LT(segments.size(), 5);
}

TEST(YLOldTreeViewTest, PlacesTheTipByWidthAndNamesWhatIsMissing)
{
    struct Row
    {
        int width;
        QRect tips;
    };
    // In the wide window the tip is 160 wide and centred: (500 - 160) / 2 = 170. At 180 centring
    // would leave margins of only 10, so the tip keeps 20 on both sides and shrinks to 180 - 2 *
    // 20 = 140.
    for (const Row& r : {Row{500, QRect(170, 20, 160, 40)}, Row{180, QRect(20, 20, 140, 40)}}) {
        SCOPED_TRACE(r.width);
        QWidget window;
        window.setGeometry(400, 300, r.width, 300);
        auto* tree = new YLOldTreeView(&window);
        tree->setGeometry(0, 0, r.width, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The tips view may not exist yet when the window is exposed, so it is waited for.
        YL_TRY_VERIFY(tree->emptyTipsView() != nullptr);
        EXPECT_EQ(tree->emptyTipsView()->geometry(), r.tips);
        EXPECT_TRUE(tree->emptyTipsView()->isVisible());
        // No data has been set so far, so the text says that the tree is empty. After the search
        // without a hit the same view says that the search result is empty.
        EXPECT_EQ(tree->emptyTipsView()->text(), QStringLiteral("树图为空"));
        tree->setData({makeNode("a", "Alpha")});
        tree->searchForKey("zzz", false);
        EXPECT_EQ(tree->emptyTipsView()->text(), QStringLiteral("搜索结果为空"));
        EXPECT_FALSE(tree->scrollView()->isVisible());
        // One width is enough for the picture; the file name does not contain the width.
        if (r.width == 500)
            YLTestSupport::saveScreenshot(&window, QStringLiteral("YLOldTreeView-no-results"));
    }
}

TEST(YLOldTreeViewTest, PositioningExpandsTheAncestorsTopFirstAndClicksSelect)
{
    YLAssetsViewController assets;
    YLFakeAppearance::install(false, YLFakeAppearance::BLUE);
    // A short interval lets a single click settle quickly. It is raised to 2000 before the double
    // click below, so that a slow machine cannot split that into two single clicks.
    YLUIKitTimings::current().clickIntervalMs = 20;
    auto deep = makeNode("d", "Deep");
    auto middle = makeNode("m", "Middle", {deep});
    auto top = makeNode("t", "Top", {middle});
    QWidget window;
    window.setGeometry(400, 300, 300, 200);
    auto* tree = new YLOldTreeView(&window);
    tree->setGeometry(0, 0, 300, 200);
    tree->setData({top, makeNode("o", "Other")});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    YL_TRY_VERIFY(tree->outlineView() != nullptr);

    tree->positionNodeByTree("d");
    // The root's flag is read from the displayed node, since the tree may show a copy of a root.
    // The levels below are the test's own nodes and can be checked directly.
    const auto topCopy = tree->displayData().value(0);
    EXPECT_TRUE(topCopy->isExpand);
    EXPECT_TRUE(middle->isExpand);
    // Positioning opens the way to the target but does not open the target itself.
    EXPECT_FALSE(deep->isExpand);
    YL_TRY_VERIFY(tree->outlineView()->rowViewWithIdentifier("row-d") != nullptr);

    // A click selects a selectable node; a double click collapses an expanded one.
    auto* row = qobject_cast<YLOldTreeRowView*>(tree->outlineView()->rowViewWithIdentifier("row-d"));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(100, 10));
    // Polled, because the selection need not have changed yet when mouseClick returns.
    YL_TRY_VERIFY(tree->selectedNode() == deep);
    EXPECT_TRUE(deep->isSelected);
    row->updateSelected(true);
    YLTestSupport::saveScreenshot(&window, QStringLiteral("YLOldTreeView-selected"));

    auto* middleRow = qobject_cast<YLOldTreeRowView*>(tree->outlineView()->rowViewWithIdentifier("row-m"));
    YLUIKitTimings::current().clickIntervalMs = 2000;
    YLKitTestSupport::doubleClick(middleRow, QPoint(100, 10));
    EXPECT_FALSE(middle->isExpand);
    // Top, Middle and Other remain; Deep went away with the collapse of Middle.
    EXPECT_EQ(tree->outlineView()->numberOfRows(), 3);
}

TEST(YLOldTreeViewTest, PositioningInAViewWithoutHeightDoesNotScrollForever)
{
    QWidget window;
    window.setGeometry(400, 300, 300, 200);
    auto* tree = new YLOldTreeView(&window);
    tree->setGeometry(0, 0, 300, 200);
    tree->setData({makeNode("a", "Alpha")});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    YL_TRY_VERIFY(tree->outlineView() != nullptr);
    // The height is taken away after the outline view has been built. A scroll run that moves by
    // one view height per step would now move by 0 and never reach an end.
    tree->resize(300, 0);
    tree->positionNodeByTree("missing");
    // Checked without waiting: a scroll run keeps a timer as a direct child of the tree, so none
    // may be left when the call returns.
    EXPECT_TRUE(tree->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
}

namespace {

// Records what the tree tells its owner.
class RecordingOwner final : public QObject, public YLOldTreeViewDelegate
{
public:
    // One entry per call, as a verb and the node ID, so a single list comparison checks order,
    // count and target together.
    QStringList events;
    void rowAddAction(QObject*, const YLOldTreeNodePtr& node) override { events << "add " + node->nodeID; }
    void rowMenuAction(QObject*, const YLOldTreeNodePtr& node) override { events << "menu " + node->nodeID; }
    void rowClickAction(const YLMouseEvent&, const YLOldTreeNodePtr& node) override
    {
        events << "click " + node->nodeID;
    }
    void selectChange(const YLOldTreeNodePtr& node) override { events << "select " + node->nodeID; }
};

// A shown tree in a window of the given size, built by its first draw.
struct ShownTree
{
    // Delegate and data are set before the window is shown, so the first draw already works with
    // both. A timeout is kept in built instead of failing here; callers must assert it before they
    // use row(), which dereferences the outline view.
    ShownTree(int width, int height, const QList<YLOldTreeNodePtr>& roots, YLOldTreeViewDelegate* owner = nullptr)
    {
        window.setGeometry(400, 300, width, height);
        tree = new YLOldTreeView(&window);
        tree->setGeometry(0, 0, width, height);
        tree->setDelegate(owner);
        tree->setData(roots);
        window.show();
        built = QTest::qWaitForWindowExposed(&window) &&
                QTest::qWaitFor([this] { return tree->outlineView() != nullptr; }, 5000);
    }
    // Gives null when the outline view has no view for that row, for instance because it lies far
    // outside the visible part.
    YLOldTreeRowView* row(const QString& id) const
    {
        return qobject_cast<YLOldTreeRowView*>(tree->outlineView()->rowViewWithIdentifier("row-" + id));
    }

    QWidget window;
    // Owned by the window as its Qt child, so it must not be deleted separately.
    YLOldTreeView* tree = nullptr;
    bool built = false;
};

} // namespace

TEST(YLOldTreeViewTest, SearchingWithExpansionOpensEveryShownBranchAllTheWayDown)
{
    YLAssetsViewController assets;
    auto leaf = makeNode("l", "Key leaf");
    // Only "Inner key" and "Loose key" contain the lower-case "key". "Key leaf" is filtered out,
    // while "Key deeper" survives as a child of a match.
    auto inner = makeNode("n", "Inner key", {makeNode("nn", "Key deeper")});
    auto top = makeNode("t", "Top", {inner, leaf});
    inner->expandable = true;
    ShownTree shown(300, 400, {top, makeNode("x", "Loose key")});
    ASSERT_TRUE(shown.built);

    shown.tree->searchForKey("key", true);
    const QList<YLOldTreeNodePtr>& display = shown.tree->displayData();
    ASSERT_EQ(display.size(), 2);
    EXPECT_TRUE(display[0]->isExpand);
    ASSERT_EQ(display[0]->children.size(), 1);
    EXPECT_TRUE(display[0]->children[0]->isExpand) << "a matching node is shown with its own children, expanded too";
    // The children of a match are the original nodes, compared here by pointer.
    EXPECT_EQ(display[0]->children[0]->children, inner->children);
    YL_TRY_VERIFY(shown.row("nn") != nullptr);
    // The second row text splits at the new key in the same way further down: "Inner key" gives a
    // highlighted "Inner" and a plain " key".
    EXPECT_EQ(segmentsOf(*shown.row("n")), QStringList({"Inner ", "[key]"}));
    YLTestSupport::saveScreenshot(&shown.window, QStringLiteral("YLOldTreeView-search-expanded"));

    // A new search shows new copies, whose rows highlight the new key.
    shown.tree->searchForKey("Inner", true);
    YL_TRY_VERIFY(shown.row("n") != nullptr);
    EXPECT_EQ(segmentsOf(*shown.row("n")), QStringList({"[Inner]", " key"}));
}

TEST(YLOldTreeViewTest, PositioningScrollsAPagePerStepUntilTheRowExistsAndNeverPastTheEnd)
{
    YLUIKitTimings::current().scrollStepMs = 10;
    QList<YLOldTreeNodePtr> roots;
    for (int i = 0; i < 40; ++i)
        roots << makeNode(QString::number(i), QStringLiteral("Node %1").arg(i));
    ShownTree shown(300, 200, roots);
    ASSERT_TRUE(shown.built);
    QScrollBar* scroller = shown.tree->scrollView()->verticalScrollBar();
    // Row views exist only around the visible part, which is why positioning has to scroll before
    // it can find this one.
    EXPECT_EQ(shown.row("39"), nullptr) << "far below the visible rows";

    QList<int> offsets;
    QObject::connect(scroller, &QScrollBar::valueChanged, [&offsets](int value) { offsets << value; });
    shown.tree->positionNodeByTree("39");
    YL_TRY_VERIFY(shown.row("39") != nullptr);
    // Each step moves one scroll-view height; the run ends once the row exists.
    ASSERT_FALSE(offsets.isEmpty());
    // With a view height of 200 the expected offsets are 200, 400, 600 and so on, each capped at
    // the scroll bar's maximum. The last step may therefore be shorter than a page.
    for (qsizetype i = 0; i < offsets.size(); ++i)
        EXPECT_EQ(offsets[i], std::min<int>(200 * int(i + 1), scroller->maximum())) << i;
    // The timer must also go away once the row has been found, or the run would keep scrolling.
    YL_TRY_VERIFY(shown.tree->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());

    // A node that is not shown: the run scrolls up to the outline view's height and stops there.
    offsets.clear();
    scroller->setValue(0);
    // Jumping back to the top reports an offset of its own; it is dropped so that only the steps
    // of the next run are checked.
    offsets.clear();
    shown.tree->positionNodeByTree("missing");
    YL_TRY_VERIFY(shown.tree->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    ASSERT_FALSE(offsets.isEmpty());
    EXPECT_LE(offsets.last(), shown.tree->outlineView()->height());
}

TEST(YLOldTreeViewTest, TheFirstDrawSelectsAndPositionsTheNodeMarkedSelected)
{
    auto deep = makeNode("d", "Deep");
    // Set before the data reaches the tree. The node lies under two collapsed ancestors, so its
    // row can appear only if the first draw also expands them; the test itself never asks for
    // positioning.
    deep->isSelected = true;
    auto top = makeNode("t", "Top", {makeNode("m", "Middle", {deep})});
    ShownTree shown(300, 200, {makeNode("o", "Other"), top});
    ASSERT_TRUE(shown.built);
    YL_TRY_VERIFY(shown.row("d") != nullptr);
    ASSERT_TRUE(shown.tree->selectedNode());
    EXPECT_EQ(shown.tree->selectedNode()->nodeID, "d");
    // The row's look follows the selection once its deferred styling has run.
    YL_TRY_VERIFY(shown.row("d")->backgroundColor() == YLAppearance::instance()->accentColor());
    // A selected row swaps its labels: the box with the segments is hidden and the tooltip label
    // takes its place.
    EXPECT_FALSE(shown.row("d")->labelBoxView()->isVisible());
    EXPECT_TRUE(shown.row("d")->labelTooltipView()->isVisible());
}

TEST(YLOldTreeViewTest, RowEventsReachTheOwnerAndOnlySelectableNodesAreSelected)
{
    YLUIKitTimings::current().clickIntervalMs = 20;
    // Declared before the tree that calls it, so it is destroyed after the tree.
    RecordingOwner owner;
    auto fixed = makeNode("f", "Fixed");
    fixed->selectable = false;
    auto free = makeNode("s", "Selectable");
    free->showAddIcon = true;
    ShownTree shown(300, 200, {fixed, free}, &owner);
    ASSERT_TRUE(shown.built);
    YL_TRY_VERIFY(shown.row("s") != nullptr && shown.row("f") != nullptr);

    QTest::mouseClick(shown.row("f"), Qt::LeftButton, {}, QPoint(100, 10));
    // The first click must have arrived before the second is sent, which keeps the order of the
    // events fixed.
    YL_TRY_VERIFY(owner.events.size() == 1);
    QTest::mouseClick(shown.row("s"), Qt::LeftButton, {}, QPoint(100, 10));
    // Three in total: the fixed node adds a click alone, the selectable one a click followed by a
    // selection change.
    YL_TRY_VERIFY(owner.events.size() == 3);
    EXPECT_EQ(owner.events, QStringList({"click f", "click s", "select s"}));
    EXPECT_EQ(shown.tree->selectedNode(), free);
    EXPECT_FALSE(fixed->isSelected);

    // The add button shows while the mouse is inside a row that offers it.
    YLOldTreeRowView* row = shown.row("s");
    // Sent by hand, so the result does not depend on where the real mouse pointer is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), row->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(row, &enter);
    EXPECT_TRUE(row->addIconView()->isVisible());
    row->addIconView()->click();
    row->handleMenuAction(row);
    // The first three entries belong to the clicks above, so the comparison starts after them.
    EXPECT_EQ(owner.events.mid(3), QStringList({"add s", "menu s"}));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    EXPECT_FALSE(row->addIconView()->isVisible());
}
