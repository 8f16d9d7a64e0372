#pragma once

#include "YLCore/YLAppWindow.h"
#include "YLCore/YLViewRoute.h"

#include <QList>
#include <QObject>
#include <QPointer>

class YLAppWindow;

// A window's route table. Every navigation builds a fresh page from the route's scene, hands it
// the window, this router and the parameters, and makes it the panel's content.
class YLViewRouter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLViewRouter)

public:
    explicit YLViewRouter(YLAppWindow* window, QObject* parent = nullptr);

    YLAppWindow* window() const { return m_window; }
    const QList<YLViewRoute>& routes() const { return m_routes; }

    // Appends the route unless its name or its path is taken (logged).
    void addRoute(const YLViewRoute& route);
    void addRoutes(const QList<YLViewRoute>& routes);
    void removeRoute(const YLViewRoute& route);
    const YLViewRoute* getRouteByName(const QString& name) const;
    const YLViewRoute* getRouteByPath(const QString& path) const;

    // Navigation failures are logged and keep the current page.
    void navigatorByName(const QString& name, const YLRouteParams& params);
    void navigatorByPath(const QString& path, const YLRouteParams& params);
    void navigator(const YLViewRoute& route, const YLRouteParams& params);

private:
    QPointer<YLAppWindow> m_window;
    QList<YLViewRoute> m_routes;
};
