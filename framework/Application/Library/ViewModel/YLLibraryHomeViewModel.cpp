/*
 * Drives the library home page: it loads the teams, lists the chosen team's libraries with a
 * status for each, and runs one upload at a time. Loading the teams or changing the team leads to
 * a new list request, and a generation counter drops replies that a later request has overtaken.
 * For an upload it creates a flow, becomes its delegate and turns the reported steps into dialog
 * signals, ignoring a flow that is no longer the current one. An upload's image file must be
 * removed before the flow is retired, because its path is read through m_uploadFlow.
 */
#include "Application/Library/ViewModel/YLLibraryHomeViewModel.h"

#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLTeamChoice.h"
#include "Application/Library/Model/YLLibraryHelper.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadFlow.h"
#include "Application/Library/ViewModel/YLLibraryApi.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// An unreadable date counts as 0, the start of 1970. An unreadable cloud time is therefore not
// newer than a present-day local one, while an unreadable local time makes a present-day cloud
// time look newer.
qint64 isoMilliseconds(const QString& text)
{
    const QDateTime date = YLLibraryHelper::dateByISOString(text);
    return date.isValid() ? date.toMSecsSinceEpoch() : 0;
}

} // namespace

YLLibraryHomeViewModel::YLLibraryHomeViewModel(YLRequest& request, QObject* parent)
    : YLTeamPageViewModel(request, YLTeamChoice::List::WithGuests, YLTeamChoice::Match::Last, parent),
      m_libraryApi(new YLLibraryApi(request, this))
{
}

YLLibraryHomeViewModel::~YLLibraryHomeViewModel()
{
    // The flow is a child of this object and would be deleted with it. Retiring hands it to the
    // request layer first and clears its delegate, so it can't call back into a destroyed page.
    if (m_uploadFlow) {
        libraryUploadEnd();
        m_uploadFlow->cancelUploadFlow();
        retireUploadFlow();
    }
}

void YLLibraryHomeViewModel::loadUserAvatar()
{
    loadAvatar(LIBRARY_UPDATE_VIEW_HOME_USERAVATAR, LIBRARY_UPDATE_VIEW_NETWORK_ERROR);
}

void YLLibraryHomeViewModel::getPluginLastVersion()
{
    checkForcedUpgrade(LIBRARY_UPDATE_VIEW_NETWORK_ERROR);
}

void YLLibraryHomeViewModel::getTeamsAndDefaultTeam()
{
    setLoading(true);
    loadTeams<YLLibraryTeamInfo>(
        [this](const QList<YLLibraryTeamInfo>& teams, qsizetype chosen) {
            m_teamInfos = teams;
            m_selectedTeamInfo = teams.at(chosen);
            emit updateView(LIBRARY_UPDATE_VIEW_HOME_TEAMS, {});
            // Loading stays on here, since the list request takes over the indicator and its reply
            // turns it off.
            getAllLibrariesByTeam();
        },
        [this] {
            setLoading(false);
            emit navigateByPath(u"/library/noteam"_s, QVariantMap{{u"userInfo"_s, QVariant::fromValue(userInfo())}});
        },
        [this](const YLError& error) {
            emit updateView(LIBRARY_UPDATE_VIEW_NETWORK_ERROR, {});
            setLoading(false);
            toast(YLTeamChoice::failureMessage(error));
        });
}

void YLLibraryHomeViewModel::getAllLibrariesByTeam()
{
    if (!m_selectedTeamInfo)
        return;
    // Example: team A's request gets 1, then team B's gets 2. A's late reply still carries 1 and
    // is dropped before it touches the loading state, which now belongs to B's request.
    const quint64 generation = ++m_librariesGeneration;
    setLoading(true);
    m_libraryApi->getAllLibrariesByTeam(
        m_selectedTeamInfo->id, this,
        [this, generation](const QJsonValue& reply) {
            // Only the reply for the team chosen last fills the list.
            if (generation != m_librariesGeneration)
                return;
            setLoading(false);
            // Read once per reply, so the libraries in it are compared with the same local
            // snapshot.
            const QList<YLLocalLibraryInfo> localLibraries = YLLibraryHelper::getLocalAllLibraryInfos();
            QList<YLLibraryInfo> libraries;
            for (const QJsonValue& entry : YLReplyEnvelope(reply).payloadList()) {
                YLLibraryInfo library = YLLibraryInfo::fromJson(entry.toObject());
                handleLibraryStatus(library, localLibraries);
                libraries.append(library);
            }
            m_libraries = libraries;
            emit updateView(LIBRARY_UPDATE_VIEW_HOME_LIBRARIES, {});
        },
        [this, generation](const YLError& error) {
            if (generation != m_librariesGeneration)
                return;
            // A failed load is only logged; m_libraries keeps its contents and the view gets no
            // update.
            YL_LOG(u"get libraries error: %1"_s.arg(error.message));
            setLoading(false);
        });
}

QString YLLibraryHomeViewModel::libraryStatus(const YLLibraryInfo& library,
                                              const QList<YLLocalLibraryInfo>& localLibraries)
{
    // The host lists a downloaded library under the name it was stored under.
    const QString stored = YLLibraryHelper::libraryStoredName(library.name);
    const auto local = std::find_if(localLibraries.cbegin(), localLibraries.cend(),
                                    [&](const YLLocalLibraryInfo& info) { return info.name == stored; });
    if (local == localLibraries.cend())
        return LIBRARY_ITEM_STATUS_IMPORT;
    // This check comes before the enabled state, so a newer cloud file gives the update status
    // even for a disabled library. The comparison is strict: cloud 10:05 against local 10:00 is an
    // update, while equal times fall through to the enabled state.
    if (isoMilliseconds(library.fileUpdateTime) > isoMilliseconds(local->updateAt))
        return LIBRARY_ITEM_STATUS_UPDATE;
    return local->enabled ? LIBRARY_ITEM_STATUS_ENABLED : LIBRARY_ITEM_STATUS_ENABLE;
}

void YLLibraryHomeViewModel::handleLibraryStatus(YLLibraryInfo& library,
                                                 const QList<YLLocalLibraryInfo>& localLibraries)
{
    library.status = libraryStatus(library, localLibraries);
}

QStringList YLLibraryHomeViewModel::teamTitles(const QList<YLLibraryTeamInfo>& teams)
{
    // Numbers are padded with zeros to the width of the count: 9 teams start at "1.", 12 teams at
    // "01.", 100 teams at "001.". The name is filled in last, so a "%1" inside a name stays as it
    // is.
    const int digits = teams.size() >= 100 ? 3 : teams.size() >= 10 ? 2 : 1;
    QStringList titles;
    for (qsizetype i = 0; i < teams.size(); ++i)
        titles.append(u"%1.%2"_s.arg(i + 1, digits, 10, QLatin1Char('0')).arg(teams.at(i).name));
    return titles;
}

int YLLibraryHomeViewModel::teamIndex(const QList<YLLibraryTeamInfo>& teams, const QString& teamID)
{
    // The last match wins: for ids a, b, a, looking up a gives 2. No match gives 0, as does an
    // empty list, so the caller must check the list's size before using the index.
    int found = 0;
    for (qsizetype i = 0; i < teams.size(); ++i) {
        if (teams.at(i).id == teamID)
            found = int(i);
    }
    return found;
}

void YLLibraryHomeViewModel::changeTeam(qint32 index)
{
    // An index outside the list, such as -1 for no selection, leaves the team and its libraries
    // unchanged.
    if (index < 0 || index >= m_teamInfos.size())
        return;
    m_selectedTeamInfo = m_teamInfos.at(index);
    makeDefaultTeam(m_selectedTeamInfo->id);
    getAllLibrariesByTeam();
}

void YLLibraryHomeViewModel::getHelp()
{
    YLCommonUtils::openUrlInBrowser(YLLoginViewModel::storedUrl(u"LibraryTutorials"_s));
}

void YLLibraryHomeViewModel::goLibraryHome()
{
    if (!m_selectedTeamInfo)
        return;
    YLCommonUtils::openUrlInBrowser(teamPageUrl(m_selectedTeamInfo->id));
}

// --- The upload ---

void YLLibraryHomeViewModel::uploadLibraryStart()
{
    if (!m_selectedTeamInfo)
        return;
    // Only one upload lives at a time.
    if (m_uploadFlow) {
        libraryUploadEnd();
        m_uploadFlow->cancelUploadFlow();
        retireUploadFlow();
    }
    m_uploadFlow = new YLLibraryUploadFlow(request(), this);
    m_uploadFlow->setDelegate(this);
    auto param = std::make_shared<YLLibraryUploadParam>();
    param->uploadType = u"create"_s;
    param->loginType = YLLoginCache::loginType();
    param->userLang = YLLoginCache::userLang().value_or(QString());
    param->teamID = m_selectedTeamInfo->id;
    param->coverUploadAuth = false;
    param->isArm64 = YLCommonUtils::isArm64();
    const QString role = m_selectedTeamInfo->roleInTeam;
    // Creation is refused by exclusion: any role text other than these two, an empty one included,
    // sets the flag to true.
    param->createUploadAuth = role != u"guest"_s && role != u"observer"_s;
    m_uploadFlow->setUploadParam(param);
    // Comes last, because the delegate and the parameters must be in place before the flow starts
    // to work. m_uploadFlow is also set by now, so steps reported from here pass the current-flow
    // check.
    m_uploadFlow->checkLibraryInfo(m_libraries);
}

void YLLibraryHomeViewModel::cancelLibraryUpload()
{
    if (!m_uploadFlow)
        return;
    m_uploadFlow->cancelUploadFlow();
    libraryUploadEnd();
    retireUploadFlow();
}

YLLibraryUploadFlow* YLLibraryHomeViewModel::uploadFlow() const
{
    return m_uploadFlow;
}

void YLLibraryHomeViewModel::libraryUploadNextStep(const QString& step, const YLLibraryUploadStepParam& param)
{
    // A step asked for from outside goes through the same routing as the flow's own steps, and
    // does nothing when there is no upload.
    if (m_uploadFlow)
        libraryUploadFlow(m_uploadFlow, step, param);
}

void YLLibraryHomeViewModel::libraryUploadEnd()
{
    // Can run more than once for one flow: after an error, a cancel or a success the flow stays in
    // m_uploadFlow until the next upload, cancelLibraryUpload or the destructor, which call this
    // again. An empty path is never passed on for removal.
    if (m_uploadFlow && !m_uploadFlow->imageFilePath().isEmpty())
        YLPlatformPaths::removeRecursively(m_uploadFlow->imageFilePath());
}

void YLLibraryHomeViewModel::retireUploadFlow()
{
    YLLibraryUploadFlow* flow = m_uploadFlow;
    // Cleared first, so a callback that still names this flow no longer matches the current one.
    m_uploadFlow = nullptr;
    if (!flow)
        return;
    flow->setDelegate(nullptr);
    // Its requests in flight still end (a library it created deletes itself), bound to the request layer.
    flow->setParent(&request());
    // The flow is kept for one full request timeout, converted from seconds to milliseconds, and
    // then deleted. It is also the timer's receiver, so if the request layer deletes it earlier
    // the timer does nothing.
    QTimer::singleShot(YLRequest::ApiTimeoutSeconds * 1000, flow, &QObject::deleteLater);
}

void YLLibraryHomeViewModel::libraryUploadFlow(YLLibraryUploadFlow* flow, const QString& step,
                                               const YLLibraryUploadStepParam& param)
{
    // An unknown step word falls through the chain below without any effect.
    if (flow != m_uploadFlow || !flow)
        return;
    if (step == LIBRARY_UPLOAD_STEP_COVER) {
        emit dialogRequested(u"YLLibraryUploadCoverViewController"_s, QVariant::fromValue(param));
    } else if (step == LIBRARY_UPLOAD_STEP_NAME) {
        emit dialogRequested(u"YLLibraryUploadNameViewController"_s, QVariant::fromValue(param));
    } else if (step == LIBRARY_UPLOAD_STEP_PROGRESS) {
        emit dialogRequested(u"YLLibraryUploadProgressViewController"_s, QVariant::fromValue(param));
        // Starts after the dialog has been requested, so that the progress view can be there
        // before the first progress signal.
        flow->uploadLibrary();
    } else if (step == LIBRARY_UPLOAD_STEP_SUCCESS) {
        emit dialogRequested(u"YLLibraryUploadSuccessViewController"_s, QVariant());
        emit progressDialogCloseRequested();
    } else if (step == LIBRARY_UPLOAD_STEP_FAILURE) {
        emit dialogRequested(u"YLLibraryUploadFailureViewController"_s, QVariant());
        emit progressDialogCloseRequested();
    }
}

void YLLibraryHomeViewModel::libraryUploadProgress(YLLibraryUploadFlow* flow, const QString& channel, int progress)
{
    if (flow == m_uploadFlow && flow)
        emit uploadProgressChanged(channel, double(progress));
}

void YLLibraryHomeViewModel::libraryUploadError(YLLibraryUploadFlow* flow, const QString& channel,
                                                const QString& message)
{
    if (flow != m_uploadFlow || !flow)
        return;
    YL_LOG(u"library upload error: %1, %2"_s.arg(channel, message));
    // The flow is not retired here, because the failure step below is dropped unless the flow is
    // still the current one.
    libraryUploadEnd();
    // The flow reports one ending only, so the failure dialog opens once.
    libraryUploadFlow(flow, LIBRARY_UPLOAD_STEP_FAILURE, {});
}

void YLLibraryHomeViewModel::libraryUploadCancel(YLLibraryUploadFlow* flow, const QString& message)
{
    if (flow != m_uploadFlow || !flow)
        return;
    libraryUploadEnd();
    singleToast(message, u"cancel_library_upload"_s);
    // A cancel reported by the flow closes the progress dialog with a toast and opens no ending
    // dialog.
    emit progressDialogCloseRequested();
}

void YLLibraryHomeViewModel::libraryUploadDone(YLLibraryUploadFlow* flow)
{
    if (flow != m_uploadFlow || !flow)
        return;
    libraryUploadEnd();
    libraryUploadFlow(flow, LIBRARY_UPLOAD_STEP_SUCCESS, {});
    // Loads the list again, so that it and the statuses reflect what the service holds after the
    // upload.
    getAllLibrariesByTeam();
}
