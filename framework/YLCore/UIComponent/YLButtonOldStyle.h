#pragma once

#include "YLCore/UIComponent/YLButtonOldBorderStyle.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The shadow of a legacy button's look.
struct YLButtonOldShadow
{
    QPointF offset;
    double blurRadius = 0;
    QColor color;
};

// One look of a legacy button. Object fields are absent until set.
struct YLButtonOldStyle
{
    QSizeF size;
    QPointF origin;
    QRectF frame;
    Qt::Alignment textAlignment = Qt::AlignLeft;
    std::optional<QFont> font;
    std::optional<QColor> fontColor;
    std::optional<YLButtonOldBorderStyle> border;
    std::optional<QColor> backgroundColor;
    std::optional<YLButtonOldShadow> shadow;
};
