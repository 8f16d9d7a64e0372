/*
 * Loads the user's teams, then the chosen team's libraries, and tells the page by update keys.
 * getAllTeams goes on to getAllLibsByTeam once a team is chosen, and changeTeam enters the same
 * load directly. A counter ties each library reply to the latest load, so quick team changes
 * cannot bring back an older team's list.
 */
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"

#include "Application/Common/YLCommonApi.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Common/YLTeamChoice.h"
#include "Application/Lint/Model/YLLintApi.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

YLLintMainViewModel::YLLintMainViewModel(YLRequest& request, QObject* parent)
    : YLTeamPageViewModel(request, YLTeamChoice::List::WithGuests, YLTeamChoice::Match::Last, parent)
{
}

YLLintMainViewModel::~YLLintMainViewModel() = default;

void YLLintMainViewModel::sendUpdate(const QString& key)
{
    // The key carries no data: the page reads the new state through the getters, so members must
    // be set before this is called.
    emit updateView(key, QVariant());
}

void YLLintMainViewModel::getPluginLastVersion()
{
    auto* api = new YLCommonApi(request(), this);
    api->checkPluginUpgrade(
        api,
        [this, api](const QJsonValue& reply) {
            // Deferred, because api is also the context of the callback that is running now. Being
            // a child, it also goes with this model if no reply comes.
            api->deleteLater();
            const YLReplyEnvelope envelope(reply);
            const QJsonObject payload = envelope.payloadObject();
            if (envelope.integerCode() != 1 || payload.value(u"stars"_s).toInt() != 5)
                return;
            emit navigateByName(u"forceUpdate"_s,
                                QVariantMap{{u"downloadURL"_s, payload.value(u"downloadURL"_s).toString()}});
        },
        [this, api](const YLError&) {
            api->deleteLater();
            sendUpdate(LINT_UPDATE_VIEW_NETWORK_ERROR);
        });
}

void YLLintMainViewModel::getAllTeams()
{
    loadTeams<YLLintTeamInfo>(
        [this](const QList<YLLintTeamInfo>& teams, qsizetype chosen) {
            m_teamInfos = teams;
            m_selectedTeamInfo = teams.at(chosen);
            sendUpdate(LINT_UPDATE_VIEW_TEAMS);
            getAllLibsByTeam();
        },
        [this] { emit navigateByPath(u"/lint/noteam"_s, std::nullopt); },
        [this](const YLError& error) {
            sendUpdate(LINT_UPDATE_VIEW_NETWORK_ERROR);
            toast(YLTeamChoice::failureMessage(error));
        });
}

void YLLintMainViewModel::getAllLibsByTeam()
{
    if (!m_selectedTeamInfo)
        return;
    // Suppose load 1 asks for one team and load 2 for another: if the first reply comes late, 1 no
    // longer equals the counter's 2 and the reply is dropped.
    const quint64 generation = ++m_libsGeneration;
    YLLintApi(request()).getAllLibrariesByTeam(
        m_selectedTeamInfo->id, this,
        [this, generation](const QJsonValue& reply) {
            if (generation != m_libsGeneration)
                return;
            QList<YLLintLibInfo> libs;
            for (const QJsonValue& lib : YLReplyEnvelope(reply).payloadList())
                libs.append(YLLintLibInfo::fromJson(lib.toObject()));
            m_referLibs = libs;
            sendUpdate(LINT_UPDATE_VIEW_LIBRARIES);
        },
        [](const YLError& error) { YL_LOG(u"get libraries failed: %1"_s.arg(error.message)); });
}

void YLLintMainViewModel::changeTeam(qint32 index)
{
    // Also turns away -1, the usual index for no selection.
    if (index < 0 || index >= m_teamInfos.size())
        return;
    // Must come before the load, which takes the team id from this member.
    m_selectedTeamInfo = m_teamInfos[index];
    makeDefaultTeam(m_selectedTeamInfo->id);
    getAllLibsByTeam();
}

QString YLLintMainViewModel::createLibraryUrl() const
{
    if (!m_selectedTeamInfo)
        return {};
    return teamPageUrl(m_selectedTeamInfo->id) + u"/qv"_s;
}

void YLLintMainViewModel::createLibrary()
{
    const QString url = createLibraryUrl();
    if (!url.isEmpty())
        YLCommonUtils::openUrlInBrowser(url);
}
