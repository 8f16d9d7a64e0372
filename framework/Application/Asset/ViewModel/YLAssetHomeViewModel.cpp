#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"

#include "Application/Asset/Model/YLAssetCache.h"
#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Common/YLCommonApi.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Common/YLTeamChoice.h"
#include "Application/Common/YLURLConfig.h"
#include "Application/Library/ViewModel/YLLibraryHomeViewModel.h"
#include "Application/Login/Model/YLLoginCache.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QJsonArray payloadList(const QJsonValue& reply)
{
    return reply.toObject().value(u"payload"_s).toArray();
}

} // namespace

YLAssetHomeViewModel::YLAssetHomeViewModel(YLRequest& request, QObject* parent)
    : QObject(parent), m_request(request), m_commonApi(new YLCommonApi(request, this)),
      m_assetApi(new YLAssetApi(request, this)),
      m_teamChoice(new YLTeamChoice(request, YLTeamChoice::List::WithGuests, YLTeamChoice::Match::Last, this))
{
    dataInit();
}

YLAssetHomeViewModel::~YLAssetHomeViewModel() = default;

void YLAssetHomeViewModel::dataInit()
{
    userInfo = YLUserInfo::fromRecord(YLLoginCache::userInfo());
}

void YLAssetHomeViewModel::loadUserAvatar()
{
    m_commonApi->loadImage(
        m_request.completionURL(userInfo.avatar), this,
        [this](const QByteArray& data) {
            userAvatar = QImage::fromData(data);
            emit changed(ASSET_UPDATE_VIEW_HOME_USERAVATAR, {});
        },
        [this](const YLError&) { emit changed(ASSET_UPDATE_VIEW_NETWORK_ERROR, {}); });
}

void YLAssetHomeViewModel::getPluginLastVersion()
{
    m_commonApi->checkForcedUpgrade(
        this,
        [this](const QString& downloadURL) {
            emit navigationByNameRequested(u"forceUpdate"_s, QVariantMap{{u"downloadURL"_s, downloadURL}});
        },
        [this](const YLError&) { emit changed(ASSET_UPDATE_VIEW_NETWORK_ERROR, {}); });
}

void YLAssetHomeViewModel::getAllTeams()
{
    ++m_teamGeneration;
    emit loadingRequested(true);
    m_teamChoice->load<YLAssetTeamInfo>(
        userInfo.defaultQiroTeamID,
        [this](const QList<YLAssetTeamInfo>& teams, qsizetype chosen) {
            teamInfos = teams;
            selectedTeamInfo = teams.at(chosen);
            roleInTeam = selectedTeamInfo->roleInTeam;
            emit changed(ASSET_UPDATE_VIEW_HOME_TEAMS, {});
            emit loadingRequested(false);
        },
        [this] {
            // No page answers this path; the overlay must not stay over the current one.
            emit loadingRequested(false);
            emit navigationByPathRequested(u"/asset/noteam"_s,
                                           QVariantMap{{u"userInfo"_s, QVariant::fromValue(userInfo)}});
        },
        [this](const YLError& error) {
            emit changed(ASSET_UPDATE_VIEW_NETWORK_ERROR, {});
            emit loadingRequested(false);
            emit changed(ASSET_MESSAGE_VIEW, {{u"message"_s, YLTeamChoice::failureMessage(error)}});
        });
}

void YLAssetHomeViewModel::getAllLibraries()
{
    if (!selectedTeamInfo)
        return;
    const quint64 teamGeneration = m_teamGeneration;
    const quint64 libraryGeneration = ++m_libraryGeneration;
    const QString teamID = selectedTeamInfo->id;
    const auto current = [this, teamGeneration, libraryGeneration] {
        return teamGeneration == m_teamGeneration && libraryGeneration == m_libraryGeneration;
    };
    emit loadingRequested(true);
    m_assetApi->getAllLibrariesByTeam(
        teamID, this,
        [this, current, teamID](const QJsonValue& reply) {
            if (!current())
                return;
            if (const std::optional<YLError> failure = YLReplyEnvelope(reply).failure()) {
                YL_LOG(u"get libraries error: %1"_s.arg(failure->message));
                emit loadingRequested(false);
                return;
            }
            const QJsonArray list = payloadList(reply);
            if (list.isEmpty()) {
                emit navigationByPathRequested(u"/asset/welcome"_s, {});
                emit loadingRequested(false);
                return;
            }
            QList<YLAssetLibInfo> found;
            for (const QJsonValue& value : list)
                found.append(YLAssetLibInfo::fromJson(value.toObject()));
            qsizetype chosen = 0;
            if (const std::optional<QString> remembered = YLAssetCache::assetLibraryID(teamID)) {
                for (qsizetype i = 0; i < found.size(); ++i) {
                    if (found.at(i)._id == *remembered)
                        chosen = i;
                }
            }
            libraries = found;
            selectedLibrary = found.at(chosen);
            isEditable = selectedLibrary->editable;
            emit changed(ASSET_UPDATE_VIEW_HOME_LIBRARIES, {});
            emit loadingRequested(false);
        },
        [this, current](const YLError& error) {
            if (!current())
                return;
            YL_LOG(u"get libraries error: %1"_s.arg(error.message));
            emit loadingRequested(false);
        });
}

void YLAssetHomeViewModel::getLibraryInfo()
{
    if (!selectedLibrary)
        return;
    const quint64 teamGeneration = m_teamGeneration;
    const quint64 libraryGeneration = m_libraryGeneration;
    const auto current = [this, teamGeneration, libraryGeneration] {
        return teamGeneration == m_teamGeneration && libraryGeneration == m_libraryGeneration;
    };
    emit loadingRequested(true);
    m_assetApi->getLibraryDetail(
        selectedLibrary->_id, this,
        [this, current](const QJsonValue& reply) {
            if (!current())
                return;
            const YLReplyEnvelope envelope(reply);
            if (envelope.isSuccess()) {
                treeData = YLAssetHelper::buildAssetTreeData(envelope.payloadObject());
                if (selectedGroup)
                    selectedGroup = YLAssetHelper::findTreeNodeByID(selectedGroup->_id, treeData);
                emit changed(ASSET_UPDATE_VIEW_HOME_TREE, {});
            }
            emit loadingRequested(false);
        },
        [this, current](const YLError& error) {
            if (!current())
                return;
            YL_LOG(u"get library info error: %1"_s.arg(error.message));
            emit loadingRequested(false);
        });
}

void YLAssetHomeViewModel::changeTeam(qint32 index)
{
    if (index < 0 || index >= teamInfos.size())
        return;
    // Replies for the previous team are dropped from here on.
    ++m_teamGeneration;
    m_teamChoice->drop();
    selectedTeamInfo = teamInfos.at(index);
    roleInTeam = selectedTeamInfo->roleInTeam;
    selectedLibrary.reset();
    selectedGroup.reset();
    libraries.clear();
    treeData.clear();
    userInfo.defaultQiroTeamID = selectedTeamInfo->id;
    YLLoginCache::updateDefaultTeam(selectedTeamInfo->id);
    m_commonApi->changeTeam(
        selectedTeamInfo->id, this, [](const QJsonValue&) {}, [](const YLError&) {});
    getAllLibraries();
}

void YLAssetHomeViewModel::changeLibrary(qint32 index)
{
    if (index < 0 || index >= libraries.size() || !selectedTeamInfo)
        return;
    ++m_libraryGeneration;
    selectedLibrary = libraries.at(index);
    isEditable = selectedLibrary->editable;
    selectedGroup.reset();
    YLAssetCache::setAssetLibraryID(selectedLibrary->_id, selectedTeamInfo->id);
    getLibraryInfo();
}

void YLAssetHomeViewModel::goLibraryHome()
{
    if (!selectedTeamInfo)
        return;
    const YLURLSet urls = YLURLConfig::getURLs(YLLoginCache::userLang().value_or(QString()), YLLoginCache::userDomain(),
                                               YLLoginCache::loginType() == LOGIN_TYPE_PD);
    const QString teamID = QString::fromLatin1(QUrl::toPercentEncoding(selectedTeamInfo->id));
    YLCommonUtils::openUrlInBrowser(u"%1/team/%2"_s.arg(urls.value(u"homepage"_s), teamID));
}
