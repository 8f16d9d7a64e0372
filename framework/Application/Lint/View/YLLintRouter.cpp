/*
 * Lists the window's page routes, each tying a path to a scene of the storyboard; YLLintWindow
 * adds them to its view router.
 */
#include "Application/Lint/View/YLLintRouter.h"

using namespace Qt::Literals::StringLiterals;

YLLintRouter::YLLintRouter() : m_routes(getLintRoutes()) {}

QList<YLViewRoute> YLLintRouter::getLintRoutes()
{
    // The storyboard and scene names must equal those used in YLLintScenes::registerScenes, which
    // makes the pages. Dialogs have no route here: they are opened by their scene identifier.
    return {
        YLViewRoute{u"home"_s, u"/lint/home"_s, {}, u"YLLintView"_s, u"YLLintHomeViewController"_s, {}},
        YLViewRoute{u"layer"_s, u"/lint/layer"_s, {}, u"YLLintView"_s, u"YLLintResultLayerViewController"_s, {}},
        YLViewRoute{
            u"classify"_s, u"/lint/classify"_s, {}, u"YLLintView"_s, u"YLLintResultClassifyViewController"_s, {}},
        YLViewRoute{u"pass"_s, u"/lint/pass"_s, {}, u"YLLintView"_s, u"YLLintResultPassViewController"_s, {}},
        YLViewRoute{
            u"forceUpdate"_s, u"/lint/forceUpdate"_s, {}, u"YLLintView"_s, u"YLLintForceUpdateViewController"_s, {}},
        YLViewRoute{u"noteam"_s, u"/lint/noteam"_s, {}, u"YLLintView"_s, u"YLLintNoTeamViewController"_s, {}},
    };
}
