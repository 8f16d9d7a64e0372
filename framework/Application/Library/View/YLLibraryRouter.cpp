/*
 * Lists the routes of the library pages, tying each path to a storyboard and a scene identifier.
 * Both strings must match what YLLibraryScenes registers, and the paths must match those given to
 * navigatorByPath.
 */
#include "Application/Library/View/YLLibraryRouter.h"

using namespace Qt::Literals::StringLiterals;

YLLibraryRouter::YLLibraryRouter() : m_routes(getLibraryRoutes()) {}

QList<YLViewRoute> YLLibraryRouter::getLibraryRoutes()
{
    return {
        YLViewRoute{u"noteam"_s, u"/library/noteam"_s, {}, u"YLLibraryView"_s, u"YLLibraryNoTeamViewController"_s, {}},
        YLViewRoute{u"home"_s, u"/library/home"_s, {}, u"YLLibraryView"_s, u"YLLibraryHomeViewController"_s, {}},
        YLViewRoute{u"forceUpdate"_s,
                    u"/library/forceUpdate"_s,
                    {},
                    u"YLLibraryView"_s,
                    u"YLLibraryForceUpdateViewController"_s,
                    {}},
    };
}
