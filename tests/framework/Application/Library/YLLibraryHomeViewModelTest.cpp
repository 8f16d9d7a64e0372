#include "Application/Library/ViewModel/YLLibraryHomeViewModel.h"
#include "YLCore/YLI18n.h"

#include "Application/Library/Model/YLLibraryHelper.h"

#include "YLLibraryWindowTestSupport.h"

#include "Application/Library/ViewModel/LibraryImportFlow/YLLibraryImportFlow.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace YLLibraryWindowSeed;

namespace {

// Sets just the three fields the status rule depends on: the name to match, the host's stamp to
// compare and the switch.
YLLocalLibraryInfo local(const QString& name, const QString& updateAt, bool enabled)
{
    YLLocalLibraryInfo info;
    info.name = name;
    info.updateAt = updateAt;
    info.enabled = enabled;
    return info;
}

// Leaves the status unset, because handleLibraryStatus is what writes it.
YLLibraryInfo cloud(const QString& name, const QString& fileUpdateTime)
{
    YLLibraryInfo info;
    info.name = name;
    info.fileUpdateTime = fileUpdateTime;
    return info;
}

// Ids run from t0 upward and are distinct, while the names are all the same, so in the title test
// only the number tells two teams apart.
QList<YLLibraryTeamInfo> teams(int count)
{
    QList<YLLibraryTeamInfo> list;
    for (int i = 0; i < count; ++i) {
        YLLibraryTeamInfo team;
        team.id = u"t%1"_s.arg(i);
        team.name = u"Team"_s;
        list.append(team);
    }
    return list;
}

} // namespace

// The name is matched first and exactly, in its stored form, then the times are compared, and the
// switch decides only when the cloud copy is not later. No match gives IMPORT whatever the times
// say.
TEST(YLLibraryHomeViewModelRules, TheStatusComesFromTheFirstHostLibraryOfTheStoredName)
{
    // The two times differ by one millisecond, so the rows also show that the comparison keeps
    // milliseconds: cut to whole seconds, CloudLater would come out as ENABLED instead of UPDATE.
    const QString iso = u"2025-03-01T08:30:00.000Z"_s;
    const QString later = u"2025-03-01T08:30:00.001Z"_s;
    // HostDateNotIso carries a 2030 date yet expects UPDATE: a host stamp that can't be read loses
    // to a readable cloud time, even one from 2025. When neither side can be read there is no
    // later cloud copy, so the switch decides. In FirstOfTwoSameNames the first entry is off and
    // the second is on, so ENABLE proves that the first one was used.
    const struct
    {
        const char* name;
        YLLibraryInfo library;
        QList<YLLocalLibraryInfo> locals;
        QString status;
    } rows[] = {
        {"NoHostLibrary", cloud(u"Kit"_s, iso), {}, LIBRARY_ITEM_STATUS_IMPORT},
        {"OtherNameOnly", cloud(u"Kit"_s, iso), {local(u"Kit 2"_s, iso, true)}, LIBRARY_ITEM_STATUS_IMPORT},
        {"NameDiffersInCase", cloud(u"Kit"_s, iso), {local(u"kit"_s, iso, true)}, LIBRARY_ITEM_STATUS_IMPORT},
        {"EqualTimesSwitchedOn", cloud(u"Kit"_s, iso), {local(u"Kit"_s, iso, true)}, LIBRARY_ITEM_STATUS_ENABLED},
        {"EqualTimesSwitchedOff", cloud(u"Kit"_s, iso), {local(u"Kit"_s, iso, false)}, LIBRARY_ITEM_STATUS_ENABLE},
        {"CloudLater", cloud(u"Kit"_s, later), {local(u"Kit"_s, iso, true)}, LIBRARY_ITEM_STATUS_UPDATE},
        {"HostLater", cloud(u"Kit"_s, iso), {local(u"Kit"_s, later, false)}, LIBRARY_ITEM_STATUS_ENABLE},
        {"HostDateNotIso",
         cloud(u"Kit"_s, iso),
         {local(u"Kit"_s, u"2030-01-05 10:11:12 +0000"_s, true)},
         LIBRARY_ITEM_STATUS_UPDATE},
        {"NeitherReadable",
         cloud(u"Kit"_s, u"soon"_s),
         {local(u"Kit"_s, u"later"_s, true)},
         LIBRARY_ITEM_STATUS_ENABLED},
        {"StoredUnderTheSafeName",
         cloud(u"UI/UX Kit"_s, iso),
         {local(YLLibraryHelper::libraryStoredName(u"UI/UX Kit"_s), iso, true)},
         LIBRARY_ITEM_STATUS_ENABLED},
        {"ANameThatWouldCollideIsAnother",
         cloud(u"Kit_A"_s, iso),
         {local(YLLibraryHelper::libraryStoredName(u"Kit/A"_s), iso, true)},
         LIBRARY_ITEM_STATUS_IMPORT},
        {"FirstOfTwoSameNames",
         cloud(u"Kit"_s, iso),
         {local(u"Kit"_s, iso, false), local(u"Kit"_s, later, true)},
         LIBRARY_ITEM_STATUS_ENABLE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rule writes the status into its argument and the rows are const, so each row works
        // on a copy.
        YLLibraryInfo library = row.library;
        YLLibraryHomeViewModel::handleLibraryStatus(library, row.locals);
        EXPECT_EQ(library.status, row.status);
    }
}

// The number is padded with zeros to the width of the count, so titles keep their order when
// sorted as text. Nine teams need one digit and give 1.Team, ten need two and give 01.Team, a
// hundred need three and give 001.Team.
TEST(YLLibraryHomeViewModelRules, TeamsAreNumberedToTheDigitsOfTheirCount)
{
    const struct
    {
        int count;
        QString first;
        QString last;
    } rows[] = {{9, u"1.Team"_s, u"9.Team"_s}, {10, u"01.Team"_s, u"10.Team"_s}, {100, u"001.Team"_s, u"100.Team"_s}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        const QStringList titles = YLLibraryHomeViewModel::teamTitles(teams(row.count));
        // The size is asserted before first() and last(), which must not be called on an empty
        // list.
        ASSERT_EQ(titles.size(), row.count);
        EXPECT_EQ(titles.first(), row.first);
        EXPECT_EQ(titles.last(), row.last);
    }
}

TEST(YLLibraryHomeViewModelRules, TheChosenTeamIsTheLastWithTheDefaultIdElseTheFirst)
{
    // After the two changes the ids are t0, same, t2, same. Looking for "same" must give 3 and not
    // 1, and an id that is not in the list, or an empty one, falls back to 0.
    QList<YLLibraryTeamInfo> list = teams(4);
    list[1].id = u"same"_s;
    list[3].id = u"same"_s;
    EXPECT_EQ(YLLibraryHomeViewModel::teamIndex(list, u"same"_s), 3);
    EXPECT_EQ(YLLibraryHomeViewModel::teamIndex(list, u"t2"_s), 2);
    EXPECT_EQ(YLLibraryHomeViewModel::teamIndex(list, u"unknown"_s), 0);
    EXPECT_EQ(YLLibraryHomeViewModel::teamIndex(list, QString()), 0);
}

class YLLibraryHomeViewModelTest : public YLLibraryStandinTest
{
protected:
    std::unique_ptr<YLLibraryHomeViewModel> makeViewModel()
    {
        return std::make_unique<YLLibraryHomeViewModel>(*m_request);
    }
};

// The expected order is the teams first, then the libraries of the chosen team. The two libraries
// show two different states: one never imported, the other imported and then switched off.
TEST_F(YLLibraryHomeViewModelTest, LoadsTheDefaultTeamAndItsLibrariesWithTheirStatus)
{
    // One library already downloaded and current, switched off.
    YLLibraryImportFlow flow(*m_request);
    const YLLibraryInfo kit = cloudLibrary(TextKit);
    bool imported = false;
    // The import runs asynchronously and its callback sets a local flag, so the test has to wait
    // here before it touches the host's entry.
    flow.importLibrary({kit.fileUrl, kit.libID, kit.fileId, kit.name, kit.fileUpdateTime}, {},
                       [&](const std::optional<QString>&) { imported = true; });
    YL_TRY_VERIFY_FOR(imported, 20000);
    // Switching off needs the entry that the finished import created. It turns the later status
    // from ENABLED into ENABLE.
    ASSERT_TRUE(YLLibraryHelper::changeLibraryEnable(kit.name, false));

    // The expected id is 4294967397, which is 2^32 + 101, so an id cut to 32 bits would show up as
    // 101.
    auto viewModel = makeViewModel();
    // A 64-bit user id is kept whole.
    EXPECT_EQ(viewModel->userInfo().id, u"4294967397"_s);
    QSignalSpy changed(viewModel.get(), &YLLibraryHomeViewModel::updateView);
    viewModel->getTeamsAndDefaultTeam();
    // The libraries signal comes last in the load, so once it has been seen both the team and the
    // list can be read.
    YL_TRY_VERIFY(changed.contains(QVariantList({LIBRARY_UPDATE_VIEW_HOME_LIBRARIES, QVariant()})));
    // Asserted because the next line dereferences the selected team.
    ASSERT_TRUE(viewModel->selectedTeamInfo());
    EXPECT_EQ(viewModel->selectedTeamInfo()->id, Team);
    EXPECT_EQ(changed.first().first(), LIBRARY_UPDATE_VIEW_HOME_TEAMS);
    ASSERT_EQ(viewModel->libraries().size(), 2);
    EXPECT_EQ(viewModel->libraries()[0].libID, DesignSystem);
    EXPECT_EQ(viewModel->libraries()[0].status, LIBRARY_ITEM_STATUS_IMPORT);
    EXPECT_EQ(viewModel->libraries()[1].status, LIBRARY_ITEM_STATUS_ENABLE);
    EXPECT_TRUE(viewModel->libraries()[0].editable);
}

// An empty but valid team list is not an error: the load ends by navigating to a page of its own
// and hands the user over in the route parameters. The loading state must be switched off on this
// path too.
TEST_F(YLLibraryHomeViewModelTest, NoTeamLeadsToTheNoTeamPageWithTheUser)
{
    m_standin.scriptApi(u"GET"_s, u"team"_s, YLStandinReply::ok(QJsonArray()));
    auto viewModel = makeViewModel();
    QSignalSpy navigation(viewModel.get(), &YLLibraryHomeViewModel::navigateByPath);
    QSignalSpy loading(viewModel.get(), &YLLibraryHomeViewModel::loadingChanged);
    viewModel->getTeamsAndDefaultTeam();
    YL_TRY_COMPARE(navigation.size(), 1);
    EXPECT_EQ(navigation[0][0].toString(), u"/library/noteam"_s);
    const YLRouteParams params = navigation[0][1].value<YLRouteParams>();
    ASSERT_TRUE(params);
    EXPECT_EQ(params->value(u"userInfo"_s).value<YLUserInfo>().name, u"Lena Park"_s);
    EXPECT_EQ(loading.last().first().toBool(), false);
}

// A failed load must not be taken for an empty team list, which would lead to the no-team page. So
// no navigation may happen, and the single view update has to be the network error. A refusal
// shows the service's own message, while a reply that is not JSON shows the general localized one,
// although its HTTP status is 200.
TEST_F(YLLibraryHomeViewModelTest, ARefusedOrUnreadableTeamListIsAFailedLoadWithAMessage)
{
    const struct
    {
        const char* name;
        YLStandinReply reply;
        QString message;
    } rows[] = {
        {"Refused", YLStandinReply::envelope(403, u"no access"_s), u"no access"_s},
        {"Unreadable", YLStandinReply::raw(200, "<html>login</html>", "text/html"),
         YLI18n::localizedString(u"common_http_error_request_desc"_s)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_standin.scriptApi(u"GET"_s, u"team"_s, row.reply);
        auto viewModel = makeViewModel();
        QSignalSpy navigation(viewModel.get(), &YLLibraryHomeViewModel::navigateByPath);
        QSignalSpy changed(viewModel.get(), &YLLibraryHomeViewModel::updateView);
        QSignalSpy toasts(viewModel.get(), &YLLibraryHomeViewModel::toastRequested);
        QSignalSpy loading(viewModel.get(), &YLLibraryHomeViewModel::loadingChanged);
        viewModel->getTeamsAndDefaultTeam();
        YL_TRY_COMPARE(toasts.size(), 1);
        EXPECT_EQ(toasts[0][0].value<YLPageToast>().text, row.message);
        EXPECT_TRUE(navigation.isEmpty());
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed[0][0].toString(), LIBRARY_UPDATE_VIEW_NETWORK_ERROR);
        EXPECT_EQ(loading.last().first().toBool(), false);
        EXPECT_TRUE(viewModel->teamInfos().isEmpty());
    }
}

// Both conditions are needed: code 1 and five stars. Code 1 with four stars, or five stars with
// code 0, leaves the user where they are.
TEST_F(YLLibraryHomeViewModelTest, OnlyAnUpdateRequiredWithFiveStarsForcesTheUpdatePage)
{
    const struct
    {
        const char* name;
        int code;
        int stars;
        bool forced;
    } rows[] = {{"Required", 1, 5, true}, {"Suggested", 1, 4, false}, {"NoUpdate", 0, 5, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Forgets the requests of the row before, otherwise the wait for this row's check would be
        // met at once by the old one.
        m_standin.clearReceived();
        m_standin.scriptApi(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s,
                            YLStandinReply::envelope(row.code, u"ok"_s,
                                                     QJsonObject{{u"stars"_s, row.stars},
                                                                 {u"downloadURL"_s, u"https://example.com/p.zip"_s}}));
        auto viewModel = makeViewModel();
        QSignalSpy navigation(viewModel.get(), &YLLibraryHomeViewModel::navigateByName);
        viewModel->getPluginLastVersion();
        YL_TRY_VERIFY(!m_standin.receivedApi(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s).isEmpty());
        // A probe answered well after the check's reply shows that reply was handled.
        m_standin.scriptApi(u"GET"_s, u"utils/foo"_s, YLStandinReply::ok().delayed(300));
        // The rows that expect no navigation have no signal to wait for, so the probe stands in
        // for one. Either callback sets the flag, because only the arrival of an answer matters
        // here.
        bool probed = false;
        m_request->get(
            u"utils/foo"_s, {}, {}, nullptr, [&](const QJsonValue&) { probed = true; },
            [&](const YLError&) { probed = true; });
        YL_TRY_VERIFY(probed);
        if (row.forced) {
            YL_TRY_COMPARE(navigation.size(), 1);
            EXPECT_EQ(navigation[0][0].toString(), u"forceUpdate"_s);
            EXPECT_EQ(navigation[0][1].value<YLRouteParams>()->value(u"downloadURL"_s).toString(),
                      u"https://example.com/p.zip"_s);
        } else {
            EXPECT_EQ(navigation.size(), 0);
        }
    }
}

// Switches to the second team and straight back, so two library requests overlap. Only the reply
// for the latest choice may change the view, however late the other one comes in.
TEST_F(YLLibraryHomeViewModelTest, ATeamChangeIsStoredAndDropsTheEarlierTeamsReply)
{
    auto viewModel = makeViewModel();
    QSignalSpy changed(viewModel.get(), &YLLibraryHomeViewModel::updateView);
    viewModel->getTeamsAndDefaultTeam();
    YL_TRY_VERIFY(changed.contains(QVariantList({LIBRARY_UPDATE_VIEW_HOME_LIBRARIES, QVariant()})));
    ASSERT_EQ(viewModel->teamInfos().size(), 1);

    // A second team whose list comes back slowly, then the first team again at once.
    m_standin.updateData([](QJsonObject& data) {
        // toArray() gives a copy, so the extended array has to be put back into the data below.
        // The new team is a copy of the seeded one with another id and name, which keeps its other
        // fields valid.
        QJsonArray teamList = data[u"teams"].toArray();
        QJsonObject second;
        for (const QJsonValue& team : teamList)
            if (team[u"id"_s] == u"team-library-3"_s)
                second = team.toObject();
        second[u"id"_s] = u"team-library-4"_s;
        second[u"name"_s] = u"Second"_s;
        teamList.append(second);
        data[u"teams"] = teamList;
    });
    viewModel->getTeamsAndDefaultTeam();
    YL_TRY_COMPARE(viewModel->teamInfos().size(), 2);
    m_standin.scriptApi(
        u"GET"_s, u"qv/lib/teamSketchLibs/team-library-4"_s,
        YLStandinReply::ok(QJsonArray{QJsonObject{{u"libID"_s, u"late"_s}, {u"name"_s, u"Late"_s}}}).delayed(800));
    // The probe below is answered after the slow reply.
    m_standin.scriptApi(u"GET"_s, u"qv/lib/teamSketchLibs/team-library-4"_s, YLStandinReply::ok().delayed(1600));
    // Drops the signals of the loads above, so that the wait below can only be met by the team
    // changes.
    changed.clear();
    viewModel->changeTeam(1);
    // Read without any waiting: the choice is in the login cache as soon as changeTeam returns,
    // before the service has answered the patch.
    EXPECT_EQ(YLLoginCache::userInfo()->value(u"defaultQiroTeamID"_s).toString(), u"team-library-4"_s);
    viewModel->changeTeam(0);
    YL_TRY_VERIFY(m_standin.receivedApi(u"GET"_s, u"qv/lib/teamSketchLibs/team-library-4"_s).size() == 1 &&
                  m_standin.receivedApi(u"PATCH"_s, u"user/patch"_s).size() == 2);
    YL_TRY_VERIFY(changed.contains(QVariantList({LIBRARY_UPDATE_VIEW_HOME_LIBRARIES, QVariant()})));
    // Taken once the first team's list has been shown. Any signal the slow reply caused after this
    // would make the count differ.
    const int answered = int(changed.size());
    // The slow reply for the earlier choice arrives and changes nothing.
    bool probed = false;
    m_request->get(
        u"qv/lib/teamSketchLibs/team-library-4"_s, {}, {}, nullptr, [&](const QJsonValue&) { probed = true; },
        [&](const YLError&) { probed = true; });
    YL_TRY_VERIFY(probed);
    EXPECT_EQ(changed.size(), answered);
    EXPECT_EQ(viewModel->selectedTeamInfo()->id, Team);
    ASSERT_EQ(viewModel->libraries().size(), 2);
    EXPECT_EQ(viewModel->libraries()[0].libID, DesignSystem);
    EXPECT_EQ(YLLoginCache::userInfo()->value(u"defaultQiroTeamID"_s).toString(), Team);
}
