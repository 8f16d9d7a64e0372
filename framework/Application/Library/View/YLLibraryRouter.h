/*
 * Keeps the library routes, built once on construction, ready to add to a window's router.
 */
#pragma once

#include "YLCore/YLViewRoute.h"

#include <QList>

// The library window's pages.
class YLLibraryRouter
{
public:
    YLLibraryRouter();
    const QList<YLViewRoute>& routes() const { return m_routes; }
    static QList<YLViewRoute> getLibraryRoutes();

private:
    QList<YLViewRoute> m_routes;
};
