/*
 * Checks a single tree row: the geometry of its default look, the rebuilding of its content, and
 * the way it turns mouse releases into clicks and double clicks. A recording delegate notes each
 * call as one word, so whole sequences can be compared. The rebuild test takes its row from a
 * rendered tree and then swaps in the recorder, while the other tests create the row directly.
 */
#include "YLCore/UIComponent/YLTreeView/YLTreeRowView.h"

#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLOutlineView.h"
#include "YLCore/UIComponent/YLScrollView.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeView.h"
#include "YLCore/UIComponent/YLUIKitTimings.h"
#include "framework/YLCore/UIComponent/YLKitTestSupport.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QMouseEvent>

namespace {

class RecordingTree final : public QObject, public YLTreeRowViewDelegate
{
public:
    QStringList calls;

    void treeRowMouseDown(const YLMouseEvent&, const YLTreeNodePtr&, YLTreeRowView*) override { calls << "down"; }
    void treeRowMouseMove(const YLMouseEvent&, const YLTreeNodePtr&, YLTreeRowView*) override { calls << "move"; }
    void treeRowMouseUp(const YLMouseEvent&, const YLTreeNodePtr&, YLTreeRowView*) override { calls << "up"; }
    void treeRowRightMouseDown(const YLMouseEvent&, const YLTreeNodePtr&, YLTreeRowView*) override
    {
        calls << "rightDown";
    }
    void treeRowRightMouseUp(const YLMouseEvent&, const YLTreeNodePtr&, YLTreeRowView*) override { calls << "rightUp"; }
    void treeRowMouseEntered(const YLMouseEvent&, const YLTreeNodePtr&, YLTreeRowView*) override { calls << "entered"; }
    void treeRowMouseExited(const YLMouseEvent&, const YLTreeNodePtr&, YLTreeRowView*) override { calls << "exited"; }
    void treeRowClickAction(const YLMouseEvent&, const YLTreeNodePtr&, YLTreeRowView*) override { calls << "click"; }
    void treeRowDblClickAction(const YLMouseEvent&, const YLTreeNodePtr&, YLTreeRowView*) override
    {
        calls << "double";
    }
    void customRowView(const YLTreeNodePtr&, YLTreeRowView* row) override
    {
        // The widget added here gives the row content that can be counted. It needs show(),
        // because a child added to a parent that is already visible stays hidden.
        calls << "build";
        (new QWidget(row))->show();
    }
};

// Each node gets the same ID, "n". In the rebuild test parent and child share it, and the lookup
// there is expected to give the parent, the one with a disclosure button.
YLTreeNodePtr makeNode(int level, const QString& icon)
{
    auto node = std::make_shared<YLTreeNode>();
    node->nodeID = QStringLiteral("n");
    node->label = QStringLiteral("Buttons");
    node->level = level;
    node->icon = icon;
    return node;
}

} // namespace

TEST(YLTreeRowViewTest, TheDefaultLookIndentsByLevel)
{
    struct Row
    {
        const char* name;
        int level;
        QString icon;
        QRect iconFrame;
        QRect labelFrame;
    };
    // Content starts at 10 + 20 * level, so level 2 starts at 50. An icon takes 20 plus a gap of
    // 10, which moves the label to 80; without one the label starts at 50. The label's width
    // ignores the level: 300 - 40 = 260 with an icon and 300 - 10 = 290 without. Vertically both
    // are centred in 34: (34 - 20) / 2 = 7 and (34 - 16) / 2 = 9.
    const Row rows[] = {
        {"LevelTwoWithIcon", 2, QStringLiteral("yl_icon_folder"), QRect(50, 7, 20, 20), QRect(80, 9, 260, 16)},
        {"LevelTwoWithoutIcon", 2, QStringLiteral(""), QRect(), QRect(50, 9, 290, 16)},
        {"TopLevelWithIcon", 0, QStringLiteral("yl_icon_folder"), QRect(10, 7, 20, 20), QRect(40, 9, 260, 16)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const YLTreeNodePtr node = makeNode(row.level, row.icon);
        YLTreeRowView view(QRectF(0, 0, 300, 34), node);
        YLTreeRowView::defaultRowUI(&view, node);
        const auto* icon = view.findChild<QWidget*>(QStringLiteral("icon"));
        // A missing icon counts as an empty rectangle, so it passes only in the case that expects
        // none.
        EXPECT_EQ(icon ? icon->geometry() : QRect(), row.iconFrame);
        const auto* label = view.findChild<YLKitLabel*>(QStringLiteral("label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), row.labelFrame);
        if (row.level == 2 && icon)
            YLTestSupport::saveScreenshot(&view, QStringLiteral("YLTreeRowView-default-level2"));
    }
}

TEST(YLTreeRowViewTest, RebuildingTheContentKeepsTheDisclosureButtonOnTop)
{
    QWidget window;
    window.resize(300, 200);
    auto* tree = new YLTreeView(&window);
    tree->setGeometry(0, 0, 300, 200);
    auto node = makeNode(0, QString());
    node->expandable = true;
    node->children = {makeNode(1, QString())};
    tree->setData({node});
    tree->renderTreeView();
    YLTreeRowView* row = tree->getItemViewByNodeID(QStringLiteral("n"));
    ASSERT_NE(row, nullptr);
    QWidget* button = row->disclosureButton();
    ASSERT_NE(button, nullptr);

    RecordingTree recorder;
    // Swapped in after the first rendering, so the recorder sees the rebuild alone.
    row->setDelegate(&recorder);
    row->renderView();
    EXPECT_EQ(row->disclosureButton(), button);
    // What must remain is the new content widget and the button. The count is polled, which allows
    // for old content that is deleted a little later.
    YL_TRY_COMPARE(row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    // The last child is the topmost in Qt's stacking order. Content above the button would take
    // its clicks.
    EXPECT_EQ(row->children().last(), button);
    EXPECT_EQ(recorder.calls, QStringList({"build"}));
}

TEST(YLTreeRowViewTest, TellsClicksApartAndReportsMoves)
{
    // Long enough for the second release, sent after 100 ms, to count as part of a double click.
    YLUIKitTimings::current().clickIntervalMs = 2000;
    RecordingTree recorder;
    YLTreeRowView row(QRectF(0, 0, 200, 34), makeNode(0, QString()));
    row.setDelegate(&recorder);

    QMouseEvent move(QEvent::MouseMove, QPointF(30, 10), row.mapToGlobal(QPointF(30, 10)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&row, &move);
    // Releases alone are sent, so no "down" is recorded; clicks are recognised on release.
    QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::qWait(100);
    QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(10, 10));
    // The second release completes the double click at once. Nothing stays pending, and no single
    // "click" is reported for the pair.
    EXPECT_FALSE(row.isAwaitingSecondClick());
    EXPECT_EQ(recorder.calls, QStringList({"move", "up", "up", "double"}));

    YLUIKitTimings::current().clickIntervalMs = 20;
    recorder.calls.clear();
    QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(10, 10));
    // With no second release the "click" follows "up" once the 20 ms are over, hence the polling.
    YL_TRY_COMPARE(recorder.calls, QStringList({"up", "click"}));
}
