/*
 * Copies the user's Sketch document to a temporary file and opens that copy, so that the parse
 * works on it and not on the document being edited. The document is first saved if needed, then
 * copied on a pool thread, moved into place and opened on the main thread; the opened copy, its
 * foreign symbols and its artboards go into the run's shared data before the callback runs. File
 * work and reading happen on the pool, while the host, the delegate and m_data's results are
 * touched on the main thread. Cancellation is tested again after each wait, since the run may end
 * in between.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCopy.h"

#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlow.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLMainQueue.h"
#include "Application/Common/YLSketchVersionHelper.h"

#include "app/MSDocumentController.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSRectangleShape.h"
#include "model/MSSymbolMaster.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The title is shared by every failure of this step; the other texts are its descriptions, one for
// each stage that can fail.
const QString kTitle = QString::fromUtf8("复制打开文档失败");
const QString kSaveFailed = QString::fromUtf8("自动保存Sketch文档失败，请手动保存文档后再上传。");
const QString kNewNotSaved = QString::fromUtf8("新建Sketch文档保存失败，请手动保存文档后再上传。");
const QString kCopyFailed = QString::fromUtf8("复制Sketch文档失败，清理缓存后再试。");
const QString kOpenFailed = QString::fromUtf8("打开Sketch文档失败，请重启Sketch再试。");

} // namespace

// The same text as kFixMarkerName in YLDesignParseWalkRules.h, but a separate literal: change both
// together.
const QString YLDesignUploadFlowCopy::MarkerName = u"_yalvo_fix_"_s;

YLDesignUploadFlowCopy::YLDesignUploadFlowCopy(std::shared_ptr<YLDesignUploadData> data,
                                               std::shared_ptr<YLDesignUploadParam> param)
    : m_data(std::move(data)), m_param(std::move(param)), m_fileCopier(&YLDesignUploadFlowCopy::copyFile)
{
}

YLDesignUploadFlowCopy::~YLDesignUploadFlowCopy() = default;

void YLDesignUploadFlowCopy::setDelegate(YLDesignUploadFlowCopyDelegate* delegate)
{
    m_delegate.set(delegate);
}

bool YLDesignUploadFlowCopy::isCancelled() const
{
    return m_data->isCancel.load();
}

// Made on first use, and only ever asked for on the main thread, so it needs no lock.
QThreadPool* YLDesignUploadFlowCopy::queue()
{
    if (!m_queue)
        m_queue = std::make_unique<QThreadPool>();
    return m_queue.get();
}

// Copies the bytes of source into a new file at target. The target must not exist yet; on any
// failure a target made here is removed again, so the caller never finds half a copy.
YLResult<void> YLDesignUploadFlowCopy::copyFile(const QString& source, const QString& target)
{
    // Plain system calls, and not forced to disk: the copy lives only as long as its run, and a sync
    // of the whole document would cost every run more than the copy itself.
    const auto failure = [](int code) {
        return YLResult<void>(YLError{code, QString::fromLocal8Bit(std::strerror(code))});
    };
    const int from = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return failure(errno);
    struct stat status = {};
    if (::fstat(from, &status) != 0) {
        // Kept before close, which may overwrite errno.
        const int code = errno;
        ::close(from);
        return failure(code);
    }
    const QByteArray targetName = QFile::encodeName(target);
    // O_EXCL refuses a file that already exists and O_NOFOLLOW a symbolic link in its place. Until
    // the permissions are set at the end, only the owner can read the copy.
    const int to = ::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (to < 0) {
        const int code = errno;
        ::close(from);
        return failure(code);
    }
    // Takes the code by value, so errno is read before the clean-up calls can change it.
    const auto abandon = [&](int code) {
        ::close(from);
        ::close(to);
        ::unlink(targetName.constData());
        return failure(code);
    };
    // Chunks of 1 << 20 = 1048576 bytes keep memory use the same for a document of any size.
    QByteArray buffer(qsizetype(1) << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t count = ::read(from, buffer.data(), size_t(buffer.size()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return abandon(errno);
        // End of file. An empty source ends here at once and gives an empty copy, not an error.
        if (count == 0)
            break;
        // A write may take less than it was offered. If 1048576 bytes were read and 600000
        // written, the next turn offers the remaining 448576 from that offset.
        for (ssize_t at = 0; at < count;) {
            const ssize_t put = ::write(to, buffer.constData() + at, size_t(count - at));
            if (put < 0 && errno == EINTR)
                continue;
            // A write of 0 bytes sets no errno and would repeat forever, so it counts as an I/O
            // error.
            if (put <= 0)
                return abandon(put < 0 ? errno : EIO);
            at += put;
        }
    }
    // The copy keeps the document's permissions.
    if (::fchmod(to, status.st_mode & 0777) != 0)
        return abandon(errno);
    ::close(from);
    // Some file systems report a failed write only on close, so the copy counts as complete only
    // once this succeeds.
    if (::close(to) != 0) {
        const int code = errno;
        ::unlink(targetName.constData());
        return failure(code);
    }
    return {};
}

// Error is the technical detail and is left out of the map when there is none, as when the user
// cancels the save panel.
void YLDesignUploadFlowCopy::reportFailure(const QString& desc, const std::optional<QString>& error)
{
    if (isCancelled() || !m_delegate)
        return;
    QVariantMap failure{{DESIGN_UPLOAD_FAILURE_TYPE, DESIGN_UPLOAD_FAILURE_PARSE_ERROR},
                        {DESIGN_UPLOAD_FAILURE_TITLE, kTitle},
                        {DESIGN_UPLOAD_FAILURE_DESC, desc}};
    if (error)
        failure.insert(DESIGN_UPLOAD_FAILURE_ERROR, *error);
    m_delegate->uploadFailure(failure);
}

// Three ways lead to handleSaveDone: a document without a file is saved through the host's panel,
// one without pending changes is used as it is on disk, and any other is saved to its own file
// first. The copy is made from the file, so unsaved edits would be missing from the upload without
// this.
void YLDesignUploadFlowCopy::copyDocumentAndOpen(MSDocument* document, Callback callback)
{
    m_document = document;
    m_callback = std::move(callback);
    if (isCancelled())
        return;
    if (!document) {
        YL_LOG(u"copy document file error!"_s);
        reportFailure(kCopyFailed, u"the document was closed"_s);
        return;
    }
    const std::shared_ptr<YLDesignUploadFlowCopy> self = shared_from_this();
    if (document->fileURL().toLocalFile().isEmpty()) {
        // Never saved: the host asks where, through its save panel.
        document->saveDocumentWithDelegate(
            [self](MSDocument* saved, bool didSave) { self->handleCreateSaveDone(saved, didSave); });
        return;
    }
    if (!document->hasUnautosavedChanges()) {
        handleSaveDone(document);
        return;
    }
    document->saveToURL(document->fileURL(), u"Sketch Document"_s, 0, [self](const QString& error) {
        if (self->isCancelled())
            return;
        if (!error.isEmpty()) {
            YL_LOG(u"save sketch document error: %1"_s.arg(error));
            self->reportFailure(kSaveFailed, error);
            return;
        }
        self->handleSaveDone(self->m_document);
    });
}

void YLDesignUploadFlowCopy::handleCreateSaveDone(MSDocument* document, bool didSave)
{
    if (isCancelled())
        return;
    // A save that did not happen is taken as the user's cancel and ends the step.
    if (!didSave) {
        YL_LOG(u"save sketch document error: %1"_s.arg(u"user cancel"_s));
        reportFailure(kNewNotSaved, std::nullopt);
        return;
    }
    handleSaveDone(document);
}

void YLDesignUploadFlowCopy::handleSaveDone(MSDocument* document)
{
    if (isCancelled())
        return;
    // A null document keeps the one remembered at the start.
    if (document)
        m_document = document;
    // Read only now, because a document that was new has received its path through the save.
    const QString source = m_document ? m_document->fileURL().toLocalFile() : QString();
    const QString target = YLDesignUploadFlow::copyFilePath();
    if (source.isEmpty() || target.isEmpty()) {
        YL_LOG(u"copy document file error!"_s);
        reportFailure(kCopyFailed,
                      target.isEmpty() ? u"the temporary folder is refused"_s : u"the document was closed"_s);
        return;
    }
    // Copied beside the target and renamed on the main thread, so a run cancelled meanwhile leaves no
    // file behind and never replaces the copy of a newer run.
    const QString part = target + u".part-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const std::shared_ptr<YLDesignUploadFlowCopy> self = shared_from_this();
    // The lambda is mutable so that it can give up its own reference to the step further down.
    queue()->start([self, source, target, part]() mutable {
        YLResult<void> copied;
        // When cancelled, copied keeps its initial value without a file having been made; the main
        // thread tests for cancellation before it looks at the result.
        if (!self->isCancelled()) {
            // An exception that left a pool task would end the process, so it is turned into an
            // ordinary failure.
            try {
                copied = self->m_fileCopier(source, part);
            } catch (const std::exception& exception) {
                copied = YLError{-1, QString::fromUtf8(exception.what())};
            } catch (...) {
                copied = YLError{-1, u"unknown exception"_s};
            }
        }
        // The step (and its queue) must be released on the main thread, never on the queue's own thread.
        std::shared_ptr<YLDesignUploadFlowCopy> step = std::move(self);
        // Destroying a QThreadPool waits for its running tasks. If the last reference went away
        // inside this task, the pool would wait for itself.
        YLMainQueue::post([self = std::move(step), target, part, copied]() mutable {
            if (self->isCancelled()) {
                QFile::remove(part);
                return;
            }
            if (copied) {
                // QFile::rename does not replace an existing file, so the earlier copy has to go
                // first.
                QFile::remove(target);
                if (!QFile::rename(part, target))
                    copied = YLError{-1, u"cannot move the copy into place"_s};
            }
            // Reached by a failed copy and by a failed move alike; removing the part file does no
            // harm if there is none.
            if (!copied) {
                QFile::remove(part);
                YL_LOG(u"copy document file error!"_s);
                YL_LOG(u"error: %1"_s.arg(copied.error().message));
                self->reportFailure(kCopyFailed, copied.error().message);
                return;
            }
            if (self->m_delegate)
                self->m_delegate->uploadProgress(DESIGN_UPLOAD_PROGRESS_STEP_COPY, 30, 10);
            // The progress report may have led the delegate to cancel; then the copy is not opened
            // at all.
            if (self->isCancelled())
                return;
            MSDocumentController::sharedDocumentController()->openDocumentWithContentsOfURL(
                QUrl::fromLocalFile(target), false,
                [self](MSDocument* copy, bool wasAlreadyOpen, const YLHostReadError& error) {
                    self->handleOpened(copy, wasAlreadyOpen,
                                       error.code == YLHostReadError::Code::None && copy ? QString() : error.message);
                });
        });
    });
}

// Receives the copy from the host or from openOwnCopy. openOwnCopy always passes false for
// wasAlreadyOpen, so the detour through it is taken at most once.
void YLDesignUploadFlowCopy::handleOpened(MSDocument* copy, bool wasAlreadyOpen, const QString& error)
{
    if (isCancelled()) {
        // The run ended while the copy was opening: nobody will close it otherwise.
        if (copy && !wasAlreadyOpen) {
            copy->close();
            MSDocumentController::sharedDocumentController()->removeDocument(copy);
        }
        return;
    }
    if (!copy) {
        YL_LOG(u"open document error: %1"_s.arg(error));
        reportFailure(kOpenFailed, error.isEmpty() ? u"the copy did not open"_s : error);
        return;
    }
    if (wasAlreadyOpen) {
        // The host answered with a document already open from the same file, such as an earlier run's copy
        // that is about to be closed: this run reads one of its own.
        YL_LOG(u"the copy was already open: reading one of this run's own"_s);
        openOwnCopy(copy->fileURL().toLocalFile());
        return;
    }
    YL_LOG(u"open document done!"_s);
    m_data->parseDocument = copy;

    QStringList foreignSymbolIDs;
    QHash<QString, YLForeignSymbolInfo> foreignSymbolInfos;
    YLCommonUtils::foreignSymbolsLocal(copy, &foreignSymbolIDs, &foreignSymbolInfos);
    m_data->foreignSymbolIDs = foreignSymbolIDs;
    m_data->foreignSymbolInfos = foreignSymbolInfos;

    // Before 2025.1.1 each symbol master of the copy gets a visible rectangle covering its frame,
    // as its layer at index 0. It starts at the master's own origin: a 200 x 80 master placed at
    // (40, 60) gets (0, 0, 200, 80). Only the copy is changed, never the user's document.
    if (YLSketchVersionHelper::instance().isLessWithString(u"2025.1.1"_s)) {
        MSDocumentData* data = copy->documentData();
        for (const std::shared_ptr<MSSymbolMaster>& master : data->allSymbols()) {
            const MSRect frame = master->frame();
            std::shared_ptr<MSRectangleShape> marker =
                MSRectangleShape::shapeWithRect(*data, QRectF(0, 0, frame.width(), frame.height()));
            marker->setName(MarkerName);
            marker->setIsVisible(true);
            master->insertLayer(marker, 0);
        }
    }

    collectArtboards(copy);
    if (m_delegate)
        m_delegate->uploadProgress(DESIGN_UPLOAD_PROGRESS_STEP_COPY, 30, 30);
    if (isCancelled())
        return;
    // Runs last, when parseDocument, the symbols and the artboards are all in m_data.
    if (m_callback)
        m_callback();
}

// Reads the file into a document of its own, away from the main thread, instead of asking the host
// to open it, which would answer with the shared document again.
void YLDesignUploadFlowCopy::openOwnCopy(const QString& path)
{
    QThread* mainThread = QCoreApplication::instance()->thread();
    queue()->start([self = shared_from_this(), path, mainThread]() mutable {
        YLHostReadError error;
        // Shared so that the completion stays copyable; the host takes the document on the main thread.
        auto read = std::make_shared<std::unique_ptr<MSDocument>>(MSDocument::readFromFile(path, &error));
        // A QObject can only be pushed to another thread from the one it lives in, so this has to
        // happen here and not in the posted part.
        if (*read)
            (*read)->moveToThread(mainThread);
        // The step (and its queue) must be released on the main thread, never on the queue's own thread.
        std::shared_ptr<YLDesignUploadFlowCopy> step = std::move(self);
        YLMainQueue::post([self = std::move(step), read, error] {
            if (self->isCancelled())
                return;
            // The controller takes over ownership. A failed read leaves a null pointer, which
            // handleOpened reports with the read error's message.
            MSDocument* copy =
                *read ? MSDocumentController::sharedDocumentController()->addDocument(std::move(*read), false)
                      : nullptr;
            self->handleOpened(copy, false, copy ? QString() : error.message);
        });
    });
}

void YLDesignUploadFlowCopy::collectArtboards(MSDocument* copy)
{
    // Both are cleared together, so that they describe this copy alone.
    m_data->parseArtboards.clear();
    m_data->parseArtboardInfos.clear();
    for (const QString& id : std::as_const(m_param->artboards)) {
        // The copy keeps the source's object ids; an id it lacks stays a hole that the parse refuses.
        std::shared_ptr<MSLayer> artboard = copy->documentData()->layerWithID(id);
        // Null entries are appended too, which keeps parseArtboards index for index in step with
        // m_param->artboards. The infos are keyed by object id and have no entry for such a hole.
        m_data->parseArtboards.append(artboard);
        if (!artboard)
            continue;
        YLDesignUploadArtboardInfo info;
        info.frame = artboard->frame().rect();
        // Without a parent page, the page id and name stay empty while the frame is still
        // recorded.
        if (const MSPage* page = artboard->parentPage()) {
            info.pageID = page->objectID();
            info.pageName = page->name();
        }
        m_data->parseArtboardInfos.insert(artboard->objectID(), info);
    }
}
