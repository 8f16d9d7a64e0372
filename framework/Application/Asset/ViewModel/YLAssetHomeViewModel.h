#pragma once

#include "Application/Asset/Model/YLAssetLibInfo.h"
#include "Application/Asset/Model/YLAssetTreeNode.h"
#include "Application/Login/ViewModel/YLTeamPageViewModel.h"
#include "YLCore/YLViewRoute.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class YLAssetApi;

// What the asset home page redraws, sent with `updateView` (a map parameter where the key has one).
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
class YLAssetHomeViewModel final : public YLTeamPageViewModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetHomeViewModel)

public:
    explicit YLAssetHomeViewModel(YLRequest& request, QObject* parent = nullptr);
    ~YLAssetHomeViewModel() override;

    void loadUserAvatar();
    void getPluginLastVersion();
    void getAllTeams();
    void getAllLibraries();
    void getLibraryInfo();
    void changeTeam(qint32 index);
    void changeLibrary(qint32 index);
    void goLibraryHome();

    // --- State; the loads above and the changes send their keys ---
    // The page's search mode and text, and whether the chosen library may be edited.
    bool isSearch() const { return m_isSearch; }
    void setIsSearch(bool isSearch) { m_isSearch = isSearch; }
    const QString& searchKey() const { return m_searchKey; }
    void setSearchKey(const QString& searchKey) { m_searchKey = searchKey; }
    bool isEditable() const { return m_isEditable; }
    void setIsEditable(bool isEditable) { m_isEditable = isEditable; }
    const QString& roleInTeam() const { return m_roleInTeam; }
    const QList<YLAssetTeamInfo>& teamInfos() const { return m_teamInfos; }
    void setTeamInfos(const QList<YLAssetTeamInfo>& teams) { m_teamInfos = teams; }
    const std::optional<YLAssetTeamInfo>& selectedTeamInfo() const { return m_selectedTeamInfo; }
    void setSelectedTeamInfo(const std::optional<YLAssetTeamInfo>& team) { m_selectedTeamInfo = team; }
    const QList<YLAssetLibInfo>& libraries() const { return m_libraries; }
    void setLibraries(const QList<YLAssetLibInfo>& libraries) { m_libraries = libraries; }
    const std::optional<YLAssetLibInfo>& selectedLibrary() const { return m_selectedLibrary; }
    void setSelectedLibrary(const std::optional<YLAssetLibInfo>& library) { m_selectedLibrary = library; }
    const QList<YLAssetTreeNodePtr>& treeData() const { return m_treeData; }
    // The group whose resources the list shows; the tree's nodes are shared with the views, which edit them.
    const YLAssetTreeNodePtr& selectedGroup() const { return m_selectedGroup; }
    void setSelectedGroup(const YLAssetTreeNodePtr& group) { m_selectedGroup = group; }

private:
    bool m_isSearch = false;
    bool m_isEditable = false;
    QString m_roleInTeam;
    QString m_searchKey;
    QList<YLAssetTeamInfo> m_teamInfos;
    std::optional<YLAssetTeamInfo> m_selectedTeamInfo;
    QList<YLAssetLibInfo> m_libraries;
    std::optional<YLAssetLibInfo> m_selectedLibrary;
    QList<YLAssetTreeNodePtr> m_treeData;
    YLAssetTreeNodePtr m_selectedGroup;
    YLAssetApi* m_assetApi;
    // Bumped by every team load or change, and by every library load or change.
    quint64 m_teamGeneration = 0;
    quint64 m_libraryGeneration = 0;
};
