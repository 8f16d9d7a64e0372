#pragma once

#include "Application/Design/Model/YLDesignApi.h"
#include "Application/Design/Model/YLDesignAppInfo.h"
#include "Application/Design/Model/YLDesignConfigData.h"
#include "Application/Design/Model/YLDesignGroupInfo.h"
#include "Application/Design/Model/YLDesignTeamInfo.h"
#include "Application/Login/ViewModel/YLTeamPageViewModel.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class MSDocument;

// Keys with which the home view model tells its page what to refresh.
inline const QString DESIGN_UPDATE_VIEW_HOME_USERAVATAR = QStringLiteral("design_update_view_home_useravatar");
inline const QString DESIGN_UPDATE_VIEW_HOME_TEAMS = QStringLiteral("design_update_view_home_teams");
inline const QString DESIGN_UPDATE_VIEW_HOME_APPS = QStringLiteral("design_update_view_home_apps");
inline const QString DESIGN_UPDATE_VIEW_HOME_GROUPS = QStringLiteral("design_update_view_home_groups");
inline const QString DESIGN_UPDATE_VIEW_HOME_UPLOAD_TYPES = QStringLiteral("design_update_view_home_upload_types");
inline const QString DESIGN_UPDATE_VIEW_HOME_DEVICE_TYPES = QStringLiteral("design_update_view_home_device_types");
inline const QString DESIGN_UPDATE_VIEW_HOME_DEVICE_SIZES = QStringLiteral("design_update_view_home_device_sizes");
inline const QString DESIGN_UPDATE_VIEW_HOME_UPGRADE_PLUGIN = QStringLiteral("design_update_view_home_upgrade_plugin");
inline const QString DESIGN_UPDATE_VIEW_HOME_SHOW_GUIDE = QStringLiteral("design_update_view_home_show_guide");

// What the design home page shows and an upload needs: the user, teams, apps and groups with the
// three choices, the upload ranges with their counts, the device type and size with the automatic
// match, the source-file option and the newest plug-in version. The design window keeps it across
// pages; the pickers edit its lists and choices. It tells its page what changed through
// updateView() (DESIGN_UPDATE_VIEW_HOME_*) and asks it for navigation, dialogs, toasts and the loading
// overlay; it shows nothing itself.
class YLDesignHomeViewModel final : public YLTeamPageViewModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignHomeViewModel)

public:
    // The request layer comes from whoever makes the view model, so tests can bind it to the stand-in.
    explicit YLDesignHomeViewModel(YLRequest& request, QObject* parent = nullptr);
    ~YLDesignHomeViewModel() override;

    // --- State ---
    QString pluginLastVersion() const { return m_pluginLastVersion; }
    QJsonObject pluginVersionInfo() const { return m_pluginVersionInfo; }
    const QList<YLDesignTeamInfo>& teamInfos() const { return m_teamInfos; }
    const QList<YLDesignAppInfoPtr>& appInfos() const { return m_appInfos; }
    // Apps of the selected team.
    void setAppInfos(const QList<YLDesignAppInfoPtr>& apps);
    const QList<YLDesignGroupInfoPtr>& groupInfos() const { return m_groupInfos; }
    // Groups of the selected app.
    void setGroupInfos(const QList<YLDesignGroupInfoPtr>& groups);
    const std::optional<YLDesignTeamInfo>& selectedTeamInfo() const { return m_selectedTeamInfo; }
    void setSelectedTeamInfo(const std::optional<YLDesignTeamInfo>& team) { m_selectedTeamInfo = team; }
    YLDesignAppInfoPtr selectedAppInfo() const { return m_selectedAppInfo; }
    void setSelectedAppInfo(const YLDesignAppInfoPtr& app) { m_selectedAppInfo = app; }
    YLDesignGroupInfoPtr selectedGroupInfo() const { return m_selectedGroupInfo; }
    void setSelectedGroupInfo(const YLDesignGroupInfoPtr& group) { m_selectedGroupInfo = group; }
    const QList<YLDesignUploadTypeEntry>& uploadTypes() const { return m_uploadTypes; }
    void setUploadTypes(const QList<YLDesignUploadTypeEntry>& types) { m_uploadTypes = types; }
    const QList<YLDesignDeviceTypeEntry>& deviceTypes() const { return m_deviceTypes; }
    void setDeviceTypes(const QList<YLDesignDeviceTypeEntry>& types) { m_deviceTypes = types; }
    QString uploadType() const { return m_uploadType; }
    QString deviceType() const { return m_deviceType; }
    // A size value, "auto_match", or nothing after a size the table lacks.
    std::optional<QString> deviceSize() const { return m_deviceSize; }
    QString autoMatchDeviceSize() const { return m_autoMatchDeviceSize; }
    QString settings() const { return m_settings; }
    bool isUploadSourceFile() const { return m_isUploadSourceFile; }
    const QStringList& allPages() const { return m_allPages; }
    const QStringList& allArtboards() const { return m_allArtboards; }
    const QStringList& selectedArtboards() const { return m_selectedArtboards; }
    // True when the selected group is one of the selected app's groups, so the two may go up together.
    bool isGroupOfSelectedApp() const;

    // --- Loads ---
    void loadUserAvatar();
    void getPluginLastVersion();
    void getTeamsAndDefaultTeam();
    void getAppsAndDefaultApp();
    void getGroupsAndDefaultGroup();
    void getSelectedArtboards();
    void handleAutoMatchDeviceSize();
    void updateAppAndGroupByDocument();

    // --- Changes from the page, by pop-up index; an index out of range changes nothing ---
    void changeTeam(int index);
    void changeDeviceType(int index);
    void changeDeviceSize(int index);
    void changeUploadType(int index);
    void changeUploadSourceFile(bool on);

    // The index of the matched size in the platform's size list, or 0.
    int autoMatchDeviceSizeByType(const QString& platform) const;
    // Asks whether the source file may go up with the selected app; the callback runs only while
    // this view model lives. Only a reply with state 0 allows it: no app, a failed request or a reply
    // without a numeric state refuse it.
    void uploadSourceFileAuth(std::function<void(bool allowed)> callback);

    // Web pages in the browser.
    void getHelp();
    void goDesignHome();
    void viewFeedback();

    // --- Tree helpers ---
    // App sets first, then apps, each in reply order; sets nest.
    static QList<YLDesignAppInfoPtr> buildAppTreeData(const QJsonArray& list);
    static QList<YLDesignGroupInfoPtr> buildGroupTreeData(const QJsonArray& list);
    // The first plain app level by level; nothing when no level holds one.
    static YLDesignAppInfoPtr findFirstAppByBreadth(const QList<YLDesignAppInfoPtr>& apps);
    // Depth first, app sets included.
    static YLDesignAppInfoPtr findAppByAppID(const QString& appID, const QList<YLDesignAppInfoPtr>& apps);
    static YLDesignGroupInfoPtr findGroupByGroupID(const QString& groupID, const QList<YLDesignGroupInfoPtr>& groups);
    // The group's display path from the root's label; the label alone when nothing matches.
    QString findPathByGroups(const QString& groupID) const;

private:
    // The upload and device choices as stored (the base reads the user).
    void dataInit();
    // Sends the overlay's state only when it changes.
    void setLoading(bool loading);
    // The remembered app among those held, else the first plain one; nothing when none is held.
    YLDesignAppInfoPtr defaultApp() const;
    void settleWithoutApp();
    static QString documentIDOf(MSDocument* document);

    YLDesignApi m_designApi;

    QString m_pluginLastVersion;
    QJsonObject m_pluginVersionInfo;
    QList<YLDesignTeamInfo> m_teamInfos;
    QList<YLDesignAppInfoPtr> m_appInfos;
    QList<YLDesignGroupInfoPtr> m_groupInfos;
    std::optional<YLDesignTeamInfo> m_selectedTeamInfo;
    YLDesignAppInfoPtr m_selectedAppInfo;
    YLDesignGroupInfoPtr m_selectedGroupInfo;
    QList<YLDesignUploadTypeEntry> m_uploadTypes;
    QList<YLDesignDeviceTypeEntry> m_deviceTypes;
    QString m_uploadType;
    QString m_deviceType;
    std::optional<QString> m_deviceSize;
    QString m_autoMatchDeviceSize;
    QString m_settings;
    bool m_isUploadSourceFile = false;
    QStringList m_allPages;
    QStringList m_allArtboards;
    QStringList m_selectedArtboards;
    // Whose lists are held: the team of appInfos and the app of groupInfos.
    QString m_appsTeamID;
    QString m_groupsAppID;

    // A reply to an earlier app or group choice is dropped.
    quint64 m_appGeneration = 0;
    quint64 m_groupGeneration = 0;
};
