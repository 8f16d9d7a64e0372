#include "Application/Design/ViewModel/YLDesignTreeSelectorViewModel.h"

#include "Application/Design/Model/YLDesignApi.h"
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/Model/YLDesignTeamInfo.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "YLCore/YLI18n.h"

#include "YLDesignWindowTestSupport.h"
#include "support/YLTestWait.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

// The id doubles as the name, so paths and id lists in the checks read alike. Without children the
// key is left out, while node() always writes it.
QJsonObject app(const QString& id, int index, bool isSet = false, const QJsonArray& children = {})
{
    QJsonObject json{{u"_id"_s, id}, {u"name"_s, id}, {u"index"_s, index}, {u"isAppSet"_s, isSet}};
    if (!children.isEmpty())
        json.insert(u"children"_s, children);
    return json;
}

QJsonObject node(const QString& id, bool isGroup, const QJsonArray& children = {})
{
    return {{u"_id"_s, id}, {u"name"_s, id}, {u"isGroup"_s, isGroup}, {u"children"_s, children}};
}

// Works for app and group records alike, since both are pointers to something with an _id;
// comparing id lists checks order and membership at once.
template <typename Ptr> QStringList idsOf(const QList<Ptr>& records)
{
    QStringList ids;
    for (const Ptr& record : records)
        ids.append(record->_id);
    return ids;
}

// Looked up rather than written out, so the path checks hold in whatever language is active.
QString rootText()
{
    return YLI18n::localizedString(u"design_view_home_group_root_text"_s);
}

} // namespace

TEST(YLDesignRecordsTest, TreeBuilds)
{
    // The home view model keeps reply order; the selector sorts by index; both put sets first.
    const QJsonArray apps{app(u"A"_s, 5, true, {app(u"a1"_s, 2), app(u"a2"_s, 1)}), app(u"b"_s, 2),
                          app(u"C"_s, 1, true), app(u"d"_s, 0, false, {app(u"ignored"_s, 0)}), app(u"e"_s, 9)};
    // Reply order within each kind: the sets A and C come first, then b, d and e, whatever their
    // index.
    const auto home = YLDesignHomeViewModel::buildAppTreeData(apps);
    EXPECT_EQ(idsOf(home), QStringList({u"A"_s, u"C"_s, u"b"_s, u"d"_s, u"e"_s}));
    EXPECT_EQ(idsOf(home.first()->children), QStringList({u"a1"_s, u"a2"_s}));
    // d is the fourth record and not a set, so the child it was sent with is dropped.
    EXPECT_TRUE(home.at(3)->children.isEmpty());
    // By index within each kind: C (1) before A (5) among the sets, then d (0), b (2) and e (9).
    // The children of A follow the same rule, a2 (1) before a1 (2).
    const auto sorted = YLDesignTreeSelectorViewModel::buildAppTreeData(apps);
    EXPECT_EQ(idsOf(sorted), QStringList({u"C"_s, u"A"_s, u"d"_s, u"b"_s, u"e"_s}));
    EXPECT_EQ(idsOf(sorted.at(1)->children), QStringList({u"a2"_s, u"a1"_s}));

    const QJsonArray pages{node(u"page-1"_s, false, {node(u"under-page"_s, true)}),
                           node(u"g1"_s, true, {node(u"g1-1"_s, true), node(u"page-2"_s, false)})};
    // A record that is not a group goes with all it holds: page-1 takes the group under-page with
    // it, and page-2 is missing below g1.
    const auto groups = YLDesignGroupInfo::buildGroupTreeData(pages);
    EXPECT_EQ(idsOf(groups), QStringList({u"g1"_s}));
    EXPECT_EQ(idsOf(groups.first()->children), QStringList({u"g1-1"_s}));

    // The numeric id 42 becomes text, and a reply without a license gives default values instead
    // of a failure.
    const YLDesignTeamInfo bare = YLDesignTeamInfo::fromJson({{u"id"_s, 42}, {u"name"_s, u"T"_s}});
    EXPECT_EQ(bare.id, u"42"_s);
    EXPECT_TRUE(bare.license.version.isEmpty());
    EXPECT_FALSE(bare.license.expired);
    EXPECT_EQ(bare.license.appNumberLimit, 0);
}

// Gives each test a home view model with its teams loaded and a selector working on it. Signals
// become lines of text in m_log, so one list comparison checks which came, in what order and with
// what words.
class YLDesignTreeSelectorViewModelTest : public YLDesignWindowTest
{
protected:
    void SetUp() override
    {
        YLDesignWindowTest::SetUp();
        m_home = std::make_unique<YLDesignHomeViewModel>(*m_request);
        m_home->getTeamsAndDefaultTeam();
        // The selector is made only after the home view model has a group selected and has stopped
        // loading, so the tests begin from a settled choice of team and app.
        YL_TRY_VERIFY(m_home->selectedGroupInfo() && !m_home->isLoading());
        m_selector = std::make_unique<YLDesignTreeSelectorViewModel>(*m_request, m_home.get());
        // An update with an empty key is logged as the word and a trailing space, a failed load as
        // update networkError; waits below look for the first form.
        QObject::connect(m_selector.get(), &YLDesignTreeSelectorViewModel::updateView, m_selector.get(),
                         [this](const QString& key) { m_log.events.append(u"update "_s + key); });
        QObject::connect(m_selector.get(), &YLDesignTreeSelectorViewModel::toastRequested, m_selector.get(),
                         [this](const YLPageToast& toast) { m_log.events.append(u"message "_s + toast.text); });
        QObject::connect(m_selector.get(), &YLDesignTreeSelectorViewModel::closeDialog, m_selector.get(),
                         [this] { m_log.events.append(u"close"_s); });
        QObject::connect(m_selector.get(), &YLDesignTreeSelectorViewModel::openDialog, m_selector.get(),
                         [this](const QString&, const QString& id, const QVariant& param) {
                             m_log.events.append(u"dialog "_s + id);
                             m_log.params.append(param);
                         });
    }

    void TearDown() override
    {
        // The selector was given a pointer to the home view model, and both were built on the base
        // class's request object, so they go in the reverse order of their making.
        m_selector.reset();
        m_home.reset();
        YLDesignWindowTest::TearDown();
    }

    struct Created
    {
        bool called = false;
        std::optional<YLError> error;
        QJsonObject payload;
    };

    YLDesignTreeSelectorViewModel::CreateCallback recordInto(Created& created)
    {
        // The record is captured by reference and must outlive the request; the tests wait for the
        // reply before it goes out of scope.
        return [&created](const std::optional<YLError>& error, const QJsonObject& payload) {
            EXPECT_FALSE(created.called) << "called twice";
            created.called = true;
            created.error = error;
            created.payload = payload;
        };
    }

    std::unique_ptr<YLDesignHomeViewModel> m_home;
    std::unique_ptr<YLDesignTreeSelectorViewModel> m_selector;
    YLDesignSignalLog m_log;
};

TEST_F(YLDesignTreeSelectorViewModelTest, LoadsSortedAppsAndGroupsIntoTheHomeViewModel)
{
    m_selector->getAppsAndAppSets();
    YL_TRY_VERIFY(m_log.contains(u"update "_s));
    EXPECT_EQ(idsOf(m_home->appInfos()),
              QStringList({u"set-archive"_s, u"set-mobile"_s, u"app-admin"_s, u"app-web"_s}));
    const auto mobile = m_home->appInfos().at(1);
    EXPECT_EQ(idsOf(mobile->children), QStringList({u"set-wear"_s, u"app-android"_s, u"app-ios"_s}));

    // The second argument is the level of the top nodes, so their children are at level 2.
    const auto nodes = m_selector->buildTreeDataByApp(m_home->appInfos(), 1);
    ASSERT_EQ(nodes.size(), 4);
    EXPECT_EQ(nodes.at(1)->icon, u"yl_icon_folder"_s);
    EXPECT_TRUE(nodes.at(1)->expandable && !nodes.at(1)->selectable && nodes.at(1)->showAddIcon);
    const auto wear = nodes.at(1)->children.first();
    EXPECT_EQ(wear->level, 2);
    EXPECT_EQ(wear->parent.lock(), nodes.at(1));
    EXPECT_EQ(std::static_pointer_cast<YLDesignSelectorTreeNode>(wear)->showAddIcon, true);
    EXPECT_TRUE(nodes.first()->children.isEmpty()); // an empty set has no children
    const auto web = nodes.at(3);
    EXPECT_EQ(web->icon, u"yl_icon_project"_s);
    EXPECT_TRUE(web->isLeaf && web->selectable && !web->expandable);
    EXPECT_TRUE(web->isSelected); // the home view model's app
    EXPECT_EQ(web->data.value<YLDesignAppInfoPtr>(), m_home->appInfos().at(3));
    // Paths are made of names, not ids, so app-watch ends in Watch App; an unknown id gives the
    // root text alone.
    EXPECT_EQ(m_selector->findPathByApps(u"app-watch"_s), rootText() + u"/Mobile/Wearables/Watch App"_s);
    EXPECT_EQ(m_selector->findPathByApps(u"nothing"_s), rootText());

    m_home->setSelectedAppInfo(YLDesignHomeViewModel::findAppByAppID(u"app-ios"_s, m_home->appInfos()));
    // Without this, the update logged for the apps would satisfy the wait below before the groups
    // arrive.
    m_log.clear();
    m_selector->getAllGroups();
    YL_TRY_VERIFY(m_log.contains(u"update "_s));
    ASSERT_EQ(m_home->groupInfos().size(), 1);
    const auto groupNodes = m_selector->buildTreeDataByGroup(m_home->groupInfos(), 1);
    ASSERT_EQ(groupNodes.size(), 1);
    EXPECT_EQ(groupNodes.first()->nodeID, u"root"_s);
    EXPECT_TRUE(groupNodes.first()->expandable && groupNodes.first()->selectable);
    EXPECT_EQ(groupNodes.first()->children.size(), 2);
    EXPECT_EQ(m_selector->findPathByGroups(u"group-signup"_s), rootText() + u"/Onboarding/Sign up"_s);
    EXPECT_EQ(m_selector->findPathByGroups(u"root"_s), rootText());
}

TEST_F(YLDesignTreeSelectorViewModelTest, FailedLoadsKeepTheListsAndSayNetworkError)
{
    const auto before = m_home->appInfos();
    // A reply cut short or not JSON at all is a failed load, never an empty list.
    const struct
    {
        const char* name;
        YLStandinReply reply;
    } failures[] = {
        {"Dropped", YLStandinReply::dropped()},
        {"TruncatedList",
         YLStandinReply::raw(200, R"({"code":0,"payload":{"apps":[{"_id":"app-1","name":"Shop"},{"_id":"ap)",
                             "application/json")},
        {"GatewayPage", YLStandinReply::raw(200, "<html><body>502</body></html>", "text/html")},
    };
    for (const auto& row : failures) {
        SCOPED_TRACE(row.name);
        m_log.clear();
        m_standin.scriptApi(u"GET"_s, u"app/allAppAndAppSet/team-apps-3"_s, row.reply);
        QSignalSpy loading(m_selector.get(), &YLDesignTreeSelectorViewModel::loadingChanged);
        m_selector->getAppsAndAppSets();
        // The flag changes once on and once off, so two signals mean that the load is over, even
        // for a failed one.
        YL_TRY_VERIFY(loading.count() == 2);
        EXPECT_EQ(m_log.events, QStringList({u"update networkError"_s}));
        EXPECT_EQ(m_home->appInfos(), before);
    }

    // A reply without the list empties it; an app without groups is the root alone, a leaf.
    m_log.clear();
    m_standin.scriptApi(u"GET"_s, u"app/allAppAndAppSet/team-apps-3"_s, YLStandinReply::ok(QJsonObject()));
    m_selector->getAppsAndAppSets();
    YL_TRY_VERIFY(m_log.contains(u"update "_s));
    EXPECT_TRUE(m_home->appInfos().isEmpty());
    m_log.clear();
    m_selector->getAllGroups();
    YL_TRY_VERIFY(m_log.contains(u"update "_s));
    const auto nodes = m_selector->buildTreeDataByGroup(m_home->groupInfos(), 1);
    ASSERT_EQ(nodes.size(), 1);
    EXPECT_TRUE(nodes.first()->isLeaf);
}

TEST_F(YLDesignTreeSelectorViewModelTest, CreatingAnAppByReplyCode)
{
    // called and failed describe the callback, events what the user sees. PlanLimit and Refused
    // end in a dialog or a message with no callback, and the remaining rows answer through it with
    // no event.
    const struct
    {
        const char* name;
        std::optional<YLStandinReply> reply;
        bool called;
        bool failed;
        QStringList events;
    } rows[] = {
        {"Created", std::nullopt, true, false, {}},
        {"PlanLimit",
         YLStandinReply::envelope(402, u"limit"_s),
         false,
         false,
         {u"dialog YLDesignCreateAppLimitViewController"_s}},
        {"Refused", YLStandinReply::envelope(1, u"name taken"_s), false, false, {u"message name taken"_s, u"close"_s}},
        // A refusal with a code of no listed meaning fails with the service's words.
        {"OtherCode", YLStandinReply::envelope(500, u"later"_s), true, true, {}},
        {"NotJson", YLStandinReply::raw(200, "<html/>"), true, true, {}},
        {"NoRecord", YLStandinReply::ok(QJsonObject()), true, true, {}},
        {"Dropped", YLStandinReply::dropped(), true, true, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_log.clear();
        if (row.reply)
            m_standin.scriptApi(u"PUT"_s, u"app"_s, *row.reply);
        // Counts finished requests instead of waiting for the callback, which two of the rows
        // never get.
        QSignalSpy finished(m_network.get(), &QNetworkAccessManager::finished);
        Created created;
        // The forged team must not reach the service; the check after the loop reads what was
        // sent.
        m_selector->createAppOrGroup({{u"name"_s, u"New App"_s}, {u"appSetID"_s, u""_s}, {u"teamID"_s, u"forged"_s}},
                                     u"app"_s, recordInto(created));
        YL_TRY_VERIFY(finished.count() == 1);
        EXPECT_EQ(created.called, row.called);
        EXPECT_EQ(created.error.has_value(), row.failed);
        EXPECT_EQ(m_log.events, row.events);
        if (row.called && !row.failed) {
            EXPECT_EQ(created.payload.value(u"name"_s).toString(), u"New App"_s);
        }
        if (!row.events.isEmpty() && row.events.first().startsWith(u"dialog"_s)) {
            const QVariantMap param = m_log.params.first().toMap();
            EXPECT_EQ(param.value(u"state"_s).toInt(), 1);
            EXPECT_EQ(param.value(u"teamInfo"_s).value<YLDesignTeamInfo>().id, u"team-apps-3"_s);
        }
    }
    // The team is always the selected one, whatever the body said.
    const auto sent = m_standin.receivedApi(u"PUT"_s, u"app"_s);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first().json().toObject().value(u"teamID"_s).toString(), u"team-apps-3"_s);
}

// Code 1 comes back through the callback here, whereas for an app it shows a message and closes
// the dialog. So each row can wait for the callback itself.
TEST_F(YLDesignTreeSelectorViewModelTest, CreatingAGroupFailsOnAnErrorEnvelope)
{
    const struct
    {
        const char* name;
        std::optional<YLStandinReply> reply;
        // No value means success; NoRecord has a name but no _id and is refused as an invalid
        // reply.
        std::optional<int> errorCode;
    } rows[] = {
        {"Created", std::nullopt, std::nullopt},
        {"ErrorEnvelope", YLStandinReply::envelope(1, u"no such parent group"_s), 1},
        {"NoRecord", YLStandinReply::ok(QJsonObject{{u"name"_s, u"x"_s}}), YLCommonApi::InvalidReplyCode},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.reply)
            m_standin.scriptApi(u"PUT"_s, u"group"_s, *row.reply);
        Created created;
        m_selector->createAppOrGroup({{u"name"_s, u"Checkout"_s}, {u"parentID"_s, u"root"_s}, {u"moduleID"_s, u""_s}},
                                     u"group"_s, recordInto(created));
        YL_TRY_VERIFY(created.called);
        EXPECT_EQ(created.error ? std::optional<int>(created.error->code) : std::nullopt, row.errorCode);
    }
    const auto sent = m_standin.receivedApi(u"PUT"_s, u"group"_s);
    ASSERT_FALSE(sent.isEmpty());
    // The body given above has no appID; the view model adds that of the selected app.
    EXPECT_EQ(sent.first().json().toObject().value(u"appID"_s).toString(), m_home->selectedAppInfo()->_id);
    // The created group is stored by the service under the app.
    m_selector->getAllGroups();
    // Waits for the child instead of the update signal, since the root is there even without
    // groups.
    YL_TRY_VERIFY(!m_home->groupInfos().isEmpty() && !m_home->groupInfos().first()->children.isEmpty());
    EXPECT_EQ(m_home->groupInfos().first()->children.first()->name, u"Checkout"_s);
}

TEST_F(YLDesignTreeSelectorViewModelTest, CreatedRecordsJoinTheTreeAsTheChoice)
{
    YLDesignCache::setDocumentID(u"doc-1"_s);
    m_home->setAppInfos(YLDesignTreeSelectorViewModel::buildAppTreeData(
        QJsonArray{app(u"set-b"_s, 2, true), app(u"set-a"_s, 1, true)}));
    // A new app goes in front of the other apps but behind the sets: app-top follows set-a and
    // set-b, and app-2 later lands between set-b and app-top.
    m_selector->updateDataToTreeData({{u"_id"_s, u"app-top"_s}, {u"name"_s, u"Top"_s}, {u"appSetID"_s, u""_s}},
                                     u"app"_s);
    EXPECT_EQ(idsOf(m_home->appInfos()), QStringList({u"set-a"_s, u"set-b"_s, u"app-top"_s}));
    EXPECT_EQ(m_home->selectedAppInfo()->_id, u"app-top"_s);
    EXPECT_EQ(YLDesignCache::appID(), u"app-top"_s);
    m_selector->updateDataToTreeData({{u"_id"_s, u"app-in-set"_s}, {u"name"_s, u"In"_s}, {u"appSetID"_s, u"set-b"_s}},
                                     u"app"_s);
    EXPECT_EQ(idsOf(m_home->appInfos().at(1)->children), QStringList({u"app-in-set"_s}));
    m_selector->updateDataToTreeData({{u"_id"_s, u"app-2"_s}, {u"name"_s, u"Two"_s}}, u"app"_s);
    EXPECT_EQ(idsOf(m_home->appInfos()), QStringList({u"set-a"_s, u"set-b"_s, u"app-2"_s, u"app-top"_s}));

    // A group whose parent is unknown goes under the root, at the end.
    m_home->setGroupInfos({YLDesignGroupInfo::makeRoot(
        YLDesignGroupInfo::buildGroupTreeData(QJsonArray{node(u"g1"_s, true, {node(u"g1-1"_s, true)})}))});
    m_selector->updateDataToTreeData({{u"_id"_s, u"g-new"_s}, {u"name"_s, u"New"_s}, {u"parentID"_s, u"gone"_s}},
                                     u"group"_s);
    EXPECT_EQ(idsOf(m_home->groupInfos().first()->children), QStringList({u"g1"_s, u"g-new"_s}));
    // The parent is found below the top level too: g-deep ends up under root, g1 and g1-1.
    m_selector->updateDataToTreeData({{u"_id"_s, u"g-deep"_s}, {u"name"_s, u"Deep"_s}, {u"parentID"_s, u"g1-1"_s}},
                                     u"group"_s);
    EXPECT_EQ(idsOf(m_home->groupInfos().first()->children.first()->children.first()->children),
              QStringList({u"g-deep"_s}));
    // An insertion also selects and caches the new record, so the last group made is the choice.
    EXPECT_EQ(m_home->selectedGroupInfo()->_id, u"g-deep"_s);
    EXPECT_EQ(YLDesignCache::groupID(), u"g-deep"_s);
    EXPECT_EQ(m_selector->findPathByGroups(u"g-deep"_s), rootText() + u"/g1/g1-1/Deep"_s);
}

TEST_F(YLDesignTreeSelectorViewModelTest, ServiceCallsEncodeIdsIntoOnePathSegment)
{
    YLDesignApi api(*m_request);
    QObject context;
    int answers = 0;
    // Both outcomes count as an answer, because only the request paths matter here; four calls
    // must give four answers.
    const auto count = [&answers](const QJsonValue&) { ++answers; };
    const auto fail = [&answers](const YLError&) { ++answers; };
    api.getAllApps(u"a/b?c"_s, &context, count, fail);
    api.getAllGroups(u"x#y"_s, &context, count, fail);
    api.getVerifySketchUpload(u"../etc"_s, &context, count, fail);
    api.getLastApp(u"id 1"_s, {u"c1"_s}, &context, count, fail);
    YL_TRY_VERIFY(answers == 4);
    QStringList targets;
    // The raw target shows the encoding as sent. An id such as a/b?c would otherwise split the
    // path and start a query, and x#y would lose its end.
    for (const YLStandinRequest& request : m_standin.received())
        targets.append(QString::fromLatin1(request.target));
    EXPECT_TRUE(targets.contains(u"/v1/app/allAppAndAppSet/a%2Fb%3Fc?needAppSet=true"_s))
        << targets.join(u' ').toStdString();
    EXPECT_TRUE(targets.contains(u"/v1/app/module/x%23y/design"_s));
    EXPECT_TRUE(targets.contains(u"/v1/doc/verifySketchUpload/..%2Fetc"_s));
    EXPECT_TRUE(targets.contains(u"/v1/plugin/page/getLastApp/id%201"_s));
}
