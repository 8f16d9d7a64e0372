#pragma once

#include "Application/Asset/Model/YLAssetLibInfo.h"
#include "Application/Asset/Model/YLAssetTreeNode.h"
#include "Application/Common/YLRequest.h"
#include "Application/Login/Model/YLUserInfo.h"
#include "YLCore/YLViewRoute.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class YLAssetApi;
class YLCommonApi;
class YLTeamChoice;

// What the asset home page redraws, sent with `changed`.
inline const QString ASSET_UPDATE_VIEW_HOME_TEAMS = QStringLiteral("asset_update_view_home_teams");
inline const QString ASSET_UPDATE_VIEW_HOME_USERAVATAR = QStringLiteral("asset_update_view_home_useravatar");
inline const QString ASSET_UPDATE_VIEW_HOME_LIBRARIES = QStringLiteral("asset_update_view_home_libraries");
inline const QString ASSET_UPDATE_VIEW_HOME_TREE = QStringLiteral("asset_update_view_home_tree");
inline const QString ASSET_UPDATE_VIEW_HOME_LIST = QStringLiteral("asset_update_view_home_list");
inline const QString ASSET_UPDATE_VIEW_HOME_TREE_INSERT = QStringLiteral("asset_update_view_home_tree_insert");
inline const QString ASSET_UPDATE_VIEW_HOME_TREE_REMOVE = QStringLiteral("asset_update_view_home_tree_remove");
inline const QString ASSET_UPDATE_VIEW_NETWORK_ERROR = QStringLiteral("networkError");
inline const QString ASSET_NAVIGATION_VIEW = QStringLiteral("asset_navigation_view");
inline const QString ASSET_MESSAGE_VIEW = QStringLiteral("asset_message_view");
inline const QString ASSET_DIALOG_VIEW = QStringLiteral("asset_dialog_view");
inline const QString ASSET_DEFAULT_GROUP_NAME = QStringLiteral("asset_type_default_group_name");

// The state behind the asset window: the user and avatar, the teams with the selected one, its
// asset libraries with the selected one, and that library's tree with the selected group. Loads
// form a chain the page drives (teams, then libraries, then the tree). Each load is tagged with the
// team and library it was made for, so a reply that arrives after the user moved on is dropped.
// No widgets: the page listens to the signals and renders.
class YLAssetHomeViewModel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetHomeViewModel)

public:
    explicit YLAssetHomeViewModel(YLRequest& request = YLRequest::instance(), QObject* parent = nullptr);
    ~YLAssetHomeViewModel() override;

    void dataInit();
    void loadUserAvatar();
    void getPluginLastVersion();
    void getAllTeams();
    void getAllLibraries();
    void getLibraryInfo();
    void changeTeam(qint32 index);
    void changeLibrary(qint32 index);
    void goLibraryHome();
    // The request layer the view model was made with, for the views' own service calls.
    YLRequest& request() const { return m_request; }

    bool isSearch = false;
    bool isEditable = false;
    QString roleInTeam;
    QString searchKey;
    YLUserInfo userInfo;
    QImage userAvatar;
    QList<YLAssetTeamInfo> teamInfos;
    std::optional<YLAssetTeamInfo> selectedTeamInfo;
    QList<YLAssetLibInfo> libraries;
    std::optional<YLAssetLibInfo> selectedLibrary;
    QList<YLAssetTreeNodePtr> treeData;
    YLAssetTreeNodePtr selectedGroup;

signals:
    // One of the view-update keys, with its parameter where it has one.
    void changed(const QString& key, const QVariantMap& param);
    void loadingRequested(bool show);
    void navigationByPathRequested(const QString& path, const YLRouteParams& params);
    void navigationByNameRequested(const QString& name, const YLRouteParams& params);

private:
    YLRequest& m_request;
    YLCommonApi* m_commonApi;
    YLAssetApi* m_assetApi;
    YLTeamChoice* m_teamChoice;
    // Bumped by every team load or change, and by every library load or change.
    quint64 m_teamGeneration = 0;
    quint64 m_libraryGeneration = 0;
};
