#pragma once

#include "YLCore/UIComponent/YLBoxViewDelegate.h"
#include "YLCore/UIComponent/YLKitBox.h"

// A box that tracks the mouse over itself and hands every mouse event to its delegate, so any area
// can react to hovering, pressing and clicking. The events stop here: the parent never gets them.
class YLBoxView : public YLKitBox
{
    Q_OBJECT

public:
    explicit YLBoxView(QWidget* parent = nullptr);

    const YLBoxViewDelegate& delegate() const { return m_delegate; }
    void setDelegate(YLBoxViewDelegate delegate) { m_delegate = std::move(delegate); }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void send(const YLBoxViewDelegate::Handler YLBoxViewDelegate::*operation, const YLMouseEvent& event);

    YLBoxViewDelegate m_delegate;
};
