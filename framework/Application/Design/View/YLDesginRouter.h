#pragma once

#include "YLCore/YLViewRoute.h"

#include <QList>

// The design window's pages, the lint step of an upload among them.
class YLDesginRouter
{
public:
    YLDesginRouter();
    const QList<YLViewRoute>& routes() const { return m_routes; }
    static QList<YLViewRoute> getDesignRoutes();

private:
    QList<YLViewRoute> m_routes;
};
