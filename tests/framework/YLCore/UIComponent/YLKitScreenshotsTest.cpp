// The list and the tree in their main states, saved for review under build/screenshots/.
#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLAssetsViewController.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"
#include "YLCore/UIComponent/YLOutlineView.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeRowView.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeView.h"
#include "YLCore/UIComponent/YLUIKitTimings.h"
#include "framework/YLCore/UIComponent/YLKitTestSupport.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

namespace {

// An owner's row look: the default content on a background that shows selection and hover.
void styleRow(const YLListNodePtr& node, YLListRowView* row)
{
    // Selection takes precedence over hover, and a row with neither becomes transparent. Because
    // the background is set in each of the three cases, a row that loses its highlight is cleared
    // as well.
    const QColor accent = YLAppearance::instance()->accentColor();
    QColor background = Qt::transparent;
    if (node->isSelected)
        background = accent;
    else if (node->isHover)
        background = QColor(accent.red(), accent.green(), accent.blue(), 40);
    row->setAutoFillBackground(true);
    // Works on a copy of the row's palette, so the other colour roles keep their values.
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, background);
    row->setPalette(palette);
}

} // namespace

TEST(YLKitScreenshotsTest, ListWithSelectionHoverAndStripes)
{
    YLAssetsViewController assets;
    YLUIKitTimings::current().clickIntervalMs = 20;
    QWidget window;
    window.setGeometry(400, 300, 280, 260);
    auto* list = new YLListView(&window);
    list->setGeometry(0, 0, 280, 260);
    list->setStripe(true);
    // The order is left, top, right, bottom: 8 px above and below the rows, none at the sides.
    list->setPadding(QMarginsF(0, 8, 0, 8));
    QObject owner;
    YLListViewDelegate delegate;
    delegate.owner = &owner;
    delegate.customRowView = [](const YLListNodePtr& node, YLListRowView* row) {
        YLListRowView::defaultRowUI(row, node);
        styleRow(node, row);
    };
    // The same function styles a row when it is built and when it is restyled, so the two looks
    // cannot drift apart.
    delegate.customRowStyle = styleRow;
    list->setDelegate(delegate);
    QList<YLListNodePtr> nodes;
    const QStringList labels = {"Brand colours", "Text styles", "Icons", "Components", "Layer styles"};
    for (int i = 0; i < labels.size(); ++i) {
        auto node = std::make_shared<YLListNode>(labels[i]);
        // The IDs are the positions "0" to "4"; the hover below finds its row by one of them.
        node->nodeID = QString::number(i);
        node->prefixIcon = QStringLiteral("yl_icon_folder");
        node->suffixIcon = i == 1 ? QStringLiteral("yl_icon_more") : QString();
        node->isSelected = i == 1;
        nodes << node;
    }
    list->setData(nodes);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Nothing is clicked here: the selection comes from the isSelected flag on "Text styles", and
    // the list may need the event loop to pick it up.
    YL_TRY_VERIFY(list->selectedNode() != nullptr);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // A synthetic enter event puts "Components" in its hover state, so one picture shows a
    // selected row and a hovered one.
    QApplication::sendEvent(list->getItemViewByNodeID(QStringLiteral("3")), &enter);
    YLTestSupport::saveScreenshot(&window, QStringLiteral("YLListView-selected-hover-stripes"));

    list->searchForKey(QStringLiteral("styles"));
    YLTestSupport::saveScreenshot(&window, QStringLiteral("YLListView-searched"));
    // "Text styles" and "Layer styles" match the search; the other three labels do not.
    EXPECT_EQ(list->outlineView()->numberOfRows(), 2);
}

TEST(YLKitScreenshotsTest, TreeExpandedAndCollapsed)
{
    YLAssetsViewController assets;
    QWidget window;
    window.setGeometry(400, 300, 280, 260);
    auto* tree = new YLTreeView(&window);
    tree->setGeometry(0, 0, 280, 260);
    tree->setIndentation(20);
    tree->setCollapseIconLeft(4);
    QObject owner;
    YLTreeViewDelegate delegate;
    delegate.owner = &owner;
    delegate.customRowView = [](const YLTreeNodePtr& node, YLTreeRowView* row) {
        YLTreeRowView::defaultRowUI(row, node);
    };
    tree->setDelegate(delegate);

    // The level is passed by hand and has to agree with the depth at which the node is placed.
    // Icon and expandability follow from whether there are children.
    auto makeNode = [](const QString& id, const QString& label, int level, QList<YLTreeNodePtr> children) {
        auto node = std::make_shared<YLTreeNode>();
        node->nodeID = id;
        node->label = label;
        node->level = level;
        node->icon = children.isEmpty() ? QStringLiteral("yl_icon_group") : QStringLiteral("yl_icon_folder");
        node->children = children;
        node->expandable = !children.isEmpty();
        return node;
    };
    // Nodes are made from the leaves up, because each one takes its finished children.
    auto buttons = makeNode("b", "Buttons", 1, {makeNode("b1", "Primary", 2, {}), makeNode("b2", "Secondary", 2, {})});
    auto components = makeNode("c", "Components", 0, {buttons, makeNode("i", "Inputs", 1, {})});
    auto colours = makeNode("k", "Colours", 0, {makeNode("k1", "Brand", 1, {})});
    tree->setData({components, colours});
    tree->renderTreeView();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Lets the event loop run so that layout and painting settle before the picture is taken.
    QTest::qWait(50);
    YLTestSupport::saveScreenshot(&window, QStringLiteral("YLTreeView-collapsed"));
    tree->expandItem(QStringLiteral("c"), true);
    QTest::qWait(50);
    YLTestSupport::saveScreenshot(&window, QStringLiteral("YLTreeView-expanded"));
    // With true, the nested "Buttons" opens along with "Components": Components, Buttons, Primary,
    // Secondary, Inputs and Colours make 6 rows. "Colours" stays closed, so "Brand" is not
    // counted.
    EXPECT_EQ(tree->outlineView()->numberOfRows(), 6);
}
