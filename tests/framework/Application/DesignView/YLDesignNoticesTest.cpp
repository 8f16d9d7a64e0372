/*
 * Opens the design window's notices (upgrade tip, exceeded limit, no team, forced update, plug-in
 * update, app limit) and checks their texts and where their buttons lead. Pages are reached
 * through the window's routes and dialogs through openDialog() on the page showing, each with a
 * map of parameters. Addresses end up in m_browser.visits, which the tests clear before counting.
 * Most loops build a window per row or language and reset it at the end, so that no page or dialog
 * carries over.
 */
#include "Application/Common/YLURLConfig.h"
#include "Application/Design/Model/YLDesignTeamInfo.h"
#include "Application/Design/View/Notice/YLDesignCreateAppLimitViewController.h"
#include "Application/Design/View/Notice/YLDesignForceUpdateViewController.h"
#include "Application/Design/View/Notice/YLDesignNoTeamViewController.h"
#include "Application/Design/View/Notice/YLDesignPluginUpgradeInfoViewController.h"
#include "Application/Design/View/Notice/YLDesignUpgradeTeamTipViewController.h"
#include "Application/Design/View/Notice/YLDesignUpgradeTeamViewController.h"
#include "Application/Design/ViewModel/YLDesignSimpleViewModel.h"

#include "YLDesignPagesTestSupport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// The licence version given here is the plan that purchaseURL() passes on when a team renews.
YLDesignTeamInfo team(const QString& id, const QString& version)
{
    YLDesignTeamInfo info;
    info.id = id;
    info.name = u"Studio"_s;
    info.license.version = version;
    return info;
}

class YLDesignNoticesTest : public YLDesignDialogPagesTest
{
protected:
    // Built from the language, domain and login type in the login cache, so the expected address
    // follows whoever is signed in. A missing language becomes an empty text.
    QString homeDomain() const
    {
        return YLURLConfig::getURLs(YLLoginCache::userLang().value_or(QString()), YLLoginCache::userDomain(),
                                    YLLoginCache::loginType() == LOGIN_TYPE_PD)
            .value(u"homeDomain"_s);
    }

    // The query of the last address the browser was given.
    QUrlQuery lastQuery() const
    {
        // Without a visit the query is empty, so a comparison fails in the ordinary way and last()
        // is not called on an empty list.
        return m_browser.visits.isEmpty() ? QUrlQuery() : QUrlQuery(m_browser.visits.last().url);
    }
};

} // namespace

TEST_F(YLDesignNoticesTest, PurchasePageAsksForThePlanByState)
{
    struct Row
    {
        const char* name;
        int state;
        YLDesignTeamInfo team;
        QString license;
    };
    // Only state 1 asks for "ent" whatever the team has; the other states ask for the team's own
    // version, as state 0 with "basic" gives "basic". In the last row an unescaped "&" would start
    // a second parameter and an unescaped "#" would cut the query short.
    const QList<Row> rows{
        {"FreeTeamBuysTheEnterprisePlan", 1, team(u"team-1"_s, u"pro"_s), u"ent"_s},
        {"ExpiredTeamRenewsItsOwnPlan", 2, team(u"team-1"_s, u"pro"_s), u"pro"_s},
        {"AnyOtherStateRenewsItsOwnPlan", 0, team(u"team-7"_s, u"basic"_s), u"basic"_s},
        // Values from the service stay one value each.
        {"ServiceTextCannotAddParameters", 2, team(u"t&payment=free"_s, u"pro#x"_s), u"pro#x"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QUrl url = YLDesignSimpleViewModel::purchaseURL(u"https://home.example"_s, row.state, row.team);
        // The query is taken off, so this compares only the host and path.
        EXPECT_EQ(url.toString(QUrl::RemoveQuery), u"https://home.example/buy/order"_s);
        const QUrlQuery query(url);
        // Fully decoded, so that the escaped "&" and "#" come back as the characters the service
        // sent.
        EXPECT_EQ(query.queryItemValue(u"license"_s, QUrl::FullyDecoded), row.license);
        EXPECT_EQ(query.queryItemValue(u"teamID"_s, QUrl::FullyDecoded), row.team.id);
        // Asks for every value of the key: a "payment" that slipped in from the team's id would
        // show up as a second entry.
        EXPECT_EQ(query.allQueryItemValues(u"payment"_s), QStringList{u"annual"_s});
    }
}

TEST_F(YLDesignNoticesTest, UpgradeTipTextsByStateAndItsPurchasePage)
{
    struct Row
    {
        int state;
        const char* tips;
        const char* button;
    };
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        showWindow(language);
        auto* home = qobject_cast<YLViewController*>(content());
        ASSERT_TRUE(home);
        // The null texts of state 3 stand for labels that are expected to be empty.
        for (const Row& row : {Row{1, "design_view_upgrade_team_tips_free_title", "common_view_btn_upgrade_team"},
                               Row{2, "design_view_upgrade_team_tips_renew_title", "common_view_btn_renew_team"},
                               Row{3, nullptr, nullptr}}) {
            SCOPED_TRACE(row.state);
            // Cleared for each row, so that the count of one below belongs to this row's click.
            m_browser.visits.clear();
            YLViewController* tip =
                home->openDialog(u"YLDesignView"_s, u"YLDesignUpgradeTeamTipViewController"_s,
                                 QVariantMap{{u"state"_s, row.state},
                                             {u"teamInfo"_s, QVariant::fromValue(team(u"team-9"_s, u"pro"_s))}});
            ASSERT_TRUE(tip);
            // A state other than 1 or 2 keeps the scene's own texts.
            EXPECT_EQ(child<QLabel>(tip, "tipsContentView")->text(), row.tips ? text(row.tips) : QString());
            EXPECT_EQ(child<QPushButton>(tip, "upgradeBtnView")->text(), row.button ? text(row.button) : QString());
            // State 3 has no texts and so no picture worth keeping.
            if (row.state != 3)
                screenshot(tip, u"design-notice-upgrade-tip-%1"_s.arg(row.state));
            click(child(tip, "upgradeBtnView"));
            ASSERT_EQ(m_browser.visits.size(), 1);
            // State 3 falls under renewal like state 2, so it asks for the team's own "pro".
            EXPECT_EQ(lastQuery().queryItemValue(u"license"_s), row.state == 1 ? u"ent"_s : u"pro"_s);
            EXPECT_EQ(lastQuery().queryItemValue(u"teamID"_s), u"team-9"_s);
            EXPECT_TRUE(m_browser.visits.last().url.toString().startsWith(homeDomain() + u"/buy/order?"_s));
            // The page opened in the browser; the dialog stays until closed.
            EXPECT_EQ(dialog<YLDesignUpgradeTeamTipViewController>(), tip);
            click(child(tip, "closeBtnView"));
            YL_TRY_VERIFY(shownDialogs() == 0);
        }
        m_window.reset();
    }
}

TEST_F(YLDesignNoticesTest, ExceededLimitPageLeadsToPurchasePricesAndHome)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        m_browser.visits.clear();
        showWindow(language);
        // The message carries markup around "over"; the search below looks for the bare word and
        // so finds it in a label whether or not the tags are interpreted.
        m_window->navigatorByPath(u"/design/exceedLimit"_s,
                                  QVariantMap{{u"state"_s, 1},
                                              {u"teamInfo"_s, QVariant::fromValue(team(u"team-4"_s, u"pro"_s))},
                                              {u"message"_s, u"<b>over</b>"_s}});
        auto* limit = page<YLDesignUpgradeTeamViewController>();
        ASSERT_TRUE(limit);
        // The run's message is not shown.
        for (QLabel* label : limit->findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains(u"over"_s));
        screenshot(limit, u"design-notice-exceed-limit"_s);
        // The order of these two clicks fixes the order of the visits: index 0 is the purchase
        // page and index 1 the price page.
        click(child(limit, "upgradeBtnView"));
        click(child(limit, "lookDetailBtnView"));
        ASSERT_EQ(m_browser.visits.size(), 2);
        EXPECT_EQ(QUrlQuery(m_browser.visits[0].url).queryItemValue(u"license"_s), u"ent"_s);
        EXPECT_EQ(QUrlQuery(m_browser.visits[0].url).queryItemValue(u"teamID"_s), u"team-4"_s);
        // The price address is taken for the language of this pass, since it is looked up by
        // language.
        EXPECT_EQ(m_browser.visits[1].url, QUrl(YLURLConfig::getURLs(language, YLLoginCache::userDomain(),
                                                                     YLLoginCache::loginType() == LOGIN_TYPE_PD)
                                                    .value(u"priceUrl"_s)));
        // Opening addresses in the browser does not leave the page; only the next click does.
        EXPECT_EQ(page<YLDesignUpgradeTeamViewController>(), limit);
        click(child(limit, "backHomeBtnView"));
        YL_TRY_VERIFY(isHome());
        m_window.reset();
    }
}

TEST_F(YLDesignNoticesTest, NoTeamPageNamesTheUserAndChangingUserKeepsTheStore)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        // Repeated on each pass, because changing the user below signs out.
        signInAs(u"standin-token-ana"_s);
        const QJsonObject userBefore = YLLoginCache::userInfo().value_or(QJsonObject());
        showWindow(language);
        // Watches the view model without keeping it alive, so it turns null once the window has
        // let go of it and it is deleted.
        QPointer<QObject> keptHome = m_window->homeViewModel();
        m_window->navigatorByPath(u"/design/noteam"_s,
                                  QVariantMap{{u"userInfo"_s, QVariantMap{{u"name"_s, u"Ana <i>Li</i>"_s}}}});
        auto* noTeam = page<YLDesignNoTeamViewController>();
        ASSERT_TRUE(noTeam);
        // The key's text and the name, with nothing between them.
        EXPECT_EQ(child<QLabel>(noTeam, "userNameView")->text(),
                  text("design_view_noteam_button_current_user") + u"Ana <i>Li</i>"_s);
        // As plain text, a name with tags such as "<i>" appears as it was entered.
        EXPECT_EQ(child<QLabel>(noTeam, "userNameView")->textFormat(), Qt::PlainText);
        screenshot(noTeam, u"design-notice-noteam"_s);

        m_browser.visits.clear();
        click(child(noTeam, "lookDetailBtnView"));
        ASSERT_EQ(m_browser.visits.size(), 1);

        click(child(noTeam, "changeUserBtnView"));
        // Waits for any page other than this one, because which sign-in page follows does not
        // matter here.
        YL_TRY_VERIFY(content() && content()->objectName() != u"YLDesignNoTeamViewController"_s);
        EXPECT_FALSE(YLLoginCache::isLogin());
        // Signing out ends the login state but leaves the stored user record exactly as it was.
        EXPECT_EQ(YLLoginCache::userInfo().value_or(QJsonObject()), userBefore);
        // The window has to drop the model at once, so that the next user does not start with the
        // data of this one.
        EXPECT_FALSE(m_window->homeViewModel());
        // The dropped view model goes once the event loop has run.
        YL_TRY_VERIFY(!keptHome);
        m_window.reset();
    }
}

TEST_F(YLDesignNoticesTest, UpdateNoticesOpenOnlyWebAddresses)
{
    struct Row
    {
        const char* name;
        QString downloadURL;
        bool opened;
    };
    // Only the first address may reach the browser; the other two have schemes that are refused
    // with a message.
    const QList<Row> rows{
        {"Https", u"https://downloads.example/plugin-5.1.zip"_s, true},
        {"FileAddress", u"file:///etc/passwd"_s, false},
        {"CustomScheme", u"javascript:alert(1)"_s, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_browser.visits.clear();
        // Removes messages of the previous row, which would otherwise be found again by the check
        // on toasts().
        YLMessage::resetForTesting();
        showWindow();
        m_window->navigatorByName(u"forceUpdate"_s, QVariantMap{{u"downloadURL"_s, row.downloadURL}});
        auto* force = page<YLDesignForceUpdateViewController>();
        ASSERT_TRUE(force);
        click(child(force, "updateBtn"));
        EXPECT_EQ(m_browser.visits.size(), row.opened ? 1 : 0);
        // Exactly one of the two happens: either the browser opens or the message appears.
        EXPECT_EQ(toasts().contains(text("design_tips_invalid_link")), !row.opened);
        // There is no way back: the page stays.
        EXPECT_EQ(page<YLDesignForceUpdateViewController>(), force);

        const QVariantMap payload{{u"version"_s, u"5.1.0"_s},
                                  {u"updateLog"_s, u"<h1>Faster</h1>\nfixes"_s},
                                  {u"downloadURL"_s, row.downloadURL},
                                  {u"stars"_s, 4}};
        // The dialog is opened on top of the forced-update page and gets the same address, so both
        // buttons are held to one rule.
        YLViewController* info =
            force->openDialog(u"YLDesignView"_s, u"YLDesignPluginUpgradeInfoViewController"_s, payload);
        ASSERT_TRUE(info);
        // The expected text is the translation with its "%@" placeholder replaced by the version.
        EXPECT_EQ(child<QLabel>(info, "updateVersionView")->text(),
                  text("design_view_upgrade_plugin_version_title").replace(u"%@"_s, u"5.1.0"_s));
        // The tags and the line break come back unchanged, so the log is shown as text and not
        // rendered.
        EXPECT_EQ(child<QPlainTextEdit>(info, "updateLogView")->toPlainText(), u"<h1>Faster</h1>\nfixes"_s);
        click(child(info, "upgradeBtnView"));
        // The visits of page and dialog add up: 1 + 1 = 2 for the https row, 0 for the others.
        EXPECT_EQ(m_browser.visits.size(), row.opened ? 2 : 0);
        EXPECT_EQ(dialog<YLDesignPluginUpgradeInfoViewController>(), info);
        click(child(info, "cancelBtnView"));
        YL_TRY_VERIFY(shownDialogs() == 0);
        m_window.reset();
    }
}

TEST_F(YLDesignNoticesTest, NoticeScreensInBothLanguages)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        showWindow(language);
        m_window->navigatorByName(u"forceUpdate"_s, QVariantMap{{u"downloadURL"_s, u"https://d.example/p.zip"_s}});
        screenshot(content(), u"design-notice-force-update"_s);
        // The page now showing serves as the opener for both dialogs.
        auto* shown = qobject_cast<YLViewController*>(content());
        ASSERT_TRUE(shown);
        YLViewController* limit = shown->openDialog(
            u"YLDesignView"_s, u"YLDesignCreateAppLimitViewController"_s,
            QVariantMap{{u"state"_s, 1}, {u"teamInfo"_s, QVariant::fromValue(team(u"team-2"_s, u"pro"_s))}});
        ASSERT_TRUE(limit);
        EXPECT_EQ(child<QLabel>(limit, "limitTipsTextView")->text(), text("design_view_create_app_limit_tips"));
        screenshot(limit, u"design-notice-app-limit"_s);
        // Closed before the next dialog opens, so that the second picture shows only its own
        // dialog.
        limit->closeDialog(nullptr);
        YLViewController* info = shown->openDialog(u"YLDesignView"_s, u"YLDesignPluginUpgradeInfoViewController"_s,
                                                   QVariantMap{{u"version"_s, u"5.1.0"_s},
                                                               {u"updateLog"_s, u"Faster uploads"_s},
                                                               {u"downloadURL"_s, u"https://d.example/p.zip"_s}});
        ASSERT_TRUE(info);
        screenshot(info, u"design-notice-plugin-upgrade"_s);
        m_window.reset();
    }
}

TEST_F(YLDesignNoticesTest, UpgradeCheckForcesTheUpdateOnlyForFiveStars)
{
    struct Row
    {
        const char* name;
        YLStandinReply reply;
        bool forced;
        bool offered;
    };
    const QJsonObject newer{
        {u"version"_s, u"5.1.0"_s}, {u"updateLog"_s, u"Faster"_s}, {u"downloadURL"_s, u"https://d.example/p.zip"_s}};
    QJsonObject required = newer;
    required.insert(u"stars"_s, 5);
    QJsonObject optional = newer;
    optional.insert(u"stars"_s, 4);
    // The first envelope value decides whether there is an update at all: the third row sends the
    // same five stars as the first, but with 0, and nothing may happen. Only with 1 do the stars
    // choose between forcing and offering. A dropped connection counts as no update.
    const QList<Row> rows{
        {"FiveStarsForceTheUpdate", YLStandinReply::envelope(1, u""_s, required), true, false},
        {"FourStarsOfferIt", YLStandinReply::envelope(1, u""_s, optional), false, true},
        {"NoNewerVersion", YLStandinReply::envelope(0, u""_s, required), false, false},
        {"NoAnswer", YLStandinReply::dropped(), false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        showWindow();
        YLDesignHomeViewModel* home = homeViewModel();
        // Navigation as the home page wires it.
        QObject::connect(
            home, &YLDesignHomeViewModel::navigateByName, m_window.get(),
            [this](const QString& name, const YLRouteParams& params) { m_window->navigatorByName(name, params); });
        // Other keys pass through the same signal, so the flag is set only by the upgrade key and
        // then stays set.
        bool offered = false;
        QObject::connect(home, &YLDesignHomeViewModel::updateView, home, [&](const QString& key) {
            offered = offered || key == DESIGN_UPDATE_VIEW_HOME_UPGRADE_PLUGIN;
        });
        // Without this, the wait for the request below could be met by the one the previous row
        // left.
        m_standin.clearReceived();
        m_standin.scriptApi(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s, row.reply);
        home->getPluginLastVersion();
        // Shows only that the request arrived. The reply is handled later, so each branch below
        // waits for its own sign of that.
        YL_TRY_VERIFY(!m_standin.receivedApi(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s).isEmpty());
        if (row.forced) {
            YL_TRY_VERIFY(page<YLDesignForceUpdateViewController>());
        } else if (row.offered) {
            YL_TRY_VERIFY(offered);
        } else {
            // A later request answered proves the check's reply has come and gone.
            QObject context;
            bool answered = false;
            // Both callbacks set the flag: what counts is that an answer came, not whether it was
            // a success.
            m_request->get(
                u"user/info"_s, {}, {}, &context, [&](const QJsonValue&) { answered = true; },
                [&](const YLError&) { answered = true; });
            YL_TRY_VERIFY(answered);
        }
        auto* force = page<YLDesignForceUpdateViewController>();
        // Checked for each row, so an offered update that also forced the page, or the reverse,
        // fails as well.
        EXPECT_EQ(bool(force), row.forced);
        // EXPECT_EQ does not stop the test, so a missing page must not be dereferenced.
        if (force) {
            EXPECT_EQ(force->downloadURL(), u"https://d.example/p.zip"_s);
        }
        EXPECT_EQ(offered, row.offered);
        m_window.reset();
    }
}
