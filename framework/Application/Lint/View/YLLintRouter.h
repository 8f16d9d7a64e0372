#pragma once

#include "YLCore/YLViewRoute.h"

#include <QList>

// The lint window's pages; a user without a team is sent to its no-team page.
class YLLintRouter
{
public:
    YLLintRouter();
    const QList<YLViewRoute>& routes() const { return m_routes; }
    static QList<YLViewRoute> getLintRoutes();

private:
    QList<YLViewRoute> m_routes;
};
