#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

// The file's geometry texts, read with the C locale: points "{x, y}" and rectangles "{{x, y}, {w, h}}".
namespace YLHostGeometry {
std::optional<QPointF> parsePoint(const QString& text);
std::optional<QRectF> parseRect(const QString& text);
QString pointText(const QPointF& point);
} // namespace YLHostGeometry
