#pragma once

#include "Application/Lint/Model/YLLintLibInfo.h"
#include "Application/Lint/Model/YLLintResultClassifyNode.h"
#include "Application/Lint/Model/YLLintResultLayerNode.h"
#include "Application/Lint/Model/YLLintTeamInfo.h"
#include "Application/Login/ViewModel/YLTeamPageViewModel.h"
#include "YLCore/YLViewRoute.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

inline const QString LINT_UPDATE_VIEW_TEAMS = QStringLiteral("lint_update_view_teams");
inline const QString LINT_UPDATE_VIEW_LIBRARIES = QStringLiteral("lint_update_view_libraries");
inline const QString LINT_UPDATE_VIEW_NETWORK_ERROR = QStringLiteral("networkError");

// What the lint window's pages share: the signed-in user, the teams with the chosen one, that
// team's libraries, and the results of the last completed check. The page bound last hears its keys
// (LINT_UPDATE_VIEW_*) and navigation.
class YLLintMainViewModel final : public YLTeamPageViewModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintMainViewModel)

public:
    explicit YLLintMainViewModel(YLRequest& request, QObject* parent = nullptr);
    ~YLLintMainViewModel() override;

    // Sends the page to the update page when the service requires a newer plug-in.
    void getPluginLastVersion();
    // Loads the teams with guest teams, chooses the user's default team, then its libraries.
    void getAllTeams();
    // Loads the chosen team's libraries; replies for a team no longer chosen are dropped.
    void getAllLibsByTeam();
    // Makes the team at the index the chosen and default team and loads its libraries at once.
    void changeTeam(qint32 index);
    // Opens the chosen team's design-system page in the browser.
    void createLibrary();

    const QList<YLLintTeamInfo>& teamInfos() const { return m_teamInfos; }
    const std::optional<YLLintTeamInfo>& selectedTeamInfo() const { return m_selectedTeamInfo; }
    const QList<YLLintLibInfo>& referLibs() const { return m_referLibs; }

    // Shared with the result views, which change the nodes in place.
    const QList<std::shared_ptr<YLLintResultLayerNode>>& layerResults() const { return m_layerResults; }
    void setLayerResults(const QList<std::shared_ptr<YLLintResultLayerNode>>& results) { m_layerResults = results; }
    const QList<YLLintResultClassifyNode>& classifyResults() const { return m_classifyResults; }
    void setClassifyResults(const QList<YLLintResultClassifyNode>& results) { m_classifyResults = results; }

    // The chosen team's design-system page of the web app ("" without a chosen team).
    QString createLibraryUrl() const;

private:
    void sendUpdate(const QString& key);

    QList<YLLintTeamInfo> m_teamInfos;
    std::optional<YLLintTeamInfo> m_selectedTeamInfo;
    QList<YLLintLibInfo> m_referLibs;
    QList<std::shared_ptr<YLLintResultLayerNode>> m_layerResults;
    QList<YLLintResultClassifyNode> m_classifyResults;
    quint64 m_libsGeneration = 0; // a reply for a team chosen before is dropped
};
