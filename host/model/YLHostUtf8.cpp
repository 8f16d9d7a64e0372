/*
 * Finds or rewrites unpaired surrogate escapes in JSON text, and checks raw bytes for well-formed
 * UTF-8. The two escape functions share one scanner, which passes offsets to a callback; the
 * callback's return value decides whether the scan goes on. The byte check is separate, and when
 * it fails the text makes a round trip through QString. Empty input has no lone escape and counts
 * as valid.
 */
#include "model/YLHostUtf8_p.h"

#include <QString>

#include <cstring>

namespace YLHostUtf8 {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code unit of "\uXXXX" at `at`, or -1.
int escapedUnit(const char* text, qsizetype size, qsizetype at)
{
    // The length test comes first, so the reads stay in bounds and a caller may pass an offset at
    // or past the end.
    if (at + 6 > size || text[at] != '\\' || text[at + 1] != 'u')
        return -1;
    int unit = 0;
    for (int k = 2; k < 6; ++k) {
        const int digit = hexValue(text[at + k]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool isHigh(int unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLow(int unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Calls `lone(at)` for each lone surrogate escape; stops early when it returns false.
template <typename Visit> void visitLoneSurrogates(const char* text, qsizetype size, const Visit& lone)
{
    qsizetype at = 0;
    while (at < size) {
        const void* found = std::memchr(text + at, '\\', size_t(size - at));
        if (!found)
            return;
        at = static_cast<const char*>(found) - text;
        const int unit = escapedUnit(text, size, at);
        if (unit < 0) {
            // Skipping the next character too keeps an escaped backslash followed by the plain
            // letters ud800 from being read as a surrogate.
            at += 2; // any other escape, "\\" included
            continue;
        }
        if (isHigh(unit) && isLow(escapedUnit(text, size, at + 6))) {
            at += 12;
            continue;
        }
        if ((isHigh(unit) || isLow(unit)) && !lone(at))
            return;
        at += 6;
    }
}

} // namespace

qsizetype replaceLoneSurrogateEscapes(char* text, qsizetype size)
{
    qsizetype count = 0;
    visitLoneSurrogates(text, size, [&](qsizetype at) {
        // Four hex digits replace four, so the running scan's offsets stay right.
        std::memcpy(text + at + 2, "fffd", 4);
        ++count;
        return true;
    });
    return count;
}

bool hasLoneSurrogateEscape(const char* text, qsizetype size)
{
    bool found = false;
    visitLoneSurrogates(text, size, [&](qsizetype) {
        found = true;
        return false;
    });
    return found;
}

bool isValid(const char* text, qsizetype size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    qsizetype i = 0;
    while (i < size) {
        // ASCII runs, eight bytes at a time.
        if (i + 8 <= size) {
            quint64 word;
            std::memcpy(&word, bytes + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length;
        quint32 point;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > size)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (bytes[i + k] & 0x3F);
        }
        // The bit pattern alone accepts too much: C0 80 decodes to 0, an overlong form below 0x80,
        // and ED A0 80 decodes to the surrogate 0xD800. Both must fail.
        const quint32 smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

QByteArray sanitized(const QByteArray& text)
{
    if (isValid(text.constData(), text.size()))
        return text;
    return QString::fromUtf8(text).toUtf8();
}

} // namespace YLHostUtf8
