/*
 * Tests a floating panel that belongs to a parent widget: where it is placed, how hiding differs
 * from removing, and who takes ownership of its content. The last test covers a separate container
 * view that keeps its children in place even when a layout is installed.
 */
#include "YLCore/UIComponent/YLPanel.h"

#include "YLCore/UIComponent/YLFlexLayoutView.h"
#include "framework/YLCore/UIComponent/YLKitTestSupport.h"
#include "support/YLTestSupport.h"

#include <QLabel>
#include <QVBoxLayout>

TEST(YLPanelTest, TheContentRectangleIsMovedByTheParentsFrameOrigin)
{
    // Only the origin of the parent's frame matters: 100 + 10 and 200 + 20, with the size left
    // alone. An empty frame has its origin at zero and changes nothing.
    EXPECT_EQ(YLKit::YLPanel::contentRectOnScreen(QRectF(10, 20, 200, 100), QRectF(100, 200, 800, 600)),
              QRectF(110, 220, 200, 100));
    EXPECT_EQ(YLKit::YLPanel::contentRectOnScreen(QRectF(10, 20, 200, 100), QRectF()), QRectF(10, 20, 200, 100));
}

TEST(YLPanelTest, HidingAndShowingKeepTheParentAndRemovingDetaches)
{
    QWidget parent;
    parent.setGeometry(100, 100, 400, 300);
    parent.show();
    // Declared after the parent, so it is destroyed first.
    YLKit::YLPanel panel(&parent, QRectF(10, 20, 200, 100));
    QWidget* window = panel.panelWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(200, 100));

    panel.hidePanel();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), &parent);
    panel.showPanel();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), &parent);

    panel.removePanel();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), nullptr);
}

TEST(YLPanelTest, AContentViewNeedsAContentViewController)
{
    QWidget parent;
    YLKit::YLPanel panel(&parent, QRectF(0, 0, 100, 100));
    auto* view = new QLabel(QStringLiteral("content"));
    panel.setContentView(view);
    // Without a controller the view is not adopted, so the caller still owns it and has to delete
    // it.
    EXPECT_EQ(view->parentWidget(), nullptr);
    delete view;

    auto* controller = new QWidget;
    panel.setContentViewController(controller);
    auto* shown = new QLabel(QStringLiteral("content"));
    panel.setContentView(shown);
    // The view hangs under the controller and the controller under the panel's window, so Qt's
    // parent chain frees both and the test deletes neither.
    EXPECT_EQ(shown->parentWidget(), controller);
    EXPECT_EQ(controller->parentWidget(), panel.panelWindow());
}

TEST(YLPanelTest, AFlexLayoutViewLeavesItsSubviewsWhereTheyWere)
{
    YLFlexLayoutView view;
    view.resize(200, 100);
    auto* child = new QLabel(QStringLiteral("child"), &view);
    child->setGeometry(7, 9, 30, 10);
    auto* layout = new QVBoxLayout(&view);
    layout->addWidget(child);
    view.show();
    QCoreApplication::processEvents();
    // This event normally makes a layout arrange its widgets, which would stretch the label across
    // the view. Sending it directly tests that path without waiting for a posted one.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(&view, &request);
    EXPECT_EQ(child->geometry(), QRect(7, 9, 30, 10));
}
