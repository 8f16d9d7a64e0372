/*
 * Drives the asset page's loads: changing the team starts the load of its libraries, and changing
 * the library starts the load of its tree. A successful reply stores the new state first and then
 * emits updateView with a key, so the page finds finished state in the getters. Two counters
 * shared by the methods tag the library and tree requests, and a reply with an outdated tag
 * changes nothing. getAllLibraries needs a selected team and getLibraryInfo a selected library;
 * without one they return with no request and no signal.
 */
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"

#include "Application/Asset/Model/YLAssetCache.h"
#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Common/YLTeamChoice.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

YLAssetHomeViewModel::YLAssetHomeViewModel(YLRequest& request, QObject* parent)
    : YLTeamPageViewModel(request, YLTeamChoice::List::WithGuests, YLTeamChoice::Match::Last, parent),
      m_assetApi(new YLAssetApi(request, this))
{
}

YLAssetHomeViewModel::~YLAssetHomeViewModel() = default;

void YLAssetHomeViewModel::loadUserAvatar()
{
    loadAvatar(ASSET_UPDATE_VIEW_HOME_USERAVATAR, ASSET_UPDATE_VIEW_NETWORK_ERROR);
}

void YLAssetHomeViewModel::getPluginLastVersion()
{
    checkForcedUpgrade(ASSET_UPDATE_VIEW_NETWORK_ERROR);
}

void YLAssetHomeViewModel::getAllTeams()
{
    // Library and tree replies still on their way were asked for under the earlier team choice, so
    // they become outdated as soon as the teams are loaded again.
    ++m_teamGeneration;
    setLoading(true);
    loadTeams<YLAssetTeamInfo>(
        [this](const QList<YLAssetTeamInfo>& teams, qsizetype chosen) {
            m_teamInfos = teams;
            m_selectedTeamInfo = teams.at(chosen);
            // A copy of the selected team's field, so it has to be set together with the team;
            // changeTeam does the same.
            m_roleInTeam = m_selectedTeamInfo->roleInTeam;
            emit updateView(ASSET_UPDATE_VIEW_HOME_TEAMS, {});
            setLoading(false);
        },
        [this] {
            // No page answers this path; the overlay must not stay over the current one.
            setLoading(false);
            emit navigateByPath(u"/asset/noteam"_s, QVariantMap{{u"userInfo"_s, QVariant::fromValue(userInfo())}});
        },
        [this](const YLError& error) {
            emit updateView(ASSET_UPDATE_VIEW_NETWORK_ERROR, {});
            setLoading(false);
            emit updateView(ASSET_MESSAGE_VIEW, QVariantMap{{u"message"_s, YLTeamChoice::failureMessage(error)}});
        });
}

void YLAssetHomeViewModel::getAllLibraries()
{
    if (!m_selectedTeamInfo)
        return;
    const quint64 teamGeneration = m_teamGeneration;
    // Raising the counter outdates earlier library loads and also tree loads, which compare the
    // same number. With two calls tagged 4 and 5, the reply to 4 finds 5 and is dropped, whichever
    // arrives first.
    const quint64 libraryGeneration = ++m_libraryGeneration;
    const QString teamID = m_selectedTeamInfo->id;
    const auto current = [this, teamGeneration, libraryGeneration] {
        return teamGeneration == m_teamGeneration && libraryGeneration == m_libraryGeneration;
    };
    setLoading(true);
    m_assetApi->getAllLibrariesByTeam(
        teamID, this,
        [this, current, teamID](const QJsonValue& reply) {
            // The loading state is left alone here: the load that outdated this one has set it and
            // clears it with its own reply.
            if (!current())
                return;
            const YLReplyEnvelope envelope(reply);
            if (const std::optional<YLError> failure = envelope.failure()) {
                YL_LOG(u"get libraries error: %1"_s.arg(failure->message));
                setLoading(false);
                return;
            }
            const QJsonArray list = envelope.payloadList();
            if (list.isEmpty()) {
                emit navigateByPath(u"/asset/welcome"_s, {});
                setLoading(false);
                return;
            }
            QList<YLAssetLibInfo> found;
            for (const QJsonValue& value : list)
                found.append(YLAssetLibInfo::fromJson(value.toObject()));
            qsizetype chosen = 0;
            // Index 0 stands when nothing is remembered for the team or the remembered library is
            // no longer in the list. The loop has no break, so among equal ids the last one wins.
            if (const std::optional<QString> remembered = YLAssetCache::assetLibraryID(teamID)) {
                for (qsizetype i = 0; i < found.size(); ++i) {
                    if (found.at(i)._id == *remembered)
                        chosen = i;
                }
            }
            m_libraries = found;
            m_selectedLibrary = found.at(chosen);
            m_isEditable = m_selectedLibrary->editable;
            emit updateView(ASSET_UPDATE_VIEW_HOME_LIBRARIES, {});
            setLoading(false);
        },
        [this, current](const YLError& error) {
            if (!current())
                return;
            YL_LOG(u"get libraries error: %1"_s.arg(error.message));
            setLoading(false);
        });
}

void YLAssetHomeViewModel::getLibraryInfo()
{
    if (!m_selectedLibrary)
        return;
    const quint64 teamGeneration = m_teamGeneration;
    // Read without being raised: a tree load does not outdate another one, so two for the same
    // library are both applied in the order they arrive.
    const quint64 libraryGeneration = m_libraryGeneration;
    const auto current = [this, teamGeneration, libraryGeneration] {
        return teamGeneration == m_teamGeneration && libraryGeneration == m_libraryGeneration;
    };
    setLoading(true);
    m_assetApi->getLibraryDetail(
        m_selectedLibrary->_id, this,
        [this, current](const QJsonValue& reply) {
            if (!current())
                return;
            const YLReplyEnvelope envelope(reply);
            if (envelope.isSuccess()) {
                m_treeData = YLAssetHelper::buildAssetTreeData(envelope.payloadObject());
                // The selection has to point into the tree now held, not into the replaced one, so
                // the group is looked up again by its id.
                if (m_selectedGroup)
                    m_selectedGroup = YLAssetHelper::findTreeNodeByID(m_selectedGroup->_id, m_treeData);
                emit updateView(ASSET_UPDATE_VIEW_HOME_TREE, {});
            }
            setLoading(false);
        },
        [this, current](const YLError& error) {
            if (!current())
                return;
            YL_LOG(u"get library info error: %1"_s.arg(error.message));
            setLoading(false);
        });
}

void YLAssetHomeViewModel::changeTeam(qint32 index)
{
    if (index < 0 || index >= m_teamInfos.size())
        return;
    // Replies for the previous team are dropped from here on.
    ++m_teamGeneration;
    teamChoice().drop();
    m_selectedTeamInfo = m_teamInfos.at(index);
    m_roleInTeam = m_selectedTeamInfo->roleInTeam;
    // Libraries, tree and group are emptied before the new load, so nothing of the previous team
    // stays selected while the reply is pending. getAllLibraries reads m_selectedTeamInfo, which
    // therefore has to be set by now.
    m_selectedLibrary.reset();
    m_selectedGroup.reset();
    m_libraries.clear();
    m_treeData.clear();
    makeDefaultTeam(m_selectedTeamInfo->id);
    getAllLibraries();
}

void YLAssetHomeViewModel::changeLibrary(qint32 index)
{
    if (index < 0 || index >= m_libraries.size() || !m_selectedTeamInfo)
        return;
    ++m_libraryGeneration;
    m_selectedLibrary = m_libraries.at(index);
    m_isEditable = m_selectedLibrary->editable;
    m_selectedGroup.reset();
    // Stored under the team's id, the same key getAllLibraries reads to choose this library again;
    // that is why the check above also asks for a selected team.
    YLAssetCache::setAssetLibraryID(m_selectedLibrary->_id, m_selectedTeamInfo->id);
    getLibraryInfo();
}

void YLAssetHomeViewModel::goLibraryHome()
{
    if (!m_selectedTeamInfo)
        return;
    YLCommonUtils::openUrlInBrowser(teamPageUrl(m_selectedTeamInfo->id));
}
