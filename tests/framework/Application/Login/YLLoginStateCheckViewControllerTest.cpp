/*
 * Drives the sign-in waiting dialog through its own widgets while the test supplies the answer to
 * every poll, so any order of answers can be played out. The dialog's timers and check button end
 * in the scripted checkLoginState(), which parks the callback; a test later runs it with true or
 * false, then reads the dialog's state and the opener's counters. The fixture shortens the poll
 * interval but keeps the time-out long, so a test that wants it to fire calls endAttemptSoon(). A
 * parked callback may be run only while the dialog lives, because the dialog owns the view model
 * that holds it.
 */
#include "Application/Login/View/Dialog/YLLoginStateCheckViewController.h"

#include "Application/Common/YLMemorySecureStore.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/View/Dialog/YLLoginTimeoutViewController.h"
#include "Application/Login/View/YLLoginScenes.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"
#include "YLCore/UIComponent/YLDialog.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLTimings.h"
#include "framework/Application/Login/YLLoginTestSupport.h"
#include "framework/YLCore/YLTestPages.h"
#include "support/YLLogCapture.h"
#include "support/YLTestSupport.h"

#include <QDialog>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A view model whose polls the test answers, one by one, whenever it likes. Unlike the real one
// it keeps answering after cancelChecks(), so the dialog's own guard is what is tested.
class ScriptedViewModel final : public YLLoginViewModel
{
public:
    // Also numbers the plugin code, so a second opening yields a code ending in 2 instead of 1.
    int browserOpens = 0;
    int cancels = 0;
    // Automatic and manual polls share this list in the order sent: the front is the oldest, the
    // back the newest. Tests rely on that to choose which of two to answer.
    QList<Callback> pending;
    // Entries stay after their poll is answered, so the size counts the polls ever sent, unlike
    // pending, which shrinks.
    QList<qint64> sentAt; // milliseconds after the dialog opened
    QElapsedTimer clock;

    // Nothing is sent: the request layer only completes the view model.
    explicit ScriptedViewModel(YLRequest& request) : YLLoginViewModel(YLLoginApi(request)) {}
    using YLLoginViewModel::pollNow;
    using YLLoginViewModel::restartTimeout;

    void openBrwoserLogin() override
    {
        ++browserOpens;
        // Later times are measured from here, so this has to run before checkLoginState() reads
        // the clock.
        clock.start();
        setPluginCode(u"0000aaaa-0000-0000-0000-00000000000%1"_s.arg(browserOpens));
    }
    void checkLoginState(Callback callback) override
    {
        sentAt.append(clock.elapsed());
        pending.append(std::move(callback));
    }
    void cancelChecks() override { ++cancels; }

    // Answers the oldest poll still out.
    void answer(bool signedIn)
    {
        // On failure this returns from answer() alone; the calling test goes on.
        ASSERT_FALSE(pending.isEmpty());
        // The callback leaves the list before it runs, so a poll that it starts in turn is
        // appended to a list already without it.
        pending.takeFirst()(signedIn);
    }
};

// The member order matters: the request layer holds the network manager's address, and the window,
// declared after both, is destroyed before them. The timings are put back last.
class YLLoginStateCheckViewControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A new store in memory for each test, so a token stored by one is not seen by the next.
        YLSecureStore::setShared(std::make_shared<YLMemorySecureStore>());
        YLLoginScenes::registerScenes();
        m_window.initWindow();
        m_opener = new YLLoginOpenerPage;
        m_window.window()->setContentViewController(m_opener);
        m_opener->setWindow(&m_window);
    }
    // The scene registered in open() captures this fixture, so it must not stay registered once
    // the fixture is gone.
    void TearDown() override { YLStoryboard::clearForTesting(); }

    // Opens the dialog over the opener with a scripted view model.
    YLLoginStateCheckViewController* open()
    {
        // Made anew for each opening, since the previous one goes away with its dialog. The
        // pointer is kept so that the test can answer polls.
        m_viewModel = new ScriptedViewModel(m_request);
        // Takes the place of the scene that registerScenes() set up under the same name, so the
        // opener's ordinary openDialog() call builds the dialog around the scripted view model.
        YLStoryboard::registerScene(YLLoginScenes::Storyboard, u"YLLoginStateCheckViewController"_s,
                                    [this] { return new YLLoginStateCheckViewController(m_viewModel); });
        // Null when the scene yields something else, which ASSERT_TRUE(open()) turns into a
        // failure.
        m_dialog = qobject_cast<YLLoginStateCheckViewController*>(
            m_opener->openDialog(YLLoginScenes::Storyboard, u"YLLoginStateCheckViewController"_s));
        return m_dialog;
    }

    // A closed dialog may be hidden but not yet deleted, so either counts. The null test comes
    // first to keep isVisible() off a deleted object.
    bool dialogClosed() const { return m_dialog.isNull() || !m_dialog->isVisible(); }
    QWidget* view(const char* name) const { return m_dialog->findChild<QWidget*>(QString::fromLatin1(name)); }
    QPushButton* checkButton() const { return m_dialog->findChild<QPushButton*>(u"checkLoginBtnView"_s); }

    // Waits for the next automatic poll to go out.
    bool waitForPolls(int count)
    {
        // Counts manual checks too, since they go through the same checkLoginState(). With a 100
        // ms interval, 5000 ms leaves ample room for a slow machine.
        return QTest::qWaitFor([this, count] { return m_viewModel->sentAt.size() >= count; }, 5000);
    }

    // The attempt's time-out starts anew with the table's short value; returns when it started (on
    // the view model's clock). Until then the long one keeps a slow machine from ending it early.
    qint64 endAttemptSoon()
    {
        // Has to be set before the restart, which reads it. The fixture's m_timings restores the
        // table afterwards.
        YLTimings::current().loginTimeout = ShortTimeout;
        m_viewModel->restartTimeout();
        return m_viewModel->clock.elapsed();
    }

    static constexpr int ShortTimeout = 300;
    // Milliseconds: a poll after 100, the time-out after 600000 (ten minutes, far beyond the 5 s
    // waits) and the return from the "not signed in" tips after 150.
    YLShortLoginTimings m_timings{100, 600000, 150};
    QNetworkAccessManager m_network;
    YLRequest m_request{&m_network};
    YLTestWindow m_window;
    YLLoginOpenerPage* m_opener = nullptr;
    ScriptedViewModel* m_viewModel = nullptr; // owned by the dialog
    // Becomes null when the dialog is deleted, which is how tests see that its timers and view
    // model are gone as well.
    QPointer<YLLoginStateCheckViewController> m_dialog;
};

TEST_F(YLLoginStateCheckViewControllerTest, OpeningOpensTheBrowserAndPollsFirstAfterTheInterval)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(m_viewModel->browserOpens, 1);
    EXPECT_EQ(m_dialog->checkState(), u"check"_s);
    EXPECT_TRUE(m_viewModel->sentAt.isEmpty()) << "no poll at once";
    ASSERT_TRUE(waitForPolls(1));
    // Coarse timers may fire up to 5% early.
    EXPECT_GE(m_viewModel->sentAt[0], 95);
    EXPECT_TRUE(m_dialog->loginChecking());

    m_viewModel->answer(true);
    EXPECT_EQ(m_opener->successes, 1);
    EXPECT_EQ(m_opener->timeouts, 0);
    // The mark is set by a success too, not just when the user closes the dialog.
    EXPECT_TRUE(m_dialog->cancelLogin());
    YL_WAIT_UNTIL(dialogClosed());
}

TEST_F(YLLoginStateCheckViewControllerTest, AutomaticPollsFollowEachUnsuccessfulAnswerAndNeverOverlap)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(waitForPolls(1));
    // While the first poll is out no next poll is scheduled, and a tick of the task sends none.
    EXPECT_FALSE(m_viewModel->pollScheduled());
    // Stands in for a timer tick that comes while an answer is still awaited; the count below must
    // stay at 1.
    m_viewModel->pollNow();
    EXPECT_EQ(m_viewModel->sentAt.size(), 1);
    // Read before the answer is given, so the difference covers the whole wait: 100 ms, less the
    // 5% a coarse timer may be early.
    const qint64 answeredAt = m_viewModel->clock.elapsed();
    m_viewModel->answer(false);
    EXPECT_FALSE(m_dialog->loginChecking());
    ASSERT_TRUE(waitForPolls(2));
    EXPECT_GE(m_viewModel->sentAt[1] - answeredAt, 95) << "the next poll waits a whole interval after the answer";
    m_viewModel->answer(false);
    ASSERT_TRUE(waitForPolls(3));
    EXPECT_EQ(m_opener->reports(), 0);
    EXPECT_FALSE(dialogClosed());
}

TEST_F(YLLoginStateCheckViewControllerTest, ThreeFruitlessManualChecksShowTheSupportAndTheTimeOutStillEndsTheAttempt)
{
    YLFetchingBrowser browser;
    browser.loadsPages = false;
    ASSERT_TRUE(open());
    for (int check = 1; check <= 3; ++check) {
        SCOPED_TRACE(check);
        // After a failed check the button is hidden for the 150 ms of the tips, so a click must
        // wait until it can land.
        YL_WAIT_UNTIL(checkButton()->isVisible() && checkButton()->isEnabled());
        QTest::mouseClick(checkButton(), Qt::LeftButton);
        EXPECT_FALSE(checkButton()->isEnabled()) << "one manual check at a time";
        // Answer the manual check (the newest poll), leaving any automatic one out.
        m_viewModel->pending.takeLast()(false);
        EXPECT_EQ(m_dialog->manualCheckNumber(), check);
        if (check < 3) {
            EXPECT_EQ(m_dialog->checkState(), u"noLogin"_s);
            EXPECT_TRUE(view("noLoginTipsView")->isVisible());
            EXPECT_FALSE(checkButton()->isVisible());
            // The "not signed in" tips go back to the check button by themselves.
            YL_WAIT_UNTIL((m_dialog->checkState()) == (u"check"_s));
        }
    }
    EXPECT_EQ(m_dialog->checkState(), u"checkFailure"_s);
    EXPECT_TRUE(view("loginErrorTipsView")->isVisible());
    EXPECT_TRUE(view("getSupportBtnView")->isVisible());
    EXPECT_FALSE(view("loginDoneTipsView")->isVisible());
    EXPECT_FALSE(m_dialog->viewModel()->pollScheduled()) << "automatic polling stopped";

    // How many automatic polls went out during the three checks depends on the machine, so the
    // count is noted here and compared again at the time-out.
    const qsizetype sent = m_viewModel->sentAt.size();
    QTest::mouseClick(qobject_cast<QPushButton*>(view("getSupportBtnView")), Qt::LeftButton);
    // The sign-in page is not among the visits, because the scripted view model overrides
    // openBrwoserLogin(); the one visit is the support page.
    ASSERT_EQ(browser.visits.size(), 1);
    EXPECT_TRUE(browser.visits[0].url.toString().endsWith(u"/support"_s));

    qsizetype sentAtTimeout = -1;
    qint64 endedAt = 0;
    // Both values are read inside the report, while the view model still exists; by the time the
    // wait below ends it may be deleted with the dialog.
    m_opener->onTimeout = [&] {
        sentAtTimeout = m_viewModel->sentAt.size();
        endedAt = m_viewModel->clock.elapsed();
    };
    EXPECT_TRUE(m_viewModel->timeoutArmed()) << "the failure leaves the time-out running";
    const qint64 startedAt = endAttemptSoon();
    YL_WAIT_UNTIL(m_opener->timeouts == 1);
    EXPECT_EQ(m_opener->successes, 0);
    EXPECT_EQ(sentAtTimeout, sent) << "no poll after the failure";
    // Precise timers never fire early.
    EXPECT_GE(endedAt - startedAt, ShortTimeout);
    YL_WAIT_UNTIL(m_dialog.isNull());
    EXPECT_EQ(m_opener->reports(), 1);
}

TEST_F(YLLoginStateCheckViewControllerTest, AManualSuccessWhileAnAutomaticPollIsOutEndsTheAttemptOnce)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(waitForPolls(1));
    QTest::mouseClick(checkButton(), Qt::LeftButton);
    // The front entry is the automatic poll and the back one the manual check, so takeLast() below
    // answers the manual check first.
    ASSERT_EQ(m_viewModel->pending.size(), 2);
    m_viewModel->pending.takeLast()(true);
    EXPECT_EQ(m_opener->successes, 1);
    // Works because a success closes the dialog without deleting it at once: the view model lives
    // until the event loop runs.
    m_viewModel->answer(true); // the automatic poll, late
    EXPECT_EQ(m_opener->successes, 1);
    EXPECT_EQ(m_opener->timeouts, 0);
    EXPECT_FALSE(m_dialog.isNull() ? false : m_dialog->loginChecking()) << "a late answer still clears the mark";
    YL_WAIT_UNTIL(dialogClosed());
}

TEST_F(YLLoginStateCheckViewControllerTest, TheTimeOutEndsTheAttemptWhileAnAutomaticPollIsStillOut)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(waitForPolls(1));
    // The poll hangs past the time-out; the attempt ends at the time-out all the same, and the
    // poll's answer, arriving as it ends, is ignored.
    qint64 endedAt = 0;
    m_opener->onTimeout = [&] {
        endedAt = m_viewModel->clock.elapsed();
        // The mark has to be set before the opener is told, so that the late success two lines
        // below finds the attempt already over.
        EXPECT_TRUE(m_dialog->checkTimeout());
        EXPECT_GE(m_viewModel->cancels, 1) << "the poll's answer will store nothing";
        m_viewModel->answer(true);
    };
    const qint64 startedAt = endAttemptSoon();
    YL_WAIT_UNTIL(m_opener->timeouts == 1);
    EXPECT_GE(endedAt - startedAt, ShortTimeout);
    EXPECT_EQ(m_opener->successes, 0);
    // Gone with its timers: nothing can report after this.
    YL_WAIT_UNTIL(m_dialog.isNull());
    EXPECT_EQ(m_opener->reports(), 1);
}

TEST_F(YLLoginStateCheckViewControllerTest, TheThirdManualFailureWhileAPollIsOutStillTimesOut)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(waitForPolls(1));
    // The first automatic poll stays unanswered throughout, which holds back further ones, so the
    // newest entry is the manual check each round.
    for (int check = 1; check <= 3; ++check) {
        YL_WAIT_UNTIL(checkButton()->isVisible() && checkButton()->isEnabled());
        QTest::mouseClick(checkButton(), Qt::LeftButton);
        m_viewModel->pending.takeLast()(false);
    }
    ASSERT_EQ(m_dialog->checkState(), u"checkFailure"_s);
    // An unsuccessful answer would normally schedule the next poll; after the failure it may only
    // clear the checking mark.
    m_viewModel->answer(false); // the automatic poll answers after the failure
    EXPECT_FALSE(m_dialog->loginChecking());
    EXPECT_EQ(m_opener->reports(), 0);
    EXPECT_FALSE(m_viewModel->pollScheduled()) << "no poll after the failure";
    endAttemptSoon();
    YL_WAIT_UNTIL(m_opener->timeouts == 1);
    YL_WAIT_UNTIL(m_dialog.isNull());
    EXPECT_EQ(m_opener->reports(), 1);
}

TEST_F(YLLoginStateCheckViewControllerTest, ClosingTellsTheOpenerNothingAndLateAnswersChangeNothing)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(waitForPolls(1));
    QTest::mouseClick(checkButton(), Qt::LeftButton);
    m_dialog->closeDialog();
    // Checked before the event loop runs again: closing must stop the timers at once, not when the
    // dialog is deleted.
    EXPECT_TRUE(m_dialog->cancelLogin());
    EXPECT_FALSE(m_dialog->viewModel()->pollScheduled());
    EXPECT_FALSE(m_dialog->viewModel()->timeoutArmed());
    // One answer for the automatic poll and one for the manual check. Both say signed in, yet
    // neither may reach the opener.
    m_viewModel->answer(true);
    m_viewModel->answer(true);
    // Gone with its timers: the time-out can no longer report either.
    YL_WAIT_UNTIL(m_dialog.isNull());
    EXPECT_EQ(m_opener->reports(), 0);
}

TEST_F(YLLoginStateCheckViewControllerTest, RetryInTheTimeoutDialogReachesTheOpenerAndCloses)
{
    auto* dialog = qobject_cast<YLLoginTimeoutViewController*>(
        m_opener->openDialog(YLLoginScenes::Storyboard, u"YLLoginTimeoutViewController"_s));
    ASSERT_TRUE(dialog);
    // The dialog sits inside this sheet, so waiting for the sheet to be deleted shows that the
    // whole thing closed, not just its content.
    QPointer<QWidget> sheet = dialog->parentWidget();
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"clickRetryBtnView"_s), Qt::LeftButton);
    EXPECT_EQ(m_opener->retries, 1);
    YL_WAIT_UNTIL(sheet.isNull());
}

TEST_F(YLLoginStateCheckViewControllerTest, ScreenshotsInChineseAndEnglish)
{
    for (const QString& lang : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        YLI18n::changeLanguage(lang);
        ASSERT_TRUE(open());
        YLTestSupport::saveScreenshot(m_dialog, u"login-statecheck-check-"_s + lang);
        // The tips start further left in English, at 35 instead of 45.
        const int doneTipsX = lang == I18N_LANG_EN_US ? 35 : 45;
        EXPECT_EQ(view("loginDoneTipsView")->x(), doneTipsX);
        m_dialog->updateCheckState(u"noLogin"_s);
        YLTestSupport::saveScreenshot(m_dialog, u"login-statecheck-nologin-"_s + lang);
        m_dialog->updateCheckState(u"checkFailure"_s);
        EXPECT_TRUE(view("getSupportBtnView")->isVisible());
        YLTestSupport::saveScreenshot(m_dialog, u"login-statecheck-failure-"_s + lang);
        m_dialog->updateCheckState(u"unknown"_s);
        EXPECT_EQ(m_dialog->checkState(), u"checkFailure"_s) << "an unknown state changes nothing";
        QTest::mouseClick(qobject_cast<QPushButton*>(view("closeBtnView")), Qt::LeftButton);
        YL_WAIT_UNTIL(dialogClosed());
        // The opener is shared by both rounds, so zero here also covers the round before.
        EXPECT_EQ(m_opener->reports(), 0);

        auto* timeout = m_opener->openDialog(YLLoginScenes::Storyboard, u"YLLoginTimeoutViewController"_s);
        ASSERT_TRUE(timeout);
        YLTestSupport::saveScreenshot(timeout, u"login-timeout-"_s + lang);
        if (lang == I18N_LANG_EN_US)
            EXPECT_EQ(timeout->findChild<QPushButton*>(u"clickRetryBtnView"_s)->geometry(), QRect(93, 90, 80, 30));
        timeout->closeDialog(nullptr);
    }
}

} // namespace
