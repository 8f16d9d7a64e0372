#pragma once

#include <QWidget>

// A named container view; it draws and lays out as a plain view.
class YLGridLayoutView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLGridLayoutView)

public:
    using QWidget::QWidget;
};
