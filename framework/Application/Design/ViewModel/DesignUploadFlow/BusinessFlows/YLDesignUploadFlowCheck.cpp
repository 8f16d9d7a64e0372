/*
 * Runs the service checks of a design upload and records their outcome in the run's shared data.
 * Each step sends a request and then goes one of three ways: it calls its callback so that the run
 * moves on, hands a question or refusal to the delegate, or reports a failure. The steps depend on
 * each other through m_data: checkAddUploadNumber leaves the count that checkNeedUpload splits,
 * checkNeedUpload leaves the plan that checkUploadState reads and the client ids that the two
 * deletion steps send, and checkDeletedArtboard sets the flag that syncLocalToCloud obeys. A
 * cancelled run falls silent: replies and errors that arrive afterwards are dropped without a
 * callback or a report.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCheck.h"

#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadHelper.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowApi.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "YLCore/YLI18n.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <exception>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes localisation keys for title and description, not finished texts, and looks both up here.
QVariantMap failureRecord(const QString& type, const QString& titleKey, const QString& descKey,
                          const std::optional<QString>& error = std::nullopt)
{
    QVariantMap failure{{DESIGN_UPLOAD_FAILURE_TYPE, type},
                        {DESIGN_UPLOAD_FAILURE_TITLE, YLI18n::localizedString(titleKey)},
                        {DESIGN_UPLOAD_FAILURE_DESC, YLI18n::localizedString(descKey)}};
    // The error entry is present only when there is a technical message, so a reader of the map
    // has to allow for its absence.
    if (error)
        failure.insert(DESIGN_UPLOAD_FAILURE_ERROR, *error);
    return failure;
}

// Keeps the order and any duplicates of the list; an entry without a clientID would give an empty
// string rather than be skipped.
QStringList clientIDsOf(const QVariantList& checkList)
{
    QStringList ids;
    for (const QVariant& item : checkList)
        ids.append(item.toMap().value(u"clientID"_s).toString());
    return ids;
}

// The reply's "payload" as a list, an absent or null one as the empty list. A refusal of the service, or a
// payload of another kind, is an error: read as "nothing", it would say that nothing changed.
YLResult<QJsonArray> payloadList(const QJsonValue& reply)
{
    // Tested before the payload, because a refusal that carries no payload would otherwise pass as
    // an empty list.
    if (const std::optional<YLError> refused = YLReplyEnvelope(reply).refusal())
        return *refused;
    const QJsonValue payload = reply.toObject().value(u"payload"_s);
    if (payload.isArray())
        return payload.toArray();
    // For example, {"payload": null} gives an empty list, while {"payload": {}} or {"payload": 3}
    // falls through to the error below.
    if (payload.isUndefined() || payload.isNull())
        return QJsonArray();
    return YLError{-1, u"the reply holds no list"_s};
}

} // namespace

YLDesignUploadFlowCheck::YLDesignUploadFlowCheck(std::shared_ptr<YLDesignUploadData> data,
                                                 std::shared_ptr<YLDesignUploadParam> param)
    : m_data(std::move(data)), m_param(std::move(param))
{
}

YLDesignUploadFlowCheck::~YLDesignUploadFlowCheck() = default;

void YLDesignUploadFlowCheck::setDelegate(YLDesignUploadFlowCheckDelegate* delegate)
{
    m_delegate.set(delegate);
}

bool YLDesignUploadFlowCheck::isCancelled() const
{
    return m_data->isCancel.load();
}

// The identity of an artboard towards the service. It depends on the document's name and on
// identifyByName, so both must stay the same during a run, or the ids asked about before the copy
// would not match later ones.
QString YLDesignUploadFlowCheck::clientIDOf(const QString& artboardID) const
{
    return YLCommonUtils::formartIdWithIdentify(m_data->documentName, artboardID, m_param->identifyByName);
}

// The common end of failed requests and of refused replies. The format needs a %1 for the message;
// the delegate gets the same message as the error entry, under a general HTTP title and
// description. The step's callback is not run, so the flow stops here.
void YLDesignUploadFlowCheck::reportRequestFailure(const QString& logFormat, const YLError& error)
{
    if (isCancelled())
        return;
    YL_LOG(logFormat.arg(error.message));
    if (m_delegate)
        m_delegate->uploadFailure(failureRecord(DESIGN_UPLOAD_FAILURE_HTTP_ERROR, u"common_http_error_request_title"_s,
                                                u"common_http_error_request_desc"_s, error.message));
}

// --- Before the copy -----------------------------------------------------------------------------

void YLDesignUploadFlowCheck::checkAddUploadNumber(Callback callback)
{
    // Shared by the callbacks of all the requests, since the replies come in one by one after this
    // method has returned. They arrive on the main thread, so plain integers are enough.
    struct Counters
    {
        int total = 0;
        int present = 0;
        int replies = 0;
    };
    auto counters = std::make_shared<Counters>();
    // Set before the first request goes out, so that no early reply can be taken for the last one.
    counters->total = int(m_param->artboards.size());
    if (counters->total == 0 || !m_api) {
        // Nothing to ask about: no artboard is new.
        m_data->addArtboardNumber = 0;
        if (!isCancelled() && callback)
            callback();
        return;
    }
    const std::shared_ptr<YLDesignUploadFlowCheck> self = shared_from_this();
    // One request per chosen artboard. A failed request does not count as a reply, so the total is
    // then never reached and the callback does not run; the failure report takes its place.
    for (const QString& artboardID : std::as_const(m_param->artboards)) {
        m_api->getArtboardInfo(
            m_param->teamID, m_param->appID, clientIDOf(artboardID),
            [self, counters, callback](const QJsonValue& reply) {
                if (self->isCancelled())
                    return;
                const YLReplyEnvelope envelope(reply);
                // An artboard is known to the app only if the service accepted the question and
                // sent a payload; an accepted reply with a null payload means a new one.
                if (envelope.isAccepted() && !envelope.payload().isNull())
                    counters->present += 1;
                counters->replies += 1;
                // The last reply settles the number, whatever order they came in. With 5 artboards
                // of which 3 were found, addArtboardNumber becomes 5 - 3 = 2, which
                // checkNeedUpload later reports.
                if (counters->replies == counters->total) {
                    self->m_data->addArtboardNumber = counters->total - counters->present;
                    if (callback)
                        callback();
                }
            },
            [self](const YLError& error) {
                self->reportRequestFailure(u"checkAddUploadNumber request result error: %1"_s, error);
            });
    }
}

void YLDesignUploadFlowCheck::checkUploadLimit(Callback callback)
{
    // Other login types have no limit to ask about and go straight on.
    if (m_param->loginType != u"online"_s || !m_api) {
        if (!isCancelled() && callback)
            callback();
        return;
    }
    QStringList clients;
    for (const QString& artboardID : std::as_const(m_param->artboards))
        clients.append(clientIDOf(artboardID));
    const std::shared_ptr<YLDesignUploadFlowCheck> self = shared_from_this();
    m_api->checkUploadLimit(
        m_param->teamID, m_param->appID, clients,
        [self, callback](const QJsonValue& reply) {
            if (self->isCancelled())
                return;
            const QJsonObject object = reply.toObject();
            // A missing payload or upsert reads as false, so an unexpected reply blocks the upload
            // rather than letting it through. The detour through QVariant also accepts the number
            // 1 or the text "true".
            const bool upsert = object.value(u"payload"_s).toObject().value(u"upsert"_s).toVariant().toBool();
            YL_LOG(u"checkUploadLimit request success, upsert is %1"_s.arg(upsert ? u"true"_s : u"false"_s));
            if (upsert) {
                if (callback)
                    callback();
                return;
            }
            // The service's own explanation is passed on only when it is a text; otherwise the
            // delegate gets no message and has to supply its wording.
            const QJsonValue message = object.value(u"message"_s);
            if (self->m_delegate)
                self->m_delegate->artboardExceedLimit(message.isString() ? std::optional<QString>(message.toString())
                                                                         : std::nullopt);
        },
        [self](const YLError& error) {
            self->reportRequestFailure(u"checkUploadLimit request result error: %1"_s, error);
        });
}

// --- After the parse -----------------------------------------------------------------------------

void YLDesignUploadFlowCheck::planArtboard(const YLModelArtboardInfoPtr& info)
{
    // Cleared before the helper runs, so that the count added to the run's total below belongs to
    // this plan and not to an earlier one.
    info->exportCount = 0;
    // Added even when there is no image to export: the artboard itself still has to be published.
    m_data->needUploadArtboardInfos.append(info);
    const YLModelLayerExportList jobs = YLDesignUploadHelper::getNeedExportLayers(
        *info, m_param->isUploadHQDesign, m_param->isUploadHDSlice, m_param->device.value_or(QString()),
        m_param->artboardScale, m_param->sliceScale);
    // needExports holds one non-empty job list per artboard, so its indexes do not line up with
    // needUploadArtboardInfos.
    if (!jobs.isEmpty()) {
        m_data->needExports.append(jobs);
        m_data->exportCount += info->exportCount;
    }
}

// Works in two halves. The first builds the id and hash list from the parse results and stores it
// in m_data; the second, in the reply, plans the changed artboards through planArtboard. The
// stored list is also what checkDeletedArtboard and syncLocalToCloud send, so this step has to
// come before them.
void YLDesignUploadFlowCheck::checkNeedUpload(Callback callback)
{
    QVariantList checkList;
    QHash<QString, YLModelArtboardInfoPtr> map;
    // The map's order: parse order, so that plans are the same from run to run.
    QList<YLModelArtboardInfoPtr> mapOrder;
    try {
        for (const YLModelArtboardInfoPtr& info : std::as_const(m_data->artboardInfos)) {
            // One missing result fails the whole step instead of being skipped. The catch below
            // turns it into a program error, and no request is sent.
            if (!info)
                throw std::runtime_error("an artboard has no parse result");
            YL_LOG(u"clientID: %1"_s.arg(info->clientID.value_or(QString())));
            YL_LOG(u"artboard name: %1"_s.arg(info->name.value_or(QString())));
            // An artboard without an id cannot be compared by the service, so it is neither sent
            // nor planned.
            if (!info->clientID || info->clientID->isEmpty())
                continue;
            checkList.append(QVariantMap{{u"clientID"_s, *info->clientID},
                                         {u"clientHash"_s, info->content_hash.value_or(QString())}});
            // When two artboards share a client id, the later one wins and takes the later place:
            // A1, B, A2 with A1 and A2 sharing an id leaves B, A2. Without the removal A1 would
            // still be planned in the unchanged case below. checkList keeps an entry for each of
            // them.
            if (const auto earlier = map.constFind(*info->clientID); earlier != map.constEnd())
                mapOrder.removeOne(*earlier);
            map.insert(*info->clientID, info);
            mapOrder.append(info);
        }
    } catch (const std::exception& exception) {
        YL_LOG(u"run error: %1"_s.arg(QString::fromUtf8(exception.what())));
        if (m_delegate)
            m_delegate->uploadFailure(failureRecord(
                DESIGN_UPLOAD_FAILURE_PROGRAM_ERROR, u"design_upload_flow_error_program_title"_s,
                u"design_upload_flow_error_program_desc_hash_data"_s, QString::fromUtf8(exception.what())));
        return;
    }
    m_data->artboardMap = map;
    m_data->checkArtboardDatas = checkList;
    if (isCancelled() || !m_api)
        return;
    // The plan is rebuilt from nothing, because planArtboard only appends and adds; leftovers
    // would be exported and counted again.
    m_data->exportCount = 0;
    m_data->needExports.clear();
    m_data->needUploadArtboardInfos.clear();

    const std::shared_ptr<YLDesignUploadFlowCheck> self = shared_from_this();
    m_api->checkNeedUpload(
        m_param->appID, checkList,
        [self, callback, mapOrder](const QJsonValue& reply) {
            if (self->isCancelled())
                return;
            const YLResult<QJsonArray> list = payloadList(reply);
            if (!list) {
                self->reportRequestFailure(u"checkNeedUpload request result error: %1"_s, list.error());
                return;
            }
            const QJsonArray changed = *list;
            // Nothing changed, yet everything is planned first: if the user chooses to continue,
            // the full plan is already in m_data. With an empty mapOrder there is nothing to
            // offer, and the check for an empty plan further down ends the run.
            if (changed.isEmpty() && !mapOrder.isEmpty()) {
                YL_LOG(u"need upload artboards is empty!"_s);
                for (const YLModelArtboardInfoPtr& info : mapOrder)
                    self->planArtboard(info);
                const QString range = self->m_param->uploadType;
                // Only uploads of all or of the selected artboards get the question; any other
                // range ends with the "no change" failure. The callback is not run in either case,
                // so going on is up to the receiver of whetherContinueUpload.
                if (range == DESIGN_UPLOAD_TYPE_ALL_ARTBOARDS || range == DESIGN_UPLOAD_TYPE_SELECTED_ARTBOARDS) {
                    if (self->m_delegate)
                        self->m_delegate->whetherContinueUpload();
                    return;
                }
                if (self->m_delegate)
                    self->m_delegate->uploadFailure(failureRecord(
                        DESIGN_UPLOAD_FAILURE_DISCONTINUE, u"design_upload_flow_error_discontinue_title"_s,
                        u"design_upload_flow_error_discontinue_desc_no_change"_s));
                return;
            }
            if (self->m_param->uploadArtboardNumber && !changed.isEmpty() && self->m_delegate) {
                // Splits the changed artboards into new ones and ones that replace a cloud
                // version: 5 changed with 2 new reports 2 and 3.
                const int added = self->m_data->addArtboardNumber;
                self->m_delegate->uploadArtboardNumber(added, int(changed.size()) - added);
                // Asked again because the delegate has just been called and may have cancelled the
                // run.
                if (self->isCancelled())
                    return;
            }
            for (const QJsonValue& item : changed) {
                const QString clientID = item.toObject().value(u"clientID"_s).toString();
                // Looking up an unknown id gives a null pointer, which is skipped. The plan
                // follows the order of the service's list here, not the parse order.
                if (const YLModelArtboardInfoPtr info = self->m_data->artboardMap.value(clientID))
                    self->planArtboard(info);
            }
            YL_LOG(u"need upload artboard collect completed!"_s);
            if (self->m_data->needUploadArtboardInfos.isEmpty()) {
                // Every changed artboard the service named is unknown here: nothing would be published.
                if (self->m_delegate)
                    self->m_delegate->uploadFailure(failureRecord(
                        DESIGN_UPLOAD_FAILURE_DISCONTINUE, u"design_upload_flow_error_discontinue_title"_s,
                        u"design_upload_flow_error_discontinue_desc_no_change"_s));
                return;
            }
            if (callback)
                callback();
        },
        [self](const YLError& error) {
            self->reportRequestFailure(u"checkNeedUpload request result error: %1"_s, error);
        });
}

void YLDesignUploadFlowCheck::checkUploadState(Callback callback)
{
    // The question makes sense only for exactly one planned artboard of a selection, and only if
    // the user has not settled on always covering. Reads the plan of checkNeedUpload, so it must
    // run after it.
    if (m_param->alwaysCoverOldState || m_data->needUploadArtboardInfos.size() != 1 ||
        m_param->uploadType != DESIGN_UPLOAD_TYPE_SELECTED_ARTBOARDS) {
        YL_LOG(u"not need check state!"_s);
        if (!isCancelled() && callback)
            callback();
        return;
    }
    if (isCancelled() || !m_api)
        return;
    const YLModelArtboardInfoPtr artboard = m_data->needUploadArtboardInfos.first();
    const std::shared_ptr<YLDesignUploadFlowCheck> self = shared_from_this();
    m_api->getAllStateOfPage(
        m_param->appID, artboard->clientID.value_or(QString()), m_param->groupID,
        [self, callback, artboard](const QJsonValue& reply) {
            if (self->isCancelled())
                return;
            const YLResult<QJsonArray> list = payloadList(reply);
            if (!list) {
                self->reportRequestFailure(u"getAllStateOfPage request result error: %1"_s, list.error());
                return;
            }
            const QJsonArray states = *list;
            // The callback is held back: the run waits for the choice made through
            // chooseUploadCover. An empty list means there is no state to choose between, so the
            // flow goes on by itself.
            if (!states.isEmpty()) {
                if (self->m_delegate)
                    self->m_delegate->chooseUploadCover(
                        {{DESIGN_UPLOAD_COVER_STATES, states.toVariantList()},
                         {DESIGN_UPLOAD_COVER_ARTBOARD_NAME, artboard->name.value_or(QString())}});
                return;
            }
            YL_LOG(u"no change in status!"_s);
            if (callback)
                callback();
        },
        [self](const YLError& error) {
            self->reportRequestFailure(u"getAllStateOfPage request result error: %1"_s, error);
        });
}

void YLDesignUploadFlowCheck::checkDeletedArtboard(Callback callback)
{
    // Reset before any early exit, so that a decision left from before can never make
    // syncLocalToCloud delete something.
    m_data->isSyncLocalToCloud = false;
    // Only an upload of all artboards can tell which cloud artboards are gone locally. With a
    // selection, the artboards left out would look deleted.
    if (!m_param->isAutoCheckDeletedArtboard || m_param->uploadType != DESIGN_UPLOAD_TYPE_ALL_ARTBOARDS) {
        YL_LOG(u"not artboards to sync delete!"_s);
        if (!isCancelled() && callback)
            callback();
        return;
    }
    const QStringList clientIDs = clientIDsOf(m_data->checkArtboardDatas);
    if (isCancelled() || !m_api)
        return;
    const std::shared_ptr<YLDesignUploadFlowCheck> self = shared_from_this();
    m_api->getCloudDeletedArtboardCount(
        m_param->appID, clientIDs, m_param->groupID,
        [self, callback](const QJsonValue& reply) {
            if (self->isCancelled())
                return;
            // A refused count is not a count of 0.
            if (const std::optional<YLError> refused = YLReplyEnvelope(reply).refusal()) {
                self->reportRequestFailure(u"getCloudDeletedArtboardCount request result error: %1"_s, *refused);
                return;
            }
            const QJsonValue payload = reply.toObject().value(u"payload"_s);
            // A missing or non-numeric payload becomes 0 here. With the range test below, 0.5
            // gives 0, 1.9 gives 1 and 3000000000 gives 0; testing before the cast matters, since
            // converting a double that does not fit an int is undefined.
            const double number = payload.toVariant().toDouble();
            // Out of the 32-bit range, or not a number: nothing to delete.
            const int count = (std::isfinite(number) && number >= 1 && number <= 2147483647.0) ? int(number) : 0;
            YL_LOG(u"%1 number artboards need sync delete!"_s.arg(count));
            if (count < 1) {
                YL_LOG(u"there is no delete artboards to be synchronized!"_s);
                if (callback)
                    callback();
                return;
            }
            // For an app on this list the deletion needs no question: the flag is set and
            // syncLocalToCloud does the work when its turn comes.
            if (self->m_param->autoSyncAppIDs.contains(self->m_param->appID)) {
                self->m_data->isSyncLocalToCloud = true;
                if (callback)
                    callback();
                return;
            }
            YL_LOG(u"let users decide whether to delete artboards!"_s);
            // The flag stays false and the callback is not run, so nothing is deleted unless the
            // answer to this question sets the flag.
            if (self->m_delegate)
                self->m_delegate->whetherSyncDeleteArtboards(count);
        },
        [self](const YLError& error) {
            self->reportRequestFailure(u"getCloudDeletedArtboardCount request result error: %1"_s, error);
        });
}

void YLDesignUploadFlowCheck::syncLocalToCloud(Callback callback)
{
    YL_LOG(u"delete artboards auto synchronized!"_s);
    // The usual case: no deletion was decided, and the step passes control on without a request.
    if (!m_data->isSyncLocalToCloud) {
        if (!isCancelled() && callback)
            callback();
        return;
    }
    if (isCancelled() || !m_api)
        return;
    const std::shared_ptr<YLDesignUploadFlowCheck> self = shared_from_this();
    // Sends the ids that exist locally, the same list as the count was asked with, so what is
    // deleted corresponds to what was counted.
    m_api->syncLocalToCloud(
        m_param->appID, m_param->groupID, clientIDsOf(m_data->checkArtboardDatas),
        [self, callback](const QJsonValue& reply) {
            if (self->isCancelled())
                return;
            // A deletion the service refused is not a success.
            if (const std::optional<YLError> refused = YLReplyEnvelope(reply).refusal()) {
                self->reportRequestFailure(u"syncLocalToCloud request result error: %1"_s, *refused);
                return;
            }
            if (callback)
                callback();
        },
        [self](const YLError& error) {
            self->reportRequestFailure(u"syncLocalToCloud request result error: %1"_s, error);
        });
}
