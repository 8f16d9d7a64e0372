/*
 * Supplies the route table of the design pages, tying each path to a view and the controller shown
 * for it. The table is built once in the constructor and kept in m_routes. Pages elsewhere
 * navigate by these path strings, for example "/design/home" on going back, so a path and its
 * callers must change together.
 */
#include "Application/Design/View/YLDesginRouter.h"

using namespace Qt::Literals::StringLiterals;

YLDesginRouter::YLDesginRouter() : m_routes(getDesignRoutes()) {}

// Builds a fresh list on each call. Paths and controller names must stay unique to their page, and
// the lint pages belong to YLDesignLintView while the others use YLDesignView.
QList<YLViewRoute> YLDesginRouter::getDesignRoutes()
{
    // Controllers are given as strings, so a renamed class is not caught by the compiler.
    return {
        YLViewRoute{u"home"_s, u"/design/home"_s, {}, u"YLDesignView"_s, u"YLDesignHomeViewController"_s, {}},
        YLViewRoute{u"NoTeam"_s, u"/design/noteam"_s, {}, u"YLDesignView"_s, u"YLDesignNoTeamViewController"_s, {}},
        YLViewRoute{u"DesignSelectApp"_s, u"/design/select/app"_s, {}, u"YLDesignView"_s, u"YLDesignSelectAppViewController"_s, {}},
        YLViewRoute{u"DesignSelectGroup"_s, u"/design/select/group"_s, {}, u"YLDesignView"_s, u"YLDesignSelectGroupViewController"_s, {}},
        YLViewRoute{u"DesignUploadProgress"_s, u"/design/upload/progress"_s, {}, u"YLDesignView"_s, u"YLDesignUploadProgressViewController"_s, {}},
        YLViewRoute{u"DesignUploadSuccess"_s, u"/design/upload/success"_s, {}, u"YLDesignView"_s, u"YLDesignUploadSuccessViewController"_s, {}},
        YLViewRoute{u"DesignUploadFailure"_s, u"/design/upload/failure"_s, {}, u"YLDesignView"_s, u"YLDesignUploadFailureViewController"_s, {}},
        YLViewRoute{u"DesignSettings"_s, u"/design/settings"_s, {}, u"YLDesignView"_s, u"YLDesignSettingViewController"_s, {}},
        YLViewRoute{u"DesignExceedLimit"_s, u"/design/exceedLimit"_s, {}, u"YLDesignView"_s, u"YLDesignUpgradeTeamViewController"_s, {}},
        YLViewRoute{u"DesignLintMain"_s, u"/design/lint/main"_s, {}, u"YLDesignLintView"_s, u"YLDesignLintMainViewController"_s, {}},
        YLViewRoute{u"DesignLintProgress"_s, u"/design/lint/progress"_s, {}, u"YLDesignLintView"_s, u"YLDesignLintProgressViewController"_s, {}},
        YLViewRoute{u"DesignLintResult"_s, u"/design/lint/result"_s, {}, u"YLDesignLintView"_s, u"YLDesignLintResultViewController"_s, {}},
        YLViewRoute{u"forceUpdate"_s, u"/design/forceUpdate"_s, {}, u"YLDesignView"_s, u"YLDesignForceUpdateViewController"_s, {}},
    };
}
