/*
 * Holds the signed-in user's record and avatar, and turns the service's answers into updateView()
 * or navigateByName() signals for the page. The constructor reads the record first, because the
 * avatar's address and the default team's id both come from it. Callers choose the keys they hear
 * back, so one base serves pages with different keys.
 */
#include "Application/Login/ViewModel/YLTeamPageViewModel.h"

#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"

#include <QUrl>

using namespace Qt::StringLiterals;

YLTeamPageViewModel::YLTeamPageViewModel(YLRequest& request, YLTeamChoice::List list, YLTeamChoice::Match match,
                                         QObject* parent)
    : YLPageViewModel(request, parent), m_commonApi(request), m_teamChoice(request, list, match)
{
    dataInit();
}

YLTeamPageViewModel::~YLTeamPageViewModel() = default;

void YLTeamPageViewModel::dataInit()
{
    m_userInfo = YLUserInfo::fromRecord(YLLoginCache::userInfo());
}

void YLTeamPageViewModel::loadAvatar(const QString& avatarKey, const QString& errorKey)
{
    m_commonApi.loadImage(
        request().completionURL(m_userInfo.avatar), this,
        [this, avatarKey](const QByteArray& data) {
            // Bytes that don't decode leave a null QImage, and `avatarKey` is sent all the same.
            m_userAvatar = QImage::fromData(data);
            emit updateView(avatarKey, {});
        },
        [this, errorKey](const YLError&) { emit updateView(errorKey, {}); });
}

void YLTeamPageViewModel::checkForcedUpgrade(const QString& errorKey)
{
    m_commonApi.checkForcedUpgrade(
        this,
        [this](const QString& downloadURL) {
            emit navigateByName(u"forceUpdate"_s, QVariantMap{{u"downloadURL"_s, downloadURL}});
        },
        [this, errorKey](const YLError&) { emit updateView(errorKey, {}); });
}

void YLTeamPageViewModel::makeDefaultTeam(const QString& teamID)
{
    // Both local copies change before the request goes out, and a failed answer doesn't roll them
    // back.
    m_userInfo.defaultQiroTeamID = teamID;
    YLLoginCache::updateDefaultTeam(teamID);
    m_commonApi.changeTeam(
        teamID, this, [](const QJsonValue&) {}, [](const YLError&) {});
}

QString YLTeamPageViewModel::teamPageUrl(const QString& teamID)
{
    // An id "a/b" becomes "a%2Fb". Both values go in through one arg() call, so the "%2" in it
    // isn't taken for a placeholder.
    return u"%1/team/%2"_s.arg(YLLoginViewModel::storedUrl(u"homepage"_s),
                               QString::fromLatin1(QUrl::toPercentEncoding(teamID)));
}
