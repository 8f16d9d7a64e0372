/*
 * Holds a window's routes and turns a name or a path into a newly built page shown in that window.
 * Lookups scan the table in the order routes were added. Both ways of navigating end in
 * navigator(), which builds the scene, checks the result and the window, and only then hands the
 * page its references and installs it. A failure on the way is logged and leaves the shown page
 * alone.
 */
#include "YLCore/YLViewRouter.h"

#include "Application/Common/YLLog.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLViewController.h"

using namespace Qt::Literals::StringLiterals;

YLViewRouter::YLViewRouter(YLAppWindow* window, QObject* parent) : QObject(parent), m_window(window) {}

void YLViewRouter::addRoute(const YLViewRoute& route)
{
    for (const YLViewRoute& existing : std::as_const(m_routes)) {
        // Empty names do not clash, so unnamed routes can share the table as long as their paths
        // differ. With ("", "/a") present, ("", "/b") is added and a second "/a" is refused.
        if (!route.name.isEmpty() && existing.name == route.name) {
            YL_LOG(u"name is \"%1\" route already exists."_s.arg(route.name));
            return;
        }
        if (existing.path == route.path) {
            YL_LOG(u"path is \"%1\" route already exists."_s.arg(route.path));
            return;
        }
    }
    m_routes.append(route);
}

void YLViewRouter::addRoutes(const QList<YLViewRoute>& routes)
{
    for (const YLViewRoute& route : routes)
        addRoute(route);
}

void YLViewRouter::removeRoute(const YLViewRoute& route)
{
    for (qsizetype index = 0; index < m_routes.size(); ++index) {
        const YLViewRoute& existing = m_routes.at(index);
        // Either key is enough for a match, and only the first matching entry goes. Returning
        // right after the removal also keeps the loop from using the reference to the removed
        // entry.
        if ((!route.name.isEmpty() && existing.name == route.name) || existing.path == route.path) {
            m_routes.removeAt(index);
            return;
        }
    }
}

// The pointer leads into the table itself, so use or copy it before a route is added or removed.
const YLViewRoute* YLViewRouter::getRouteByName(const QString& name) const
{
    for (const YLViewRoute& route : m_routes)
        if (!route.name.isEmpty() && route.name == name)
            return &route;
    return nullptr;
}

const YLViewRoute* YLViewRouter::getRouteByPath(const QString& path) const
{
    for (const YLViewRoute& route : m_routes)
        if (route.path == path)
            return &route;
    return nullptr;
}

void YLViewRouter::navigatorByName(const QString& name, const YLRouteParams& params)
{
    const YLViewRoute* route = getRouteByName(name);
    if (!route) {
        YL_LOG(u"name route not found: %1"_s.arg(name));
        return;
    }
    navigator(YLViewRoute(*route), params); // a copy: the page may change the table while it loads
}

void YLViewRouter::navigatorByPath(const QString& path, const YLRouteParams& params)
{
    const YLViewRoute* route = getRouteByPath(path);
    if (!route) {
        YL_LOG(u"path route not found: %1"_s.arg(path));
        return;
    }
    navigator(YLViewRoute(*route), params);
}

void YLViewRouter::navigator(const YLViewRoute& route, const YLRouteParams& params)
{
    const auto scene = YLStoryboard::instantiateController(route.storyboardName, route.viewControllerID);
    if (!scene) {
        YL_LOG(scene.error().code == YLStoryboard::StoryboardMissing ? u"storyboard is not found!"_s
                                                                     : u"view controller is not found!"_s);
        return;
    }
    // Owns the widget through the checks below, so an early return destroys it.
    std::unique_ptr<QWidget> built(*scene);
    auto* page = qobject_cast<YLViewController*>(built.get());
    if (!page) {
        YL_LOG(u"view controller is not found!"_s);
        return;
    }
    if (!m_window || !m_window->window()) {
        YL_LOG(u"window is not found!"_s);
        return;
    }
    built.release();
    // The references go in before the page is installed, because its viewDidLoad may run at that
    // moment and ask for the window, the router or the parameters.
    page->setWindow(m_window);
    page->setViewRouter(this);
    page->setViewRouterParams(params);
    m_window->window()->setContentViewController(page);
    // Toasts stay above the page's controls.
    if (QWidget* messages = m_window->messageBoxView())
        messages->raise();
}
