#include "Application/Lint/ViewModel/YLLintMainViewModel.h"

#include "Application/Common/YLCommonApi.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Common/YLTeamChoice.h"
#include "Application/Lint/Model/YLLintApi.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

using namespace Qt::StringLiterals;

YLLintMainViewModel::YLLintMainViewModel(YLRequest& request, QObject* parent)
    : YLPageViewModel(request, parent),
      m_teamChoice(new YLTeamChoice(request, YLTeamChoice::List::WithGuests, YLTeamChoice::Match::Last, this))
{
    dataInit();
}

YLLintMainViewModel::~YLLintMainViewModel() = default;

void YLLintMainViewModel::dataInit()
{
    m_userInfo = YLUserInfo::fromRecord(YLLoginCache::userInfo());
}

void YLLintMainViewModel::sendUpdate(const QString& key)
{
    emit updateView(key, QVariant());
}

void YLLintMainViewModel::getPluginLastVersion()
{
    const QVariantMap info{{u"pluginName"_s, u"yalvo-for-sketch"_s},
                           {u"version"_s, YLPluginConfigs::pluginVersion().value_or(QString())},
                           {u"platform"_s, YLPluginConfigs::platform().value_or(QString())}};
    auto* api = new YLCommonApi(request(), this);
    api->checkPluginUpgrade(
        info, api,
        [this, api](const QJsonValue& reply) {
            api->deleteLater();
            const QJsonObject payload = reply.toObject().value(u"payload"_s).toObject();
            if (YLReplyEnvelope(reply).integerCode() != 1 || payload.value(u"stars"_s).toInt() != 5)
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
    m_teamChoice->load<YLLintTeamInfo>(
        m_userInfo.defaultQiroTeamID,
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
    const quint64 generation = ++m_libsGeneration;
    YLLintApi(request()).getAllLibrariesByTeam(
        m_selectedTeamInfo->id, this,
        [this, generation](const QJsonValue& reply) {
            if (generation != m_libsGeneration)
                return;
            QList<YLLintLibInfo> libs;
            for (const QJsonValue& lib : reply.toObject().value(u"payload"_s).toArray())
                libs.append(YLLintLibInfo::fromJson(lib.toObject()));
            m_referLibs = libs;
            sendUpdate(LINT_UPDATE_VIEW_LIBRARIES);
        },
        [](const YLError& error) { YL_LOG(u"get libraries failed: %1"_s.arg(error.message)); });
}

void YLLintMainViewModel::changeTeam(qint32 index)
{
    if (index < 0 || index >= m_teamInfos.size())
        return;
    m_selectedTeamInfo = m_teamInfos[index];
    const QString teamID = m_selectedTeamInfo->id;
    m_userInfo.defaultQiroTeamID = teamID;
    YLLoginCache::updateDefaultTeam(teamID);
    auto* api = new YLCommonApi(request(), this);
    api->changeTeam(
        teamID, api, [api](const QJsonValue&) { api->deleteLater(); }, [api](const YLError&) { api->deleteLater(); });
    getAllLibsByTeam();
}

QString YLLintMainViewModel::createLibraryUrl() const
{
    if (!m_selectedTeamInfo)
        return {};
    return u"%1/team/%2/qv"_s.arg(YLLoginViewModel::storedUrl(u"homepage"_s),
                                  QString::fromUtf8(QUrl::toPercentEncoding(m_selectedTeamInfo->id)));
}

void YLLintMainViewModel::createLibrary()
{
    const QString url = createLibraryUrl();
    if (!url.isEmpty())
        YLCommonUtils::openUrlInBrowser(url);
}
