/*
 * Reads a library file on demand and caches two things from it: the document id and the whole
 * document. Both depend on the file's modification time, and under one mutex a changed time
 * discards them together. The id comes from document.json alone, so checking whether a library is
 * valid does not load its pages.
 */
#include "app/MSAssetLibrary.h"

#include "app/MSAssetLibraryController.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/YLHostDocumentStorage_p.h"
#include "model/YLHostSketchReader_p.h"
#include "model/YLHostZipArchive_p.h"

#include <QFileInfo>
#include <QThread>

namespace {

// The document id from document.json alone, without reading the pages.
QString readLibraryID(const QString& path)
{
    YLHostReadOptions options;
    YLHostZipArchive archive;
    if (!archive.openFile(path, options, nullptr))
        return {};
    const YLHostZipArchive::Entry* entry = archive.find(QStringLiteral("document.json"));
    // The declared size is checked first, so an entry above the limit is not read at all.
    if (!entry || entry->size > quint64(options.maxEntrySize))
        return {};
    QByteArray text;
    if (!archive.read(*entry, &text, nullptr))
        return {};
    YLHostJsonDocument json;
    if (!YLHostSketchReader::parseJson(text, &json, entry->name, options.maxJsonDepth, nullptr))
        return {};
    return YLHostJsonRead::string(&json, "do_objectID");
}

} // namespace

MSAssetLibrary::MSAssetLibrary(const QUrl& locationOnDisk, int libraryType, bool enabled,
                               MSAssetLibraryController* controller)
    : QObject(controller), m_location(locationOnDisk), m_type(libraryType), m_enabled(enabled), m_controller(controller)
{
}

MSAssetLibrary::~MSAssetLibrary() = default;

// The caller must hold m_mutex. A missing file gives an invalid time, which equals the initial
// stamp, so a file that was never there resets nothing, while one that disappears drops what was
// cached.
void MSAssetLibrary::refreshIfChangedLocked() const
{
    const QDateTime stamp = dateLastModified();
    if (stamp == m_readStamp)
        return;
    m_readStamp = stamp;
    m_idRead = false;
    m_documentRead = false;
    m_document.reset();
}

QString MSAssetLibrary::libraryID() const
{
    QMutexLocker lock(&m_mutex);
    refreshIfChangedLocked();
    if (!m_idRead) {
        // Set before the read, so a failure is remembered too: an unreadable file gives "" without
        // being opened again until its time changes. document() treats its own flag the same way.
        m_idRead = true;
        m_libraryID = m_location.isLocalFile() ? readLibraryID(m_location.toLocalFile()) : QString();
    }
    return m_libraryID;
}

QString MSAssetLibrary::name() const
{
    // Only the last suffix is cut: "Icons.v2.sketch" becomes "Icons.v2".
    return QFileInfo(m_location.toLocalFile()).completeBaseName();
}

bool MSAssetLibrary::valid() const
{
    // libraryID() takes the mutex, which is not recursive, so do not call this with the lock held.
    return QFileInfo(m_location.toLocalFile()).isFile() && !libraryID().isEmpty();
}

void MSAssetLibrary::setEnabled(bool enabled)
{
    // An unchanged value returns early, which spares a write of the list and a signal.
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (m_controller)
        m_controller->libraryDidChange(this);
}

QDateTime MSAssetLibrary::dateLastModified() const
{
    const QFileInfo info(m_location.toLocalFile());
    return info.exists() ? info.lastModified().toUTC() : QDateTime();
}

MSDocumentData* MSAssetLibrary::document() const
{
    QMutexLocker lock(&m_mutex);
    refreshIfChangedLocked();
    if (!m_documentRead) {
        m_documentRead = true;
        if (m_location.isLocalFile())
            m_document = MSDocument::readFromFile(m_location.toLocalFile());
        // Read on a worker, it still belongs with the library on the main thread.
        if (m_document && m_document->thread() != thread())
            m_document->moveToThread(thread());
    }
    return m_document ? m_document->documentData() : nullptr;
}
