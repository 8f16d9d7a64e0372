#include "YLCore/UIComponent/YLTreeView/YLOldTreeView.h"

#include "YLCore/UIComponent/YLAssetsViewController.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLTreeView/YLOldTreeRowView.h"
#include "YLCore/UIComponent/YLUIKitTimings.h"
#include "framework/YLCore/UIComponent/YLFakeAppearance.h"
#include "framework/YLCore/UIComponent/YLKitTestSupport.h"
#include "support/YLTestSupport.h"

namespace {

YLOldTreeNodePtr makeNode(const QString& id, const QString& label, QList<YLOldTreeNodePtr> children = {})
{
    auto node = std::make_shared<YLOldTreeNode>();
    node->nodeID = id;
    node->label = label;
    node->icon = QStringLiteral("yl_icon_folder");
    node->children = std::move(children);
    node->expandable = !node->children.isEmpty();
    node->selectable = true;
    for (const YLOldTreeNodePtr& child : node->children)
        child->level = 1;
    return node;
}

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
    for (const YLKitLabel* label : row.labelBoxView()->findChildren<YLKitLabel*>()) {
        segments << (label->objectName() == QStringLiteral("keySegment") ? "[" + label->text() + "]"
                                                                            : label->text());
    }
    return segments;
}

} // namespace

TEST(YLOldTreeViewTest, SearchKeepsTheBranchesToMatchesAndAMatchKeepsItsChildren)
{
    auto button = makeNode("b", "Button", {makeNode("bp", "Primary"), makeNode("bs", "Secondary")});
    auto inputs = makeNode("i", "Inputs", {makeNode("it", "Text field", {makeNode("ip", "Password")})});
    const QList<YLOldTreeNodePtr> roots = {button, inputs, makeNode("c", "Colours")};

    EXPECT_EQ(labelsOf(YLOldTreeView::filterTreeNodeForKey(roots, QString())),
              labelsOf(roots));
    EXPECT_EQ(labelsOf(YLOldTreeView::filterTreeNodeForKey(roots, "Pass")),
              QStringList({"Inputs", "  Text field", "    Password"}));
    const QList<YLOldTreeNodePtr> matched = YLOldTreeView::filterTreeNodeForKey(roots, "Butt");
    ASSERT_EQ(matched.size(), 1);
    EXPECT_NE(matched[0], button);
    EXPECT_EQ(matched[0]->children, button->children);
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
    const Row rows[] = {
        {"KeyTwice", "ab-key-cd-key-ef", "key", {"ab-", "[key]", "-cd-", "[key]", "-ef"}},
        {"LeadingKey", "keynote", "key", {"[key]", "note"}},
        {"EmptyKey", "Plain label", "", {"Plain label"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto node = makeNode("n", r.label);
        row.setData(node);
        row.searchKeyStyle(r.key, 35, 235);
        EXPECT_EQ(segmentsOf(row), r.segments);
    }
}

TEST(YLOldTreeViewTest, ASegmentThatDoesNotFitTakesTheRestAndEndsTheLayout)
{
    YLOldTreeRowView row(QRectF(0, 0, 300, 34));
    row.setData(makeNode("n", "A very long label about the key and then more key text"));
    row.searchKeyStyle("key", 35, 80);
    const QList<YLKitLabel*> segments = row.labelBoxView()->findChildren<YLKitLabel*>();
    ASSERT_FALSE(segments.isEmpty());
    const YLKitLabel* last = segments.last();
    EXPECT_EQ(last->geometry().right() + 1, 80);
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
    for (const Row& r : {Row{500, QRect(170, 20, 160, 40)}, Row{180, QRect(20, 20, 140, 40)}}) {
        SCOPED_TRACE(r.width);
        QWidget window;
        window.setGeometry(400, 300, r.width, 300);
        auto* tree = new YLOldTreeView(&window);
        tree->setGeometry(0, 0, r.width, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(tree->emptyTipsView() != nullptr);
        EXPECT_EQ(tree->emptyTipsView()->geometry(), r.tips);
        EXPECT_TRUE(tree->emptyTipsView()->isVisible());
        EXPECT_EQ(tree->emptyTipsView()->text(), QStringLiteral("树图为空"));
        tree->setData({makeNode("a", "Alpha")});
        tree->searchForKey("zzz", false);
        EXPECT_EQ(tree->emptyTipsView()->text(), QStringLiteral("搜索结果为空"));
        EXPECT_FALSE(tree->scrollView()->isVisible());
        if (r.width == 500)
            YLTestSupport::saveScreenshot(&window, QStringLiteral("YLOldTreeView-no-results"));
    }
}

TEST(YLOldTreeViewTest, PositioningExpandsTheAncestorsTopFirstAndClicksSelect)
{
    YLAssetsViewController assets;
    YLFakeAppearance::install(false, YLFakeAppearance::BLUE);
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
    QTRY_VERIFY(tree->outlineView() != nullptr);

    tree->positionNodeByTree("d");
    const auto topCopy = tree->displayData().value(0);
    EXPECT_TRUE(topCopy->isExpand);
    EXPECT_TRUE(middle->isExpand);
    EXPECT_FALSE(deep->isExpand);
    QTRY_VERIFY(tree->outlineView()->rowViewWithIdentifier("row-d") != nullptr);

    // A click selects a selectable node; a double click collapses an expanded one.
    auto* row = qobject_cast<YLOldTreeRowView*>(tree->outlineView()->rowViewWithIdentifier("row-d"));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(100, 10));
    QTRY_VERIFY(tree->selectedNode() == deep);
    EXPECT_TRUE(deep->isSelected);
    row->updateSelected(true);
    YLTestSupport::saveScreenshot(&window, QStringLiteral("YLOldTreeView-selected"));

    auto* middleRow = qobject_cast<YLOldTreeRowView*>(tree->outlineView()->rowViewWithIdentifier("row-m"));
    YLUIKitTimings::current().clickIntervalMs = 2000;
    YLKitTestSupport::doubleClick(middleRow, QPoint(100, 10));
    EXPECT_FALSE(middle->isExpand);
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
    QTRY_VERIFY(tree->outlineView() != nullptr);
    tree->resize(300, 0);
    tree->positionNodeByTree("missing");
    EXPECT_TRUE(tree->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
}
