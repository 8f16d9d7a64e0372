#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstring>
#include <optional>
#include <variant>
#include <vector>

struct YLModelRgbaColor;

// Writes the design data as compact JSON text in one fixed form, so that the same records always give
// the same bytes: keys in the order the records declare them, unset fields left out, numbers in their
// shortest exact form (non-finite ones as 0), "/" escaped as "\/". The service compares content hashes
// taken over this text with the ones it stored at earlier uploads, so the form must never change.
class YLDesignDataWriter
{
public:
    enum class Escaping {
        Utf8,  // text as UTF-8 (the design-data files)
        Ascii, // every character outside ASCII as \uXXXX, so that a digest covers the whole text
    };

    // Writes into `buffer`'s memory (its contents are dropped), which take() hands back with the text.
    explicit YLDesignDataWriter(Escaping escaping = Escaping::Utf8, QByteArray buffer = {});

    // The hashed form of the records: what the copy without ids that YLDesignUploadHelper::
    // cloneArtboardData makes would write, written straight from the records.
    void setHashedForm(bool hashed) { m_hashedForm = hashed; }
    bool isHashedForm() const { return m_hashedForm; }

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next member; only inside an object. Inline, so that a literal's length is known
    // where the records name their fields.
    void key(const char* name)
    {
        separate();
        const size_t length = std::strlen(name);
        char* at = room(qsizetype(length) + 3);
        *at++ = '"';
        std::memcpy(at, name, length);
        at += length;
        *at++ = '"';
        *at = ':';
        m_size += qsizetype(length) + 3;
        m_afterKey = true;
    }
    void key(const QString& name);

    void value(const QString& text);
    void value(double number);
    void value(float number);
    void value(int number);
    void value(qint64 number);
    void value(bool flag);
    void nullValue();

    // A member, left out when the value is unset.
    template <typename T> void field(const char* name, const T& fieldValue)
    {
        key(name);
        write(fieldValue);
    }
    template <typename T> void field(const char* name, const std::optional<T>& fieldValue)
    {
        if (fieldValue)
            field(name, *fieldValue);
    }

    // A value of any kind the records hold: texts, numbers, flags, records (their writeJSON) and lists.
    template <typename T> void write(const T& item)
    {
        if constexpr (requires { item.writeJSON(*this); }) {
            item.writeJSON(*this);
        } else if constexpr (requires {
                                 item.get();
                                 item->writeJSON(*this);
                             }) {
            if (item)
                item->writeJSON(*this);
            else
                nullValue();
        } else {
            value(item);
        }
    }
    template <typename T> void write(const QList<T>& items)
    {
        beginArray();
        for (const T& item : items)
            write(item);
        endArray();
    }
    template <typename T> void write(const std::vector<T>& items)
    {
        beginArray();
        for (const T& item : items)
            write(item);
        endArray();
    }
    template <typename... Alternatives> void write(const std::variant<std::monostate, Alternatives...>& item)
    {
        std::visit(
            [this](const auto& alternative) {
                if constexpr (std::is_same_v<std::decay_t<decltype(alternative)>, std::monostate>)
                    nullValue();
                else
                    write(alternative);
            },
            item);
    }
    template <typename... Alternatives>
    void field(const char* name, const std::variant<std::monostate, Alternatives...>& fieldValue)
    {
        if (std::holds_alternative<std::monostate>(fieldValue))
            return;
        key(name);
        write(fieldValue);
    }
    // The colour record {"r", "g", "b", "a"}.
    void write(const YLModelRgbaColor& color);
    void write(const QStringList& items)
    {
        beginArray();
        for (const QString& item : items)
            value(item);
        endArray();
    }

    // The compact JSON text of one record.
    template <typename T> static QByteArray toJSON(const T& record, Escaping escaping = Escaping::Utf8)
    {
        YLDesignDataWriter writer(escaping);
        writer.write(record);
        return writer.take();
    }

    QByteArray take();

private:
    // The comma before a value, when one came before it in the same container.
    void separate()
    {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (m_hasItems.empty())
            return;
        if (m_hasItems.back())
            put(',');
        m_hasItems.back() = 1;
    }
    // Room for `extra` more bytes at the end of the text; the caller moves m_size past what it wrote.
    char* room(qsizetype extra)
    {
        if (m_size + extra > m_text.size())
            grow(extra);
        return m_text.data() + m_size;
    }
    void grow(qsizetype extra);
    void put(char c)
    {
        *room(1) = c;
        ++m_size;
    }
    void put(const char* bytes, qsizetype length)
    {
        std::memcpy(room(length), bytes, size_t(length));
        m_size += length;
    }
    void putString(const QString& text);
    template <typename Number> void putNumber(Number number);

    Escaping m_escaping;
    // Written through a raw pointer: the records call in for every field, so each append must be a few stores.
    QByteArray m_text;
    qsizetype m_size = 0;
    std::vector<char> m_hasItems; // one entry per open container
    bool m_afterKey = false;
    bool m_hashedForm = false;
};
