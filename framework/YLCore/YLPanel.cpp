/*
 * Hosts one page that fills the window and follows its size. Level and style mask are only stored
 * by their setters; applyFlags() turns both into window flags. Every close passes through
 * closeEvent(), where either the stored question or closePanel() decides.
 */
#include "YLCore/YLPanel.h"

#include "YLCore/YLViewController.h"

#include <QCloseEvent>

YLPanel::YLPanel(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Closing only hides the panel, so it can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    applyFlags();
}

YLPanel::~YLPanel() = default;

void YLPanel::setContentViewController(QWidget* controller)
{
    // Without this check the page would be released below as its own predecessor.
    if (controller == m_content)
        return;
    QPointer<QWidget> previous = m_content;
    m_content = controller;
    if (controller) {
        controller->setParent(this);
        controller->setGeometry(rect());
        if (auto* page = qobject_cast<YLViewController*>(controller))
            page->loadViewIfNeeded();
        controller->show();
    }
    if (previous) {
        // The previous page may be the caller (a button handler that navigates): release it once
        // control is back in the event loop, and take it off the screen now.
        previous->hide();
        previous->setParent(nullptr);
        previous->deleteLater();
    }
}

void YLPanel::setLevel(int level)
{
    m_level = level;
    applyFlags();
}

void YLPanel::setStyleMask(unsigned mask)
{
    m_styleMask = mask;
    applyFlags();
}

void YLPanel::setFrame(const QRect& frame)
{
    setFixedSize(frame.size());
    setGeometry(frame);
}

void YLPanel::closePanel()
{
    // close() delivers closeEvent() before it returns, so the flag covers exactly this one close.
    m_closing = true;
    close();
    m_closing = false;
}

void YLPanel::closeEvent(QCloseEvent* event)
{
    if (m_closing || !m_shouldClose || m_shouldClose()) {
        event->accept();
        emit willClose();
        return;
    }
    event->ignore();
}

void YLPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}

void YLPanel::applyFlags()
{
    // setWindowFlags() hides a visible window, so the panel has to be shown again afterwards.
    const bool visible = isVisible();
    Qt::WindowFlags flags = Qt::Tool | Qt::CustomizeWindowHint;
    if (m_level >= FloatingLevel)
        flags |= Qt::WindowStaysOnTopHint;
    if (m_styleMask & StyleTitled)
        flags |= Qt::WindowTitleHint;
    if (m_styleMask & StyleClosable)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    if (visible)
        show();
}
