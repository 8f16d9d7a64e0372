/*
 * Opens a zip archive from a file or from memory, lists its entries under the caller's limits, and
 * unpacks single entries with checks. Both ways of opening record the archive's size and end in
 * the same listing step, which fills the entry vector and the name index. Reading has two stages:
 * libzip fetches the stored bytes through the shared handle, then libdeflate unpacks them without
 * touching the archive object. A caller can therefore fetch entries one after another and unpack
 * them in parallel. Failures return false and fill the error object if one was given.
 */
#include "model/YLHostZipArchive_p.h"

#include <libdeflate.h>
#include <zip.h>

#include <QFile>

#include <limits>
#include <memory>

namespace {

// The result is false in every case, so a caller can report and leave in one return statement. A
// null error just drops the message.
bool fail(YLHostReadError* error, YLHostReadError::Code code, const QString& message)
{
    if (error)
        *error = {code, message};
    return false;
}

// Deflate cannot shrink data by more than about 1032:1; a larger claim is a damaged or hostile entry.
constexpr quint64 kMaxDeflateRatio = 1100;

} // namespace

YLHostZipArchive::~YLHostZipArchive()
{
    // Discarding closes the archive without writing. The handle also stays open after a failed
    // listing and is released here.
    if (m_zip)
        zip_discard(m_zip);
}

bool YLHostZipArchive::openFile(const QString& path, const YLHostReadOptions& options, YLHostReadError* error)
{
    // Taken before opening because readStored() later uses it as the upper bound for an entry's
    // stored size.
    m_archiveSize = quint64(QFile(path).size());
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        // The text belongs to zipError, so it is copied into a QString before zip_error_fini()
        // releases it.
        const QString reason = QString::fromUtf8(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        if (code == ZIP_ER_NOZIP)
            return fail(error, YLHostReadError::Code::NotADocument,
                        QStringLiteral("The file is not a Sketch document (not a zip archive)."));
        if (code == ZIP_ER_OPEN || code == ZIP_ER_NOENT || code == ZIP_ER_READ)
            return fail(error, YLHostReadError::Code::CannotOpen,
                        QStringLiteral("The file cannot be opened: %1").arg(reason));
        return fail(error, YLHostReadError::Code::CorruptArchive,
                    QStringLiteral("The document's archive is damaged: %1").arg(reason));
    }
    return list(options, error);
}

bool YLHostZipArchive::openBytes(const QByteArray& bytes, const YLHostReadOptions& options, YLHostReadError* error)
{
    m_archiveSize = quint64(bytes.size());
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free the buffer. It reads straight from the caller's bytes, which
    // is why they must stay alive.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &zipError);
    if (!source) {
        zip_error_fini(&zipError);
        return fail(error, YLHostReadError::Code::CannotOpen, QStringLiteral("The document's data cannot be read."));
    }
    m_zip = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    if (!m_zip) {
        const int code = zip_error_code_zip(&zipError);
        const QString reason = QString::fromUtf8(zip_error_strerror(&zipError));
        // A successful open hands the source over to the archive, but after a failed one it still
        // belongs to this function and must be freed here.
        zip_source_free(source);
        zip_error_fini(&zipError);
        if (code == ZIP_ER_NOZIP)
            return fail(error, YLHostReadError::Code::NotADocument,
                        QStringLiteral("The file is not a Sketch document (not a zip archive)."));
        return fail(error, YLHostReadError::Code::CorruptArchive,
                    QStringLiteral("The document's archive is damaged: %1").arg(reason));
    }
    zip_error_fini(&zipError);
    return list(options, error);
}

bool YLHostZipArchive::list(const YLHostReadOptions& options, YLHostReadError* error)
{
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    if (count < 0)
        return fail(error, YLHostReadError::Code::CorruptArchive, QStringLiteral("The document's archive is damaged."));
    // Checked before the reserve below, so a huge entry count cannot cause a huge allocation.
    if (count > options.maxEntryCount)
        return fail(error, YLHostReadError::Code::TooLarge,
                    QStringLiteral("The document's archive has %1 entries, more than the %2 allowed.")
                        .arg(count)
                        .arg(options.maxEntryCount));
    m_entries.reserve(size_t(count));
    quint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // An entry without a name could not be looked up, so it fails the whole listing. Other
        // missing fields fall back to 0 or, for encryption, to false.
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            return fail(error, YLHostReadError::Code::CorruptArchive,
                        QStringLiteral("The document's archive is damaged (entry %1).").arg(i));
        Entry entry;
        entry.name = QString::fromUtf8(stat.name);
        entry.index = zip_uint64_t(i);
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        entry.compressedSize = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
        entry.method = (stat.valid & ZIP_STAT_COMP_METHOD) ? quint16(stat.comp_method) : 0;
        entry.crc = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
        entry.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
        total += entry.size;
        // Works on the declared sizes, so a document over the limit is refused before anything is
        // unpacked.
        if (total > quint64(options.maxTotalUncompressedSize))
            return fail(error, YLHostReadError::Code::TooLarge,
                        QStringLiteral("The document unpacks to more than %1 bytes, more than allowed.")
                            .arg(options.maxTotalUncompressedSize));
        // The first entry of a name wins, as unpackers do.
        if (!m_byName.contains(entry.name))
            m_byName.insert(entry.name, m_entries.size());
        // Must follow the insert above, which used m_entries.size() as the index this entry is
        // about to get.
        m_entries.push_back(entry);
    }
    return true;
}

// Matches the full name exactly, including case. The pointer refers into m_entries, so it is good
// only while the archive object lives and the vector is not refilled.
const YLHostZipArchive::Entry* YLHostZipArchive::find(const QString& name) const
{
    auto found = m_byName.constFind(name);
    return found == m_byName.constEnd() ? nullptr : &m_entries[*found];
}

bool YLHostZipArchive::readStored(const Entry& entry, QByteArray* stored, YLHostReadError* error)
{
    if (entry.encrypted)
        return fail(error, YLHostReadError::Code::CorruptArchive,
                    QStringLiteral("The entry \"%1\" is encrypted.").arg(entry.name));
    // Guards the resize below: the declared size comes from the file itself, and an entry cannot
    // store more bytes than the archive has.
    if (entry.compressedSize > m_archiveSize)
        return fail(error, YLHostReadError::Code::TooLarge,
                    QStringLiteral("The entry \"%1\" is too large.").arg(entry.name));
    // ZIP_FL_COMPRESSED makes libzip return the raw stored bytes, leaving decompression and the
    // checksum to inflate().
    zip_file_t* file = zip_fopen_index(m_zip, entry.index, ZIP_FL_COMPRESSED);
    if (!file)
        return fail(error, YLHostReadError::Code::CorruptArchive,
                    QStringLiteral("The entry \"%1\" cannot be read.").arg(entry.name));
    stored->resize(qsizetype(entry.compressedSize));
    zip_int64_t done = 0;
    // zip_fread() may return fewer bytes than asked for, so the loop goes on until the declared
    // size is reached. Zero or a negative result ends it early, and the entry is then reported as
    // truncated.
    while (quint64(done) < entry.compressedSize) {
        const zip_int64_t got = zip_fread(file, stored->data() + done, entry.compressedSize - quint64(done));
        if (got <= 0)
            break;
        done += got;
    }
    zip_fclose(file);
    if (quint64(done) != entry.compressedSize) {
        stored->clear();
        return fail(error, YLHostReadError::Code::CorruptArchive,
                    QStringLiteral("The entry \"%1\" is truncated.").arg(entry.name));
    }
    return true;
}

// Uses only its arguments and a decompressor of its own, so calls on different outputs do not
// share state. The content is meaningful only when the result is true.
bool YLHostZipArchive::inflate(const Entry& entry, const QByteArray& stored, QByteArray* content,
                               YLHostReadError* error)
{
    if (entry.method == ZIP_CM_STORE) {
        if (quint64(stored.size()) != entry.size)
            return fail(error, YLHostReadError::Code::CorruptArchive,
                        QStringLiteral("The entry \"%1\" has the wrong size.").arg(entry.name));
        *content = stored;
    } else if (entry.method == ZIP_CM_DEFLATE) {
        // Rejects an absurd size before memory is set aside for it. With 10 stored bytes the limit
        // is 10 * 1100 + 1024 = 12024 bytes; the added 1024 leaves room for very small entries.
        if (entry.size > quint64(stored.size()) * kMaxDeflateRatio + 1024)
            return fail(error, YLHostReadError::Code::CorruptArchive,
                        QStringLiteral("The entry \"%1\" claims an impossible size.").arg(entry.name));
        content->resize(qsizetype(entry.size));
        std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
            libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
        if (!decompressor)
            return fail(error, YLHostReadError::Code::TooLarge, QStringLiteral("Out of memory."));
        size_t actual = 0;
        const libdeflate_result result =
            libdeflate_deflate_decompress(decompressor.get(), stored.constData(), size_t(stored.size()),
                                          content->data(), size_t(content->size()), &actual);
        // Given a place for the actual size, libdeflate also reports success when the output is
        // shorter than the buffer, so the length needs its own test.
        if (result != LIBDEFLATE_SUCCESS || actual != entry.size) {
            content->clear();
            return fail(error, YLHostReadError::Code::CorruptArchive,
                        QStringLiteral("The entry \"%1\" is damaged.").arg(entry.name));
        }
    } else {
        return fail(error, YLHostReadError::Code::CorruptArchive,
                    QStringLiteral("The entry \"%1\" uses an unsupported compression method (%2).")
                        .arg(entry.name)
                        .arg(entry.method));
    }
    // The checksum covers the unpacked bytes, so one test serves both methods. A checksum missing
    // from the listing is 0 here, which empty content matches.
    if (libdeflate_crc32(0, content->constData(), size_t(content->size())) != entry.crc) {
        content->clear();
        return fail(error, YLHostReadError::Code::CorruptArchive,
                    QStringLiteral("The entry \"%1\" fails its checksum.").arg(entry.name));
    }
    return true;
}

bool YLHostZipArchive::read(const Entry& entry, QByteArray* content, YLHostReadError* error)
{
    QByteArray stored;
    // The && skips unpacking when fetching failed, so the first error is the one reported.
    return readStored(entry, &stored, error) && inflate(entry, stored, content, error);
}
