#pragma once

#include <QWidget>

// A named container view whose layout pass does nothing: its subviews stay where they were put,
// and a layout set on it is never run.
class YLFlexLayoutView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLFlexLayoutView)

public:
    using QWidget::QWidget;

protected:
    bool event(QEvent* event) override;
};
