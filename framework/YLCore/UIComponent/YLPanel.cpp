/*
 * Wraps the shell's floating window class as a panel placed by a rectangle measured upwards from
 * the bottom of its parent's frame. The constructor converts that rectangle to Qt's downward
 * coordinates, makes the window and shows it; the other methods reach it through m_panelWindow and
 * do nothing once it is gone. Ownership follows attachment: removePanel takes the window from its
 * parent and leaves it to this object.
 */
#include "YLCore/UIComponent/YLPanel.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Screens put y downwards; the panel's rectangles are given upwards from the bottom of the screen.
qreal screenHeight(const QWidget* window)
{
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

} // namespace

namespace YLKit {

YLPanel::YLPanel(QWidget* parentWindow, const QRectF& rect)
{
    QRectF parentFrame;
    const qreal height = screenHeight(parentWindow);
    if (parentWindow) {
        const QRect frame = parentWindow->frameGeometry();
        parentFrame = QRectF(frame.x(), height - frame.y() - frame.height(), frame.width(), frame.height());
    }
    // On a screen 1000 high, a parent at y 100 and 600 high has its bottom at 300. A rectangle at
    // y 30 and 100 high then lies at 330, and reaches Qt below as top 1000 - 330 - 100 = 570.
    const QRectF content = contentRectOnScreen(rect, parentFrame);

    auto* panel = new ::YLPanel(parentWindow);
    panel->setObjectName(QStringLiteral("YLKitPanel"));
    panel->setStyleMask(::YLPanel::StyleTitled | ::YLPanel::StyleClosable);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setWindowOpacity(1.0);
    panel->setGeometry(
        QRectF(content.x(), height - content.y() - content.height(), content.width(), content.height()).toRect());
    m_panelWindow = panel;
    panel->show();
    panel->raise();
    panel->activateWindow();
}

YLPanel::~YLPanel()
{
    // A panel still attached belongs to its parent window; a removed one to this object.
    if (m_panelWindow && !m_panelWindow->parentWidget())
        delete m_panelWindow;
}

QRectF YLPanel::contentRectOnScreen(const QRectF& rect, const QRectF& parentFrame)
{
    return rect.translated(parentFrame.topLeft());
}

void YLPanel::setContentView(QWidget* view)
{
    QWidget* controller = m_panelWindow ? m_panelWindow->contentViewController() : nullptr;
    if (!controller || !view)
        return;
    QLayout* layout = controller->layout();
    if (!layout) {
        layout = new QVBoxLayout(controller);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Deleting a layout item leaves its widget alive, so an earlier view is only hidden here.
    // Setting the same view again does not hide it.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget(); old && old != view)
            old->hide();
        delete item;
    }
    layout->addWidget(view);
}

void YLPanel::setContentViewController(QWidget* controller)
{
    if (m_panelWindow)
        m_panelWindow->setContentViewController(controller);
}

void YLPanel::showPanel()
{
    if (m_panelWindow)
        m_panelWindow->show();
}

void YLPanel::hidePanel()
{
    if (m_panelWindow)
        m_panelWindow->hide();
}

void YLPanel::removePanel()
{
    if (!m_panelWindow)
        return;
    m_panelWindow->hide();
    // setParent without flags would reset the window flags, so the current ones are passed along.
    // With no parent left, the destructor deletes the window.
    m_panelWindow->setParent(nullptr, m_panelWindow->windowFlags());
}

} // namespace YLKit
