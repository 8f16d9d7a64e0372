/*
 * Drives the asset home view model with scripted HTTP replies and checks the state and signals
 * each load ends with. A test scripts a reply first, then starts the load, then waits for a signal
 * or a state change, because results arrive only after the call has returned. Requests without a
 * scripted reply are answered from seeded data. The fixture gives each test a new model with two
 * teams, the first one selected, and clears the remembered library ids before and after.
 */
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"

#include "Application/Asset/Model/YLAssetCache.h"
#include "Application/Login/Model/YLLoginCache.h"

#include "support/YLStandinSession.h"
#include "support/YLTestWait.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

YLAssetTeamInfo team(const QString& id)
{
    YLAssetTeamInfo info;
    info.id = id;
    info.roleInTeam = u"member"_s;
    return info;
}

// The editable flag follows the last letter of the id: "lib-a" gives false, and an id ending in
// "e" would give true.
QJsonArray libraryList(const QStringList& ids)
{
    QJsonArray list;
    for (const QString& id : ids)
        list.append(QJsonObject{{u"_id"_s, id}, {u"name"_s, id}, {u"editable"_s, id.endsWith(u'e')}});
    return list;
}

class YLAssetHomeViewModelTest : public testing::Test, public YLStandinSession
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs with a
        // null m_model.
        ASSERT_TRUE(startStandin(u"standin-token-ivo"_s));
        YLAssetCache::clear();
        m_model = std::make_unique<YLAssetHomeViewModel>(*m_request);
        m_model->setTeamInfos({team(u"team-asset-7"_s), team(u"team-x"_s)});
        m_model->setSelectedTeamInfo(m_model->teamInfos().first());
    }

    // Runs after a failed test too, so remembered ids do not leak into the next one.
    void TearDown() override { YLAssetCache::clear(); }

    // Loads the libraries and waits until the overlay is hidden.
    void loadLibraries()
    {
        // The spy must exist before the load starts, or an early signal would be missed. Looking
        // at the last value skips the signal that shows the overlay and waits for the one that
        // hides it.
        QSignalSpy hidden(m_model.get(), &YLAssetHomeViewModel::loadingChanged);
        m_model->getAllLibraries();
        YL_TRY_VERIFY(!hidden.isEmpty() && !hidden.last().at(0).toBool());
    }

    // Declared in the derived class, so it is destroyed before the session base that owns the
    // request object it was built on.
    std::unique_ptr<YLAssetHomeViewModel> m_model;
};

} // namespace

TEST_F(YLAssetHomeViewModelTest, chosenLibrary)
{
    const struct
    {
        const char* name;
        std::optional<QString> remembered;
        QString chosen;
    } cases[] = {
        {"remembered", u"lib-b"_s, u"lib-b"_s},
        {"remembered but deleted", u"lib-gone"_s, u"lib-a"_s},
        {"nothing remembered", std::nullopt, u"lib-a"_s},
    };
    // One model serves all cases. When the second case loads, lib-b is still selected from the
    // first and is in the list, yet lib-a is expected: the choice rests on the remembered id and
    // the list order, not on the earlier selection.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        YLAssetCache::clear();
        if (entry.remembered)
            YLAssetCache::setAssetLibraryID(*entry.remembered, u"team-asset-7"_s);
        m_standin.scriptApi(u"GET"_s, u"qv/all/team-asset-7"_s,
                            YLStandinReply::ok(libraryList({u"lib-a"_s, u"lib-b"_s, u"lib-c"_s})));
        loadLibraries();
        ASSERT_TRUE(m_model->selectedLibrary());
        EXPECT_EQ(m_model->selectedLibrary()->_id, entry.chosen);
        EXPECT_EQ(m_model->libraries().size(), 3);
        // The automatic choice is not remembered.
        EXPECT_EQ(YLAssetCache::assetLibraryID(u"team-asset-7"_s), entry.remembered);
    }

    // No library: the welcome page.
    QSignalSpy navigation(m_model.get(), &YLAssetHomeViewModel::navigateByPath);
    m_standin.scriptApi(u"GET"_s, u"qv/all/team-asset-7"_s, YLStandinReply::ok(QJsonArray()));
    loadLibraries();
    ASSERT_EQ(navigation.size(), 1);
    EXPECT_EQ(navigation[0][0].toString(), u"/asset/welcome"_s);
}

// The seeded library's detail becomes the tree; a later detail with a non-zero code keeps it, and
// the selected group is found again after a rebuild.
TEST_F(YLAssetHomeViewModelTest, treeLoads)
{
    // The detail request takes its id from the selected library, so setting one directly is enough
    // and no list has to be loaded.
    m_model->setSelectedLibrary(YLAssetLibInfo::fromJson(QJsonObject{{u"_id"_s, u"lib-asset-1"_s}}));
    QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);
    m_model->getLibraryInfo();
    YL_TRY_VERIFY(!changed.isEmpty());
    EXPECT_EQ(changed[0][0].toString(), ASSET_UPDATE_VIEW_HOME_TREE);
    ASSERT_EQ(m_model->treeData().size(), 5); // "image" is hidden
    m_model->setSelectedGroup(m_model->treeData()[0]->children[0]);

    QSignalSpy overlay(m_model.get(), &YLAssetHomeViewModel::loadingChanged);
    m_standin.scriptApi(u"GET"_s, u"qv/lib/single/new/lib-asset-1"_s, YLStandinReply::envelope(500, u"busy"_s));
    m_model->getLibraryInfo();
    // A failed detail sends no updateView, so the hidden overlay is the only sign that the load
    // has ended.
    YL_TRY_VERIFY(!overlay.isEmpty() && !overlay.last().at(0).toBool());
    EXPECT_EQ(m_model->treeData().size(), 5);
    EXPECT_EQ(changed.size(), 1);

    // The scripted error was used up by one request, so this load gets the seeded detail again.
    // Clearing the spy keeps the first signal from ending the wait early.
    changed.clear();
    m_model->getLibraryInfo();
    YL_TRY_VERIFY(!changed.isEmpty());
    ASSERT_TRUE(m_model->selectedGroup());
    // Compares the id and not the node pointer, since a rebuild may put a new node in the old
    // one's place.
    EXPECT_EQ(m_model->selectedGroup()->_id, u"grp-color-brand"_s);
}

// A team change empties the lists at once, and a slow reply for the old team is dropped.
TEST_F(YLAssetHomeViewModelTest, teamChangeDropsStaleReplies)
{
    // The delay makes the old team's list arrive after the new team's, which is the order that
    // could overwrite the new choice.
    m_standin.scriptApi(u"GET"_s, u"qv/all/team-asset-7"_s,
                        YLStandinReply::ok(libraryList({u"old-lib"_s})).delayed(800));
    m_standin.scriptApi(u"GET"_s, u"qv/all/team-x"_s, YLStandinReply::ok(libraryList({u"new-lib"_s})));
    // Starts with a filled list, so finding it empty later proves that the team change cleared it.
    m_model->setLibraries({YLAssetLibInfo::fromJson(QJsonObject{{u"_id"_s, u"before"_s}})});
    QSignalSpy finished(m_network.get(), &QNetworkAccessManager::finished);
    m_model->getAllLibraries();
    // The argument is an index into the team list, so 1 means team-x. The change loads that team's
    // libraries itself. The checks that follow run before any reply can be handled.
    m_model->changeTeam(1);
    EXPECT_TRUE(m_model->libraries().isEmpty());
    EXPECT_TRUE(m_model->treeData().isEmpty());
    EXPECT_FALSE(m_model->selectedLibrary());
    YL_TRY_VERIFY(m_model->selectedLibrary().has_value());
    EXPECT_EQ(m_model->selectedLibrary()->_id, u"new-lib"_s);
    // Both library lists and the team change have been answered; the old list changed nothing.
    YL_TRY_VERIFY_FOR(finished.size() >= 3, 10000);
    // Checked a second time because the first check can pass while the delayed reply is still on
    // its way.
    EXPECT_EQ(m_model->selectedLibrary()->_id, u"new-lib"_s);
}

// The user's default team is chosen; a user without a team goes to the no-team page with the
// overlay hidden.
TEST_F(YLAssetHomeViewModelTest, teamsLoad)
{
    // The id is 2^32 + 101, so cutting it to 32 bits would leave 101.
    YLLoginCache::setUserInfo(QJsonObject{{u"id"_s, 4294967397.0}, {u"defaultQiroTeamID"_s, u"team-asset-empty-8"_s}});
    // The fixture's model was built before this user info was stored, so a new one is needed. It
    // starts without teams, and the selection below must come from the load.
    m_model = std::make_unique<YLAssetHomeViewModel>(*m_request);
    // Ids beyond 32 bits stay whole.
    EXPECT_EQ(m_model->userInfo().id, u"4294967397"_s);
    QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);
    QSignalSpy overlay(m_model.get(), &YLAssetHomeViewModel::loadingChanged);
    QSignalSpy navigation(m_model.get(), &YLAssetHomeViewModel::navigateByPath);
    m_model->getAllTeams();
    YL_TRY_VERIFY(!overlay.isEmpty() && !overlay.last().at(0).toBool());
    ASSERT_TRUE(m_model->selectedTeamInfo());
    EXPECT_EQ(m_model->selectedTeamInfo()->id, u"team-asset-empty-8"_s);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).toString(), ASSET_UPDATE_VIEW_HOME_TEAMS);

    overlay.clear();
    m_standin.scriptApi(u"GET"_s, u"team"_s, YLStandinReply::ok(QJsonArray()));
    m_model->getAllTeams();
    YL_TRY_VERIFY(!navigation.isEmpty());
    EXPECT_EQ(navigation.last().at(0).toString(), u"/asset/noteam"_s);
    // There is no wait here: the overlay must already be hidden by the time the page change is
    // seen.
    ASSERT_FALSE(overlay.isEmpty());
    EXPECT_FALSE(overlay.last().at(0).toBool());
}

// Error envelopes, replies that are not JSON and dropped connections: each load ends with the
// overlay hidden, no page change and the state it had.
TEST_F(YLAssetHomeViewModelTest, faultsChangeNothing)
{
    // Gives the detail load an id to ask for, and lets the loop read the selected library without
    // testing it first.
    m_model->setSelectedLibrary(YLAssetLibInfo::fromJson(QJsonObject{{u"_id"_s, u"lib-asset-1"_s}}));
    const QList<std::pair<const char*, YLStandinReply>> faults{
        {"ErrorEnvelope", YLStandinReply::envelope(500, u"busy"_s)},
        {"NotJson", YLStandinReply::raw(200, "<html>gateway</html>", "text/html")},
        {"Dropped", YLStandinReply::dropped()},
    };
    // Each path must match the request its call sends, or the scripted fault would stay unused and
    // the load would succeed.
    const QList<std::pair<const char*, std::pair<QString, std::function<void()>>>> loads{
        {"Teams", {u"team"_s, [this] { m_model->getAllTeams(); }}},
        {"Libraries", {u"qv/all/team-asset-7"_s, [this] { m_model->getAllLibraries(); }}},
        {"Detail", {u"qv/lib/single/new/lib-asset-1"_s, [this] { m_model->getLibraryInfo(); }}},
    };
    for (const auto& [faultName, reply] : faults) {
        for (const auto& [loadName, load] : loads) {
            SCOPED_TRACE(std::string(faultName) + " " + loadName);
            // Nine runs share one model, so the state to compare with is taken again before each
            // run, and the spies below count that run's signals only.
            const QList<YLAssetTeamInfo> teams = m_model->teamInfos();
            const QString library = m_model->selectedLibrary()->_id;
            QSignalSpy overlay(m_model.get(), &YLAssetHomeViewModel::loadingChanged);
            QSignalSpy navigation(m_model.get(), &YLAssetHomeViewModel::navigateByPath);
            QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);
            m_standin.scriptApi(u"GET"_s, load.first, reply);
            load.second();
            YL_TRY_VERIFY(!overlay.isEmpty() && !overlay.last().at(0).toBool());
            EXPECT_TRUE(navigation.isEmpty());
            // For teams, the two keys must come exactly once and in this order. The other loads
            // may send the network error key or nothing at all, but no other key.
            QStringList keys;
            for (const QList<QVariant>& change : changed)
                keys.append(change.at(0).toString());
            // A failed team list also tells the user; the other loads fail quietly.
            if (std::string(loadName) == "Teams")
                EXPECT_EQ(keys, QStringList({ASSET_UPDATE_VIEW_NETWORK_ERROR, ASSET_MESSAGE_VIEW}));
            else
                for (const QString& key : keys)
                    EXPECT_EQ(key, ASSET_UPDATE_VIEW_NETWORK_ERROR);
            EXPECT_EQ(m_model->teamInfos().size(), teams.size());
            EXPECT_EQ(m_model->selectedLibrary()->_id, library);
            EXPECT_TRUE(m_model->treeData().isEmpty());
        }
    }
}
