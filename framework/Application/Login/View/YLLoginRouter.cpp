/*
 * Builds the table that leads from the sign-in paths to their controllers; the constructor stores
 * it once for routes().
 */
#include "Application/Login/View/YLLoginRouter.h"

using namespace Qt::Literals::StringLiterals;

YLLoginRouter::YLLoginRouter() : m_routes(getLoginRoutes()) {}

QList<YLViewRoute> YLLoginRouter::getLoginRoutes()
{
    // Same value as YLLoginScenes::Storyboard, under which the controllers are registered, so the
    // two have to change together.
    const QString storyboard = u"YLLoginView"_s;
    return {
        YLViewRoute{u"onlineLogin"_s, u"/login/online"_s, {}, storyboard, u"YLLoginOnlineViewController"_s, {}},
        YLViewRoute{u"pdLogin"_s, u"/login/pd"_s, {}, storyboard, u"YLLoginPdViewController"_s, {}},
        YLViewRoute{u"settingLogin"_s, u"/login/setting"_s, {}, storyboard, u"YLLoginSettingViewController"_s, {}},
        YLViewRoute{u"testLogin"_s, u"/login/test"_s, {}, storyboard, u"YLLoginTestViewController"_s, {}},
    };
}
