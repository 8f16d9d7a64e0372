#pragma once

#include "Application/Library/Model/YLLibraryInfo.h"
#include "Application/Library/Model/YLLibraryTeamInfo.h"
#include "Application/Library/Model/YLLocalLibraryInfo.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadFlow.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadFlowDelegate.h"
#include "Application/Login/ViewModel/YLTeamPageViewModel.h"
#include "YLCore/YLViewRoute.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class YLLibraryApi;

// What the library home page redraws, sent with `updateView`.
inline const QString LIBRARY_UPDATE_VIEW_HOME_USERAVATAR = QStringLiteral("library_update_view_home_useravatar");
inline const QString LIBRARY_UPDATE_VIEW_HOME_TEAMS = QStringLiteral("library_update_view_home_teams");
inline const QString LIBRARY_UPDATE_VIEW_HOME_LIBRARIES = QStringLiteral("library_update_view_home_libraries");
inline const QString LIBRARY_UPDATE_VIEW_NETWORK_ERROR = QStringLiteral("networkError");

Q_DECLARE_METATYPE(YLLibraryUploadStepParam)

// The state of the library window's home page: the signed-in user and the avatar, the user's service
// teams with the chosen one, and that team's cloud libraries, each with its status in the host. It
// also starts a library upload and answers its flow, asking the page for the dialogs of each step.
// No widgets: the page listens to the signals and renders.
class YLLibraryHomeViewModel final : public YLTeamPageViewModel, public YLLibraryUploadFlowDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryHomeViewModel)

public:
    // The request layer comes in from the page, so that a test can hand it one bound to the stand-in.
    explicit YLLibraryHomeViewModel(YLRequest& request, QObject* parent = nullptr);
    // A running upload is cancelled and its folder removed.
    ~YLLibraryHomeViewModel() override;

    void loadUserAvatar();
    void getPluginLastVersion();
    void getTeamsAndDefaultTeam();
    void getAllLibrariesByTeam();
    void changeTeam(qint32 index);
    void getHelp();
    void goLibraryHome();

    // The status of a cloud library against the host's libraries.
    static QString libraryStatus(const YLLibraryInfo& library, const QList<YLLocalLibraryInfo>& localLibraries);
    static void handleLibraryStatus(YLLibraryInfo& library, const QList<YLLocalLibraryInfo>& localLibraries);
    // The team picker's titles: "1.", "01." or "001." and the name, by the number of teams.
    static QStringList teamTitles(const QList<YLLibraryTeamInfo>& teams);
    // The picker's item for the chosen team: the last team with its id, else the first.
    static int teamIndex(const QList<YLLibraryTeamInfo>& teams, const QString& teamID);

    const QList<YLLibraryTeamInfo>& teamInfos() const { return m_teamInfos; }
    const std::optional<YLLibraryTeamInfo>& selectedTeamInfo() const { return m_selectedTeamInfo; }
    const QList<YLLibraryInfo>& libraries() const { return m_libraries; }
    // The list after a cloud deletion.
    void setLibraries(const QList<YLLibraryInfo>& libraries) { m_libraries = libraries; }

    // --- The upload ---
    void uploadLibraryStart();
    // The user cancelled in a dialog: the flow stops and its folder goes.
    void cancelLibraryUpload();
    // A dialog's choice: the next step of the running upload.
    void libraryUploadNextStep(const QString& step, const YLLibraryUploadStepParam& param);
    // Removes the upload's temporary files.
    void libraryUploadEnd();
    YLLibraryUploadFlow* uploadFlow() const;

    void libraryUploadFlow(YLLibraryUploadFlow* flow, const QString& step,
                           const YLLibraryUploadStepParam& param) override;
    void libraryUploadProgress(YLLibraryUploadFlow* flow, const QString& channel, int progress) override;
    void libraryUploadError(YLLibraryUploadFlow* flow, const QString& channel, const QString& message) override;
    void libraryUploadCancel(YLLibraryUploadFlow* flow, const QString& message) override;
    void libraryUploadDone(YLLibraryUploadFlow* flow) override;

signals:
    // A dialog of the upload, by scene; an invalid parameter means none.
    void dialogRequested(const QString& viewControllerID, const QVariant& param);
    void progressDialogCloseRequested();
    // The progress dialog's update: channel and percent.
    void uploadProgressChanged(const QString& type, double value);

private:
    // Lets a flow finish its requests in flight (a created library deletes itself) without reporting.
    void retireUploadFlow();

    YLLibraryApi* m_libraryApi; // child
    QList<YLLibraryTeamInfo> m_teamInfos;
    std::optional<YLLibraryTeamInfo> m_selectedTeamInfo;
    QList<YLLibraryInfo> m_libraries;
    QPointer<YLLibraryUploadFlow> m_uploadFlow; // child while it runs
    // A reply for an earlier choice of team is dropped.
    quint64 m_librariesGeneration = 0;
};
