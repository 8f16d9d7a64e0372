#pragma once

#include "YLCore/YLViewRoute.h"

#include <QList>

// The sign-in pages that every module window carries before its own routes.
class YLLoginRouter
{
public:
    YLLoginRouter();
    const QList<YLViewRoute>& routes() const { return m_routes; }
    static QList<YLViewRoute> getLoginRoutes();

private:
    QList<YLViewRoute> m_routes;
};
