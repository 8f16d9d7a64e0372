#pragma once

#include <QWidget>

// A named input view; it draws as a plain view.
class YLInput final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLInput)

public:
    using QWidget::QWidget;
};
