#pragma once

#include "Application/Common/YLCommonApi.h"
#include "Application/Common/YLTeamChoice.h"
#include "Application/Login/Model/YLUserInfo.h"
#include "YLCore/YLPageViewModel.h"

#include <QImage>
#include <QObject>
#include <QString>

// The base of the view models behind the module windows' home pages, which work in one of the signed-in
// user's teams: the user with the avatar, the team list with the user's default team chosen, the change of
// that default, the forced-upgrade check and the team's web page. What a module keeps of its teams and
// which keys it sends stay with the module.
class YLTeamPageViewModel : public YLPageViewModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLTeamPageViewModel)

public:
    ~YLTeamPageViewModel() override;

    // Reads the user from the stored record.
    void dataInit();
    const YLUserInfo& userInfo() const { return m_userInfo; }
    const QImage& userAvatar() const { return m_userAvatar; }

protected:
    // `list` and `match` say which team list the module asks for and which team wins a tie.
    YLTeamPageViewModel(YLRequest& request, YLTeamChoice::List list, YLTeamChoice::Match match, QObject* parent);

    YLCommonApi& commonApi() { return m_commonApi; }
    YLTeamChoice& teamChoice() { return m_teamChoice; }
    // The user's teams with the index of the user's default team (see YLTeamChoice::load).
    template <typename Team>
    void loadTeams(YLTeamChoice::Loaded<Team> loaded, YLTeamChoice::NoTeam noTeam, YLTeamChoice::Failed failed)
    {
        m_teamChoice.load<Team>(m_userInfo.defaultQiroTeamID, std::move(loaded), std::move(noTeam), std::move(failed));
    }
    // Fetches the avatar; the page hears `avatarKey` once it is kept, or `errorKey` when the fetch failed.
    void loadAvatar(const QString& avatarKey, const QString& errorKey);
    void setUserAvatar(const QImage& avatar) { m_userAvatar = avatar; }
    // Sends the page to the forced-update page when the service demands a newer plug-in; the page hears
    // `errorKey` when the check failed.
    void checkForcedUpgrade(const QString& errorKey);
    // The team becomes the user's default: in the user record, the stored one and at the service, whose
    // answer nobody waits for.
    void makeDefaultTeam(const QString& teamID);
    // The team's page of the web app, the id kept one path segment.
    static QString teamPageUrl(const QString& teamID);

private:
    YLCommonApi m_commonApi;
    YLTeamChoice m_teamChoice;
    YLUserInfo m_userInfo;
    QImage m_userAvatar;
};
