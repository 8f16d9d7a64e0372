/*
 * Tests the tree view together with its outline view: lookup by ID, expanding and collapsing,
 * selection, layout, reuse of rows, and the forwarding of row events. The fixture holds a small
 * tree, r1 with the children c1 (which has g1) and c2, next to a lone r2, and a delegate made of
 * function members. A test adjusts nodes and delegate first and then calls render, which hands
 * them to the tree, builds the rows and shows the window. The visible rows are then read back as a
 * list of IDs and compared, often along with the nodes' own flags.
 */
#include "YLCore/UIComponent/YLTreeView/YLTreeView.h"

#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLOutlineView.h"
#include "YLCore/UIComponent/YLScrollView.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeRowView.h"
#include "YLCore/UIComponent/YLUIKitTimings.h"
#include "framework/YLCore/UIComponent/YLKitTestSupport.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <stdexcept>

namespace {

// The level is not worked out from the nesting; callers must pass the one that fits, such as 2 for
// g1. Children have to exist before their parent, which links them back to itself here.
YLTreeNodePtr makeNode(const QString& id, QList<YLTreeNodePtr> children = {}, int level = 0)
{
    auto node = std::make_shared<YLTreeNode>();
    node->nodeID = id;
    node->label = QStringLiteral("Node ") + id;
    node->level = level;
    node->children = std::move(children);
    node->expandable = !node->children.isEmpty();
    for (const YLTreeNodePtr& child : node->children)
        child->parent = node;
    return node;
}

// Lists the rows the outline shows at the moment, so nodes inside collapsed branches are absent.
// The cast is unchecked and relies on the tree putting nothing but YLTreeNode objects into the
// outline.
QStringList shownIds(const YLOutlineView* outline)
{
    QStringList ids;
    for (int row = 0; row < outline->numberOfRows(); ++row)
        ids << std::static_pointer_cast<YLTreeNode>(outline->itemAtRow(row))->nodeID;
    return ids;
}

class YLTreeViewTest : public testing::Test
{
protected:
    YLTreeViewTest()
    {
        // Keeps deferred work short, so that the fixed waits of 50 ms further down outlast it.
        YLUIKitTimings::current().deferralMs = 10;
        window.setGeometry(400, 300, 300, 400);
        tree = new YLTreeView(&window);
        tree->setGeometry(0, 0, 300, 400);
        grandchild = makeNode(QStringLiteral("g1"), {}, 2);
        child = makeNode(QStringLiteral("c1"), {grandchild}, 1);
        root = makeNode(QStringLiteral("r1"), {child, makeNode(QStringLiteral("c2"), {}, 1)});
        other = makeNode(QStringLiteral("r2"));
        builder.owner = &context;
        builder.customRowView = [this](const YLTreeNodePtr& node, YLTreeRowView* row) {
            // Counts the rows that are really built, which lets a test tell a reused row from a
            // new one.
            ++builds;
            auto* label = new YLKitLabel(node->label, row);
            label->setGeometry(40, 0, 200, row->height());
            label->show();
        };
    }

    // The delegate goes in before the data and the rendering, so the first rows are already built
    // by it. A failed assertion in here leaves this helper only; the calling test goes on.
    void render(const QList<YLTreeNodePtr>& roots)
    {
        tree->setDelegate(builder);
        tree->setData(roots);
        tree->renderTreeView();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    // Owned by the window as its Qt child.
    YLTreeView* tree;
    YLTreeNodePtr root, child, grandchild, other;
    QObject context;
    YLTreeViewDelegate builder;
    int builds = 0;
};

} // namespace

TEST(YLTreeViewFindTest, FindsTheFirstNodeInDepthFirstPreOrder)
{
    auto inner = makeNode(QStringLiteral("x"));
    auto outer = makeNode(QStringLiteral("x"), {inner});
    auto deep = makeNode(QStringLiteral("z"));
    auto middle = makeNode(QStringLiteral("y"), {deep});
    auto late = makeNode(QStringLiteral("z"));
    const QList<YLTreeNodePtr> roots = {outer, middle, late};
    // Both nodes carry the ID "x"; the parent wins because a node is compared before its children.
    EXPECT_EQ(YLTreeView::findNodeByID(roots, QStringLiteral("x")), outer);
    // "z" is found under the second root before the third root is looked at, since a whole subtree
    // is searched before the next sibling.
    EXPECT_EQ(YLTreeView::findNodeByID(roots, QStringLiteral("z")), deep);
    EXPECT_EQ(YLTreeView::findNodeByID(roots, QStringLiteral("missing")), nullptr);
    EXPECT_EQ(YLTreeView::findNodeByID({}, QStringLiteral("x")), nullptr);
}

TEST_F(YLTreeViewTest, ExpandsAndCollapsesByIdKeepingTheNodesFlagsInStep)
{
    render({root, other});
    YLOutlineView* outline = tree->outlineView();
    EXPECT_EQ(shownIds(outline), QStringList({"r1", "r2"}));

    // Without the second argument set, just this one level opens: c1 appears but stays closed, so
    // g1 is missing from the list.
    tree->expandItem(QStringLiteral("r1"), false);
    EXPECT_TRUE(root->isExpand);
    EXPECT_FALSE(child->isExpand);
    EXPECT_EQ(shownIds(outline), QStringList({"r1", "c1", "c2", "r2"}));

    // r1 is already open; the call must still go down and open c1.
    tree->expandItem(QStringLiteral("r1"), true);
    EXPECT_TRUE(child->isExpand);
    EXPECT_EQ(shownIds(outline), QStringList({"r1", "c1", "g1", "c2", "r2"}));

    tree->collapseItem(QStringLiteral("c1"), false);
    EXPECT_FALSE(child->isExpand);
    EXPECT_EQ(shownIds(outline), QStringList({"r1", "c1", "c2", "r2"}));

    tree->collapseItem(QStringLiteral("r1"), true);
    EXPECT_FALSE(root->isExpand);
    EXPECT_EQ(shownIds(outline), QStringList({"r1", "r2"}));
}

TEST_F(YLTreeViewTest, AnUnknownIdExpandsAndCollapsesNothing)
{
    render({root, other});
    tree->expandItem(QStringLiteral("nope"), true);
    EXPECT_EQ(shownIds(tree->outlineView()), QStringList({"r1", "r2"}));
    EXPECT_FALSE(root->isExpand);

    tree->expandItem(QStringLiteral("r1"), true);
    tree->collapseItem(QStringLiteral("nope"), true);
    // All five nodes are still shown: r1, c1, g1, c2 and r2.
    EXPECT_EQ(tree->outlineView()->numberOfRows(), 5);
    EXPECT_TRUE(root->isExpand);
}

TEST_F(YLTreeViewTest, AnEmptyChildrenListCountsAsNoChildren)
{
    auto empty = makeNode(QStringLiteral("e"));
    // Set by hand, because makeNode leaves a node without children not expandable.
    empty->expandable = true;
    render({empty});
    EXPECT_EQ(tree->outlineNumberOfChildren(empty), 0);
    tree->expandItem(QStringLiteral("e"), true);
    EXPECT_EQ(shownIds(tree->outlineView()), QStringList({"e"}));
}

TEST_F(YLTreeViewTest, OnlySelectableNodesCanBeSelected)
{
    other->selectable = true;
    render({root, other});
    YLOutlineView* outline = tree->outlineView();
    // r1 was never made selectable, so the request is refused and no row becomes selected, which
    // reads as -1.
    EXPECT_FALSE(outline->selectRow(0));
    EXPECT_EQ(outline->selectedRow(), -1);
    EXPECT_TRUE(outline->selectRow(1));
    EXPECT_EQ(outline->selectedRow(), 1);

    // The keyboard passes over nodes that refuse selection.
    other->selectable = false;
    child->selectable = true;
    tree->expandItem(QStringLiteral("r1"), false);
    outline->setFocus();
    // The rows are now r1, c1, c2, r2, and c1 alone accepts selection. On the way up from r2 the
    // key has to skip c2.
    QTest::keyClick(outline, Qt::Key_Up);
    EXPECT_EQ(shownIds(outline).value(outline->selectedRow()), QStringLiteral("c1"));
}

TEST_F(YLTreeViewTest, TheColumnLeaves32PointsAndNewRowsLeaveThePadding)
{
    QList<int> builtWidths;
    // Replaces the fixture's builder before render. It records the width at build time, so the
    // padding must already be taken off by then.
    builder.customRowView = [&](const YLTreeNodePtr&, YLTreeRowView* row) { builtWidths << row->width(); };
    tree->setPadding(QMarginsF(8, 4, 8, 4));
    render({other});
    // 300 - 32 = 268. The row view is measured separately: 300 - 8 - 8 = 284, placed at the left
    // and top padding. The single entry also shows that the row was built once.
    EXPECT_EQ(tree->outlineView()->columnWidth(), 268);
    EXPECT_EQ(builtWidths, QList<int>({284}));
    EXPECT_EQ(tree->getItemViewByNodeID(QStringLiteral("r2"))->geometry(), QRect(8, 4, 284, 34));
}

TEST_F(YLTreeViewTest, TheDisclosureButtonMovesRightByTheSetAmountAfterTheRowIsProvided)
{
    tree->setIndentation(20);
    render({root});
    QWidget* plain = tree->getItemViewByNodeID(QStringLiteral("r1"))->disclosureButton();
    ASSERT_NE(plain, nullptr);
    // Lets any deferred placement finish, so the base position is a settled one.
    QTest::qWait(50);
    const int baseX = plain->x();

    tree->setCollapseIconLeft(10);
    tree->updateData({root});
    QWidget* moved = tree->getItemViewByNodeID(QStringLiteral("r1"))->disclosureButton();
    ASSERT_NE(moved, nullptr);
    // Right after the update the button is still at its old place; the shift comes later, after
    // the row has been provided.
    EXPECT_EQ(moved->x(), baseX);
    YL_TRY_COMPARE(moved->x(), baseX + 10);
    // Providing the row again does not move it further.
    tree->updateData({root});
    // A fixed wait, because polling would succeed at once and could not show that a second shift
    // stays away.
    QTest::qWait(50);
    EXPECT_EQ(moved->x(), baseX + 10);

    // Children are indented by the outline's indentation.
    tree->expandItem(QStringLiteral("r1"), false);
    QWidget* childButton = tree->getItemViewByNodeID(QStringLiteral("c1"))->disclosureButton();
    ASSERT_NE(childButton, nullptr);
    // One level of indentation, 20, plus the same shift of 10 that the root's button received.
    YL_TRY_COMPARE(childButton->x(), baseX + 20 + 10);
    // c2 has no children, so it gets no button.
    EXPECT_EQ(tree->getItemViewByNodeID(QStringLiteral("c2"))->disclosureButton(), nullptr);
}

TEST_F(YLTreeViewTest, NewDataShowsOnlyAfterAReloadAndRowsAreReusedThroughTheirNodes)
{
    render({root});
    YLTreeRowView* row = tree->getItemViewByNodeID(QStringLiteral("r1"));
    ASSERT_NE(row, nullptr);
    // The node keeps a pointer to its row view, and through it the row is found again on a reload.
    EXPECT_EQ(root->view, row);
    const int buildsBefore = builds;

    tree->setData({root, other});
    EXPECT_EQ(shownIds(tree->outlineView()), QStringList({"r1"}));
    tree->updateData({root, other});
    EXPECT_EQ(shownIds(tree->outlineView()), QStringList({"r1", "r2"}));
    EXPECT_EQ(tree->getItemViewByNodeID(QStringLiteral("r1")), row);
    // The one extra build belongs to r2; r1 kept the row it had.
    EXPECT_EQ(builds, buildsBefore + 1);
    // Lookup by ID works on the data, so it also finds a node whose branch is collapsed and has no
    // visible row.
    EXPECT_EQ(tree->getItemNodeByNodeID(QStringLiteral("g1")), grandchild);
}

TEST_F(YLTreeViewTest, ARowBuilderThatThrowsGivesTheDefaultLookAndALogLine)
{
    builder.customRowView = [](const YLTreeNodePtr& node, YLTreeRowView*) {
        if (node->nodeID == QStringLiteral("r2"))
            throw std::runtime_error("template missing");
    };
    // Gives the default look an icon to show, which is checked below.
    other->icon = QStringLiteral("yl_icon_folder");
    // Capturing starts before render, because the builder runs and throws inside it.
    testing::internal::CaptureStderr();
    render({root, other});
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("default view: template missing"), std::string::npos) << log;

    YLTreeRowView* row = tree->getItemViewByNodeID(QStringLiteral("r2"));
    ASSERT_NE(row, nullptr);
    const auto* label = row->findChild<YLKitLabel*>(QStringLiteral("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Node r2"));
    EXPECT_NE(row->findChild<QWidget*>(QStringLiteral("icon")), nullptr);
    // The builder did not throw for r1 and added nothing, so that row must stay without the
    // default label. The fallback applies to the failing row alone.
    EXPECT_EQ(tree->getItemViewByNodeID(QStringLiteral("r1"))->findChild<YLKitLabel*>(QStringLiteral("label")),
              nullptr);
}

TEST_F(YLTreeViewTest, PassesRowEventsToTheDelegateOnlyWhenImplemented)
{
    QStringList calls;
    builder.treeRowClickAction = [&](const YLMouseEvent&, const YLTreeNodePtr& node, YLTreeRowView*) {
        calls << QStringLiteral("click ") + node->nodeID;
    };
    builder.treeRowDblClickAction = [&](const YLMouseEvent&, const YLTreeNodePtr& node, YLTreeRowView*) {
        calls << QStringLiteral("double ") + node->nodeID;
    };
    YLUIKitTimings::current().clickIntervalMs = 20;
    render({root, other});
    YLTreeRowView* row = tree->getItemViewByNodeID(QStringLiteral("r2"));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(100, 10));
    // Waits until the click interval has run out, after which the single click has been reported.
    YL_TRY_VERIFY(!row->isAwaitingSecondClick());
    // No handler is set for the right button, so these events must pass without a call or an
    // entry.
    QTest::mouseClick(row, Qt::RightButton, {}, QPoint(100, 10));
    EXPECT_EQ(calls, QStringList({"click r2"}));
    // The tree view itself does not expand on a double click; owners do.
    YLUIKitTimings::current().clickIntervalMs = 2000;
    row = tree->getItemViewByNodeID(QStringLiteral("r1"));
    YLKitTestSupport::doubleClick(row, QPoint(100, 10));
    // The double click adds a single entry, with no separate click for r1.
    EXPECT_EQ(calls, QStringList({"click r2", "double r1"}));
    EXPECT_FALSE(root->isExpand);
}

TEST_F(YLTreeViewTest, TheDisclosureButtonExpandsAndCollapsesItsRow)
{
    render({root, other});
    // The row hands out a plain QWidget; the cast gives access to click().
    auto* button = qobject_cast<QAbstractButton*>(tree->getItemViewByNodeID(QStringLiteral("r1"))->disclosureButton());
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(root->isExpand);
    // The effect is there as soon as click() returns. One level opens, so c1 stays collapsed and
    // g1 is not listed.
    EXPECT_EQ(shownIds(tree->outlineView()), QStringList({"r1", "c1", "c2", "r2"}));
    button->click();
    EXPECT_FALSE(root->isExpand);
    EXPECT_EQ(shownIds(tree->outlineView()), QStringList({"r1", "r2"}));
}
