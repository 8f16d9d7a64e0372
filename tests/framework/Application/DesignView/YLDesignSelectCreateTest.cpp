#include "Application/Design/View/Notice/YLDesignCreateAppLimitViewController.h"
#include "Application/Design/View/Select/YLDesignSelectCreateViewController.h"
#include "Application/Design/View/Select/YLDesignSelectCreateViewDelegate.h"

#include "YLDesignPagesTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Opens the create dialog as a picker does and keeps what it is told.
class CreateOpener final : public YLViewController, public YLDesignSelectCreateViewDelegate
{
public:
    // Holds what the dialog reported, in order. An empty list means that the opener has not been
    // told anything, which some refusals require.
    QStringList events;

    void createSuccess(const QJsonObject& payload) override
    {
        events.append(u"success "_s + payload.value(u"_id"_s).toString());
    }
    // Keeps the error code, so a failed comparison shows which error arrived.
    void createFailure(const YLError& error) override { events.append(u"failure %1"_s.arg(error.code)); }
};

// Puts CreateOpener in the place of the app picker, so the dialog is opened from a page that
// implements its delegate.
class YLDesignSelectCreateTest : public YLDesignDialogPagesTest
{
protected:
    void SetUp() override
    {
        YLDesignDialogPagesTest::SetUp();
        YLStoryboard::registerScene(u"YLDesignView"_s, u"YLDesignSelectAppViewController"_s,
                                    [] { return new CreateOpener; });
    }

    // The window with the user's lists loaded, on a page that opens the dialog.
    CreateOpener* showOpener(const QString& language = I18N_LANG_ZH_CN)
    {
        // The lists are loaded before the navigation, so the opener appears with a team, an app
        // and a group already selected.
        showWindow(language);
        homeViewModel()->getTeamsAndDefaultTeam();
        YLDesignHomeViewModel* home = homeViewModel();
        // The wait sits in a lambda returning void, because a check that leaves with a bare return
        // would not compile in a function that returns a pointer.
        [&] { YL_TRY_VERIFY(home->selectedGroupInfo() && !home->isLoading()); }();
        m_window->navigatorByPath(u"/design/select/app"_s, std::nullopt);
        return page<CreateOpener>();
    }

    YLDesignSelectCreateViewController* openCreate(CreateOpener* opener, const QString& type, const QString& paths,
                                                   const QString& parentID)
    {
        // The dialog reads its input by these keys. The view model goes in as a QObject pointer,
        // so the map does not own it and it must outlive the dialog.
        opener->openDialog(u"YLDesignView"_s, u"YLDesignSelectCreateViewController"_s,
                           QVariantMap{{u"createType"_s, type},
                                       {u"createPaths"_s, paths},
                                       {u"createParentID"_s, parentID},
                                       {u"homeViewModel"_s, QVariant::fromValue<QObject*>(homeViewModel())}});
        return dialog<YLDesignSelectCreateViewController>();
    }

    static void type(YLDesignSelectCreateViewController* create, const QString& name)
    {
        // The keys are added to the text already in the field, as a user's typing would be;
        // nothing is cleared first.
        auto* input = child<QLineEdit>(create, "createInputView");
        input->setFocus();
        QTest::keyClicks(input, name);
    }
};

} // namespace

// Creates four records at different places and checks the dialog's look as well as the request it
// sends. An empty parent ID means the top level, while the ID root counts as a place inside and
// shows its path.
TEST_F(YLDesignSelectCreateTest, TheBodyFollowsWhereTheRecordGoes)
{
    struct Row
    {
        const char* name;
        QString type;
        QString parentID;
        QString paths;
        QString endpoint;
        QString parentKey;
    };
    const QList<Row> rows{
        {"AppFromThePage", u"app"_s, u""_s, u"root"_s, u"app"_s, u"appSetID"_s},
        {"AppFromASetRow", u"app"_s, u"set-mobile"_s, u"Top level/Mobile"_s, u"app"_s, u"appSetID"_s},
        {"GroupFromThePage", u"group"_s, u""_s, u"root"_s, u"group"_s, u"parentID"_s},
        {"GroupFromTheRootRow", u"group"_s, u"root"_s, u"Top level"_s, u"group"_s, u"parentID"_s},
    };
    CreateOpener* opener = showOpener();
    ASSERT_TRUE(opener);
    // Read once, before anything is created. The group rows run after the app rows and still
    // expect this app ID, so creating an app must not change the app that groups go to.
    const QString teamID = homeViewModel()->selectedTeamInfo()->id;
    const QString appID = homeViewModel()->selectedAppInfo()->_id;
    // The dialog's height by whether it shows the path row; its title may make both taller.
    QMap<bool, int> heights;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_standin.clearReceived();
        opener->events.clear();
        YLDesignSelectCreateViewController* create = openCreate(opener, row.type, row.paths, row.parentID);
        ASSERT_TRUE(create);
        const bool topLevel = row.parentID.isEmpty();
        // The path row shows only inside a set or group.
        EXPECT_EQ(child(create, "createPathView")->isVisible(), !topLevel);
        EXPECT_GE(create->height(), topLevel ? 136 : 186);
        // On the first visit the default value makes this compare the height with itself. Later
        // rows of the same kind must match the height stored then.
        EXPECT_EQ(heights.value(topLevel, create->height()), create->height());
        heights.insert(topLevel, create->height());
        if (!topLevel)
            EXPECT_EQ(child<QLabel>(create, "createPathView")->text(), row.paths);
        EXPECT_EQ(child<QLabel>(create, "createTitleView")->text(),
                  text(row.type == u"app"_s ? "design_view_create_app_title" : "design_view_create_group_title"));
        auto* ok = child<QPushButton>(create, "okBtnView");
        EXPECT_FALSE(ok->isEnabled());
        // A single space already enables the button, so the name is not trimmed before the check;
        // only an empty field disables it.
        type(create, u" "_s);
        EXPECT_TRUE(ok->isEnabled());
        child<QLineEdit>(create, "createInputView")->clear();
        EXPECT_FALSE(ok->isEnabled());
        // Typed text the key simulator cannot produce is put in whole.
        child<QLineEdit>(create, "createInputView")->setText(u" Café & Co "_s);
        screenshot(create, u"design-create-%1-%2"_s.arg(row.type, topLevel ? u"top"_s : u"inside"_s));
        click(ok);

        YL_TRY_VERIFY(!opener->events.isEmpty());
        YL_TRY_VERIFY(shownDialogs() == 0);
        ASSERT_EQ(opener->events.size(), 1);
        EXPECT_TRUE(opener->events.first().startsWith(u"success "_s)) << opener->events.first().toStdString();
        // Received requests were cleared at the start of the round, so exactly one PUT belongs to
        // this row.
        const QList<YLStandinRequest> sent = m_standin.receivedApi(u"PUT"_s, row.endpoint);
        ASSERT_EQ(sent.size(), 1);
        const QJsonObject body = sent.first().json().toObject();
        // The name goes as typed, spaces and all.
        EXPECT_EQ(body.value(u"name"_s).toString(), u" Café & Co "_s);
        // The parent goes under appSetID for an app and parentID for a group. It is sent as given,
        // including the ID root.
        EXPECT_EQ(body.value(row.parentKey).toString(), row.parentID);
        if (row.type == u"app"_s) {
            EXPECT_EQ(body.value(u"visibility"_s).toString(), u"private"_s);
            EXPECT_EQ(body.value(u"type"_s).toString(), u"app"_s);
            EXPECT_EQ(body.value(u"teamID"_s).toString(), teamID);
        } else {
            EXPECT_EQ(body.value(u"appID"_s).toString(), appID);
            EXPECT_EQ(body.value(u"moduleID"_s).toString(), u""_s);
        }
    }
    ASSERT_EQ(heights.size(), 2);
    // The key is true for the top level, so this subtracts the dialog without the path row from
    // the one with it, for example 186 - 136 = 50.
    EXPECT_EQ(heights.value(false) - heights.value(true), 50) << "the path row's 50 points";
}

TEST_F(YLDesignSelectCreateTest, FailuresReachTheOpenerAndChangeNoList)
{
    struct Row
    {
        const char* name;
        QString type;
        YLStandinReply reply;
        // Whether the dialog closes with a failure (else it stays open).
        bool fails;
    };
    // The replies cover a lost connection, a body that is not JSON, an array where a record is
    // expected, and refusals by code. The opener must hear a failure for each of them.
    const QList<Row> rows{
        {"DroppedConnectionWhileCreatingAnApp", u"app"_s, YLStandinReply::dropped(), true},
        {"DroppedConnectionWhileCreatingAGroup", u"group"_s, YLStandinReply::dropped(), true},
        {"AppReplyOfTheWrongShape", u"app"_s, YLStandinReply::raw(200, "<html>busy</html>", "text/html"), true},
        {"GroupReplyWithoutTheRecord", u"group"_s, YLStandinReply::ok(QJsonArray{1, 2}), true},
        {"GroupRefused", u"group"_s, YLStandinReply::envelope(3, u"no"_s), true},
        // A refusal with a code of no listed meaning is still a refusal.
        {"AppCodeTheServiceGivesNoMeaning", u"app"_s, YLStandinReply::envelope(7, u"later"_s), true},
    };
    CreateOpener* opener = showOpener();
    ASSERT_TRUE(opener);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        opener->events.clear();
        YLDesignHomeViewModel* home = homeViewModel();
        // Lists and selection are copied before the request, to be compared once the dialog has
        // closed.
        const auto apps = home->appInfos();
        const auto groups = home->groupInfos();
        const auto app = home->selectedAppInfo();
        const auto group = home->selectedGroupInfo();
        // The type doubles as the endpoint, since apps are created under app and groups under
        // group.
        m_standin.scriptApi(u"PUT"_s, row.type, row.reply);
        YLDesignSelectCreateViewController* create = openCreate(opener, row.type, u"root"_s, QString());
        ASSERT_TRUE(create);
        type(create, u"New"_s);
        click(child(create, "okBtnView"));
        if (row.fails) {
            // Waits for exactly one event, so a failure reported twice would not pass.
            YL_TRY_VERIFY(opener->events.size() == 1);
            EXPECT_TRUE(opener->events.first().startsWith(u"failure"_s));
            YL_TRY_VERIFY(shownDialogs() == 0);
        } else {
            YL_TRY_VERIFY(!m_standin.receivedApi(u"PUT"_s, row.type).isEmpty());
            // A later request answered proves the creation's reply has come and gone.
            QObject context;
            bool answered = false;
            m_request->get(
                u"user/info"_s, {}, {}, &context, [&](const QJsonValue&) { answered = true; },
                [&](const YLError&) { answered = true; });
            YL_TRY_VERIFY(answered);
            // The dialog waits for the user.
            EXPECT_TRUE(opener->events.isEmpty());
            EXPECT_EQ(dialog<YLDesignSelectCreateViewController>(), create);
            click(child(create, "cancelBtnView"));
            YL_TRY_VERIFY(shownDialogs() == 0);
        }
        EXPECT_EQ(home->appInfos(), apps);
        EXPECT_EQ(home->groupInfos(), groups);
        EXPECT_EQ(home->selectedAppInfo(), app);
        EXPECT_EQ(home->selectedGroupInfo(), group);
        // Keeps the requests of this row out of the next one.
        m_standin.clearReceived();
    }
}

TEST_F(YLDesignSelectCreateTest, TheAppLimitOpensItsNoticeOverTheDialog)
{
    CreateOpener* opener = showOpener();
    ASSERT_TRUE(opener);
    // Code 402 is handled apart from other refusals: the notice opens, the create dialog stays
    // beneath it, and the opener is told nothing yet.
    m_standin.scriptApi(u"PUT"_s, u"app"_s, YLStandinReply::envelope(402, u"limit"_s));
    YLDesignSelectCreateViewController* create = openCreate(opener, u"app"_s, u"root"_s, QString());
    type(create, u"One more"_s);
    click(child(create, "okBtnView"));
    YL_TRY_VERIFY(dialog<YLDesignCreateAppLimitViewController>());
    EXPECT_EQ(dialog<YLDesignSelectCreateViewController>(), create);
    EXPECT_TRUE(opener->events.isEmpty());

    // Code 1: the service's words as a toast, and the dialog closes without a choice.
    click(child(dialog<YLDesignCreateAppLimitViewController>(), "closeBtnView"));
    YL_TRY_VERIFY(!dialog<YLDesignCreateAppLimitViewController>());
    // Set after the first reply has been used up. The typed name is still in the field, so
    // pressing confirm again sends a second request without more typing.
    m_standin.scriptApi(u"PUT"_s, u"app"_s, YLStandinReply::envelope(1, u"<b>Name taken</b>"_s));
    click(child(create, "okBtnView"));
    YL_TRY_VERIFY(shownDialogs() == 0);
    // The tags are part of the expected text, so the service's words must reach the toast
    // unchanged.
    EXPECT_TRUE(toasts().contains(u"<b>Name taken</b>"_s));
    // Unlike codes 3 and 7 in the failure test, code 1 closes the dialog without createFailure,
    // because the toast has already told the user.
    EXPECT_TRUE(opener->events.isEmpty());
}

TEST_F(YLDesignSelectCreateTest, ConfirmWaitsForTheReplySoTwoPressesCreateOne)
{
    CreateOpener* opener = showOpener();
    ASSERT_TRUE(opener);
    for (const QString& type : {u"app"_s, u"group"_s}) {
        SCOPED_TRACE(type.toStdString());
        opener->events.clear();
        m_standin.clearReceived();
        // The delay of 300 ms keeps the request open long enough to press, type and call again
        // before the reply arrives.
        m_standin.scriptApi(
            u"PUT"_s, type,
            YLStandinReply::ok(QJsonObject{{u"_id"_s, u"made-"_s + type}, {u"name"_s, u"Twice"_s}}).delayed(300));
        YLDesignSelectCreateViewController* create = openCreate(opener, type, u"root"_s, QString());
        ASSERT_TRUE(create);
        // The loop variable hides the helper of the same name, so the helper is called with its
        // class.
        YLDesignSelectCreateTest::type(create, u"Twice"_s);
        auto* confirm = child<QPushButton>(create, "okBtnView");
        click(confirm);
        EXPECT_FALSE(confirm->isEnabled()) << "the confirm button waits for the reply";
        // Typing does not bring it back while the request runs, and a direct call sends nothing.
        YLDesignSelectCreateTest::type(create, u"!"_s);
        EXPECT_FALSE(confirm->isEnabled());
        // Goes around the disabled button, so it proves that createTask itself refuses to run
        // while a request is open.
        create->createTask();
        YL_TRY_VERIFY(opener->events.size() == 1);
        EXPECT_EQ(opener->events.first(), u"success made-"_s + type);
        // Counted after the reply has been reported, so a second request from the direct call
        // would show up here.
        EXPECT_EQ(m_standin.receivedApi(u"PUT"_s, type).size(), 1);
        YL_TRY_VERIFY(shownDialogs() == 0);
    }
}
