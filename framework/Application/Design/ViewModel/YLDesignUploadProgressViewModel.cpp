/*
 * Runs a design upload for its page. Starting it creates the flow, gathers the parameters and then
 * checks the network, the team rights and the app rights in turn; the upload begins only after the
 * last check passes, and a failed check leads to the failure page. As the flow's delegate, this
 * class turns reports into a percentage, toasts, dialogs and page changes, and continueUpload()
 * carries the user's answers back to the flow. The router parameters must be set before the start,
 * since the artboards, ids and home view model are read from them.
 */
#include "Application/Design/ViewModel/YLDesignUploadProgressViewModel.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLPropertyList.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/Model/YLDesignConfigData.h"
#include "Application/Design/Model/YLDesignGroupInfo.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlow.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "YLCore/YLBundle.h"
#include "YLCore/YLI18n.h"

#include <QDir>
#include <QRandomGenerator>

#include <cmath>

using namespace Qt::StringLiterals;

const QString YLDesignUploadProgressViewModel::HomeViewModelKey = u"homeViewModel"_s;

namespace {

// The percentage is summed over this list, so a step missing from it would add nothing to the bar.
const QStringList kSteps{DESIGN_UPLOAD_PROGRESS_STEP_COPY, DESIGN_UPLOAD_PROGRESS_STEP_PARSE,
                         DESIGN_UPLOAD_PROGRESS_STEP_SLICE, DESIGN_UPLOAD_PROGRESS_STEP_PROJECT,
                         DESIGN_UPLOAD_PROGRESS_STEP_SOURCE_FILE};

QVariantMap emptyStep()
{
    return {{u"count"_s, 0}, {u"total"_s, 0}};
}

// Fills each "%d" (or "%@") of a localised text in turn.
QString filled(QString text, const QStringList& values)
{
    for (const QString& value : values) {
        // The search starts from the beginning each time and finds the next mark because the
        // earlier ones are already replaced: "%d new, %d covered" with 3 and 2 becomes "3 new, 2
        // covered". Values beyond the last mark are dropped.
        qsizetype at = text.indexOf(u"%d"_s);
        if (at < 0)
            at = text.indexOf(u"%@"_s);
        if (at < 0)
            break;
        text.replace(at, 2, value);
    }
    return text;
}

// The key is the stem of two localised texts, "_title" and "_desc". The error entry is present
// only when an error is given, so its absence means there was no error message to pass on.
QVariantMap failureRecord(const QString& type, const QString& key, const std::optional<YLError>& error = {})
{
    QVariantMap record{{DESIGN_UPLOAD_FAILURE_TYPE, type},
                       {DESIGN_UPLOAD_FAILURE_TITLE, YLI18n::localizedString(key + u"_title"_s)},
                       {DESIGN_UPLOAD_FAILURE_DESC, YLI18n::localizedString(key + u"_desc"_s)}};
    if (error)
        record.insert(DESIGN_UPLOAD_FAILURE_ERROR, error->message);
    return record;
}

QVariantMap requestFailure(const YLError& error)
{
    return failureRecord(DESIGN_UPLOAD_FAILURE_HTTP_ERROR, u"common_http_error_request"_s, error);
}

} // namespace

YLDesignUploadProgressViewModel::YLDesignUploadProgressViewModel(bool isUploadSourceFile, YLRequest& request,
                                                                 QObject* parent)
    : YLPageViewModel(request, parent), m_commonApi(request), m_designApi(request)
{
    for (const QString& step : kSteps)
        m_progressInfo.insert(step, emptyStep());
    resetProgressWeight(isUploadSourceFile);
}

YLDesignUploadProgressViewModel::~YLDesignUploadProgressViewModel()
{
    // The run goes with its page: cancelled and cleaned up, and it tells nobody.
    if (m_uploadFlow) {
        // Must come before the reset, so that nothing the flow might report while being destroyed
        // reaches an object that is itself going away.
        m_uploadFlow->setDelegate(nullptr);
        m_uploadFlow.reset();
    }
}

void YLDesignUploadProgressViewModel::resetProgressWeight(bool isUploadSourceFile)
{
    // The weights add up to 99 in both cases: 29 + 30 + 30 + 10 + 0 without the source file, 29 +
    // 30 + 20 + 10 + 10 with it. The missing point is added in handleUploadProgress(), so a change
    // here must keep the sum.
    m_progressWeight = {{DESIGN_UPLOAD_PROGRESS_STEP_COPY, 29},
                        {DESIGN_UPLOAD_PROGRESS_STEP_PARSE, 30},
                        {DESIGN_UPLOAD_PROGRESS_STEP_SLICE, isUploadSourceFile ? 20 : 30},
                        {DESIGN_UPLOAD_PROGRESS_STEP_PROJECT, 10},
                        {DESIGN_UPLOAD_PROGRESS_STEP_SOURCE_FILE, isUploadSourceFile ? 10 : 0}};
}

// The home view model's current choice comes first; the router parameter serves when there is no
// home view model or no selection. If both are missing the id is empty.
QString YLDesignUploadProgressViewModel::selectedTeamID() const
{
    if (m_homeViewModel && m_homeViewModel->selectedTeamInfo())
        return m_homeViewModel->selectedTeamInfo()->id;
    return m_viewRouterParams.value(u"teamID"_s).toString();
}

QString YLDesignUploadProgressViewModel::selectedAppID() const
{
    if (m_homeViewModel && m_homeViewModel->selectedAppInfo())
        return m_homeViewModel->selectedAppInfo()->_id;
    return m_viewRouterParams.value(u"appID"_s).toString();
}

QVariant YLDesignUploadProgressViewModel::selectedTeamRecord() const
{
    if (m_homeViewModel && m_homeViewModel->selectedTeamInfo())
        return QVariant::fromValue(*m_homeViewModel->selectedTeamInfo());
    return {};
}

// Takes what to upload from the router parameters and how to upload it from the caches. The result
// is a snapshot: settings changed after the start do not reach the parameters of this run.
YLDesignUploadParam YLDesignUploadProgressViewModel::fillParam() const
{
    YLDesignUploadParam param;
    param.artboards = m_viewRouterParams.value(u"artboards"_s).toStringList();
    param.teamID = m_viewRouterParams.value(u"teamID"_s).toString();
    param.appID = m_viewRouterParams.value(u"appID"_s).toString();
    const QString groupID = m_viewRouterParams.value(u"groupID"_s).toString();
    // The root entry of the group tree is passed on as an empty group id, not under its own id.
    param.groupID = groupID == DESIGN_GROUP_ROOT_ID ? QString() : groupID;
    param.uploadType = YLDesignCache::uploadType();
    param.loginType = YLLoginCache::loginType();
    param.userLang = YLLoginCache::userLang().value_or(QString());
    QString device = YLDesignCache::deviceSize();
    // The automatic choice has to be resolved to a device first, since the entry is looked up by
    // device. When no entry is found, the device and both scales keep the defaults of the
    // parameter struct.
    if (device == DESIGN_CONST_AUTO_MATCH)
        device = YLDesignConfigData::autoMatchDeviceSize();
    if (const std::optional<YLDesignDeviceSizeEntry> entry = YLDesignConfigData::getDeviceSize(device)) {
        param.device = entry->value;
        param.sliceScale = entry->sliceScale;
        param.artboardScale = entry->artboardScale;
    }
    param.libraryID = QString();
    param.isUploadHQDesign = YLDesignCache::isUploadHQDesign();
    param.isUploadHDSlice = YLDesignCache::isUploadHDSlice();
    param.isUploadSymbolArtboard = YLDesignCache::isUploadSymbolArtboard();
    param.isAutoCheckDeletedArtboard = YLDesignCache::isAutoCheckDeletedArtboard();
    param.uploadArtboardNumber = YLDesignCache::uploadArtboardNumber();
    param.alwaysCoverOldState = YLDesignCache::alwaysCoverOldState();
    param.identifyByName = YLDesignCache::identifyByName();
    param.syncPagesOrder = YLDesignCache::syncPagesOrder();
    param.isMarkVisibleArea = YLDesignCache::isMarkVisibleArea();
    param.isUploadSourceFile = m_viewRouterParams.value(u"isUploadSourceFile"_s).toBool();
    param.isSyncLocalToCloud = false;
    param.isCheck = false;
    param.isArm64 = YLCommonUtils::isArm64();
    param.pluginVersion = YLPluginConfigs::pluginVersion().value_or(QString());
    return param;
}

void YLDesignUploadProgressViewModel::startDesignUpload()
{
    // The flow is released in the destructor, so its presence blocks a second start.
    if (m_uploadFlow) {
        YL_LOG(u"an upload of this page is already running"_s);
        return;
    }
    // A missing parameter or an object of another class gives null here, and the selected ids then
    // come from the router parameters.
    if (!m_homeViewModel)
        m_homeViewModel =
            qobject_cast<YLDesignHomeViewModel*>(m_viewRouterParams.value(HomeViewModelKey).value<QObject*>());
    // The flow, its delegate and the parameters are set up before the checks, because the last
    // check's reply uses them to start the upload.
    m_uploadFlow = std::make_unique<YLDesignUploadFlow>(YLCommonUtils::getSelectedDocument(), request());
    m_uploadFlow->setDelegate(this);
    m_param = fillParam();
    designUploadPreCheck();
}

// First link of the chain: each check starts the next from its reply handler, so a failure stops
// the rest simply by not calling on.
void YLDesignUploadProgressViewModel::designUploadPreCheck()
{
    m_commonApi.checkNetwork(
        this, [this](const QJsonValue&) { checkTeamRights(); },
        [this](const YLError& error) { uploadFailure(requestFailure(error)); });
}

void YLDesignUploadProgressViewModel::checkTeamRights()
{
    m_commonApi.getTeamInfo(
        selectedTeamID(), this,
        [this](const QJsonValue& reply) {
            // A request that succeeds in transport can still carry a refusal, so the code in the
            // reply is tested too.
            const std::optional<int> code = YLReplyEnvelope(reply).code();
            if (code == 902) {
                uploadFailure(failureRecord(DESIGN_UPLOAD_FAILURE_AUTH_ERROR, u"common_http_error_902"_s));
                return;
            }
            const QString role = reply.toObject().value(u"payload"_s).toObject().value(u"roleInTeam"_s).toString();
            // Being able to read the team is not enough: observers and guests are turned away with
            // the same texts as code 411. Other codes go on to the app check.
            if (code == 411 || role == "observer"_L1 || role == "guest"_L1) {
                uploadFailure(failureRecord(DESIGN_UPLOAD_FAILURE_AUTH_ERROR, u"common_http_error_411"_s));
                return;
            }
            checkAppRights();
        },
        [this](const YLError& error) { uploadFailure(requestFailure(error)); });
}

void YLDesignUploadProgressViewModel::checkAppRights()
{
    m_designApi.getAppInfo(
        selectedAppID(), this,
        [this](const QJsonValue& reply) {
            const std::optional<int> code = YLReplyEnvelope(reply).code();
            // Here 411 shares the "412" texts with 415, while the team check gives 411 texts of
            // its own.
            if (code == 411 || code == 415) {
                uploadFailure(failureRecord(DESIGN_UPLOAD_FAILURE_AUTH_ERROR, u"common_http_error_412"_s));
                return;
            }
            if (code == 901) {
                uploadFailure(failureRecord(DESIGN_UPLOAD_FAILURE_AUTH_ERROR, u"common_http_error_901"_s));
                return;
            }
            if (m_uploadFlow && m_param)
                m_uploadFlow->uploadStart(*m_param);
        },
        [this](const YLError& error) { uploadFailure(requestFailure(error)); });
}

// The flow is told to cancel but is not released here. The tip has to be closed explicitly, as it
// does not go away by itself.
void YLDesignUploadProgressViewModel::cancelDesignUploadFlow()
{
    if (m_uploadFlow)
        m_uploadFlow->cancelUpload();
    emit toastCloseRequested(DESIGN_UPLOAD_ARTBOARD_NUMBER_TIPS_ID);
}

// Translates a dialog's answer into the step at which the flow resumes, often the check after the
// question: "cover" leads on to the check for deleted artboards. An unknown answer gives nullopt,
// and continueUpload() then does nothing.
std::optional<QString> YLDesignUploadProgressViewModel::runAnswerKey(const QString& answerKey)
{
    static const QHash<QString, QString> keys{{u"uploaded_tips"_s, DESIGN_UPLOAD_FLOW_STEP_CHECK_UPLOADED_NUMBER},
                                              {u"big_artboard"_s, DESIGN_COTINUE_UPLOAD_STEP_CHECK_BIG_ARTBOARD},
                                              {u"continue"_s, DESIGN_COTINUE_UPLOAD_STEP_CHECK_COVER_STATE},
                                              {u"cover"_s, DESIGN_COTINUE_UPLOAD_STEP_CHECK_DEL_ARTBOARD},
                                              {u"delete"_s, DESIGN_COTINUE_UPLOAD_STEP_SYNC_LOCAL_TO_CLOUD}};
    const auto it = keys.constFind(answerKey);
    if (it == keys.cend())
        return std::nullopt;
    return *it;
}

void YLDesignUploadProgressViewModel::continueUpload(const QString& key, const QVariant& param)
{
    const std::optional<QString> runKey = runAnswerKey(key);
    if (!runKey || !m_uploadFlow)
        return;
    // Only the cover and delete answers carry a value.
    const bool withValue = key == "cover"_L1 || key == "delete"_L1;
    m_uploadFlow->continueUpload(*runKey, withValue ? param : QVariant());
}

QString YLDesignUploadProgressViewModel::getAbstractText()
{
    const auto root = YLPropertyList::readFile(QDir(YLBundle::resourcesPath()).filePath(u"abstract_text.plist"_s));
    // A missing file, or one without texts for the current language, gives an empty list and so an
    // empty text.
    const QVariantList texts = root ? root->toMap().value(YLI18n::language()).toList() : QVariantList();
    // Draws from 0 to 19 whatever the size of the list: with 12 texts, 8 of the 20 draws leave the
    // text empty.
    const int index = int(QRandomGenerator::global()->bounded(20));
    // Fewer than 20 texts: an index past the end picks nothing.
    m_abstractText = index < texts.size() ? texts.at(index).toString().remove(u"雅沃"_s) : QString();
    return m_abstractText;
}

void YLDesignUploadProgressViewModel::uploadProgress(const QString& step, int total, int count)
{
    handleUploadProgress(step, total, count);
}

void YLDesignUploadProgressViewModel::handleUploadProgress(const QString& step, int total, int count)
{
    // With 3 of 10 stored, reports of 2 of 10 and of 4 of 8 are dropped, while 3 of 12 is taken
    // because a total may grow. A dropped report changes no text and emits nothing.
    const QVariantMap stored = m_progressInfo.value(step, emptyStep()).toMap();
    const int storedCount = stored.value(u"count"_s).toInt();
    const int storedTotal = stored.value(u"total"_s).toInt();
    // A step never goes back, and never claims more than its total.
    if (count < storedCount || count > total || total < storedTotal)
        return;
    m_progressInfo.insert(step, QVariantMap{{u"count"_s, count}, {u"total"_s, total}});

    // These names complete the localisation keys, so each needs a matching "name" and "tips" text.
    // The copy step is handled apart because its text shows no counts; a step known to neither
    // keeps the previous texts.
    static const QHash<QString, QString> names{{DESIGN_UPLOAD_PROGRESS_STEP_PARSE, u"parse"_s},
                                               {DESIGN_UPLOAD_PROGRESS_STEP_SLICE, u"slice"_s},
                                               {DESIGN_UPLOAD_PROGRESS_STEP_PROJECT, u"project"_s},
                                               {DESIGN_UPLOAD_PROGRESS_STEP_SOURCE_FILE, u"file"_s}};
    if (step == DESIGN_UPLOAD_PROGRESS_STEP_COPY) {
        m_progressTips = YLI18n::localizedString(u"design_view_upload_step_name_copy"_s);
        m_waitTips = YLI18n::localizedString(u"design_view_upload_step_tips_copy"_s);
    } else if (names.contains(step)) {
        const QString name = names.value(step);
        m_progressTips = u"%1(%2/%3)"_s.arg(YLI18n::localizedString(u"design_view_upload_step_name_"_s + name))
                             .arg(count)
                             .arg(total);
        m_waitTips = YLI18n::localizedString(u"design_view_upload_step_tips_"_s + name);
    }

    // Each step adds its done share of its weight. With copying at 2 of 2 and parsing at 5 of 10
    // the sum is 30 + 15 = 45. A total of 0 means the step has not begun, and is tested to avoid
    // dividing by zero.
    double percent = 0;
    for (const QString& key : kSteps) {
        const QVariantMap info = m_progressInfo.value(key, emptyStep()).toMap();
        const double stepTotal = info.value(u"total"_s).toDouble();
        const double weight = m_progressWeight.value(key).toDouble();
        const double done = stepTotal == 0 ? 0 : info.value(u"count"_s).toDouble() / stepTotal * weight;
        // The copy step brings the extra point that lifts the weights from 99 to 100. It is added
        // even before copying starts, so the first report already shows at least 1.
        if (key == DESIGN_UPLOAD_PROGRESS_STEP_COPY)
            percent += stepTotal == 0 ? 1 : done + 1;
        else
            percent += done;
    }
    // Cut off rather than rounded, so 99.6 shows as 99 and 100 appears only when each weighted
    // step is complete.
    m_progress = int(std::trunc(percent));
    emit updateView(DESIGN_UPDATE_VIEW_PROGRESS, {});
}

// The toast carries a fixed id, by which cancelling, failure and success close it later.
void YLDesignUploadProgressViewModel::uploadArtboardNumber(int addNumber, int coverNumber)
{
    // The tip stays until the run goes on.
    emit toastRequested(YLPageToast{filled(YLI18n::localizedString(u"design_view_need_upload_artboard_number_tips"_s),
                                           {QString::number(addNumber), QString::number(coverNumber)}),
                                    DESIGN_UPLOAD_ARTBOARD_NUMBER_TIPS_ID, 0.0, false});
}

// The team entry is empty when no team is selected, and a missing message is passed as an invalid
// value, which stays distinct from an empty text.
void YLDesignUploadProgressViewModel::artboardExceedLimit(const std::optional<QString>& message)
{
    emit navigateByPath(u"/design/exceedLimit"_s,
                        QVariantMap{{u"state"_s, 1},
                                    {u"teamInfo"_s, selectedTeamRecord()},
                                    {u"message"_s, message ? QVariant(*message) : QVariant()}});
}

// Like the three questions below, this only opens a dialog and returns; the answer comes in
// through continueUpload().
void YLDesignUploadProgressViewModel::whetherContinueUpload()
{
    emit openDialog(u"YLDesignView"_s, u"YLDesignDialogContinueViewController"_s, {});
}

void YLDesignUploadProgressViewModel::bigArtboardContinueUpload(const QString& artboardName)
{
    emit openDialog(u"YLDesignView"_s, u"YLDesignBigArtboardViewController"_s, artboardName);
}

void YLDesignUploadProgressViewModel::chooseUploadCover(const QVariantMap& info)
{
    emit openDialog(u"YLDesignView"_s, u"YLDesignDialogCoverViewController"_s, info);
}

void YLDesignUploadProgressViewModel::whetherSyncDeleteArtboards(int count)
{
    emit openDialog(u"YLDesignView"_s, u"YLDesignDialogDeleteViewController"_s, count);
}

// Also the common exit of the checks before the upload, when no tip may be open yet. The tip is
// closed before the page changes.
void YLDesignUploadProgressViewModel::uploadFailure(const QVariantMap& failure)
{
    emit toastCloseRequested(DESIGN_UPLOAD_ARTBOARD_NUMBER_TIPS_ID);
    emit navigateByPath(u"/design/upload/failure"_s, failure);
}

void YLDesignUploadProgressViewModel::uploadSuccess(const QVariantMap& success)
{
    emit toastCloseRequested(DESIGN_UPLOAD_ARTBOARD_NUMBER_TIPS_ID);
    QVariantMap record = success;
    // Replaces an "appID" the flow may have put in its record with the one this page was opened
    // with.
    record.insert(u"appID"_s, m_viewRouterParams.value(u"appID"_s));
    emit navigateByPath(u"/design/upload/success"_s, record);
}
