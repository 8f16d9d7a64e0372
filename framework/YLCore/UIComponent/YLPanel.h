#pragma once

#include "YLCore/YLPanel.h"

#include <QPointer>
#include <QRectF>

// The kit's child panel lives in its own namespace: the shell's floating window class already
// carries the bare name, and is what this wraps.
namespace YLKit {

// A floating child panel of a window: titled and closable, clear background, kept above its parent.
class YLPanel final
{
public:
    // Gives nothing: panels are made with a parent window and a rectangle.
    static YLPanel* createPanel() { return nullptr; }

    // Makes the panel over the parent window, with its content at the rectangle (bottom-left
    // origin, relative to the parent's frame), and shows it as the key window.
    YLPanel(QWidget* parentWindow, const QRectF& rect);
    ~YLPanel();
    YLPanel(const YLPanel&) = delete;
    YLPanel& operator=(const YLPanel&) = delete;

    ::YLPanel* panelWindow() const { return m_panelWindow; }

    // Makes the view the view of the panel's content view controller; nothing without one.
    void setContentView(QWidget* view);
    void setContentViewController(QWidget* controller);
    void showPanel();
    void hidePanel();
    // Detaches the panel from its parent window and orders it out.
    void removePanel();

    // The content rectangle in screen coordinates (bottom-left origin): the rectangle moved by the
    // origin of the parent's frame.
    static QRectF contentRectOnScreen(const QRectF& rect, const QRectF& parentFrame);

private:
    QPointer<::YLPanel> m_panelWindow;
};

} // namespace YLKit
