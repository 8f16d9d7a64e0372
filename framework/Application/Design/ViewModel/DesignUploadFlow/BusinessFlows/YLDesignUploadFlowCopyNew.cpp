/*
 * Fills a freshly opened hidden document by pasting the chosen artboards into it. Control hops
 * from the main thread to the queue for one file copy, back to the main thread for the open, and
 * then through handleOpened() into one copyArtboard() task per index. The task that completes the
 * count publishes the pasted artboards and their infos in the shared run data and calls the
 * callback. The cancel flag in that same data is read again after each hop, and a cancelled or
 * failed run ends without the callback.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCopyNew.h"

#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlow.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLLog.h"
#include "Application/Common/YLMainQueue.h"
#include "YLCore/YLBundle.h"
#include "YLCore/YLI18n.h"

#include "app/MSDocumentController.h"
#include "app/MSLayerArray.h"
#include "app/MSPasteAction.h"
#include "app/MSPasteboardLayers.h"
#include "app/MSPasteboardManager.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"

#include <QFile>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

YLDesignUploadFlowCopyNew::YLDesignUploadFlowCopyNew(std::shared_ptr<YLDesignUploadData> data,
                                                     std::shared_ptr<YLDesignUploadParam> param)
    : m_data(std::move(data)), m_param(std::move(param))
{
}

YLDesignUploadFlowCopyNew::~YLDesignUploadFlowCopyNew() = default;

void YLDesignUploadFlowCopyNew::setDelegate(YLDesignUploadFlowCopyNewDelegate* delegate)
{
    m_delegate.set(delegate);
}

bool YLDesignUploadFlowCopyNew::isCancelled() const
{
    return m_data->isCancel.load();
}

QThreadPool* YLDesignUploadFlowCopyNew::queue()
{
    // Made on first use without a lock, so calls have to come from one thread. Destroying the pool
    // waits for its running task, so the step must not die on the pool's own thread.
    if (!m_queue)
        m_queue = std::make_unique<QThreadPool>();
    return m_queue.get();
}

void YLDesignUploadFlowCopyNew::reportFailure(const QString& descKey, const QString& error)
{
    if (isCancelled() || !m_delegate)
        return;
    m_delegate->uploadFailure(
        {{DESIGN_UPLOAD_FAILURE_TYPE, DESIGN_UPLOAD_FAILURE_PARSE_ERROR},
         {DESIGN_UPLOAD_FAILURE_TITLE, YLI18n::localizedString(u"design_upload_flow_error_copy_title"_s)},
         {DESIGN_UPLOAD_FAILURE_DESC, YLI18n::localizedString(descKey)},
         {DESIGN_UPLOAD_FAILURE_ERROR, error}});
}

void YLDesignUploadFlowCopyNew::copyArtboardToParseDocument(Callback callback)
{
    m_callback = std::move(callback);
    if (isCancelled())
        return;
    MSDocument* source = m_data->sourceDocument;
    m_artboards.clear();
    // An id that is not found stays in the list as a null entry. Index i therefore still matches
    // m_param->artboards[i], and copyArtboard() can name the missing id when it gets there.
    for (const QString& id : std::as_const(m_param->artboards))
        m_artboards.append(source ? source->documentData()->layerWithID(id) : nullptr);
    m_total = int(m_artboards.size());
    m_count = 0;

    const QString resource = YLBundle::resourcePath(u"A.sketch"_s);
    const QString target = YLDesignUploadFlow::copyFilePath();
    std::shared_ptr<YLDesignUploadFlowCopyNew> self = shared_from_this();
    queue()->start([self, resource, target]() mutable {
        QString error;
        if (target.isEmpty()) {
            error = u"the temporary folder is refused"_s;
        } else {
            // QFile::copy() refuses to overwrite, so a file left by an earlier run has to go
            // first.
            QFile::remove(target);
            QFile file(resource);
            if (!file.copy(target))
                error = file.errorString();
        }
        // Released on the main thread, never on the queue's own.
        std::shared_ptr<YLDesignUploadFlowCopyNew> step = std::move(self);
        YLMainQueue::post([self = std::move(step), target, error] {
            if (self->isCancelled())
                return;
            if (!error.isEmpty()) {
                YL_LOG(u"copy document file error: %1"_s.arg(error));
                self->reportFailure(u"design_upload_flow_error_copy_desc_copy_file"_s, error);
                return;
            }
            // Opened hidden: the user never sees the copy's window.
            MSDocumentController::sharedDocumentController()->openDocumentWithContentsOfURL(
                QUrl::fromLocalFile(target), false,
                [self](MSDocument* copy, bool wasAlreadyOpen, const YLHostReadError& readError) {
                    // A cancel can arrive while the host is opening the file. A copy opened just
                    // for this run is closed again; one that was already open is left alone.
                    if (self->isCancelled()) {
                        if (copy && !wasAlreadyOpen)
                            copy->close();
                        return;
                    }
                    self->handleOpened(copy, copy ? QString() : readError.message);
                });
        });
    });
}

void YLDesignUploadFlowCopyNew::handleOpened(MSDocument* copy, const QString& error)
{
    if (!copy) {
        YL_LOG(u"open document error: %1"_s.arg(error));
        reportFailure(u"design_upload_flow_error_copy_desc_open_file"_s, error);
        return;
    }
    m_parseDocument = copy;
    m_data->parseDocument = copy;
    m_parseArtboards.clear();
    // With no artboards the loop below would post nothing and the callback would never run. Index
    // 0 is not below a total of 0, so this call skips the paste and goes straight to the finish.
    if (m_total == 0) {
        copyArtboard(0);
        return;
    }
    // One main-queue task per artboard, so the host stays responsive between them.
    for (int index = 0; index < m_total; ++index)
        YLMainQueue::post([self = shared_from_this(), index] { self->copyArtboard(index); });
}

void YLDesignUploadFlowCopyNew::copyArtboard(int index)
{
    // The copy is held by a QPointer, which turns null if the document is destroyed between two
    // tasks.
    if (isCancelled() || !m_parseDocument)
        return;
    if (index < m_total) {
        const std::shared_ptr<MSLayer> artboard = m_artboards.value(index);
        MSDocument* source = m_data->sourceDocument;
        if (!artboard || !source) {
            reportFailure(u"design_upload_flow_error_copy_desc_copy_file"_s,
                          u"artboard not found: %1"_s.arg(m_param->artboards.value(index)));
            return;
        }
        // Writing the pasteboard and pasting from it stay in one main-thread task, so no other
        // artboard's task can come between them.
        MSPasteboardManager::applicationPasteboardManager()->writePasteboardLayers(
            MSPasteboardLayers::pasteboardLayersWithLayers({artboard}, source->documentData()));
        MSPasteAction(m_parseDocument).performAction();
        // The pasted layer is found through the copy's selection. Its id must equal the source's,
        // which shows that this artboard was the one pasted.
        const MSLayerPtr pasted = m_parseDocument->selectedLayers().layerAtIndex(0);
        if (!pasted || pasted->objectID() != artboard->objectID()) {
            reportFailure(u"design_upload_flow_error_copy_desc_copy_file"_s,
                          u"artboard not pasted: %1"_s.arg(artboard->objectID()));
            return;
        }
        m_parseArtboards.append(pasted);
        m_count += 1;
        if (m_delegate)
            m_delegate->uploadProgress(DESIGN_UPLOAD_PROGRESS_STEP_COPY, m_total, m_count);
        // With three artboards the tasks stop here at counts 1 and 2, and the third goes on to
        // publish. A failed paste adds nothing to the count, so the total is then never reached.
        // The cancel flag is read again because the progress call may have set it.
        if (m_count < m_total || isCancelled())
            return;
    }
    YL_LOG(u"copy artboard done!"_s);
    m_data->parseArtboards = m_parseArtboards;
    m_data->parseArtboardInfos.clear();
    for (const std::shared_ptr<MSLayer>& artboard : std::as_const(m_parseArtboards)) {
        YLDesignUploadArtboardInfo info;
        info.frame = artboard->frame().rect();
        // These are the id and name of the page in the copy that received the paste, not of the
        // page in the user's document.
        if (const MSPage* page = artboard->parentPage()) {
            info.pageID = page->objectID();
            info.pageName = page->name();
        }
        m_data->parseArtboardInfos.insert(artboard->objectID(), info);
    }
    if (m_callback)
        m_callback();
}
