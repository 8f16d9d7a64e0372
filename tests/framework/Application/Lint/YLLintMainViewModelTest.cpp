#include "Application/Lint/ViewModel/YLLintMainViewModel.h"

#include "Application/Common/YLCommonApi.h"
#include "Application/Common/YLMemorySecureStore.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "support/YLStandinSession.h"
#include "framework/Application/YLShellFakes.h"
#include "support/YLTestWait.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What the view model asked of its page, in order.
class PageRecorder : public QObject
{
public:
    // Records what the view model asks its page for, while this recorder lives.
    void listen(YLLintMainViewModel* viewModel)
    {
        // The value sent with updateView is dropped, so a refresh appears in the list as its bare
        // key and can be compared with the LINT_UPDATE_VIEW constants.
        connect(viewModel, &YLLintMainViewModel::updateView, this,
                [this](const QString& key, const QVariant&) { events.append(key); });
        // The prefixes "name " and "path " keep the two kinds of navigation apart from each other
        // and from the bare update keys.
        connect(viewModel, &YLLintMainViewModel::navigateByName, this,
                [this](const QString& name, const YLRouteParams& params) {
                    events.append(u"name "_s + name);
                    lastParams = params;
                });
        connect(viewModel, &YLLintMainViewModel::navigateByPath, this,
                [this](const QString& path, const YLRouteParams&) { events.append(u"path "_s + path); });
    }
    // Grows until a test clears it. A test that waits for an event which an earlier step already
    // recorded has to clear the list first, or the wait ends at once.
    QStringList events;
    // Holds the parameters of the latest navigateByName; navigation by path leaves it untouched.
    YLRouteParams lastParams;
};

QStringList libraryIDs(const QList<YLLintLibInfo>& libs)
{
    QStringList ids;
    for (const YLLintLibInfo& lib : libs)
        ids.append(lib._id);
    return ids;
}

class YLLintMainViewModelTest : public testing::Test, public YLStandinSession
{
protected:
    void SetUp() override
    {
        YLSecureStore::setShared(std::make_shared<YLMemorySecureStore>());
        ASSERT_TRUE(startStandin());
        storeUser(u"team-design-1"_s);
    }

    // Replaces the whole stored user record. The default team in it is what getAllTeams() selects
    // by, so it has to be stored before the teams are asked for.
    static void storeUser(const QString& defaultTeam)
    {
        YLLoginCache::setUserInfo(QJsonObject{{u"id"_s, 10001},
                                              {u"name"_s, u"Mei Lin"_s},
                                              {u"email"_s, u"mei.lin@example.com"_s},
                                              {u"defaultQiroTeamID"_s, defaultTeam}});
    }

    // Connects the recorder before the caller can start a request, so no event is missed. Each
    // view model made here reports into the same m_page.
    std::unique_ptr<YLLintMainViewModel> make()
    {
        auto viewModel = std::make_unique<YLLintMainViewModel>(*m_request);
        m_page.listen(viewModel.get());
        return viewModel;
    }

    PageRecorder m_page;
};

} // namespace

TEST_F(YLLintMainViewModelTest, LoadsTeamsChoosesTheDefaultAndLoadsItsLibraries)
{
    const struct
    {
        const char* name;
        QString defaultTeam;
        QString chosen;
    } rows[] = {
        {"DefaultTeamChosen", u"team-guest-2"_s, u"team-guest-2"_s},
        {"UnknownDefaultGivesTheFirst", u"team-gone"_s, u"team-design-1"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        storeUser(row.defaultTeam);
        m_page.events.clear();
        const auto viewModel = make();
        viewModel->getAllTeams();
        YL_TRY_VERIFY(m_page.events.contains(LINT_UPDATE_VIEW_LIBRARIES));
        // The wait above ends at the library event, so comparing the whole list shows that the
        // teams were announced once and before the libraries.
        EXPECT_EQ(m_page.events, (QStringList{LINT_UPDATE_VIEW_TEAMS, LINT_UPDATE_VIEW_LIBRARIES}));
        ASSERT_EQ(viewModel->teamInfos().size(), 2);
        ASSERT_TRUE(viewModel->selectedTeamInfo());
        EXPECT_EQ(viewModel->selectedTeamInfo()->id, row.chosen);
        // The server keeps the requests of earlier rows too; the last one belongs to this row.
        const auto asked = m_standin.receivedApi(u"GET"_s, u"team"_s);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last().queryValue(u"isNeedGuestTeams"_s), u"true"_s);
    }
    // The design team holds the lint's reference libraries.
    const auto viewModel = make();
    // The last row left "team-gone" as the default, so this view model falls back to the first
    // team, which is the design team.
    viewModel->getAllTeams();
    YL_TRY_VERIFY(!viewModel->referLibs().isEmpty());
    EXPECT_TRUE(libraryIDs(viewModel->referLibs()).contains(u"lib-lint-colors"_s));
}

// changeTeam() works locally first: the selection, the view model's user info and the stored
// record have to be right when it returns, whatever becomes of the PATCH request.
TEST_F(YLLintMainViewModelTest, TeamChangeStoresTheDefaultEvenWhenTheServiceFails)
{
    const auto viewModel = make();
    viewModel->getAllTeams();
    YL_TRY_VERIFY(!viewModel->referLibs().isEmpty());

    m_standin.scriptApi(u"PATCH"_s, u"user/patch"_s, YLStandinReply::dropped());
    // The first load already recorded a library event; without clearing it the wait further down
    // would not prove that the change loaded anything.
    m_page.events.clear();
    viewModel->changeTeam(1);
    EXPECT_EQ(viewModel->selectedTeamInfo()->id, u"team-guest-2"_s);
    EXPECT_EQ(viewModel->userInfo().defaultQiroTeamID, u"team-guest-2"_s);
    EXPECT_EQ(YLLoginCache::userInfo()->value(u"defaultQiroTeamID"_s).toString(), u"team-guest-2"_s);
    // The name has to survive, which shows that the default team is changed inside the stored
    // record and that the other fields are kept.
    EXPECT_EQ(YLLoginCache::userInfo()->value(u"name"_s).toString(), u"Mei Lin"_s);
    // The libraries are asked for at once, without waiting for the service.
    YL_TRY_VERIFY(m_page.events.contains(LINT_UPDATE_VIEW_LIBRARIES));
    EXPECT_FALSE(libraryIDs(viewModel->referLibs()).contains(u"lib-lint-colors"_s));
    EXPECT_EQ(m_standin.receivedApi(u"GET"_s, u"qv/all/team-guest-2"_s).size(), 1);

    // Indexes outside the list change nothing.
    viewModel->changeTeam(2);
    // With two teams the valid indexes are 0 and 1, so 2 is one past the end; -1 is also what a
    // QComboBox reports when nothing is selected.
    viewModel->changeTeam(-1);
    EXPECT_EQ(viewModel->selectedTeamInfo()->id, u"team-guest-2"_s);
}

TEST_F(YLLintMainViewModelTest, LibrariesOfAnEarlierTeamAreDropped)
{
    const auto viewModel = make();
    viewModel->getAllTeams();
    YL_TRY_VERIFY(m_page.events.contains(LINT_UPDATE_VIEW_LIBRARIES));

    // The first team's libraries come back after the second team's.
    m_standin.scriptApi(u"GET"_s, u"qv/all/team-design-1"_s,
                        YLStandinReply::ok(QJsonArray{QJsonObject{{u"_id"_s, u"late"_s}}}).delayed(300));
    m_page.events.clear();
    viewModel->changeTeam(0);
    viewModel->changeTeam(1);
    YL_TRY_VERIFY(m_page.events.contains(LINT_UPDATE_VIEW_LIBRARIES));
    // A third request, answered slower still, proves the slow reply had its chance to arrive.
    m_standin.scriptApi(u"GET"_s, u"qv/all/team-guest-2"_s, YLStandinReply::ok(QJsonArray()).delayed(600));
    // Were the 300 ms reply accepted, it would be the second library event and leave "late" in the
    // list. When it is dropped, the second event is the 600 ms reply with its empty list.
    viewModel->getAllLibsByTeam();
    YL_TRY_VERIFY(m_page.events.count(LINT_UPDATE_VIEW_LIBRARIES) == 2);
    EXPECT_FALSE(libraryIDs(viewModel->referLibs()).contains(u"late"_s));
}

// An empty list is a valid answer and leads to the no-team page. An error envelope, a lost
// connection and a body that is not JSON under HTTP status 200 each end in a single network error
// event.
TEST_F(YLLintMainViewModelTest, TeamRepliesThatAreNotAListOfTeams)
{
    const struct
    {
        const char* name;
        YLStandinReply reply;
        QStringList events;
    } rows[] = {
        {"NoTeamGoesToTheNoTeamPage", YLStandinReply::ok(QJsonArray()), {u"path /lint/noteam"_s}},
        {"ErrorEnvelopeIsAFailure", YLStandinReply::envelope(500, u"busy"_s), {LINT_UPDATE_VIEW_NETWORK_ERROR}},
        {"DroppedConnection", YLStandinReply::dropped(), {LINT_UPDATE_VIEW_NETWORK_ERROR}},
        {"UnreadableIsAFailure",
         YLStandinReply::raw(200, "<html>login</html>", "text/html"),
         {LINT_UPDATE_VIEW_NETWORK_ERROR}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_page.events.clear();
        m_standin.scriptApi(u"GET"_s, u"team"_s, row.reply);
        const auto viewModel = make();
        viewModel->getAllTeams();
        // The rows expect different events, so the wait is for whichever comes first; the
        // comparison then also catches a wrong one.
        YL_TRY_VERIFY(!m_page.events.isEmpty());
        EXPECT_EQ(m_page.events, row.events);
        EXPECT_TRUE(viewModel->teamInfos().isEmpty());
        EXPECT_FALSE(viewModel->selectedTeamInfo());
    }
}

// The forced update needs both code 1 and five stars: code 1 with 4 stars is merely an offer, and
// 5 stars with code 0 does nothing.
TEST_F(YLLintMainViewModelTest, UpdateCheckAsksForTheUpdatePageOnlyWhenRequired)
{
    const struct
    {
        const char* name;
        YLStandinReply reply;
        QStringList events;
    } rows[] = {
        {"Required",
         YLStandinReply::envelope(1, u"newer"_s,
                                  QJsonObject{{u"stars"_s, 5}, {u"downloadURL"_s, u"https://d/p.zip"_s}}),
         {u"name forceUpdate"_s}},
        {"OnlyOffered", YLStandinReply::envelope(1, u"newer"_s, QJsonObject{{u"stars"_s, 4}}), {}},
        {"FiveStarsWithoutCodeOne", YLStandinReply::envelope(0, u"ok"_s, QJsonObject{{u"stars"_s, 5}}), {}},
        {"Dropped", YLStandinReply::dropped(), {LINT_UPDATE_VIEW_NETWORK_ERROR}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_page.events.clear();
        m_standin.scriptApi(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s, row.reply);
        const auto viewModel = make();
        const qsizetype before = m_standin.receivedApi(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s).size();
        // Two rows expect no event, so there is none to wait for. The end of the call is seen
        // instead by the API client, a direct child of the view model, going away.
        viewModel->getPluginLastVersion();
        // The call's own client goes once its answer was handled.
        YL_TRY_VERIFY(viewModel->findChildren<YLCommonApi*>(Qt::FindDirectChildrenOnly).isEmpty());
        // Counted against the number taken before the call, since the requests of earlier rows are
        // still on the server's list.
        EXPECT_EQ(m_standin.receivedApi(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s).size(), before + 1);
        EXPECT_EQ(m_page.events, row.events);
        if (!row.events.isEmpty() && row.events.first() == u"name forceUpdate"_s) {
            EXPECT_EQ(m_page.lastParams->value(u"downloadURL"_s).toString(), u"https://d/p.zip"_s);
        }
    }
    const auto asked = m_standin.receivedApi(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s);
    EXPECT_EQ(asked.last().queryValue(u"name"_s), u"yalvo-for-sketch"_s);
}

TEST_F(YLLintMainViewModelTest, CreateLibraryOpensTheTeamsPageWithTheIdAsOneSegment)
{
    YLFakeBrowser browser;
    const auto viewModel = make();
    viewModel->createLibrary();
    EXPECT_TRUE(browser.opened.isEmpty()) << "no team chosen yet";

    // The id contains "/" and "?", which would add a path segment and start a query if they were
    // put into the address unescaped.
    m_standin.scriptApi(u"GET"_s, u"team"_s,
                        YLStandinReply::ok(QJsonArray{QJsonObject{{u"id"_s, u"a/b?c"_s}, {u"name"_s, u"Odd"_s}}}));
    viewModel->getAllTeams();
    YL_TRY_VERIFY(viewModel->selectedTeamInfo().has_value());
    viewModel->createLibrary();
    ASSERT_EQ(browser.opened.size(), 1);
    // "a/b?c" has to arrive as "a%2Fb%3Fc". The fully encoded form is compared so that the escapes
    // stay visible in the text.
    EXPECT_TRUE(browser.opened[0].toString(QUrl::FullyEncoded).endsWith(u"/team/a%2Fb%3Fc/qv"_s))
        << browser.opened[0].toString().toStdString();
}

TEST_F(YLLintMainViewModelTest, AGoneViewModelHearsNothing)
{
    m_standin.scriptApi(u"GET"_s, u"team"_s, YLStandinReply::ok(QJsonArray()).delayed(200));
    auto viewModel = make();
    viewModel->getAllTeams();
    // The request has to reach the server before the view model goes; otherwise there might be no
    // answer under way to ignore.
    YL_TRY_VERIFY(m_standin.receivedApi(u"GET"_s, u"team"_s).size() == 1);
    viewModel.reset();
    // A later request, answered slower still, proves the first answer had its chance to arrive.
    m_standin.scriptApi(u"GET"_s, u"team"_s,
                        YLStandinReply::ok(QJsonArray{QJsonObject{{u"id"_s, u"team-design-1"_s}}}).delayed(400));
    // Not built with make(), which would connect it to m_page: that recorder must hear from the
    // destroyed view model or from nobody.
    const auto next = std::make_unique<YLLintMainViewModel>(*m_request);
    PageRecorder sentinel;
    sentinel.listen(next.get());
    next->getAllTeams();
    YL_TRY_VERIFY(sentinel.events.contains(LINT_UPDATE_VIEW_LIBRARIES));
    // If the first answer were still handled, its empty team list would show up here as "path
    // /lint/noteam".
    EXPECT_TRUE(m_page.events.isEmpty());
}
