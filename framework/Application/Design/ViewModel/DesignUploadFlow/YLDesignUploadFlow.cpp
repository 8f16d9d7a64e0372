/*
 * Drives an upload run as a chain of steps. Each worker gets a completion from next(), which
 * re-enters uploadFlow() with the following key: uploaded number, limit, copy, parse, need-upload,
 * cover state, deleted artboards, sync, slices, pages. A question from a worker stores the
 * expected answer key in m_waitingFor, and continueUpload() picks the chain up again at the
 * matching step. Workers share m_uploadData and m_uploadParam, and the isCancel flag in the former
 * stops late completions and reports. Endings go through endWith(), which cleans up before the
 * delegate hears of them.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlow.h"

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCheck.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCopy.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParse.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowSlice.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowUpload.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowApi.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLPlatformPaths.h"
#include "YLCore/YLI18n.h"

#include "app/AppController.h"
#include "app/MSDocumentController.h"
#include "app/MSPluginBundle.h"
#include "app/MSPluginManager.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Hands out a reference so that callers can both read and assign the slot. The QPointer turns null
// by itself when the run it holds is destroyed.
QPointer<YLDesignUploadFlow>& activeSlot()
{
    static QPointer<YLDesignUploadFlow> active;
    return active;
}

// Takes a localization key for the description, not finished text; the title is the same for every
// program failure.
QVariantMap programFailure(const QString& descKey)
{
    return {{DESIGN_UPLOAD_FAILURE_TYPE, DESIGN_UPLOAD_FAILURE_PROGRAM_ERROR},
            {DESIGN_UPLOAD_FAILURE_TITLE, YLI18n::localizedString(u"design_upload_flow_error_program_title"_s)},
            {DESIGN_UPLOAD_FAILURE_DESC, YLI18n::localizedString(descKey)}};
}

} // namespace

const QString YLDesignUploadFlow::PluginIdentifier = u"com.yalvo.sketch-plugin"_s;
const QString YLDesignUploadFlow::BetaPluginIdentifier = u"com.yalvo.sketch-plugin-beta"_s;

// Parameters and data are shared pointers because the workers hold them too, so a worker that
// finishes late still has valid data. The API client is a child and goes with the run.
YLDesignUploadFlow::YLDesignUploadFlow(MSDocument* document, YLRequest& request, QObject* parent)
    : QObject(parent), m_uploadParam(std::make_shared<YLDesignUploadParam>()),
      m_uploadData(std::make_shared<YLDesignUploadData>()), m_uploadFlowApi(new YLDesignUploadFlowApi(request, this))
{
    m_uploadData->sourceDocument = document;
    // A document the user closes is gone for the run at once, before the host deletes it: nothing of the
    // run reads it afterwards, and the steps that need it end the run with a failure.
    connect(MSDocumentController::sharedDocumentController(), &MSDocumentController::documentRemoved, this,
            [data = m_uploadData](MSDocument* removed) {
                if (removed && removed == data->sourceDocument)
                    data->sourceDocument = nullptr;
            });
    // A null document is accepted here: id and name then keep their defaults.
    if (document) {
        if (document->documentData())
            m_uploadData->documentID = document->documentData()->objectID();
        // A document without a local file has an empty path and leaves the name at its default.
        // "/work/Home.sketch" gives "Home.sketch", extension included.
        const QString path = document->fileURL().toLocalFile();
        if (!path.isEmpty())
            m_uploadData->documentName = QFileInfo(path).fileName();
    }
    // A run holds the session it started with; a sign-out or another token cancels it.
    connect(&request, &YLRequest::sessionEnded, this, [this] {
        // A run that has not started is left alone: cancelling it would set isCancel, and
        // uploadStart() would then refuse it for good.
        if (m_started && !m_ended)
            cancelUpload();
    });
}

// The API client used by the clean-up is still alive here, since QObject deletes children only
// after this body. After an earlier ending the call finds m_active false and does almost nothing.
YLDesignUploadFlow::~YLDesignUploadFlow()
{
    // A run whose owner goes is cancelled: its copy closed, its files gone, the plug-ins on again.
    cancelUpload();
}

// The users of this path take an empty result as no folder and skip creating or deleting it.
QString YLDesignUploadFlow::jsonFolderPath()
{
    return YLPlatformPaths::temporaryPath(u"yalvo-design-data/jsons"_s);
}

QString YLDesignUploadFlow::imageFolderPath()
{
    return YLPlatformPaths::temporaryPath(u"yalvo-design-data/images"_s);
}

// The name is the same for every run, so two runs at once would delete each other's copy. This is
// one reason for the single active slot.
QString YLDesignUploadFlow::copyFilePath()
{
    return YLPlatformPaths::temporaryPath(u"A.sketch"_s);
}

// Null when no run is active, and also when the active one has been destroyed.
YLDesignUploadFlow* YLDesignUploadFlow::activeFlow()
{
    return activeSlot().data();
}

void YLDesignUploadFlow::setDelegate(YLDesignUploadFlowDelegate* delegate)
{
    m_delegate.set(delegate);
}

// May be null at any time, so callers test the result before they use it.
YLDesignUploadFlowDelegate* YLDesignUploadFlow::delegate() const
{
    return m_delegate.get();
}

// The function is kept and applied to each later copy worker; an empty one switches the hook off.
void YLDesignUploadFlow::setCopyStepSetupForTesting(std::function<void(YLDesignUploadFlowCopy&)> setup)
{
    m_copySetup = std::move(setup);
}

void YLDesignUploadFlow::setParseStepSetupForTesting(std::function<void(YLDesignUploadFlowParse&)> setup)
{
    m_parseSetup = std::move(setup);
}

// --- Start and steps ------------------------------------------------------------------------------

void YLDesignUploadFlow::uploadStart(const YLDesignUploadParam& param)
{
    // A run starts once, and never after it was cancelled.
    if (m_started || m_uploadData->isCancel.load())
        return;
    // Set before the test for another run, so a refused run is used up as well and a retry needs a
    // new object.
    m_started = true;
    *m_uploadParam = param;

    if (YLDesignUploadFlow* other = activeFlow(); other && other != this) {
        // The temporary files and the switched-off plug-ins belong to the other run.
        YL_LOG(u"an upload is already running"_s);
        // m_active is still false here, so the clean-up inside endWith() stops before the files
        // and plug-ins and leaves the other run's alone.
        endWith([](YLDesignUploadFlowDelegate& delegate) {
            delegate.uploadFailure(programFailure(u"design_upload_flow_error_program_desc_running"_s));
        });
        return;
    }
    // The slot and m_active are taken together; cancelUpload() relies on m_active to know that
    // this run has something to clean up.
    activeSlot() = this;
    m_active = true;

    const QString jsonFolder = jsonFolderPath();
    if (!jsonFolder.isEmpty() && !QFileInfo::exists(jsonFolder))
        QDir().mkpath(jsonFolder);
    m_uploadData->clientAppID = YLCommonUtils::formartIdWithIdentify(
        m_uploadData->documentName, m_uploadData->documentID, m_uploadParam->identifyByName);
    // Written after the settings were copied, so a folder the caller put there is replaced.
    m_uploadParam->jsonFileDirPath = jsonFolder;
    // Collecting has to come before switching off: only enabled plug-ins are collected, so in the
    // reverse order none would be found and none switched on again.
    initAllPlugins();
    setPluginsEnable(false);
    uploadFlow(DESIGN_UPLOAD_FLOW_STEP_CHECK_UPLOADED_NUMBER);
}

// The guard is weak because a worker may call its completion after the run was deleted. The step
// is captured by value, so the completion does not depend on the caller's string.
std::function<void()> YLDesignUploadFlow::next(const QString& step)
{
    QPointer<YLDesignUploadFlow> guard(this);
    return [guard, step] {
        if (guard && !guard->m_uploadData->isCancel.load())
            guard->uploadFlow(step);
    };
}

void YLDesignUploadFlow::uploadFlow(const QString& step)
{
    // Repeats the test of next() because this method is also called directly, from uploadStart(),
    // continueUpload() and from outside.
    if (!m_started || m_ended || m_uploadData->isCancel.load())
        return;
    YL_LOG(u"upload step: %1"_s.arg(step));
    // Without the uploadArtboardNumber setting the counting step is skipped and the chain begins
    // at the limit check. The nested call carries another key, so it cannot come back to this
    // branch.
    if (step == DESIGN_UPLOAD_FLOW_STEP_CHECK_UPLOADED_NUMBER && !m_uploadParam->uploadArtboardNumber) {
        uploadFlow(DESIGN_UPLOAD_FLOW_STEP_CHECK_UPLOAD_LIMIT);
        return;
    }
    if (step == DESIGN_UPLOAD_FLOW_STEP_CHECK_UPLOADED_NUMBER || step == DESIGN_UPLOAD_FLOW_STEP_CHECK_UPLOAD_LIMIT ||
        step == DESIGN_UPLOAD_FLOW_STEP_CHECK_NEED_UPLOAD || step == DESIGN_UPLOAD_FLOW_STEP_CHECK_COVER_STATE ||
        step == DESIGN_UPLOAD_FLOW_STEP_CHECK_DEL_ARTBOARD || step == DESIGN_UPLOAD_FLOW_STEP_SYNC_LOCAL_TO_CLOUD) {
        performCheckStep(step);
    } else if (step == DESIGN_UPLOAD_FLOW_STEP_COPY_FILE) {
        performCopyStep();
    } else if (step == DESIGN_UPLOAD_FLOW_STEP_ARTBOARD_PARSE) {
        performParseStep(false);
    } else if (step == DESIGN_UPLOAD_FLOW_STEP_SLICE_AND_UPLOAD) {
        performSliceStep();
    } else if (step == DESIGN_UPLOAD_FLOW_STEP_UPLOAD_PAGES) {
        performUploadStep();
    }
}

// Names the successor of each check. The limit check leads to the copy, while the checks from
// need-upload onwards run after the parse and lead to the slices. The run keeps no reference to
// the worker: the local pointer goes on return, so pending work has to hold its own.
void YLDesignUploadFlow::performCheckStep(const QString& step)
{
    auto check = std::make_shared<YLDesignUploadFlowCheck>(m_uploadData, m_uploadParam);
    check->setDelegate(static_cast<YLDesignUploadFlowCheckDelegate*>(this));
    check->setUploadFlowApi(m_uploadFlowApi);
    if (step == DESIGN_UPLOAD_FLOW_STEP_CHECK_UPLOADED_NUMBER)
        check->checkAddUploadNumber(next(DESIGN_UPLOAD_FLOW_STEP_CHECK_UPLOAD_LIMIT));
    else if (step == DESIGN_UPLOAD_FLOW_STEP_CHECK_UPLOAD_LIMIT)
        check->checkUploadLimit(next(DESIGN_UPLOAD_FLOW_STEP_COPY_FILE));
    else if (step == DESIGN_UPLOAD_FLOW_STEP_CHECK_NEED_UPLOAD)
        check->checkNeedUpload(next(DESIGN_UPLOAD_FLOW_STEP_CHECK_COVER_STATE));
    else if (step == DESIGN_UPLOAD_FLOW_STEP_CHECK_COVER_STATE)
        check->checkUploadState(next(DESIGN_UPLOAD_FLOW_STEP_CHECK_DEL_ARTBOARD));
    else if (step == DESIGN_UPLOAD_FLOW_STEP_CHECK_DEL_ARTBOARD)
        check->checkDeletedArtboard(next(DESIGN_UPLOAD_FLOW_STEP_SYNC_LOCAL_TO_CLOUD));
    else if (step == DESIGN_UPLOAD_FLOW_STEP_SYNC_LOCAL_TO_CLOUD)
        check->syncLocalToCloud(next(DESIGN_UPLOAD_FLOW_STEP_SLICE_AND_UPLOAD));
}

// The source document is read from the shared data at this moment, so one that was closed during
// the checks arrives as null instead of as a dangling pointer.
void YLDesignUploadFlow::performCopyStep()
{
    auto copy = std::make_shared<YLDesignUploadFlowCopy>(m_uploadData, m_uploadParam);
    copy->setDelegate(static_cast<YLDesignUploadFlowCopyDelegate*>(this));
    // The hook runs after the delegate is set and before the work begins, so it can still change
    // either.
    if (m_copySetup)
        m_copySetup(*copy);
    copy->copyDocumentAndOpen(m_uploadData->sourceDocument, next(DESIGN_UPLOAD_FLOW_STEP_ARTBOARD_PARSE));
}

// Runs the parse from its beginning, or picks it up after the big-artboard question. Both ways
// lead to the need-upload check.
void YLDesignUploadFlow::performParseStep(bool afterQuestion)
{
    auto parse = std::make_shared<YLDesignUploadFlowParse>(m_uploadData, m_uploadParam);
    parse->setDelegate(static_cast<YLDesignUploadFlowParseDelegate*>(this));
    if (m_parseSetup)
        m_parseSetup(*parse);
    if (afterQuestion) {
        // This is a new worker, not the one that asked, so it knows nothing of the earlier parse.
        // The document and the artboard list have to come from m_uploadData.
        parse->setDocument(m_uploadData->parseDocument);
        parse->continueParseArtboards(m_uploadData->parseArtboards, next(DESIGN_UPLOAD_FLOW_STEP_CHECK_NEED_UPLOAD));
    } else {
        parse->parseArtboards(m_uploadData->parseDocument, next(DESIGN_UPLOAD_FLOW_STEP_CHECK_NEED_UPLOAD));
    }
}

// Works on the parsed copy, not on the user's document.
void YLDesignUploadFlow::performSliceStep()
{
    auto slice = std::make_shared<YLDesignUploadFlowSlice>(m_uploadData, m_uploadParam);
    slice->setDelegate(static_cast<YLDesignUploadFlowSliceDelegate*>(this));
    slice->setUploadFlowApi(m_uploadFlowApi);
    if (m_sliceSetup)
        m_sliceSetup(*slice);
    slice->sliceImageAndUpload(m_uploadData->parseDocument, next(DESIGN_UPLOAD_FLOW_STEP_UPLOAD_PAGES));
}

// The last step takes no completion: the run ends when the worker reports one of the endings.
void YLDesignUploadFlow::performUploadStep()
{
    auto upload = std::make_shared<YLDesignUploadFlowUpload>(m_uploadData, m_uploadParam);
    upload->setDelegate(static_cast<YLDesignUploadFlowUploadDelegate*>(this));
    upload->setUploadFlowApi(m_uploadFlowApi);
    upload->uploadAllArtboards();
}

void YLDesignUploadFlow::setSliceStepSetupForTesting(std::function<void(YLDesignUploadFlowSlice&)> setup)
{
    m_sliceSetup = std::move(setup);
}

// --- Answers ------------------------------------------------------------------------------------

void YLDesignUploadFlow::continueUpload(const QString& key, const QVariant& param)
{
    if (!m_started || m_ended || m_uploadData->isCancel.load())
        return;
    // Only the question that waits takes an answer; a second answer to it is ignored. No question waits
    // for "uploaded_artboard_number" (its report is information only): taking it would start a second
    // pipeline in the same run.
    if (key != m_waitingFor)
        return;
    // Cleared before the dispatch, because the step started below may ask the next question before
    // it returns. Clearing afterwards would wipe that new key, and its answer would be ignored.
    m_waitingFor.clear();
    if (key == DESIGN_COTINUE_UPLOAD_STEP_CHECK_BIG_ARTBOARD) {
        performParseStep(true);
    } else if (key == DESIGN_COTINUE_UPLOAD_STEP_CHECK_COVER_STATE) {
        uploadFlow(DESIGN_UPLOAD_FLOW_STEP_CHECK_COVER_STATE);
    } else if (key == DESIGN_COTINUE_UPLOAD_STEP_CHECK_DEL_ARTBOARD) {
        // An answer that is not a map, or lacks an entry, gives empty strings, and these replace
        // whatever the parameters held before.
        const QVariantMap answer = param.toMap();
        m_uploadParam->pageID = answer.value(DESIGN_UPLOAD_COVER_PAGE_ID).toString();
        m_uploadParam->stateName = answer.value(DESIGN_UPLOAD_COVER_STATE_NAME).toString();
        m_uploadParam->stateMethod = answer.value(DESIGN_UPLOAD_COVER_STATE_METHOD).toString();
        uploadFlow(DESIGN_UPLOAD_FLOW_STEP_CHECK_DEL_ARTBOARD);
    } else if (key == DESIGN_COTINUE_UPLOAD_STEP_SYNC_LOCAL_TO_CLOUD) {
        // The answer is read as a number: true or 1 means yes, while 0, false, a missing answer or
        // text that is no number means no. The step runs either way and finds the choice in this
        // flag.
        m_uploadData->isSyncLocalToCloud = param.toDouble() != 0;
        uploadFlow(DESIGN_UPLOAD_FLOW_STEP_SYNC_LOCAL_TO_CLOUD);
    }
}

// --- Clean-up -----------------------------------------------------------------------------------

void YLDesignUploadFlow::cancelUpload()
{
    // Set first, ahead of the early return below, so that completions and reports are refused even
    // for a run that never became active.
    m_uploadData->isCancel = true;
    m_waitingFor.clear();
    // Nothing is sent after an ending, on any route; what is out is waited for, not aborted.
    m_uploadFlowApi->stopSending();
    // An inactive run either never held the slot or has already been cleaned up. Going on would
    // delete files that may belong to another run.
    if (!m_active)
        return;
    // Workers that still read the copy stop at their next layer; the copy is closed once the last has gone.
    m_uploadData->parseDocumentLeases->closeWhenReleased([copy = QPointer<MSDocument>(m_uploadData->parseDocument)] {
        // The callback may run long after this method, even after the run is gone. It therefore
        // captures only a weak pointer to the copy and nothing of the run.
        if (!copy)
            return;
        copy->close();
        MSDocumentController::sharedDocumentController()->removeDocument(copy);
    });
    // The callback above took its own pointer, so clearing this one does not keep the copy from
    // being closed.
    m_uploadData->parseDocument = nullptr;
    if (const QString copyFile = copyFilePath(); !copyFile.isEmpty())
        QFile::remove(copyFile);
    // Has to come before the list is cleared, since switching on walks that list.
    setPluginsEnable(true);
    m_plugins.clear();
    for (const QString& folder : {jsonFolderPath(), imageFolderPath()}) {
        if (!folder.isEmpty())
            YLPlatformPaths::removeRecursively(folder);
    }
    // Given up last, when files and plug-ins are restored, so a new run started from inside the
    // delegate's ending finds nothing left over.
    m_active = false;
    if (activeSlot() == this)
        activeSlot() = nullptr;
}

// --- Plug-ins -----------------------------------------------------------------------------------

void YLDesignUploadFlow::initAllPlugins()
{
    // Builds the list anew on each call. During a run that would lose the plug-ins already
    // switched off, as they no longer count as enabled.
    m_plugins.clear();
    MSPluginManager* manager = AppController::sharedInstance()->pluginManager();
    // Without a manager the list stays empty and setPluginsEnable() has nothing to do.
    if (!manager)
        return;
    for (MSPluginBundle* plugin : manager->plugins()) {
        if (!plugin || plugin->identifier() == PluginIdentifier || plugin->identifier() == BetaPluginIdentifier)
            continue;
        // A plug-in the user had switched off is not listed, so the clean-up does not switch it
        // on. With A on and B off, only A is switched off and later on again.
        if (plugin->isEnabled())
            m_plugins.append(plugin);
    }
}

// Touches only the collected plug-ins. The pointers are weak, so one removed during the run is
// skipped.
void YLDesignUploadFlow::setPluginsEnable(bool enabled)
{
    for (const QPointer<MSPluginBundle>& plugin : std::as_const(m_plugins)) {
        if (plugin)
            plugin->setEnabled(enabled);
    }
}

// Leaves out plug-ins that have gone since they were collected; empty after the clean-up.
QList<MSPluginBundle*> YLDesignUploadFlow::plugins() const
{
    QList<MSPluginBundle*> list;
    for (const QPointer<MSPluginBundle>& plugin : m_plugins) {
        if (plugin)
            list.append(plugin);
    }
    return list;
}

// --- Reports ------------------------------------------------------------------------------------

bool YLDesignUploadFlow::canReport() const
{
    // The delegate is part of the test, so a question nobody can hear is not recorded as waiting
    // either.
    return m_started && !m_ended && !m_uploadData->isCancel.load() && delegate();
}

void YLDesignUploadFlow::endWith(const std::function<void(YLDesignUploadFlowDelegate&)>& ending)
{
    if (m_ended)
        return;
    // Set before the clean-up, so an ending or a sign-out that arrives meanwhile is ignored and
    // the delegate hears one ending at most.
    m_ended = true;
    // Runs even without a delegate; only the call to the delegate below depends on one.
    cancelUpload();
    // The delegate may drop the run from inside the ending: nothing of the run is touched afterwards.
    if (YLDesignUploadFlowDelegate* receiver = delegate())
        ending(*receiver);
}

void YLDesignUploadFlow::uploadProgress(const QString& step, int total, int count)
{
    if (canReport())
        delegate()->uploadProgress(step, total, count);
}

void YLDesignUploadFlow::uploadArtboardNumber(int addNumber, int coverNumber)
{
    if (canReport())
        delegate()->uploadArtboardNumber(addNumber, coverNumber);
}

// The expected key is stored before the delegate is called, so the delegate may answer from inside
// the call. The other questions below keep the same order.
void YLDesignUploadFlow::whetherContinueUpload()
{
    if (!canReport())
        return;
    m_waitingFor = DESIGN_COTINUE_UPLOAD_STEP_CHECK_COVER_STATE;
    delegate()->whetherContinueUpload();
}

void YLDesignUploadFlow::bigArtboardContinueUpload(const QString& artboardName)
{
    if (!canReport())
        return;
    // The answer to this key resumes the parse itself; the other keys move on to a check step.
    m_waitingFor = DESIGN_COTINUE_UPLOAD_STEP_CHECK_BIG_ARTBOARD;
    delegate()->bigArtboardContinueUpload(artboardName);
}

void YLDesignUploadFlow::chooseUploadCover(const QVariantMap& info)
{
    if (!canReport())
        return;
    // The key names the step that follows the answer, not the question: the cover choice is stored
    // first, then the deleted-artboard check runs.
    m_waitingFor = DESIGN_COTINUE_UPLOAD_STEP_CHECK_DEL_ARTBOARD;
    delegate()->chooseUploadCover(info);
}

void YLDesignUploadFlow::whetherSyncDeleteArtboards(int count)
{
    if (!canReport())
        return;
    // Here the answer decides a flag, not whether the run goes on.
    m_waitingFor = DESIGN_COTINUE_UPLOAD_STEP_SYNC_LOCAL_TO_CLOUD;
    delegate()->whetherSyncDeleteArtboards(count);
}

// Tests only isCancel and not canReport(), because an ending has to clean up even when there is no
// delegate.
void YLDesignUploadFlow::artboardExceedLimit(const std::optional<QString>& message)
{
    if (m_uploadData->isCancel.load())
        return;
    // The message is captured by value, since the clean-up runs between this report and the
    // delegate's call.
    endWith([message](YLDesignUploadFlowDelegate& delegate) { delegate.artboardExceedLimit(message); });
}

void YLDesignUploadFlow::uploadFailure(const QVariantMap& failure)
{
    if (m_uploadData->isCancel.load())
        return;
    // After a first failure isCancel is set, so a second one from another pending request stops at
    // the test above.
    endWith([failure](YLDesignUploadFlowDelegate& delegate) { delegate.uploadFailure(failure); });
}

void YLDesignUploadFlow::uploadSuccess(const QVariantMap& success)
{
    if (m_uploadData->isCancel.load())
        return;
    // A copy, because the worker's record is const and missing lists are added below.
    QVariantMap record = success;
    // Both lists are always there, empty when the run filled nothing.
    if (!record.contains(DESIGN_UPLOAD_SUCCESS_IDS))
        record.insert(DESIGN_UPLOAD_SUCCESS_IDS, QVariantList());
    if (!record.contains(DESIGN_UPLOAD_SUCCESS_GROUPS))
        record.insert(DESIGN_UPLOAD_SUCCESS_GROUPS, QVariantList());
    endWith([record](YLDesignUploadFlowDelegate& delegate) { delegate.uploadSuccess(record); });
}
