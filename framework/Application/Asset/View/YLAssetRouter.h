#pragma once

#include "YLCore/YLViewRoute.h"

#include <QList>

// The asset window's pages; a user without a team is sent to its no-team page.
class YLAssetRouter
{
public:
    YLAssetRouter();
    const QList<YLViewRoute>& routes() const { return m_routes; }
    static QList<YLViewRoute> getAssetRoutes();

private:
    QList<YLViewRoute> m_routes;
};
