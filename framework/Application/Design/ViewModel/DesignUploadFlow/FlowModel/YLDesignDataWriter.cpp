#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

#include "Application/Common/YLModelRgbaColor.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const char kHexDigits[] = "0123456789abcdef";

// Room for `extra` more bytes, growing geometrically so that many small appends stay linear.
char* reserveTail(QByteArray& out, qsizetype extra)
{
    const qsizetype size = out.size();
    if (out.capacity() < size + extra) out.reserve(std::max(size + extra, out.capacity() * 2));
    out.resize(size + extra);
    return out.data() + size;
}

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

void appendString(QByteArray& out, const QString& text, YLDesignDataWriter::Escaping escaping)
{
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    // Every unit takes at most six bytes (an escape), plus the quotes.
    char* at = reserveTail(out, size * 6 + 2);
    *at++ = '"';
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            switch (unit) {
            case u'"': *at++ = '\\'; *at++ = '"'; break;
            case u'\\': *at++ = '\\'; *at++ = '\\'; break;
            // Escaped so that the upload's later "\\/" to "/" replacement restores every slash exactly.
            case u'/': *at++ = '\\'; *at++ = '/'; break;
            case u'\b': *at++ = '\\'; *at++ = 'b'; break;
            case u'\f': *at++ = '\\'; *at++ = 'f'; break;
            case u'\n': *at++ = '\\'; *at++ = 'n'; break;
            case u'\r': *at++ = '\\'; *at++ = 'r'; break;
            case u'\t': *at++ = '\\'; *at++ = 't'; break;
            default:
                if (unit < 0x20) at = writeUnitEscape(at, unit);
                else *at++ = char(unit);
            }
            continue;
        }
        if (escaping == YLDesignDataWriter::Escaping::Ascii) {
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
    out.truncate(at - out.constData());
}

template <typename Integer>
void appendInteger(QByteArray& out, Integer number)
{
    char* at = reserveTail(out, 24);
    const auto result = std::to_chars(at, at + 24, number);
    out.truncate(result.ptr - out.constData());
}

template <typename Number>
void appendNumber(QByteArray& out, Number number)
{
    // JSON has no form for them; 0 keeps the document readable and its hash stable.
    if (!std::isfinite(number)) {
        out.append('0');
        return;
    }
    if (number == 0) number = 0; // no "-0"
    char* at = reserveTail(out, 32);
    const auto result = std::to_chars(at, at + 32, number);
    out.truncate(result.ptr - out.constData());
}

} // namespace

YLDesignDataWriter::YLDesignDataWriter(Escaping escaping) : m_escaping(escaping) {}

void YLDesignDataWriter::separate()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_hasItems.empty()) return;
    if (m_hasItems.back()) m_text.append(',');
    m_hasItems.back() = true;
}

void YLDesignDataWriter::beginObject()
{
    separate();
    m_text.append('{');
    m_hasItems.push_back(false);
}

void YLDesignDataWriter::endObject()
{
    m_text.append('}');
    m_hasItems.pop_back();
}

void YLDesignDataWriter::beginArray()
{
    separate();
    m_text.append('[');
    m_hasItems.push_back(false);
}

void YLDesignDataWriter::endArray()
{
    m_text.append(']');
    m_hasItems.pop_back();
}

void YLDesignDataWriter::key(const char* name)
{
    separate();
    m_text.append('"');
    m_text.append(name);
    m_text.append("\":", 2);
    m_afterKey = true;
}

void YLDesignDataWriter::key(const QString& name)
{
    separate();
    appendString(m_text, name, m_escaping);
    m_text.append(':');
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
    appendString(m_text, text, m_escaping);
}

void YLDesignDataWriter::value(double number)
{
    separate();
    appendNumber(m_text, number);
}

void YLDesignDataWriter::value(float number)
{
    separate();
    appendNumber(m_text, number);
}

void YLDesignDataWriter::value(int number)
{
    separate();
    appendInteger(m_text, number);
}

void YLDesignDataWriter::value(qint64 number)
{
    separate();
    appendInteger(m_text, number);
}

void YLDesignDataWriter::value(bool flag)
{
    separate();
    m_text.append(flag ? "true" : "false");
}

void YLDesignDataWriter::nullValue()
{
    separate();
    m_text.append("null", 4);
}

QByteArray YLDesignDataWriter::take()
{
    m_hasItems.clear();
    m_afterKey = false;
    return std::exchange(m_text, {});
}
