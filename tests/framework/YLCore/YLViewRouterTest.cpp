/*
 * Covers the route table of YLViewRouter and what a navigation does with it: find the route, build
 * a page from its scene and put it into the window. A successful navigation replaces the page,
 * while a failed one logs the reason and leaves page and toasts alone. Some tests go through
 * YLTestWindow, others build a router of their own to control its table or its window's lifetime.
 * Scenes are registered before the window is initialised, and the global toasts and registry are
 * cleared after each test.
 */
#include "YLCore/YLViewRouter.h"

#include "YLCore/UIComponent/YLMessage.h"
#include "framework/YLCore/YLTestPages.h"
#include "support/YLLogCapture.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The scene is the same for each route, since only names and paths matter to the tests that use
// this.
YLViewRoute route(const QString& name, const QString& path)
{
    return YLViewRoute{name, path, {}, u"YLTestView"_s, u"YLTestHomeViewController"_s, {}};
}

// Keeps the order of the table, so one comparison checks both which routes were accepted and where
// they stand.
QStringList pathsOf(const YLViewRouter& router)
{
    QStringList paths;
    for (const YLViewRoute& route : router.routes())
        paths.append(route.path);
    return paths;
}

class YLViewRouterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        registerTestScenes();
        m_window.initWindow();
    }
    void TearDown() override
    {
        YLMessage::resetForTesting();
        YLStoryboard::clearForTesting();
    }

    YLTestWindow m_window;
};

TEST_F(YLViewRouterTest, ADuplicateNameOrPathIsLoggedAndSkippedWhileTheOthersAreAdded)
{
    YLViewRouter router(nullptr);
    YLLogCapture log;
    // Taken in order: a with /x/a goes in, /x/b is refused for its name and b for its path, and c
    // goes in. Empty names do not clash, so /x/d and the first /x/e go in, while the second /x/e
    // is refused for its path. Four of the seven remain.
    router.addRoutes({route(u"a"_s, u"/x/a"_s), route(u"a"_s, u"/x/b"_s), route(u"b"_s, u"/x/a"_s),
                      route(u"c"_s, u"/x/c"_s), route({}, u"/x/d"_s), route({}, u"/x/e"_s), route({}, u"/x/e"_s)});
    EXPECT_EQ(pathsOf(router), (QStringList{u"/x/a"_s, u"/x/c"_s, u"/x/d"_s, u"/x/e"_s}));
    EXPECT_TRUE(log.contains(u"name is \"a\" route already exists."_s));
    EXPECT_TRUE(log.contains(u"path is \"/x/a\" route already exists."_s));
    EXPECT_TRUE(log.contains(u"path is \"/x/e\" route already exists."_s));
    EXPECT_EQ(router.getRouteByName({}), nullptr) << "a route without a name never matches by name";

    // A match of either name or path is enough to remove a route. The unknown name zz still
    // removes c by its path /x/c, and the unknown path still removes a by its name, which leaves
    // two of four.
    router.removeRoute(route(u"zz"_s, u"/x/c"_s));
    router.removeRoute(route(u"a"_s, u"/nowhere"_s));
    EXPECT_EQ(pathsOf(router), (QStringList{u"/x/d"_s, u"/x/e"_s}));
}

TEST_F(YLViewRouterTest, EveryNavigationBuildsAFreshPageWithItsWindowRouterAndParameters)
{
    m_window.navigatorByPath(u"/test/home"_s, QVariantMap{{u"teamID"_s, u"t1"_s}});
    // Held in a QPointer because the next navigation releases this page, and the test waits to see
    // it go.
    QPointer<YLRecordingPage> first = currentPage(m_window);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->seen.hadWindow);
    EXPECT_TRUE(first->seen.hadRouter);
    ASSERT_TRUE(first->seen.params.has_value());
    EXPECT_EQ(first->seen.params->value(u"teamID"_s), u"t1"_s);
    EXPECT_EQ(first->localizedTimes, 1);

    m_window.navigatorByName(u"home"_s, std::nullopt);
    YLRecordingPage* second = currentPage(m_window);
    ASSERT_TRUE(second);
    // Holds whether the first page is still waiting for its deletion or already gone, as second is
    // known not to be null.
    EXPECT_NE(second, first.data());
    EXPECT_FALSE(second->seen.params.has_value()) << "nothing stays nothing";
    YL_TRY_VERIFY(first.isNull()); // the previous page is released

    // An empty map is not the same as nullopt: the page must see parameters that are present but
    // empty.
    m_window.navigatorByPath(u"/test/other"_s, QVariantMap{});
    ASSERT_TRUE(currentPage(m_window));
    EXPECT_TRUE(currentPage(m_window)->seen.params.has_value());
    EXPECT_TRUE(currentPage(m_window)->seen.params->isEmpty());
}

TEST_F(YLViewRouterTest, FailedNavigationsAreLoggedAndKeepThePageAndItsToasts)
{
    m_window.navigatorByPath(u"/test/home"_s, std::nullopt);
    YLRecordingPage* page = currentPage(m_window);
    // Serves as a marker: after each failed navigation it must still be visible and still be the
    // only toast, so a failure neither clears toasts nor adds one.
    YLMessage::message(u"still here"_s, &m_window);

    struct Row
    {
        const char* how;
        std::function<void()> navigate;
        QString line;
    };
    // The first two rows fail in the route table. The last two find their route and fail when the
    // storyboard is asked for the scene, with a different line for each cause.
    const Row rows[] = {
        {"unknown name", [&] { m_window.navigatorByName(u"nowhere"_s, std::nullopt); },
         u"name route not found: nowhere"_s},
        {"unknown path", [&] { m_window.navigatorByPath(u"/test/nowhere"_s, std::nullopt); },
         u"path route not found: /test/nowhere"_s},
        {"missing scene", [&] { m_window.navigatorByName(u"noScene"_s, std::nullopt); },
         u"view controller is not found!"_s},
        {"missing storyboard", [&] { m_window.navigatorByName(u"noBoard"_s, std::nullopt); },
         u"storyboard is not found!"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        // A new capture for each row, so that a line logged by an earlier row cannot satisfy this
        // one.
        YLLogCapture log;
        row.navigate();
        EXPECT_TRUE(log.contains(row.line)) << log.text().toStdString();
        EXPECT_EQ(currentPage(m_window), page);
        ASSERT_EQ(YLMessage::shownItems().size(), 1);
        EXPECT_TRUE(YLMessage::shownItems().first().itemBoxView->isVisible());
    }
}

TEST_F(YLViewRouterTest, ARouterWhoseWindowWentAwayBuildsNothing)
{
    // Created on the heap so that it can be destroyed while the router made for it lives on.
    auto* window = new YLTestWindow;
    window->initWindow();
    YLViewRouter orphan(window);
    // The route and its scene both exist, which leaves the lost window as the one reason for the
    // navigation to fail.
    orphan.addRoute(route(u"home"_s, u"/test/home"_s));
    delete window;
    YLLogCapture log;
    orphan.navigatorByName(u"home"_s, std::nullopt);
    EXPECT_TRUE(log.contains(u"window is not found!"_s));
}

TEST_F(YLViewRouterTest, ToastsShownBeforeANavigationStayAboveTheNewPage)
{
    m_window.navigatorByPath(u"/test/home"_s, std::nullopt);
    YLMessage::message(u"Saved"_s, &m_window);
    m_window.navigatorByPath(u"/test/other"_s, std::nullopt);
    QWidget* box = YLMessage::shownItems().first().itemBoxView;
    ASSERT_TRUE(box);
    YLPanel* panel = m_window.window();
    // childAt expects a point in the panel's coordinates, so the toast's centre is mapped from its
    // own.
    const QPoint centre = box->mapTo(panel, box->rect().center());
    // The topmost widget under the toast is the toast or its label, not the page.
    QWidget* hit = panel->childAt(centre);
    // hit is null when no child widget lies at the point, hence the test before isAncestorOf.
    const bool toastOnTop = hit == box || (hit && box->isAncestorOf(hit));
    // The toast area lets clicks through, so look at the stacking order instead when it does.
    EXPECT_TRUE(toastOnTop || panel->children().last() == m_window.messageBoxView());
    EXPECT_TRUE(box->isVisible());
    YLTestSupport::saveScreenshot(panel, u"YLViewRouter-toast-above-page"_s);
}

} // namespace
