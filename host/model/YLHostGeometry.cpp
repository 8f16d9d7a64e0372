#include "model/YLHostGeometry.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace {

// Numbers as the host writes them, exponents included ("1e-05"): each run of the form
// [-+]?(digits[.digits]|.digits)([eE][-+]?digits)? is one number, everything else separates them.
// Scanned by hand: points are read for every curve of every drawing, so this must be fast and lock-free.
std::optional<QList<double>> numbersIn(const QString& text, int expected)
{
    const QByteArray latin = text.toLatin1();
    const char* const begin = latin.constData();
    const char* const end = begin + latin.size();
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    QList<double> values;
    const char* p = begin;
    while (p < end) {
        const char* start = p;
        const char* q = p;
        if (*q == '-' || *q == '+')
            ++q;
        const char* mantissa = q;
        while (q < end && isDigit(*q))
            ++q;
        const bool integerDigits = q > mantissa;
        if (q < end && *q == '.' && (integerDigits || (q + 1 < end && isDigit(q[1])))) {
            ++q;
            while (q < end && isDigit(*q))
                ++q;
        }
        if (q == mantissa || (!integerDigits && q == mantissa + 1 && *mantissa == '.')) {
            p = start + 1; // no number starts here
            continue;
        }
        if (q < end && (*q == 'e' || *q == 'E')) {
            const char* exponent = q + 1;
            if (exponent < end && (*exponent == '-' || *exponent == '+'))
                ++exponent;
            if (exponent < end && isDigit(*exponent)) {
                q = exponent;
                while (q < end && isDigit(*q))
                    ++q;
            }
        }
        double value = 0;
        // std::from_chars takes no leading '+'.
        const char* from = *start == '+' ? start + 1 : start;
        const auto [stop, error] = std::from_chars(from, q, value);
        if (error != std::errc() || stop != q || !std::isfinite(value))
            return std::nullopt;
        values.append(value);
        if (values.size() > expected)
            return std::nullopt;
        p = q;
    }
    if (values.size() != expected)
        return std::nullopt;
    return values;
}

} // namespace

namespace YLHostGeometry {

std::optional<QPointF> parsePoint(const QString& text)
{
    const auto values = numbersIn(text, 2);
    if (!values)
        return std::nullopt;
    return QPointF((*values)[0], (*values)[1]);
}

std::optional<QRectF> parseRect(const QString& text)
{
    const auto values = numbersIn(text, 4);
    if (!values)
        return std::nullopt;
    return QRectF((*values)[0], (*values)[1], (*values)[2], (*values)[3]);
}

QString pointText(const QPointF& point)
{
    return QStringLiteral("{%1, %2}")
        .arg(QLocale::c().toString(point.x(), 'g', 17), QLocale::c().toString(point.y(), 'g', 17));
}

} // namespace YLHostGeometry
