/*
 * Downloads a library file, checks it, swaps it over the local copy and enables it in the host.
 * Control passes from importLibrary through downloaded, a check on a worker thread and swapIn to
 * finish; only the check leaves the main thread. The download has a temporary name until it has
 * passed, so an earlier failure leaves the old copy alone. The shared cancel flag is read again at
 * each hand-over, because a cancel can come while the next step is still waiting.
 */
#include "Application/Library/ViewModel/LibraryImportFlow/YLLibraryImportFlow.h"

#include "Application/Common/YLLog.h"
#include "Application/Library/Model/YLLibraryHelper.h"
#include "Application/Library/ViewModel/YLLibraryApi.h"

#include "app/AppController.h"
#include "app/MSAssetLibrary.h"
#include "app/MSAssetLibraryController.h"
#include "model/MSDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Finds the host's entry for a file, or null if there is none. Only the entry's path is cleaned,
// so an entry at /a/./b matches the argument /a/b, but an argument /a/./b would match nothing.
MSAssetLibrary* libraryAt(const QString& path)
{
    for (MSAssetLibrary* library : YLLibraryHelper::getLocalAllLibraries()) {
        const QUrl location = library->locationOnDisk();
        if (location.isLocalFile() && QDir::cleanPath(location.toLocalFile()) == path)
            return library;
    }
    return nullptr;
}

} // namespace

YLLibraryImportFlow::YLLibraryImportFlow(YLRequest& request, QObject* parent)
    : QObject(parent), m_libraryApi(new YLLibraryApi(request, this)),
      m_isCancel(std::make_shared<std::atomic<bool>>(false))
{
    m_queue.setMaxThreadCount(1);
    // An import holds the session it started with; a sign-out or another token stops it.
    connect(&request, &YLRequest::sessionEnded, this, [this] {
        if (!m_finished && !*m_isCancel)
            cancelImportFlow();
    });
}

// Sets the flag and stops the transfer, then waits for the worker, which uses this object and may
// be reading the temporary file. Only after that can the file and the members go.
YLLibraryImportFlow::~YLLibraryImportFlow()
{
    *m_isCancel = true;
    m_downloadTask.cancel();
    m_queue.waitForDone();
    removeTemporaryFile();
}

void YLLibraryImportFlow::importLibrary(const YLLibraryImportParam& param, Progress progress, Done done)
{
    m_param = param;
    m_progress = std::move(progress);
    m_done = std::move(done);
    m_filePath = YLLibraryHelper::libraryFilePath(param.fileName);
    const QString folder = YLLibraryHelper::libraryFolder(param.fileName);
    // A name that cannot be a file name inside the library folder, or no address to fetch, ends the
    // import with its message instead of leaving the row waiting.
    if (m_filePath.isEmpty() || param.url.isEmpty() || !QDir().mkpath(folder)) {
        YL_LOG(u"download library file error: %1"_s.arg(m_filePath.isEmpty()
                                                            ? u"the library's name is not a file name"_s
                                                        : param.url.isEmpty() ? u"the library has no file"_s
                                                                              : u"cannot create "_s + folder));
        // Queued, so that done runs after importLibrary has returned, as it does for a real
        // download. Qt drops the call if the flow is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { finish(DownloadError); }, Qt::QueuedConnection);
        return;
    }
    if (*m_isCancel)
        return;
    // A download that an earlier run could not end (the host quit mid-way) left its files here.
    const QDir libraryFolder(folder);
    // The leading dot makes these files hidden, so the listing must ask for hidden entries.
    for (const QString& stale : libraryFolder.entryList({u".download-*"_s}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(libraryFolder.filePath(stale));
    // Placed in the target's own folder so that the later rename stays within one file system. The
    // random id keeps names of separate runs apart.
    m_temporaryPath = libraryFolder.filePath(u".download-%1.sketch"_s.arg(QUuid::createUuid().toString(QUuid::Id128)));
    m_downloadTask = m_libraryApi->importLibrary(
        param.url, m_temporaryPath, this,
        [this](qint64 received, qint64 total) {
            // A total of zero or less means the size is unknown, and no percentage can be given.
            if (*m_isCancel || total <= 0)
                return;
            // Scales to 0 to 99 and leaves 100 for swapIn, when the library is enabled. 512 of
            // 2048 bytes gives 24.75, cut to 24; more bytes than announced stay at 99.
            const int percent = int(double(qMin(received, total)) / double(total) * 99);
            YL_LOG(u"file download progress: %1"_s.arg(percent));
            if (m_progress)
                m_progress(percent);
        },
        [this](const QJsonValue&) {
            YL_LOG(u"file download success!"_s);
            downloaded();
        },
        [this](const YLError& error) {
            YL_LOG(u"download library file error: %1"_s.arg(error.message));
            removeTemporaryFile();
            // A transfer that ends in an error because of a cancel must not report a failure.
            if (!*m_isCancel)
                finish(DownloadError);
        });
}

void YLLibraryImportFlow::downloaded()
{
    if (*m_isCancel) {
        removeTemporaryFile();
        return;
    }
    // Reading a whole document takes a while, so it is checked off the main thread.
    const QString path = m_temporaryPath;
    // The worker holds its own reference to the flag and copies of what it needs, so it reads no
    // member that the main thread may change.
    const std::shared_ptr<std::atomic<bool>> cancelled = m_isCancel;
    m_queue.start([this, path, cancelled] {
        if (*cancelled)
            return;
        YLHostReadError error;
        const bool isDocument = MSDocument::readFromFile(path, &error) != nullptr;
        if (!isDocument)
            YL_LOG(u"downloaded library is not a document: %1"_s.arg(error.message));
        // Returns to the flow's thread, since swapIn works on the host's library list and calls
        // the callbacks.
        QMetaObject::invokeMethod(
            this, [this, isDocument] { swapIn(isDocument); }, Qt::QueuedConnection);
    });
}

void YLLibraryImportFlow::swapIn(bool isDocument)
{
    // The cancel is tested again because it may have come during the check or while this call was
    // queued.
    if (*m_isCancel || !isDocument) {
        removeTemporaryFile();
        if (!*m_isCancel)
            finish(DownloadError);
        return;
    }
    MSAssetLibraryController* controller = AppController::sharedInstance()->librariesController();
    // Null means the host does not know this file yet, which decides further down whether an entry
    // is added.
    MSAssetLibrary* library = libraryAt(m_filePath);
    const bool wasEnabled = library && library->enabled();
    // The host lets go of the old file only around the swap.
    if (library)
        library->setEnabled(false);
    // std::rename replaces an existing file on POSIX systems, in one step, whereas QFile::rename
    // refuses when the target exists.
    if (std::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_filePath).constData()) != 0) {
        YL_LOG(u"download library file error: cannot replace %1"_s.arg(m_filePath));
        // The old file is still in place, so its entry gets back the state it had before the swap.
        if (library)
            library->setEnabled(wasEnabled);
        removeTemporaryFile();
        finish(DownloadError);
        return;
    }
    // The temporary file is now the library itself; forgetting the path keeps later cleanup from
    // looking for it.
    m_temporaryPath.clear();

    // QSaveFile puts the stamp in place only on commit, so a failed write leaves no half stamp.
    // The failure is logged and the import goes on, because the new library file is already there.
    QSaveFile stamp(QFileInfo(m_filePath).dir().filePath(u".updateAt"_s));
    if (!stamp.open(QIODevice::WriteOnly) || stamp.write(m_param.fileUpdateAt.toUtf8()) < 0 || !stamp.commit())
        YL_LOG(u"write library stamp error: %1"_s.arg(stamp.errorString()));

    if (!library) {
        const QUrl url = QUrl::fromLocalFile(m_filePath);
        if (controller->addAssetLibraryAtURL(url) != 0) {
            YL_LOG(u"add library asset error!"_s);
            finish(AddError);
            return;
        }
        // The added entry is found by its file, not by its place in the list.
        library = controller->libraryForURL(url);
    }
    if (!library) {
        YL_LOG(u"enable library asset error!"_s);
        finish(EnableError);
        return;
    }
    // Enabled even if the entry was off before: a successful import always ends with the library
    // switched on.
    library->setEnabled(true);
    controller->notifyLibraryChange(library);
    if (m_progress)
        m_progress(100);
    finish(std::nullopt);
}

// Lets the first result through and drops later ones, as well as those after a cancel. m_finished
// is set before the callback, so a session that ends inside it no longer cancels the flow.
void YLLibraryImportFlow::finish(const std::optional<QString>& message)
{
    if (m_finished || *m_isCancel)
        return;
    m_finished = true;
    if (m_done)
        m_done(message);
}

void YLLibraryImportFlow::cancelImportFlow()
{
    *m_isCancel = true;
    // The flag is already set here, so callbacks set off by stopping the transfer stay silent. A
    // running check is not waited for; swapIn discards its result.
    m_downloadTask.cancel();
    removeTemporaryFile();
}

void YLLibraryImportFlow::removeTemporaryFile()
{
    if (!m_temporaryPath.isEmpty() && QFileInfo::exists(m_temporaryPath))
        QFile::remove(m_temporaryPath);
}
