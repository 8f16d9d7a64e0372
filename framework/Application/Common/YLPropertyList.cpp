/*
 * Converts between property list XML and QVariant trees. Reading streams the bytes through Reader,
 * whose readValue() recurses for dictionaries and arrays; writing mirrors it with the recursive
 * writeValue() on a stream writer. The file functions wrap these two directions with opening,
 * messages that carry the path, and an atomic replace. Errors carry code 1 for unparsable content,
 * 2 for file access and 3 for a value that cannot be written. No partial result gets out: a fault
 * inside the tree fails the whole call.
 */
#include "Application/Common/YLPropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

// Deeper nesting than this is refused rather than risking the stack on a hostile file.
constexpr int maximumDepth = 128;

// Parses one document and is used once, since the stream reader only moves forward. Rule shared by
// the methods: a read method is entered on a value's start element and, when it succeeds, leaves
// the reader on that value's end element.
class Reader
{
public:
    explicit Reader(const QByteArray& xml) : m_binary(xml.startsWith("bplist")), m_xml(xml) {}

    YLResult<QVariant> read()
    {
        if (m_binary)
            return YLError{1, QStringLiteral("binary property lists are not supported")};
        if (!nextElement())
            return failure(QStringLiteral("no root element"));
        if (m_xml.name() != QLatin1String("plist"))
            return failure(QStringLiteral("root element is <%1>, not <plist>").arg(m_xml.name()));
        if (!nextElement())
            return failure(QStringLiteral("<plist> holds no value"));
        QVariant root;
        if (!readValue(root, 0))
            return failure(m_error);
        // A false result means either the end of the root element or an XML error, so the error
        // check below has to follow.
        if (nextElement())
            return failure(QStringLiteral("<plist> holds more than one value"));
        if (m_xml.hasError())
            return failure(m_xml.errorString());
        return root;
    }

private:
    // The stream reader's own error wins over the passed message, as it is the fault that stopped
    // parsing.
    YLError failure(const QString& message) const
    {
        const QString text = m_xml.hasError() ? m_xml.errorString() : message;
        return YLError{
            1, QStringLiteral("line %1, column %2: %3").arg(m_xml.lineNumber()).arg(m_xml.columnNumber()).arg(text)};
    }

    // Moves to the next start element inside the current one; false at its end element.
    bool nextElement()
    {
        // The previous child must be read to its end, or its end element would be taken for that
        // of the container. atEnd() is also true after an error, so callers check hasError() once
        // this returns false.
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace()) {
                    m_error = QStringLiteral("unexpected text \"%1\"").arg(m_xml.text().trimmed());
                    m_xml.raiseError(m_error);
                    return false;
                }
                break;
            default:
                break;
            }
        }
        return false;
    }

    // Puts the stream reader in its error state, so that enclosing loops stop too, but keeps an
    // error already raised there. The result is false so callers can return it directly.
    bool fail(const QString& message)
    {
        m_error = message;
        if (!m_xml.hasError())
            m_xml.raiseError(message);
        return false;
    }

    bool readValue(QVariant& out, int depth)
    {
        // The root has depth 0 and each container adds 1, so a value at depth 128 is read and one
        // at 129 is refused.
        if (depth > maximumDepth)
            return fail(QStringLiteral("nested deeper than %1 levels").arg(maximumDepth));
        // A copy, because name() is a view into the reader that later reads invalidate.
        const QString tag = m_xml.name().toString();
        if (tag == QLatin1String("dict"))
            return readDict(out, depth);
        if (tag == QLatin1String("array"))
            return readArray(out, depth);
        if (tag == QLatin1String("true") || tag == QLatin1String("false")) {
            out = tag == QLatin1String("true");
            return closeEmpty(tag);
        }
        const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            return fail(m_xml.errorString());
        if (tag == QLatin1String("string")) {
            out = text;
            return true;
        }
        if (tag == QLatin1String("integer")) {
            bool ok = false;
            // Integers must be decimal and fit qint64; surrounding blanks are dropped, so " 42 "
            // reads as 42, while an empty text fails.
            const qint64 value = text.trimmed().toLongLong(&ok);
            if (!ok)
                return fail(QStringLiteral("\"%1\" is not an integer").arg(text));
            out = value;
            return true;
        }
        if (tag == QLatin1String("real")) {
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            if (!ok)
                return fail(QStringLiteral("\"%1\" is not a real number").arg(text));
            out = value;
            return true;
        }
        if (tag == QLatin1String("date")) {
            const QDateTime value = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            if (!value.isValid())
                return fail(QStringLiteral("\"%1\" is not a date").arg(text));
            // Stored in UTC whatever offset the text has: 12:00 at +02:00 becomes 10:00.
            out = value.toUTC();
            return true;
        }
        if (tag == QLatin1String("data")) {
            // Encoded data may be wrapped and indented, and the strict decoder refuses blanks, so
            // they go first: "SGVs", a line break and "bG8=" become "SGVsbG8=", which decodes to
            // "Hello".
            QByteArray compact = text.toLatin1();
            compact.replace(' ', "").replace('\n', "").replace('\t', "").replace('\r', "");
            const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return fail(QStringLiteral("<data> is not Base64"));
            out = *decoded;
            return true;
        }
        return fail(QStringLiteral("unknown element <%1>").arg(tag));
    }

    bool closeEmpty(const QString& tag)
    {
        if (nextElement())
            return fail(QStringLiteral("<%1> must be empty").arg(tag));
        return !m_xml.hasError();
    }

    bool readDict(QVariant& out, int depth)
    {
        QVariantMap map;
        while (nextElement()) {
            if (m_xml.name() != QLatin1String("key"))
                return fail(QStringLiteral("<dict> holds <%1> where a <key> belongs").arg(m_xml.name()));
            const QString key = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (m_xml.hasError())
                return fail(m_xml.errorString());
            if (!nextElement())
                return fail(QStringLiteral("key \"%1\" has no value").arg(key));
            QVariant value;
            if (!readValue(value, depth + 1))
                return false;
            // A repeated key replaces the earlier value.
            map.insert(key, value);
        }
        // The loop also ends on broken XML; without this check a cut-off dictionary would pass as
        // complete.
        if (m_xml.hasError())
            return fail(m_xml.errorString());
        out = map;
        return true;
    }

    bool readArray(QVariant& out, int depth)
    {
        QVariantList list;
        while (nextElement()) {
            QVariant value;
            if (!readValue(value, depth + 1))
                return false;
            list.append(value);
        }
        if (m_xml.hasError())
            return fail(m_xml.errorString());
        out = list;
        return true;
    }

    bool m_binary = false;
    QXmlStreamReader m_xml;
    QString m_error;
};

// Writes one value with its children and returns false with `error` filled at the first one
// without a property list form, such as a null value. By then part of the output is written, so
// serialize() drops its buffer.
bool writeValue(QXmlStreamWriter& xml, const QVariant& value, QString& error)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        xml.writeStartElement(QStringLiteral("dict"));
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            xml.writeTextElement(QStringLiteral("key"), it.key());
            if (!writeValue(xml, it.value(), error))
                return false;
        }
        xml.writeEndElement();
        return true;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        xml.writeStartElement(QStringLiteral("array"));
        for (const QVariant& item : value.toList()) {
            if (!writeValue(xml, item, error))
                return false;
        }
        xml.writeEndElement();
        return true;
    }
    case QMetaType::Bool:
        xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        xml.writeTextElement(QStringLiteral("integer"), value.toString());
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number)) {
            error = QStringLiteral("a real number that is not finite");
            return false;
        }
        // 17 significant digits bring a double back exactly; 0.1 is written as
        // 0.10000000000000001.
        xml.writeTextElement(QStringLiteral("real"), QString::number(number, 'g', 17));
        return true;
    }
    case QMetaType::QString:
        xml.writeTextElement(QStringLiteral("string"), value.toString());
        return true;
    case QMetaType::QDateTime:
        xml.writeTextElement(QStringLiteral("date"), value.toDateTime().toUTC().toString(Qt::ISODate));
        return true;
    case QMetaType::QByteArray:
        xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
        return true;
    default:
        error = QStringLiteral("a value of type %1").arg(QString::fromLatin1(value.typeName()));
        return false;
    }
}

} // namespace

YLResult<QVariant> YLPropertyList::parse(const QByteArray& xml)
{
    return Reader(xml).read();
}

YLResult<QVariant> YLPropertyList::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return YLError{2, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    const auto parsed = parse(file.readAll());
    if (!parsed)
        return YLError{parsed.error().code, path + QStringLiteral(", ") + parsed.error().message};
    return parsed;
}

YLResult<QByteArray> YLPropertyList::serialize(const QVariant& root)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    // The added line breaks and indents are skipped by Reader as whitespace between elements.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    QString error;
    if (!writeValue(xml, root, error))
        return YLError{3, QStringLiteral("cannot write %1 in a property list").arg(error)};
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

YLResult<void> YLPropertyList::writeFile(const QString& path, const QVariant& root)
{
    // Serialized before the file is opened, so an unwritable value leaves the disk untouched.
    const auto bytes = serialize(root);
    if (!bytes)
        return bytes.error();
    QSaveFile file(path);
    // The order matters: commit() runs only after all bytes were taken. If a step fails, QSaveFile
    // drops its temporary file on destruction.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return YLError{2, QStringLiteral("cannot write %1: %2").arg(path, file.errorString())};
    return {};
}
