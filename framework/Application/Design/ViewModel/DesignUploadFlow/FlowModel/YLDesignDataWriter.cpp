#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

#include "Application/Common/YLModelRgbaColor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

const char kHexDigits[] = "0123456789abcdef";

// ASCII that is written as it stands: not a control character, a quote, a backslash or a slash.
constexpr auto kPlainAscii = [] {
    std::array<bool, 128> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[c] = c != '"' && c != '\\' && c != '/';
    return plain;
}();

char* writeUnitEscape(char* at, char16_t unit)
{
    *at++ = '\\';
    *at++ = 'u';
    *at++ = kHexDigits[(unit >> 12) & 0xF];
    *at++ = kHexDigits[(unit >> 8) & 0xF];
    *at++ = kHexDigits[(unit >> 4) & 0xF];
    *at++ = kHexDigits[unit & 0xF];
    return at;
}

char* writeUtf8(char* at, char32_t code)
{
    if (code < 0x800) {
        *at++ = char(0xC0 | (code >> 6));
        *at++ = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *at++ = char(0xE0 | (code >> 12));
        *at++ = char(0x80 | ((code >> 6) & 0x3F));
        *at++ = char(0x80 | (code & 0x3F));
    } else {
        *at++ = char(0xF0 | (code >> 18));
        *at++ = char(0x80 | ((code >> 12) & 0x3F));
        *at++ = char(0x80 | ((code >> 6) & 0x3F));
        *at++ = char(0x80 | (code & 0x3F));
    }
    return at;
}

} // namespace

YLDesignDataWriter::YLDesignDataWriter(Escaping escaping, QByteArray buffer)
    : m_escaping(escaping), m_text(std::move(buffer))
{
    // Its whole capacity is room to write in.
    m_text.resize(m_text.capacity());
    m_hasItems.reserve(32);
}

void YLDesignDataWriter::grow(qsizetype extra)
{
    m_text.resize(std::max<qsizetype>({m_size + extra, m_text.size() * 2, 4096}));
}

void YLDesignDataWriter::putString(const QString& text)
{
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    // Every unit takes at most six bytes (an escape), plus the quotes.
    char* const begin = room(size * 6 + 2);
    char* at = begin;
    *at++ = '"';
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight units at a time while they are all plain ASCII: narrowed and stored as they are.
    const __m128i space = _mm_set1_epi16(0x20), quote = _mm_set1_epi16('"'), backslash = _mm_set1_epi16('\\'),
                  slash = _mm_set1_epi16('/'), high = _mm_set1_epi16(short(0xFF80));
    for (; i + 8 <= size; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        // Units of 0x80 and above, or below 0x20 (as signed: below 0x20 or at 0x8000 and above).
        const __m128i special =
            _mm_or_si128(_mm_or_si128(_mm_cmplt_epi16(block, space), _mm_cmpeq_epi16(block, quote)),
                         _mm_or_si128(_mm_cmpeq_epi16(block, backslash), _mm_cmpeq_epi16(block, slash)));
        const __m128i wide = _mm_cmpeq_epi16(_mm_and_si128(block, high), _mm_setzero_si128());
        if (_mm_movemask_epi8(special) != 0 || _mm_movemask_epi8(wide) != 0xFFFF)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), _mm_packus_epi16(block, block));
        at += 8;
    }
#endif
    for (; i < size; ++i) {
        const char16_t unit = units[i];
        // Names and ids are plain ASCII nearly always: one test a unit.
        if (unit < 0x80 && kPlainAscii[unit]) {
            *at++ = char(unit);
            continue;
        }
        if (unit < 0x80) {
            switch (unit) {
            case u'"':
                *at++ = '\\';
                *at++ = '"';
                break;
            case u'\\':
                *at++ = '\\';
                *at++ = '\\';
                break;
            // Escaped so that the upload's later "\\/" to "/" replacement restores every slash exactly.
            case u'/':
                *at++ = '\\';
                *at++ = '/';
                break;
            case u'\b':
                *at++ = '\\';
                *at++ = 'b';
                break;
            case u'\f':
                *at++ = '\\';
                *at++ = 'f';
                break;
            case u'\n':
                *at++ = '\\';
                *at++ = 'n';
                break;
            case u'\r':
                *at++ = '\\';
                *at++ = 'r';
                break;
            case u'\t':
                *at++ = '\\';
                *at++ = 't';
                break;
            default:
                if (unit < 0x20)
                    at = writeUnitEscape(at, unit);
                else
                    *at++ = char(unit);
            }
            continue;
        }
        if (m_escaping == Escaping::Ascii) {
            at = writeUnitEscape(at, unit);
            continue;
        }
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < size && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            at = writeUtf8(at, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (high || low) {
            // A lone surrogate has no UTF-8 form; the escape keeps the text as it was.
            at = writeUnitEscape(at, unit);
        } else {
            at = writeUtf8(at, unit);
        }
    }
    *at++ = '"';
    m_size += at - begin;
}

template <typename Number> void YLDesignDataWriter::putNumber(Number number)
{
    if constexpr (std::is_floating_point_v<Number>) {
        // JSON has no form for them; 0 keeps the document readable and its hash stable.
        if (!std::isfinite(number)) {
            put('0');
            return;
        }
        if (number == 0)
            number = 0; // no "-0"
        // Whole numbers as integers, never with an exponent ("100000", not "1e+05"): the service reads
        // many fields as integers. Up to 2^53 every whole double is exact.
        constexpr Number exactLimit = Number(9007199254740992.0);
        if (number >= -exactLimit && number <= exactLimit && number == std::trunc(number)) {
            char* at = room(24);
            m_size += std::to_chars(at, at + 24, static_cast<long long>(number)).ptr - at;
            return;
        }
    }
    char* at = room(32);
    const auto result = std::to_chars(at, at + 32, number);
    m_size += result.ptr - at;
}

void YLDesignDataWriter::beginObject()
{
    separate();
    put('{');
    m_hasItems.push_back(0);
}

void YLDesignDataWriter::endObject()
{
    put('}');
    m_hasItems.pop_back();
}

void YLDesignDataWriter::beginArray()
{
    separate();
    put('[');
    m_hasItems.push_back(0);
}

void YLDesignDataWriter::endArray()
{
    put(']');
    m_hasItems.pop_back();
}

void YLDesignDataWriter::key(const QString& name)
{
    separate();
    putString(name);
    put(':');
    m_afterKey = true;
}

void YLDesignDataWriter::write(const YLModelRgbaColor& color)
{
    beginObject();
    field("r", int(color.r));
    field("g", int(color.g));
    field("b", int(color.b));
    field("a", double(color.a));
    endObject();
}

void YLDesignDataWriter::value(const QString& text)
{
    separate();
    putString(text);
}

void YLDesignDataWriter::value(double number)
{
    separate();
    putNumber(number);
}

void YLDesignDataWriter::value(float number)
{
    separate();
    putNumber(number);
}

void YLDesignDataWriter::value(int number)
{
    separate();
    putNumber(number);
}

void YLDesignDataWriter::value(qint64 number)
{
    separate();
    putNumber(number);
}

void YLDesignDataWriter::value(bool flag)
{
    separate();
    if (flag)
        put("true", 4);
    else
        put("false", 5);
}

void YLDesignDataWriter::nullValue()
{
    separate();
    put("null", 4);
}

QByteArray YLDesignDataWriter::take()
{
    m_text.truncate(m_size);
    m_size = 0;
    m_hasItems.clear();
    m_afterKey = false;
    return std::exchange(m_text, {});
}
