#include "model/YLHostGeometry.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Numbers as the host writes them, exponents included ("1e-05").
std::optional<QList<double>> numbersIn(const QString& text, int expected)
{
    static const QRegularExpression number(QStringLiteral(R"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)"));
    QList<double> values;
    auto matches = number.globalMatch(text);
    while (matches.hasNext()) {
        bool ok = false;
        const double value = QLocale::c().toDouble(matches.next().captured(0), &ok);
        if (!ok || !std::isfinite(value)) return std::nullopt;
        values.append(value);
        if (values.size() > expected) return std::nullopt;
    }
    if (values.size() != expected) return std::nullopt;
    return values;
}

} // namespace

namespace YLHostGeometry {

std::optional<QPointF> parsePoint(const QString& text)
{
    const auto values = numbersIn(text, 2);
    if (!values) return std::nullopt;
    return QPointF((*values)[0], (*values)[1]);
}

std::optional<QRectF> parseRect(const QString& text)
{
    const auto values = numbersIn(text, 4);
    if (!values) return std::nullopt;
    return QRectF((*values)[0], (*values)[1], (*values)[2], (*values)[3]);
}

QString pointText(const QPointF& point)
{
    return QStringLiteral("{%1, %2}").arg(QLocale::c().toString(point.x(), 'g', 17), QLocale::c().toString(point.y(), 'g', 17));
}

} // namespace YLHostGeometry
