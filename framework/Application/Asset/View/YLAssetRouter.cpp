/*
 * Supplies the fixed table of asset page routes, which each router copies at construction.
 */
#include "Application/Asset/View/YLAssetRouter.h"

using namespace Qt::Literals::StringLiterals;

YLAssetRouter::YLAssetRouter() : m_routes(getAssetRoutes()) {}

QList<YLViewRoute> YLAssetRouter::getAssetRoutes()
{
    // The last two names in a route must match the storyboard and identifier registered in
    // YLAssetScenes, or the page has no factory.
    return {
        YLViewRoute{u"welcome"_s, u"/asset/welcome"_s, {}, u"YLAssetView"_s, u"YLAssetWelcomeViewController"_s, {}},
        YLViewRoute{u"home"_s, u"/asset/home"_s, {}, u"YLAssetView"_s, u"YLAssetHomeViewController"_s, {}},
        YLViewRoute{
            u"forceUpdate"_s, u"/asset/forceUpdate"_s, {}, u"YLAssetView"_s, u"YLAssetForceUpdateViewController"_s, {}},
        YLViewRoute{u"noteam"_s, u"/asset/noteam"_s, {}, u"YLAssetView"_s, u"YLAssetNoTeamViewController"_s, {}},
    };
}
