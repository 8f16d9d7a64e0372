/*
 * Serializes the document's JSON values into a new zip archive and adds the remaining entries
 * straight from the archive it was read from. Adding an entry only registers a data source with
 * libzip; the bytes are read and the file is written in zip_close. So the JSON buffers, the source
 * archive and the entry lock must all last until then. The first failure stops the adding,
 * discards the new archive and leaves its message in error.
 */
#include "model/YLHostSketchWriter_p.h"

#include "model/YLHostDocumentStorage_p.h"
#include "model/YLHostZipArchive_p.h"

#include <QFile>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <zip.h>

#include <deque>
#include <string>

namespace {

// Returns false in every case, so callers can report and leave in one statement; a null error
// drops the message.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

QString zipErrorText(zip_t* archive)
{
    return QString::fromUtf8(zip_error_strerror(zip_get_error(archive)));
}

} // namespace

bool YLHostSketchWriter::write(YLHostDocumentStorage& storage, const QString& path, QString* error)
{
    QMutexLocker lock(&storage.entryMutex);

    // The source archive stays open until the new archive is closed: its entries are copied from it.
    YLHostZipArchive* source = storage.archive.get();
    // A document without other entries needs no source; this check is also what lets the copy loop
    // below use source without testing it.
    if (!storage.otherEntries.isEmpty() && !source)
        return fail(error, QStringLiteral("The images of the document cannot be read again."));

    int code = 0;
    // ZIP_TRUNCATE ignores the entries of an existing file, but the file on disk stays as it is
    // until zip_close.
    zip_t* target = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!target) {
        zip_error_t zipError;
        // With no archive to ask, the text has to be built from the bare error code.
        zip_error_init_with_code(&zipError, code);
        const QString reason = QString::fromUtf8(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        return fail(error, QStringLiteral("The document cannot be saved to \"%1\": %2").arg(path, reason));
    }

    // Buffers must live until the archive is closed.
    std::deque<rapidjson::StringBuffer> buffers;
    auto addJson = [&](const QString& name, const YLHostJson& json) {
        rapidjson::StringBuffer& buffer = buffers.emplace_back();
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        if (!json.Accept(writer))
            return fail(error, QStringLiteral("\"%1\" cannot be written.").arg(name));
        // The final 0 leaves the memory with the buffer. A deque keeps its elements in place as it
        // grows, so earlier pointers stay valid.
        zip_source_t* data = zip_source_buffer(target, buffer.GetString(), buffer.GetSize(), 0);
        if (!data)
            return fail(error, zipErrorText(target));
        if (zip_file_add(target, name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // libzip takes over the source only when adding succeeds; after a failure it is still
            // ours to free.
            zip_source_free(data);
            return fail(error, QStringLiteral("\"%1\" cannot be added: %2").arg(name, zipErrorText(target)));
        }
        return true;
    };

    bool ok = addJson(QStringLiteral("document.json"), storage.document) &&
              addJson(QStringLiteral("meta.json"), storage.meta);
    if (ok && storage.hasUser)
        ok = addJson(QStringLiteral("user.json"), storage.user);
    for (const YLHostDocumentStorage::Page& page : storage.pages) {
        if (!ok)
            break;
        ok = addJson(page.entryName, *page.json);
    }
    for (const QString& name : std::as_const(storage.otherEntries)) {
        if (!ok)
            break;
        const YLHostZipArchive::Entry* entry = source->find(name);
        if (!entry)
            continue;
        // Copied as stored, without inflating and deflating again.
        zip_source_t* data = zip_source_zip(target, source->handle(), entry->index, 0, 0, -1);
        if (!data || zip_file_add(target, name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (data)
                zip_source_free(data);
            ok = fail(error, QStringLiteral("\"%1\" cannot be copied: %2").arg(name, zipErrorText(target)));
        }
    }
    if (!ok) {
        zip_discard(target);
        return false;
    }
    if (zip_close(target) != 0) {
        // A failed zip_close leaves the archive open, so the reason is read before zip_discard
        // frees it.
        const QString reason = zipErrorText(target);
        zip_discard(target);
        return fail(error, QStringLiteral("The document cannot be saved to \"%1\": %2").arg(path, reason));
    }
    return true;
}
