/*
 * Turns dotted version text into three signed 32-bit numbers and back; a component without a
 * leading number becomes 0 instead of an error.
 */
#include "Application/Common/YLSketchVersion.h"

#include <QStringList>

#include <limits>

namespace {

// The leading decimal integer of a text, as strtol reads it (white space, one sign, digits),
// held within 32 bits.
std::int32_t leadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Stopping once the value passes 2147483648 keeps a long run of digits from overflowing 64
        // bits, while -2147483648 still comes out exactly.
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            break;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(value);
}

} // namespace

YLSketchVersion::YLSketchVersion(const QString& text)
{
    if (text.isEmpty())
        return;
    const QStringList components = text.split(u'.');
    // value() gives an empty string past the end of the list, so "99.1" reads as 99.1.0;
    // "52.3beta.7" reads as 52.3.7, and a fourth component is ignored.
    major = leadingInteger(components.value(0));
    minor = leadingInteger(components.value(1));
    patch = leadingInteger(components.value(2));
}

QString YLSketchVersion::toString() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}
