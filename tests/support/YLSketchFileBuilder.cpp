/*
 * Assembles a ZIP archive field by field from a list of named entries, so a test controls what the
 * headers claim about the data. minimalDocument fills a builder with the JSON entries of a
 * one-page document, and add, addJson and remove change that list before build turns it into
 * bytes. build walks the list once, writing headers and data to the archive while collecting the
 * matching directory records, which follow at the end. It leaves the list unchanged, so a builder
 * can be altered and built again.
 */
#include "support/YLSketchFileBuilder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

#include <array>

namespace {

// The CRC-32 that ZIP uses, one table lookup per byte, with the register inverted at the start and
// at the end.
quint32 crc32Of(const QByteArray& data)
{
    // Filled on the first call and kept; each slot holds the result of eight one-bit steps on its
    // index, lowest bit first.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Raw deflate: zlib's stream without its 2-byte header and 4-byte checksum (qCompress adds a 4-byte length too).
QByteArray rawDeflate(const QByteArray& data)
{
    const QByteArray zlib = qCompress(data, 9);
    // Skips 6 bytes in front (length and header) and leaves out 4 behind, hence 10 in all: a
    // 30-byte result keeps the 20 bytes at 6 to 25.
    return zlib.mid(6, zlib.size() - 10);
}

// ZIP fields are little-endian whatever the host's byte order: 0x0800 goes out as 00 08.
void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

YLSketchFileBuilder YLSketchFileBuilder::minimalDocument(int format, const QJsonArray& layers)
{
    // The document refers to its page without an extension, while the page's entry is this string
    // plus .json; the two must agree or the reference leads nowhere.
    const QString ref = QStringLiteral("pages/") + pageId();
    QJsonObject document{
        {QStringLiteral("_class"), QStringLiteral("document")},
        {QStringLiteral("do_objectID"), QStringLiteral("DDDDDDDD-0000-0000-0000-000000000001")},
        {QStringLiteral("colorSpace"), 1},
        {QStringLiteral("currentPageIndex"), 0},
        {QStringLiteral("foreignSymbols"), QJsonArray()},
        {QStringLiteral("layerStyles"), QJsonObject{{QStringLiteral("_class"), QStringLiteral("sharedStyleContainer")},
                                                    {QStringLiteral("objects"), QJsonArray()}}},
        {QStringLiteral("pages"),
         QJsonArray{QJsonObject{{QStringLiteral("_class"), QStringLiteral("MSJSONFileReference")},
                                {QStringLiteral("_ref_class"), QStringLiteral("MSImmutablePage")},
                                {QStringLiteral("_ref"), ref}}}},
    };
    QJsonObject page{
        {QStringLiteral("_class"), QStringLiteral("page")},
        {QStringLiteral("do_objectID"), pageId()},
        {QStringLiteral("name"), QStringLiteral("Page 1")},
        {QStringLiteral("frame"), QJsonObject{{QStringLiteral("_class"), QStringLiteral("rect")},
                                              {QStringLiteral("x"), 0},
                                              {QStringLiteral("y"), 0},
                                              {QStringLiteral("width"), 0},
                                              {QStringLiteral("height"), 0}}},
        {QStringLiteral("layers"), layers},
    };
    QJsonObject meta{{QStringLiteral("version"), format}, {QStringLiteral("appVersion"), QStringLiteral("test")}};
    YLSketchFileBuilder builder;
    builder.addJson(QStringLiteral("document.json"), document);
    builder.addJson(QStringLiteral("meta.json"), meta);
    builder.addJson(QStringLiteral("user.json"), QJsonObject{{QStringLiteral("document"), QJsonObject()}});
    builder.addJson(ref + QStringLiteral(".json"), page);
    return builder;
}

YLSketchFileBuilder& YLSketchFileBuilder::add(const QString& name, const QByteArray& content)
{
    return add(Entry{name, content});
}

YLSketchFileBuilder& YLSketchFileBuilder::add(const Entry& entry)
{
    // Keeps names unique: adding a name again replaces the earlier entry and moves it to the end
    // of the archive.
    remove(entry.name);
    m_entries.append(entry);
    return *this;
}

YLSketchFileBuilder& YLSketchFileBuilder::addJson(const QString& name, const QJsonObject& json)
{
    return add(name, QJsonDocument(json).toJson(QJsonDocument::Compact));
}

YLSketchFileBuilder& YLSketchFileBuilder::remove(const QString& name)
{
    m_entries.removeIf([&](const Entry& entry) { return entry.name == name; });
    return *this;
}

QByteArray YLSketchFileBuilder::build() const
{
    QByteArray archive;
    QByteArray directory;
    for (const Entry& entry : m_entries) {
        const QByteArray name = entry.name.toUtf8();
        const QByteArray stored = entry.deflate ? rawDeflate(entry.content) : entry.content;
        // Taken over the uncompressed content even for a deflated entry; flipping one bit is
        // enough to guarantee a mismatch.
        const quint32 crc = crc32Of(entry.content) ^ (entry.wrongChecksum ? 1u : 0u);
        // Zero counts as a declared size. With 100 bytes of content and declaredSize 5, both
        // headers say 5 while all the data is still written.
        const quint32 size = quint32(entry.declaredSize >= 0 ? entry.declaredSize : entry.content.size());
        // Must be read before the local header is appended, since the directory record points at
        // that header's first byte.
        const quint32 offset = quint32(archive.size());
        const quint16 method = entry.deflate ? 8 : 0;

        put32(archive, 0x04034b50);
        put16(archive, 20);
        put16(archive, 0x0800); // UTF-8 names
        put16(archive, method);
        put16(archive, 0);
        put16(archive, 0x21);
        put32(archive, crc);
        put32(archive, quint32(stored.size()));
        put32(archive, size);
        // The length in UTF-8 bytes, not characters, or a reader would misplace the data after a
        // non-ASCII name.
        put16(archive, quint16(name.size()));
        put16(archive, 0);
        archive.append(name);
        archive.append(stored);

        // The directory record repeats the local header's values, so a false size or checksum
        // reads the same in both.
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0x0800);
        put16(directory, method);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, quint32(stored.size()));
        put32(directory, size);
        put16(directory, quint16(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory.append(name);
    }
    // Read before the directory is appended, while the archive's size is still where the directory
    // begins.
    const quint32 directoryOffset = quint32(archive.size());
    archive.append(directory);
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, quint16(m_entries.size()));
    put16(archive, quint16(m_entries.size()));
    put32(archive, quint32(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

QString YLSketchFileBuilder::writeTo(const QString& fileName) const
{
    // A file of that name is overwritten. The path comes back even when the file could not be
    // opened.
    const QString path = QDir(qEnvironmentVariable("HOME")).filePath(fileName);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(build());
    return path;
}
