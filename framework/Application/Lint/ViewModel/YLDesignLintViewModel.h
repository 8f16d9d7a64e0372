#pragma once

#include "Application/Common/YLRequest.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"

#include <QObject>

// The teams and libraries of the upload's lint step, for one opening of its library dialog: the
// lint window's team, library, team-change and create-library operations with the same requests
// and update keys, without the plug-in upgrade check and without check results.
class YLDesignLintViewModel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignLintViewModel)

public:
    explicit YLDesignLintViewModel(YLRequest& request, QObject* parent = nullptr);
    ~YLDesignLintViewModel() override;

    void dataInit() { m_shared->dataInit(); }
    void getAllTeams() { m_shared->getAllTeams(); }
    void getAllLibsByTeam() { m_shared->getAllLibsByTeam(); }
    void changeTeam(qint32 index) { m_shared->changeTeam(index); }
    void createLibrary() { m_shared->createLibrary(); }

    const YLUserInfo& userInfo() const { return m_shared->userInfo(); }
    const QList<YLLintTeamInfo>& teamInfos() const { return m_shared->teamInfos(); }
    const std::optional<YLLintTeamInfo>& selectedTeamInfo() const { return m_shared->selectedTeamInfo(); }
    const QList<YLLintLibInfo>& referLibs() const { return m_shared->referLibs(); }
    QString createLibraryUrl() const { return m_shared->createLibraryUrl(); }
    // The model that holds the teams and libraries above, for views shared with the lint window.
    YLLintMainViewModel* libraries() const { return m_shared; }

private:
    YLLintMainViewModel* m_shared; // child: its requests go when this view model goes
};
