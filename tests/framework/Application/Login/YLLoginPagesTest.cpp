#include "Application/Common/YLMemorySecureStore.h"
#include "Application/Design/View/YLDesignWindow.h"
#include "Application/Library/View/YLLibraryWindow.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/View/Dialog/YLLoginHttpTipsViewController.h"
#include "Application/Login/View/Dialog/YLLoginPdUserTipsViewController.h"
#include "Application/Login/View/Dialog/YLLoginStateCheckViewController.h"
#include "Application/Login/View/Dialog/YLLoginTooltipViewController.h"
#include "Application/Login/View/YLLoginOnlineViewController.h"
#include "Application/Login/View/YLLoginPdViewController.h"
#include "Application/Login/View/YLLoginScenes.h"
#include "Application/Login/View/YLLoginSettingViewController.h"
#include "Application/Login/View/YLLoginTestViewController.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "Application/YLScenes.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLTimings.h"
#include "YLStandinServer.h"
#include "framework/Application/Login/YLLoginTestSupport.h"
#include "framework/Application/YLShellFakes.h"
#include "support/YLTestSupport.h"
#include "support/YLWindowDriver.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Windows and servers are locals of the tests, so they are destroyed before TearDown clears the
// scenes the windows were built from.
class YLLoginPagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The store is replaced before the cache is cleared, so no token from an earlier test is
        // seen and no real keyring is touched.
        YLSecureStore::setShared(std::make_shared<YLMemorySecureStore>());
        YLLoginCache::clear();
        // Clearing leaves no login type chosen. Storing the online one keeps new windows on the
        // online page, where most tests begin.
        YLLoginCache::setLoginType(LOGIN_TYPE_ONLINE);
        YLScenes::registerScenes();
        // The home pages only need to be told apart, so placeholders with a recognisable object
        // name take their place.
        registerStandInPage(u"YLDesignView"_s, u"YLDesignHomeViewController"_s, u"/design/home"_s);
        registerStandInPage(u"YLLibraryView"_s, u"YLLibraryHomeViewController"_s, u"/library/home"_s);
        // Some tests leave another language behind, and texts and positions depend on it.
        YLI18n::changeLanguage(I18N_LANG_ZH_CN);
    }
    void TearDown() override { YLStoryboard::clearForTesting(); }

    // Builds and shows a module window, which shows its sign-in page while signed out.
    template <typename Window> Window& show(Window& window)
    {
        // The window must be built before it is shown. The same reference is returned so that a
        // call can stand inside an expression, as in the list of windows in the size test.
        window.initWindow();
        window.showWindow();
        return window;
    }

    // The driver keeps only a way to reach the caller's window, so the window must outlive it.
    static YLWindowDriver driver(YLAppWindow& window)
    {
        return YLWindowDriver([&window] { return &window; });
    }

    // Gives null while another page is showing, so the result can serve as a condition to wait
    // for.
    template <typename Page> static Page* page(YLAppWindow& window) { return driver(window).page<Page>(); }

    // The plain QWidget default is enough for geometry, visibility and enabled state; name the
    // type where a click or a text needs it.
    template <typename Widget = QWidget> static Widget* child(QWidget* page, const char* name)
    {
        return YLWindowDriver::child<Widget>(page, name);
    }

    // The dialog of that scene shown over the window, if any.
    template <typename Dialog> static Dialog* openDialog(YLAppWindow& window)
    {
        return driver(window).dialog<Dialog>();
    }

    // Returns once the one-shot steps pages defer when they load have run: a timer of the same
    // interval started later fires after them.
    static void waitForDeferredSteps()
    {
        // Needed wherever a test claims that a page stays: just after a window is shown, a page
        // about to move on looks the same as one that will not.
        bool ran = false;
        QTimer::singleShot(YLTimings::current().deferral, [&ran] { ran = true; });
        YL_WAIT_UNTIL(ran);
    }

    // Stores the choice as the page's own buttons would and navigates directly. The stored type
    // outlasts the window, so a test that later expects an online page has to set it back.
    YLLoginPdViewController* showPdPage(YLAppWindow& window)
    {
        YLLoginCache::setLoginType(LOGIN_TYPE_PD);
        window.navigatorByPath(u"/login/pd"_s, std::nullopt);
        return page<YLLoginPdViewController>(window);
    }

    static void typeAddress(YLLoginPdViewController* pd, const QString& text)
    {
        auto* input = child<QLineEdit>(pd, "urlInput");
        input->selectAll();
        // Typing an empty string sends no key at all, so the selected text is deleted with
        // Backspace instead. In a field that is already empty this changes nothing and counts as
        // no edit.
        if (text.isEmpty())
            QTest::keyClick(input, Qt::Key_Backspace);
        else
            QTest::keyClicks(input, text);
    }

    YLLoginTestResources m_resources;
    YLFetchingBrowser m_browser;
};

// Follows the stored choice in both directions through one window, and separates what a click
// changes at once from what the page does later by itself.
TEST_F(YLLoginPagesTest, ASignedOutWindowShowsTheOnlinePageAndAStoredPdChoiceMovesOn)
{
    YLDesignWindow window(YLRequest::instance());
    show(window);
    auto* online = page<YLLoginOnlineViewController>(window);
    ASSERT_TRUE(online);
    waitForDeferredSteps();
    // Comparing the pointers also shows that the page was not replaced by a new one of the same
    // type.
    EXPECT_EQ(page<YLLoginOnlineViewController>(window), online) << "the online choice stays";

    // The private-deployment button remembers the choice for the next window shown.
    QTest::mouseClick(child<QPushButton>(online, "pgLoginBtnView"), Qt::LeftButton);
    EXPECT_EQ(YLLoginCache::loginType(), LOGIN_TYPE_PD);
    ASSERT_TRUE(page<YLLoginPdViewController>(window));

    // Showing the window again starts over on the online page. The next check runs before the
    // deferred step can, and the wait after it sees that step follow the stored choice.
    window.showWindow();
    EXPECT_TRUE(page<YLLoginOnlineViewController>(window)) << "the window opens on the online page";
    YL_WAIT_UNTIL(page<YLLoginPdViewController>(window));

    // The online button of the private-deployment page stores the other choice.
    QTest::mouseClick(child<QPushButton>(page<YLLoginPdViewController>(window), "onlineLoginBtnView"), Qt::LeftButton);
    EXPECT_EQ(YLLoginCache::loginType(), LOGIN_TYPE_ONLINE);
    ASSERT_TRUE(page<YLLoginOnlineViewController>(window));
    // Gives a deferred move the chance to happen, so that the last check proves the online choice
    // now holds.
    waitForDeferredSteps();
    EXPECT_TRUE(page<YLLoginOnlineViewController>(window));
}

// The bar's buttons sit at its two ends in every language, each wide enough for its text.
void expectBottomBar(QWidget* page, const char* leading, const char* trailing, int width)
{
    const int margin = YLPageKit::BottomBarMargin;
    QWidget* left = page->findChild<QWidget*>(QString::fromLatin1(leading));
    QWidget* right = page->findChild<QWidget*>(QString::fromLatin1(trailing));
    // A fatal failure here returns only from this helper; the calling test carries on with its
    // next step.
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->x(), margin);
    // Positions are relative to the parent, so comparing with the window's width works because the
    // bar starts at 0 and spans the whole window.
    EXPECT_EQ(right->x() + right->width(), width - margin);
    // A button narrower than its size hint would cut its text, which is the risk when a
    // translation is longer.
    for (QWidget* button : {left, right})
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
}

// Covers each language with both window types. The windows are created after the language change,
// so their pages are built in the language under test.
TEST_F(YLLoginPagesTest, ThePagesFollowTheWindowSizeAndTheLanguage)
{
    for (const QString& lang : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        YLI18n::changeLanguage(lang);
        const bool english = lang == I18N_LANG_EN_US;
        YLDesignWindow design(YLRequest::instance());
        YLLibraryWindow library(YLRequest::instance());
        // The two windows have different classes, and a braced list in a loop needs one element
        // type, hence the casts to the common base. Both windows are shown before the first is
        // checked.
        for (YLAppWindow* window :
             {static_cast<YLAppWindow*>(&show(design)), static_cast<YLAppWindow*>(&show(library))}) {
            const QSize size = window->window()->size();
            const int width = size.width();
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(lang).arg(width).toStdString());
            auto* online = page<YLLoginOnlineViewController>(*window);
            ASSERT_TRUE(online);
            EXPECT_EQ(online->geometry(), QRect(QPoint(0, 0), size));
            // The box is centred as if it were 300 high but is only 260, so it sits 20 above the
            // middle. In an 800 by 600 window it would be at x 250 and y 150 and end at 410,
            // leaving 190 below.
            EXPECT_EQ(child(online, "contentView")->geometry(),
                      QRect((width - 300) / 2, (size.height() - 300) / 2, 300, 260));
            EXPECT_EQ(child(online, "bottomBarView")->geometry(), QRect(0, size.height() - 40, width, 40));
            EXPECT_EQ(child(online, "bottomBarLineView")->width(), width);
            expectBottomBar(online, "registerBtnView", "settingBtnView", width);
            // The button is wider in English but centred in the 300 wide content in both
            // languages: 51 + 198 + 51 and 70 + 160 + 70 are each 300.
            EXPECT_EQ(child(online, "pgLoginBtnView")->geometry(),
                      english ? QRect(51, 190, 198, 28) : QRect(70, 190, 160, 28));
            YLTestSupport::saveScreenshot(window->window(), u"login-online-%1-%2"_s.arg(width).arg(lang));

            auto* pd = showPdPage(*window);
            ASSERT_TRUE(pd);
            expectBottomBar(pd, "onlineLoginBtnView", "helpBtnView", width);
            YLTestSupport::saveScreenshot(window->window(), u"login-pd-%1-%2"_s.arg(width).arg(lang));
            // An address without a scheme is refused while typing, which brings up the message for
            // the next screenshot without any request.
            typeAddress(pd, u"design.example"_s);
            YLTestSupport::saveScreenshot(window->window(), u"login-pd-error-%1-%2"_s.arg(width).arg(lang));

            window->navigatorByPath(u"/login/setting"_s, std::nullopt);
            auto* setting = page<YLLoginSettingViewController>(*window);
            ASSERT_TRUE(setting);
            expectBottomBar(setting, "backBtnView", "helpBtnView", width);
            // The English layout makes room for its label on both sides: 132 from the label's
            // start to the selector's, against 110 in Chinese.
            EXPECT_EQ(child(setting, "langLabelView")->x(), english ? 30 : 40);
            EXPECT_EQ(child(setting, "langSelector")->x(), english ? 162 : 150);
            YLTestSupport::saveScreenshot(window->window(), u"login-setting-%1-%2"_s.arg(width).arg(lang));
            // showPdPage stored the other choice. Left in place, it could move the second window,
            // or those of the next language, off the online page that the checks above expect.
            YLLoginCache::setLoginType(LOGIN_TYPE_ONLINE);
        }
    }
}

// Checks that one configuration flag selects the logo, and that the online and private-deployment
// pages agree on it.
TEST_F(YLLoginPagesTest, ClientEditionsShowTheirLogo)
{
    struct Row
    {
        const char* flag;
        QString image;
    };
    // The row without a flag is the default case: all the flags are off and the standard logo is
    // expected.
    const Row rows[] = {{"", u"yl_img_login_logo"_s},
                        {"isNorvik", u"yl_img_nv_logo"_s},
                        {"isTarsel", u"yl_img_sylvane"_s},
                        {"isBrakken", u"yl_img_brakken"_s},
                        {"isORBA", u"yl_img_ORBA"_s}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flag);
        // Settings from the previous row stay in force until overwritten, so all four flags are
        // switched off before one is switched on. Otherwise the third row would run with the
        // second row's flag still set.
        m_resources.setConfigs(
            {{u"isNorvik"_s, false}, {u"isTarsel"_s, false}, {u"isBrakken"_s, false}, {u"isORBA"_s, false}});
        // Tests the first character, which is the terminator for the empty name, so the default
        // row sets no flag.
        if (*row.flag)
            m_resources.setConfigs({{QString::fromLatin1(row.flag), true}});
        YLDesignWindow window(YLRequest::instance());
        show(window);
        auto* online = page<YLLoginOnlineViewController>(window);
        ASSERT_TRUE(online);
        auto* logo = child<QLabel>(online, "iconImageView");
        EXPECT_EQ(logo->property("imageName").toString(), row.image);
        // The property only names the image; a non-null pixmap shows that the image was really
        // loaded.
        EXPECT_FALSE(logo->pixmap().isNull());
        auto* pd = showPdPage(window);
        EXPECT_EQ(child(pd, "iconImageView")->property("imageName").toString(), row.image);
        YLLoginCache::setLoginType(LOGIN_TYPE_ONLINE);
    }
}

// Calls loginSuccess on each page directly, so no server or browser takes part: only the step from
// a stored token to a signed-in window is tested.
TEST_F(YLLoginPagesTest, ASuccessfulSignInShowsTheWindowsOwnHome)
{
    // The token is stored first because loginSuccess does not receive one; it marks the user as
    // signed in and passes the stored token on to the request layer.
    YLLoginCache::setUserToken(u"fresh-token"_s);
    YLLoginCache::setUserLang(I18N_LANG_EN_US);
    YLLibraryWindow library(YLRequest::instance());
    show(library);
    auto* online = page<YLLoginOnlineViewController>(library);
    ASSERT_TRUE(online);
    online->loginSuccess();
    EXPECT_TRUE(YLLoginCache::isLogin());
    EXPECT_EQ(YLRequest::instance().config().token, u"fresh-token"_s);
    EXPECT_TRUE(YLRequest::instance().config().baseUrl->endsWith(u"/v1"_s));
    EXPECT_EQ(library.window()->contentViewController()->objectName(), u"/library/home"_s);

    // Only the login state goes back, which is enough for the next window to open on a sign-in
    // page; the token stays stored for the second half.
    YLLoginCache::updateLoginState(false);
    YLDesignWindow design(YLRequest::instance());
    show(design);
    auto* pd = showPdPage(design);
    ASSERT_TRUE(pd);
    pd->loginSuccess();
    EXPECT_EQ(design.window()->contentViewController()->objectName(), u"/design/home"_s);
}

// The address check works on the text alone, so no server is started and each result is read
// straight after the last keystroke.
TEST_F(YLLoginPagesTest, TheAddressIsCheckedAsItIsTyped)
{
    struct Row
    {
        const char* name;
        QString text;
        bool enabled;
        QString messageKey;
    };
    // An empty message key means that no message is expected. The scheme must match in lower case,
    // so the row with HTTPS is refused with the same message as an address with no scheme.
    const Row rows[] = {
        {"Empty", u""_s, false, u"login_view_pd_input_url_empty"_s},
        {"NoScheme", u"design.example"_s, false, u"login_view_pd_input_url_http"_s},
        {"OtherScheme", u"ftp://design.example"_s, false, u"login_view_pd_input_url_http"_s},
        {"SchemeIsCaseSensitive", u"HTTPS://design.example"_s, false, u"login_view_pd_input_url_http"_s},
        {"Https", u"https://design.example"_s, true, QString()},
        {"Http", u"http://10.0.0.2"_s, true, QString()},
    };
    YLDesignWindow window(YLRequest::instance());
    show(window);
    auto* pd = showPdPage(window);
    ASSERT_TRUE(pd);
    EXPECT_FALSE(child(pd, "pdLoginBtnView")->isEnabled()) << "no address stored: nothing to probe";
    EXPECT_FALSE(child(pd, "inputURLErrorView")->isVisible()) << "no message before the first edit";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        typeAddress(pd, u"x"_s); // a change, so that clearing is an edit too
        typeAddress(pd, row.text);
        EXPECT_EQ(child(pd, "pdLoginBtnView")->isEnabled(), row.enabled);
        auto* error = child<QLabel>(pd, "inputURLErrorView");
        EXPECT_EQ(error->isVisible(), !row.messageKey.isEmpty());
        if (!row.messageKey.isEmpty())
            EXPECT_EQ(error->text(), YLI18n::localizedString(row.messageKey));
        // Compares two truths: the border must be red exactly when a message is expected, so a
        // border left red after a valid address fails as well.
        EXPECT_EQ(child(pd, "inputBoxView")->property("borderColor").value<QColor>() == QColor(Qt::red),
                  !row.messageKey.isEmpty());
    }
}

TEST_F(YLLoginPagesTest, APlainHttpNameIsStoppedWithTheNoticeBeforeAnyRequest)
{
    YLStandinServer standin;
    ASSERT_TRUE(standin.start());
    configureRequestLayer(standin.origin(), false, false);
    YLDesignWindow window(YLRequest::instance());
    show(window);
    auto* pd = showPdPage(window);
    typeAddress(pd, u"http://localhost:%1"_s.arg(standin.port()));
    auto* signIn = child<QPushButton>(pd, "pdLoginBtnView");
    QTest::mouseClick(signIn, Qt::LeftButton);
    // Not waited for: the notice is opened within the click itself, as no answer from a server is
    // needed.
    auto* notice = openDialog<YLLoginHttpTipsViewController>(window);
    ASSERT_TRUE(notice);
    EXPECT_FALSE(signIn->isEnabled()) << "disabled until the address changes";
    // A request of the test's own, answered, comes after anything the click could have sent.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> barrier(network.get(QNetworkRequest(QUrl(standin.origin() + u"/barrier"_s))));
    YL_WAIT_UNTIL(barrier->isFinished());
    // Proving that nothing was sent needs a point in time to look. Once the barrier is answered, a
    // record of exactly one entry means that the click sent none.
    ASSERT_EQ(standin.received().size(), 1);
    EXPECT_EQ(standin.received().first().path, u"/barrier"_s);
    EXPECT_FALSE(YLLoginCache::userDomain().has_value());
    QTest::mouseClick(child<QPushButton>(notice, "okBtnView"), Qt::LeftButton);
    // The dialog does not have to be gone when the click returns, so its closing is waited for.
    YL_WAIT_UNTIL(!openDialog<YLLoginHttpTipsViewController>(window));
    typeAddress(pd, u"http://127.0.0.1:%1"_s.arg(standin.port()));
    EXPECT_TRUE(signIn->isEnabled());
}

// Takes one page through three outcomes in turn: the server cannot be reached, the user cancels,
// the user continues. The final count of probes depends on this sequence.
TEST_F(YLLoginPagesTest, TheSignInButtonProbesTheServerThenAsksAPublicBuildsUserToConfirm)
{
    YLStandinServer standin;
    ASSERT_TRUE(standin.start());
    configureRequestLayer(u"https://api.example.test"_s, true, false);
    m_browser.loadsPages = false;
    YLDesignWindow window(YLRequest::instance());
    show(window);
    auto* pd = showPdPage(window);
    auto* signIn = child<QPushButton>(pd, "pdLoginBtnView");

    // An unreachable server: the message, and the button back.
    YLStandinServer closed;
    // Starting and stopping a server yields a local port that was free a moment ago and where
    // nothing listens now, so the connection fails without any outside network.
    ASSERT_TRUE(closed.start());
    const QString closedOrigin = closed.origin();
    closed.stop();
    typeAddress(pd, closedOrigin);
    QTest::mouseClick(signIn, Qt::LeftButton);
    // The button is off while the probe runs, which keeps a second click from starting another
    // one.
    EXPECT_FALSE(signIn->isEnabled());
    YL_WAIT_UNTIL(child(pd, "inputURLErrorView")->isVisible());
    EXPECT_EQ(child<QLabel>(pd, "inputURLErrorView")->text(),
              YLI18n::localizedString(u"login_view_pd_input_url_error"_s));
    EXPECT_TRUE(signIn->isEnabled());
    // An address is stored only after its server has answered, so a failed probe leaves no trace.
    EXPECT_FALSE(YLLoginCache::userDomain().has_value());

    // A plain-http numeric address is probed; the user is asked first; cancel ends there.
    typeAddress(pd, standin.origin() + u"/"_s);
    QTest::mouseClick(signIn, Qt::LeftButton);
    YL_WAIT_UNTIL(openDialog<YLLoginPdUserTipsViewController>(window));
    // The address was typed with a slash at the end but is stored without it, so paths can be
    // appended directly.
    EXPECT_EQ(YLLoginCache::userDomain(), standin.origin());
    EXPECT_TRUE(signIn->isEnabled());
    auto* tips = openDialog<YLLoginPdUserTipsViewController>(window);
    QTest::mouseClick(child<QPushButton>(tips, "cancelLoginBtnView"), Qt::LeftButton);
    YL_WAIT_UNTIL(!openDialog<YLLoginPdUserTipsViewController>(window));
    // Together with the empty visit list, this shows that cancelling stops before the attempt
    // starts: no polling dialog and no browser.
    EXPECT_FALSE(openDialog<YLLoginStateCheckViewController>(window));
    EXPECT_TRUE(m_browser.visits.isEmpty());

    // Continue opens the state check, which opens the deployment's sign-in page.
    QTest::mouseClick(signIn, Qt::LeftButton);
    YL_WAIT_UNTIL(openDialog<YLLoginPdUserTipsViewController>(window));
    QTest::mouseClick(child<QPushButton>(openDialog<YLLoginPdUserTipsViewController>(window), "continueLoginBtnView"),
                      Qt::LeftButton);
    YL_WAIT_UNTIL(openDialog<YLLoginStateCheckViewController>(window));
    // The two dialogs may overlap briefly, so the new one appearing and the old one closing are
    // waited for separately.
    YL_WAIT_UNTIL(!openDialog<YLLoginPdUserTipsViewController>(window));
    ASSERT_EQ(m_browser.visits.size(), 1);
    EXPECT_TRUE(m_browser.visits[0].url.toString().startsWith(standin.origin() + u"/signin?next=sketch&plugCode="_s));
    // One probe for the cancelled click and one for the continued click. The first click went to
    // the closed port and never reached this server.
    EXPECT_EQ(standin.received(u"GET"_s, u"/apiforapp/v1/utils/foo"_s).size(), 2);
}

TEST_F(YLLoginPagesTest, APrivateDeploymentBuildGoesStraightToTheStateCheck)
{
    // Set before the window exists, as the flag decides which page it starts on.
    m_resources.setConfigs({{u"isPrivateDeployment"_s, true}});
    // Undoes the online choice stored by SetUp, which would otherwise decide the page instead of
    // the build.
    YLLoginCache::clear(); // a first run: no login type chosen yet
    YLStandinServer standin;
    ASSERT_TRUE(standin.start());
    configureRequestLayer(standin.origin(), false, false);
    m_browser.loadsPages = false;
    YLDesignWindow window(YLRequest::instance());
    show(window);
    // A private-deployment build starts on its page.
    YL_WAIT_UNTIL(page<YLLoginPdViewController>(window));
    auto* pd = page<YLLoginPdViewController>(window);
    typeAddress(pd, standin.origin());
    QTest::mouseClick(child<QPushButton>(pd, "pdLoginBtnView"), Qt::LeftButton);
    YL_WAIT_UNTIL(openDialog<YLLoginStateCheckViewController>(window));
    // Checked once the state check is open, when the question would already have been asked.
    EXPECT_FALSE(openDialog<YLLoginPdUserTipsViewController>(window));
    EXPECT_EQ(m_browser.visits.size(), 1);
}

// Help probes the typed address as signing in does, but a failure is silent and a success opens a
// page instead of a dialog.
TEST_F(YLLoginPagesTest, HelpOpensTheServersHelpPageOnlyWhenItAnswers)
{
    YLStandinServer standin;
    ASSERT_TRUE(standin.start());
    configureRequestLayer(standin.origin(), false, false);
    m_browser.loadsPages = false;
    YLDesignWindow window(YLRequest::instance());
    show(window);
    auto* pd = showPdPage(window);
    auto* help = child<QPushButton>(pd, "helpBtnView");

    YLStandinServer closed;
    ASSERT_TRUE(closed.start());
    const QString closedOrigin = closed.origin();
    closed.stop();
    typeAddress(pd, closedOrigin);
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_FALSE(help->isEnabled());
    // The button coming back marks the end of the failed probe, so the two checks after it do not
    // look too early.
    YL_WAIT_UNTIL(help->isEnabled());
    EXPECT_TRUE(m_browser.visits.isEmpty());
    EXPECT_FALSE(child(pd, "inputURLErrorView")->isVisible()) << "no message for help";

    typeAddress(pd, standin.origin() + u"/"_s);
    QTest::mouseClick(help, Qt::LeftButton);
    YL_WAIT_UNTIL((m_browser.visits.size()) == (1));
    // The slash typed at the end is dropped before the path is added; otherwise the address would
    // contain //help.
    EXPECT_EQ(m_browser.visits[0].url.toString(), standin.origin() + u"/help"_s);
    // Asking for help stores the answering address too, which the rebuilt page below relies on.
    EXPECT_EQ(YLLoginCache::userDomain(), standin.origin());

    // A page built later shows the stored address, ready to sign in.
    window.navigatorByPath(u"/login/pd"_s, std::nullopt);
    // Navigating to the same path builds a new page, so the page has to be looked up again and pd
    // no longer used.
    auto* rebuilt = page<YLLoginPdViewController>(window);
    EXPECT_EQ(child<QLineEdit>(rebuilt, "urlInput")->text(), standin.origin());
    // Enabled without an edit, unlike on a first page with no address stored, because there is now
    // something to probe.
    EXPECT_TRUE(child(rebuilt, "pdLoginBtnView")->isEnabled());
    EXPECT_FALSE(child(rebuilt, "inputURLErrorView")->isVisible());
}

TEST_F(YLLoginPagesTest, TheSettingsPageSwitchesTheLanguageAndRebuildsItself)
{
    // The selector has no entry of its own for this stored language and shows the Chinese one,
    // which is index 0; English is index 1.
    YLLoginCache::setUserLang(I18N_LANG_ZH_TW);
    YLDesignWindow window(YLRequest::instance());
    show(window);
    QTest::mouseClick(child<QPushButton>(page<YLLoginOnlineViewController>(window), "settingBtnView"), Qt::LeftButton);
    auto* setting = page<YLLoginSettingViewController>(window);
    ASSERT_TRUE(setting);
    auto* selector = child<QComboBox>(setting, "langSelector");
    EXPECT_EQ(selector->currentText(), u"中文"_s);

    selector->setCurrentIndex(1);
    // Qt emits activated only when the user picks an entry, not when code sets the index, so the
    // test emits it after moving the selection.
    emit selector->activated(1);
    EXPECT_EQ(YLLoginCache::userLang(), I18N_LANG_EN_US);
    EXPECT_EQ(YLI18n::language(), I18N_LANG_EN_US);
    // The page replaces itself during the signal, so setting may only be compared as a pointer
    // from here on, not used.
    auto* rebuilt = page<YLLoginSettingViewController>(window);
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, setting);
    EXPECT_EQ(child<QComboBox>(rebuilt, "langSelector")->currentText(), u"English"_s);
    EXPECT_EQ(child<QLabel>(rebuilt, "langLabelView")->text(), u"Language"_s);
    EXPECT_EQ(child(rebuilt, "langLabelView")->x(), 30);

    // Goes back from the rebuilt page to show that it is connected like the first one. This switch
    // rebuilds again, so the next step looks the page up afresh.
    child<QComboBox>(rebuilt, "langSelector")->setCurrentIndex(0);
    emit child<QComboBox>(rebuilt, "langSelector")->activated(0);
    EXPECT_EQ(YLLoginCache::userLang(), I18N_LANG_ZH_CN);

    QTest::mouseClick(child<QPushButton>(page<YLLoginSettingViewController>(window), "backBtnView"), Qt::LeftButton);
    EXPECT_TRUE(page<YLLoginOnlineViewController>(window));
    // Visiting the settings leaves the login type alone, so Back returns to the online page.
    EXPECT_EQ(YLLoginCache::loginType(), LOGIN_TYPE_ONLINE);
    QTest::mouseClick(child<QPushButton>(page<YLLoginOnlineViewController>(window), "settingBtnView"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(page<YLLoginSettingViewController>(window), "helpBtnView"), Qt::LeftButton);
    ASSERT_EQ(m_browser.visits.size(), 1);
    EXPECT_TRUE(m_browser.visits[0].url.toString().endsWith(u"/support"_s));
}

TEST_F(YLLoginPagesTest, TheDevelopersTestPageHasItsLongMenu)
{
    YLDesignWindow window(YLRequest::instance());
    show(window);
    window.navigatorByPath(u"/login/test"_s, std::nullopt);
    auto* test = page<YLLoginTestViewController>(window);
    ASSERT_TRUE(test);
    const QList<QAction*> items = test->menu()->actions();
    ASSERT_EQ(items.size(), 51);
    // The first entry is the six-character text repeated six times, 36 characters in all, which
    // makes the menu wide as well as long.
    EXPECT_EQ(items[0]->text(), u"测试菜单长度"_s.repeated(6));
    // The last entry's number equals its index: the long one takes index 0 and the numbering
    // reaches 50, giving 51 entries.
    EXPECT_EQ(items[50]->text(), u"测试菜单50"_s);
}

// Saves a picture of each dialog in both languages. The pictures are not compared here; the test
// fails only if a dialog does not open or close as expected.
TEST_F(YLLoginPagesTest, DialogScreenshotsInChineseAndEnglish)
{
    for (const QString& lang : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        YLI18n::changeLanguage(lang);
        YLDesignWindow window(YLRequest::instance());
        show(window);
        auto* pd = showPdPage(window);
        for (const char* scene : {"YLLoginHttpTipsViewController", "YLLoginPdUserTipsViewController"}) {
            // Opened straight from the page by scene name, so neither a typed address nor a server
            // is needed to reach these dialogs.
            YLViewController* dialog = pd->openDialog(YLLoginScenes::Storyboard, QString::fromLatin1(scene));
            ASSERT_TRUE(dialog);
            YLTestSupport::saveScreenshot(dialog, u"login-%1-%2"_s.arg(QString::fromLatin1(scene), lang));
            // Closed before the next one opens, so that each picture is taken with its own dialog
            // only.
            dialog->closeDialog(nullptr);
        }
        QTest::mouseClick(child<QPushButton>(pd, "urlHelpTipBtnView"), Qt::LeftButton);
        auto* tooltip = openDialog<YLLoginTooltipViewController>(window);
        ASSERT_TRUE(tooltip);
        EXPECT_EQ(tooltip->delegate(), nullptr) << "a plain sheet, not a dialog with a delegate";
        YLTestSupport::saveScreenshot(tooltip, u"login-YLLoginTooltipViewController-%1"_s.arg(lang));
        QTest::mouseClick(child<QPushButton>(tooltip, "okBtnView"), Qt::LeftButton);
        // Waits for the sheet to go before the window is destroyed at the end of this round.
        YL_WAIT_UNTIL(!openDialog<YLLoginTooltipViewController>(window));
    }
}

} // namespace
