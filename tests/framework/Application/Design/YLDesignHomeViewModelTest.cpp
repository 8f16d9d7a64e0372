/*
 * Drives the design home view model against a scripted service and checks what it selects, stores
 * in the cache and signals to its page. A test prepares the cache and the replies, builds a logged
 * view model, starts a load and waits, then compares the selection, the cache and the signal log.
 * The order matters: a reply has to be scripted before the request that uses it, and the cache
 * filled before the load that reads it. Delayed replies create the overlaps in which an old answer
 * could meet a newer choice.
 */
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"

#include "Application/Common/YLUserDefaults.h"
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "YLCore/YLI18n.h"

#include "../Common/YLHostVersionScope.h"
#include "YLDesignWindowTestSupport.h"
#include "support/YLTestWait.h"

#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

const QString kTeams = u"team"_s;

// Builds one entry of the app list in the service's form. The ID doubles as the name, and the
// children are written only for a set, so children passed for a plain app are dropped.
QJsonObject app(const QString& id, bool isSet = false, const QJsonArray& children = {})
{
    QJsonObject json{{u"_id"_s, id}, {u"name"_s, id}, {u"isAppSet"_s, isSet}};
    if (isSet)
        json.insert(u"children"_s, children);
    return json;
}

// Searches depth first: a layer is tested before its own children, and a group's content before
// the next sibling. Gives null when nothing in the tree matches.
MSLayerPtr firstOfClass(const QList<MSLayerPtr>& layers, const QString& className)
{
    for (const MSLayerPtr& layer : layers) {
        if (layer->isMemberOfClass(className))
            return layer;
        if (auto* group = dynamic_cast<MSLayerGroup*>(layer.get())) {
            if (MSLayerPtr found = firstOfClass(group->layers(), className))
                return found;
        }
    }
    return nullptr;
}

// Adds a signal log to the window fixture. Signals of different kinds go into one list, told apart
// by a prefix such as "path " or "toast ", so a test can compare their order with a single list.
class YLDesignHomeViewModelTest : public YLDesignWindowTest
{
protected:
    // A view model whose signals are logged.
    std::unique_ptr<YLDesignHomeViewModel> makeViewModel()
    {
        auto viewModel = std::make_unique<YLDesignHomeViewModel>(*m_request);
        // The view model is also the context of its connections, so they end with it, while the
        // log belongs to the fixture and can still be read after the view model is gone.
        QObject::connect(viewModel.get(), &YLDesignHomeViewModel::updateView, viewModel.get(),
                         [this](const QString& key, const QVariant& param) {
                             m_log.events.append(key);
                             m_log.params.append(param);
                         });
        QObject::connect(viewModel.get(), &YLDesignHomeViewModel::navigateByPath, viewModel.get(),
                         [this](const QString& path, const YLRouteParams& params) {
                             m_log.events.append(u"path "_s + path);
                             m_log.params.append(params.value_or(QVariantMap()));
                         });
        QObject::connect(viewModel.get(), &YLDesignHomeViewModel::navigateByName, viewModel.get(),
                         [this](const QString& name, const YLRouteParams& params) {
                             m_log.events.append(u"name "_s + name);
                             m_log.params.append(params.value_or(QVariantMap()));
                         });
        QObject::connect(viewModel.get(), &YLDesignHomeViewModel::openDialog, viewModel.get(),
                         [this](const QString&, const QString& id, const QVariant& param) {
                             m_log.events.append(u"dialog "_s + id);
                             m_log.params.append(param);
                         });
        QObject::connect(viewModel.get(), &YLDesignHomeViewModel::toastRequested, viewModel.get(),
                         [this](const YLPageToast& toast) {
                             m_log.events.append(u"toast "_s + toast.text);
                             // A toast carries no parameter; the empty value keeps both lists the
                             // same length, so one index reads an event and its parameter.
                             m_log.params.append(QVariant());
                         });
        return viewModel;
    }

    // Loads teams, apps and groups as a new home page does, and waits for the overlay to go.
    void load(YLDesignHomeViewModel& viewModel)
    {
        viewModel.getTeamsAndDefaultTeam();
        // This works because loading is already on when the call above returns; if it started
        // later, the wait would end before any reply.
        YL_TRY_VERIFY(!viewModel.isLoading());
    }

    // Waits until `count` replies have reached their handlers.
    void waitForReplies(QSignalSpy& finished, int count) { YL_TRY_VERIFY(finished.count() >= count); }

    // Shared by all view models of a test, so tests that run several rows clear it between them.
    YLDesignSignalLog m_log;
};

} // namespace

TEST_F(YLDesignHomeViewModelTest, DefaultTeamOrElseTheFirst)
{
    const struct
    {
        const char* name;
        QString defaultTeam;
        QString selected;
        QString app;
    } rows[] = {
        {"DefaultTeam", u"team-free-4"_s, u"team-free-4"_s, u"app-free"_s},
        {"MissingDefaultTakesFirst", u"team-gone"_s, u"team-apps-3"_s, u"app-web"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Stored before the load, because the load is what picks the team.
        YLLoginCache::updateDefaultTeam(row.defaultTeam);
        auto viewModel = makeViewModel();
        load(*viewModel);
        ASSERT_TRUE(viewModel->selectedTeamInfo());
        EXPECT_EQ(viewModel->selectedTeamInfo()->id, row.selected);
        EXPECT_EQ(YLDesignCache::teamID(), row.selected);
        // Observer teams are collaborator teams too; guest teams are not.
        EXPECT_EQ(viewModel->teamInfos().size(), 4);
        ASSERT_TRUE(viewModel->selectedAppInfo());
        // The first plain app level by level: a top-level app comes before the apps inside sets.
        EXPECT_EQ(viewModel->selectedAppInfo()->_id, row.app);
        EXPECT_EQ(YLDesignCache::appID(), row.app);
        ASSERT_EQ(viewModel->groupInfos().size(), 1);
        EXPECT_EQ(viewModel->selectedGroupInfo(), viewModel->groupInfos().first());
        // Only the first two events have a fixed place here; the groups event just has to be
        // somewhere in the log.
        EXPECT_EQ(m_log.events.mid(0, 2),
                  QStringList({DESIGN_UPDATE_VIEW_HOME_TEAMS, DESIGN_UPDATE_VIEW_HOME_SHOW_GUIDE}));
        EXPECT_TRUE(m_log.contains(DESIGN_UPDATE_VIEW_HOME_GROUPS));
        m_log.clear();
    }
}

TEST_F(YLDesignHomeViewModelTest, WithoutTeamsGoesToTheNoTeamPage)
{
    // An empty list is a valid answer that says the user has no team, unlike the failed answers of
    // the next test.
    m_standin.scriptApi(u"GET"_s, kTeams, YLStandinReply::ok(QJsonArray()));
    auto viewModel = makeViewModel();
    load(*viewModel);
    ASSERT_EQ(m_log.events, QStringList({u"path /design/noteam"_s}));
    const QVariantMap params = m_log.params.first().toMap();
    EXPECT_EQ(params.value(u"userInfo"_s).toMap().value(u"email"_s).toString(), u"ana.ruiz@example.com"_s);
    // Without a team there is nothing to ask apps for, so the load has to end at the team list.
    EXPECT_FALSE(apiPaths().contains(u"GET app/allAppAndAppSet/team-apps-3"_s));
}

TEST_F(YLDesignHomeViewModelTest, ARefusedOrUnreadableTeamListIsAFailedLoadWithAMessage)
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
        {"Dropped", YLStandinReply::dropped(), YLI18n::localizedString(u"common_http_error_request_desc"_s)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_log.clear();
        // Scripted anew for each row, as the load of that row uses the reply up.
        m_standin.scriptApi(u"GET"_s, kTeams, row.reply);
        auto viewModel = makeViewModel();
        load(*viewModel);
        // No "no team" page: the user has teams the service did not list.
        EXPECT_EQ(m_log.events, QStringList({u"toast "_s + row.message}));
        EXPECT_TRUE(viewModel->teamInfos().isEmpty());
    }
}

TEST_F(YLDesignHomeViewModelTest, OnlyEmptyAppSetsLeaveNoAppAndWriteNothing)
{
    YLDesignCache::setDocumentID(u"doc-1"_s);
    // Two sets at the top, one empty and one holding a further empty set: the search for a default
    // app has to go down through the levels and still not take a set for an app.
    m_standin.scriptApi(
        u"GET"_s, u"app/allAppAndAppSet/team-apps-3"_s,
        YLStandinReply::ok(QJsonObject{
            {u"apps"_s, QJsonArray{app(u"set-a"_s, true), app(u"set-b"_s, true, {app(u"set-c"_s, true)})}}}));
    auto viewModel = makeViewModel();
    load(*viewModel);
    // Counts the top level only: set-a and set-b, while set-c is a child of set-b.
    EXPECT_EQ(viewModel->appInfos().size(), 2);
    EXPECT_FALSE(viewModel->selectedAppInfo());
    EXPECT_FALSE(viewModel->selectedGroupInfo());
    EXPECT_EQ(viewModel->deviceType(), u"auto_match"_s);
    EXPECT_EQ(viewModel->deviceSize(), u"auto_match"_s);
    // Looks at the stored key itself, so even an empty app ID written by the load would be
    // noticed.
    EXPECT_FALSE(YLUserDefaults::contains(CACHE_DESIGN_APP_ID));
    // Groups belong to an app, so with none selected no group request may go out.
    EXPECT_FALSE(apiPaths().filter(u"app/module/"_s).size());
    for (const QString& key : {DESIGN_UPDATE_VIEW_HOME_APPS, DESIGN_UPDATE_VIEW_HOME_GROUPS,
                               DESIGN_UPDATE_VIEW_HOME_DEVICE_TYPES, DESIGN_UPDATE_VIEW_HOME_DEVICE_SIZES})
        EXPECT_TRUE(m_log.contains(key)) << key.toStdString();
}

TEST_F(YLDesignHomeViewModelTest, RemembersAppInsideSetAndFallsBackToTheRootGroup)
{
    // The cache keeps a group for each app, so the order of these calls matters: app-watch gets
    // group-gone, app-ios gets group-signup, and the last call makes app-watch current again
    // without touching either.
    YLDesignCache::setDocumentID(u"doc-1"_s);
    YLDesignCache::setTeamID(u"team-apps-3"_s);
    YLDesignCache::setAppID(u"app-watch"_s);
    YLDesignCache::setGroupID(u"group-gone"_s);
    YLDesignCache::setAppID(u"app-ios"_s);
    YLDesignCache::setGroupID(u"group-signup"_s);
    YLDesignCache::setAppID(u"app-watch"_s);

    auto viewModel = makeViewModel();
    load(*viewModel);
    ASSERT_TRUE(viewModel->selectedAppInfo());
    EXPECT_EQ(viewModel->selectedAppInfo()->_id, u"app-watch"_s);
    ASSERT_TRUE(viewModel->selectedGroupInfo());
    // The remembered group-gone is not among the loaded groups, so the selection falls back to the
    // root instead of staying empty.
    EXPECT_EQ(viewModel->selectedGroupInfo()->_id, u"root"_s);
    EXPECT_EQ(viewModel->findPathByGroups(viewModel->selectedGroupInfo()->_id),
              YLI18n::localizedString(u"design_view_home_group_root_text"_s));

    // Back in an app whose remembered group exists, its path runs from the root's label.
    YLDesignCache::setAppID(u"app-ios"_s);
    // The app is looked up in the loaded tree, so the selection shares the record that the list
    // holds.
    viewModel->setSelectedAppInfo(YLDesignHomeViewModel::findAppByAppID(u"app-ios"_s, viewModel->appInfos()));
    viewModel->getGroupsAndDefaultGroup();
    YL_TRY_VERIFY(viewModel->selectedGroupInfo() && viewModel->selectedGroupInfo()->_id == u"group-signup"_s);
    EXPECT_EQ(viewModel->findPathByGroups(u"group-signup"_s),
              YLI18n::localizedString(u"design_view_home_group_root_text"_s) + u"/Onboarding/Sign up"_s);
    // An ID with no group path of its own gives the root's label alone, not an empty text.
    EXPECT_EQ(viewModel->findPathByGroups(u"page-welcome"_s),
              YLI18n::localizedString(u"design_view_home_group_root_text"_s));
}

TEST_F(YLDesignHomeViewModelTest, TeamChangeSelectsTheNewTeamsAppAndStoresTheDefault)
{
    auto viewModel = makeViewModel();
    load(*viewModel);
    // changeTeam takes a position in the list, not an ID, so the team's position is looked up
    // first.
    qsizetype freeTeam = -1;
    for (qsizetype i = 0; i < viewModel->teamInfos().size(); ++i) {
        if (viewModel->teamInfos().at(i).id == u"team-free-4"_s)
            freeTeam = i;
    }
    // Without this a missing team would pass -1 on, and the test would fail later for a less
    // obvious reason.
    ASSERT_GE(freeTeam, 0);
    viewModel->changeTeam(int(freeTeam));
    YL_TRY_VERIFY(viewModel->selectedAppInfo() && viewModel->selectedAppInfo()->_id == u"app-free"_s);
    YL_TRY_VERIFY(!viewModel->isLoading());
    EXPECT_EQ(YLDesignCache::teamID(), u"team-free-4"_s);
    // The new default has to reach both the user info held by the view model and the stored login
    // data, or the two would disagree at the next load.
    EXPECT_EQ(viewModel->userInfo().defaultQiroTeamID, u"team-free-4"_s);
    EXPECT_EQ(YLLoginCache::userInfo()->value(u"defaultQiroTeamID"_s).toString(), u"team-free-4"_s);
    // Waited for separately, since the end of loading does not show that this request has reached
    // the service.
    YL_TRY_VERIFY(!m_standin.receivedApi(u"PATCH"_s, u"user/patch"_s).isEmpty());
    // The body holds just the changed field, so the patch cannot overwrite other user data.
    EXPECT_EQ(m_standin.receivedApi(u"PATCH"_s, u"user/patch"_s).first().json().toObject(),
              QJsonObject({{u"defaultQiroTeamID"_s, u"team-free-4"_s}}));
    // An index the list does not hold changes nothing.
    viewModel->changeTeam(99);
    EXPECT_EQ(viewModel->selectedTeamInfo()->id, u"team-free-4"_s);
}

TEST_F(YLDesignHomeViewModelTest, QuickTeamChangeNeverPairsTheNewTeamWithAnOldApp)
{
    // The first team's apps are held back for 600 ms, long enough for the team to be changed while
    // they are on their way.
    m_standin.scriptApi(u"GET"_s, u"app/allAppAndAppSet/team-apps-3"_s,
                        YLStandinReply::ok(QJsonObject{{u"apps"_s, QJsonArray{app(u"app-stale"_s)}}}).delayed(600));
    // Created before the first request, so that no finished reply is missed in the count.
    QSignalSpy finished(m_network.get(), &QNetworkAccessManager::finished);
    auto viewModel = makeViewModel();
    viewModel->getTeamsAndDefaultTeam();
    // The app request goes out after the team list has been read, so from here the teams are known
    // and the old team's apps are still pending.
    YL_TRY_VERIFY(!m_standin.receivedApi(u"GET"_s, u"app/allAppAndAppSet/team-apps-3"_s).isEmpty());
    int freeTeam = -1;
    for (int i = 0; i < viewModel->teamInfos().size(); ++i) {
        if (viewModel->teamInfos().at(i).id == u"team-free-4"_s)
            freeTeam = i;
    }
    viewModel->changeTeam(freeTeam);
    // The held-back reply arrives last: teams, the new apps and groups, user/patch, then it.
    YL_TRY_VERIFY(m_standin.pendingScripts() == 0);
    // Five finished replies include the stale one. Checked any earlier, the expectations below
    // could hold simply because it had not arrived yet.
    waitForReplies(finished, 5);
    YL_TRY_VERIFY(!viewModel->isLoading());
    ASSERT_TRUE(viewModel->selectedAppInfo());
    EXPECT_EQ(viewModel->selectedAppInfo()->_id, u"app-free"_s);
    EXPECT_EQ(viewModel->selectedTeamInfo()->id, u"team-free-4"_s);
    EXPECT_FALSE(YLDesignHomeViewModel::findAppByAppID(u"app-stale"_s, viewModel->appInfos()));
    // Apps are remembered by team, so going back to the old team shows whether the late reply
    // wrote app-stale there.
    YLDesignCache::setTeamID(u"team-apps-3"_s);
    EXPECT_EQ(YLDesignCache::appID(), std::nullopt);
}

TEST_F(YLDesignHomeViewModelTest, UnusableRepliesGiveEmptyListsAndLoseNothing)
{
    // Fills the cache first, so the test can tell a remembered app that was kept from one that was
    // never there.
    YLDesignCache::setDocumentID(u"doc-1"_s);
    YLDesignCache::setTeamID(u"team-apps-3"_s);
    YLDesignCache::setAppID(u"app-ios"_s);
    m_standin.scriptApi(u"GET"_s, u"app/allAppAndAppSet/team-apps-3"_s, YLStandinReply::raw(200, "<html>oops</html>"));
    auto viewModel = makeViewModel();
    load(*viewModel);
    EXPECT_TRUE(viewModel->appInfos().isEmpty());
    EXPECT_FALSE(viewModel->selectedAppInfo());
    // A reply that cannot be read says nothing about the app, so the remembered one must survive
    // although nothing is selected.
    EXPECT_EQ(YLDesignCache::appID(), u"app-ios"_s);

    // Groups of the wrong shape leave the root alone; a dropped connection keeps what was shown.
    viewModel->setAppInfos(YLDesignHomeViewModel::buildAppTreeData(QJsonArray{app(u"app-ios"_s)}));
    viewModel->updateAppAndGroupByDocument();
    YL_TRY_VERIFY(!viewModel->isLoading());
    ASSERT_EQ(viewModel->groupInfos().size(), 1);
    // Kept to compare pointers later: a rebuilt list has a new root object even if its content
    // looks alike.
    const YLDesignGroupInfoPtr root = viewModel->groupInfos().first();
    EXPECT_EQ(root->children.size(), 2);
    m_standin.scriptApi(u"GET"_s, u"app/module/app-ios/design"_s,
                        YLStandinReply::ok(QJsonObject{{u"pages"_s, u"not a list"_s}}));
    viewModel->getGroupsAndDefaultGroup();
    // The changed pointer proves that the reply was handled; the end of loading alone would not
    // tell a new root from the old one.
    YL_TRY_VERIFY(!viewModel->isLoading() && viewModel->groupInfos().first() != root);
    EXPECT_TRUE(viewModel->groupInfos().first()->children.isEmpty());
    const YLDesignGroupInfoPtr emptyRoot = viewModel->groupInfos().first();
    m_standin.scriptApi(u"GET"_s, u"app/module/app-ios/design"_s, YLStandinReply::dropped());
    // Two changes mean loading went on and off again. After a dropped connection the groups stay
    // as they were, so they offer nothing to wait for.
    QSignalSpy loading(viewModel.get(), &YLDesignHomeViewModel::loadingChanged);
    viewModel->getGroupsAndDefaultGroup();
    YL_TRY_VERIFY(loading.count() == 2);
    EXPECT_EQ(viewModel->groupInfos().first(), emptyRoot);
}

TEST_F(YLDesignHomeViewModelTest, RangeCountsOnARealDocument)
{
    // A host of the document's own time, where its artboards are artboards.
    YLHostVersionScope host{u"100.1"_s};
    MSDocument* document = openFixture(u"v119-auds-components.sketch"_s);
    ASSERT_TRUE(document);
    std::shared_ptr<MSPage> example;
    std::shared_ptr<MSPage> designSystem;
    // Counts the symbol masters at the top level of all pages; the number is what the symbol
    // option has to add to the range later on.
    int masters = 0;
    for (const std::shared_ptr<MSPage>& page : document->pages()) {
        if (page->name() == u"Example"_s)
            example = page;
        if (page->name().startsWith(u"Design"_s))
            designSystem = page;
        for (const MSLayerPtr& layer : page->layers())
            masters += layer->isMemberOfClass(u"MSSymbolMaster"_s) ? 1 : 0;
    }
    ASSERT_TRUE(example && designSystem);
    ASSERT_GT(masters, 0);
    // The range is read from the document's state, so page and selection have to be set before
    // getSelectedArtboards runs.
    document->setCurrentPage(example);
    const MSLayerPtr artboard = example->layers().first();
    // Finds a text at any depth inside the artboard, so the selection is a layer and not the
    // artboard itself.
    const MSLayerPtr text = firstOfClass({artboard}, u"MSTextLayer"_s);
    ASSERT_TRUE(text);
    document->setSelectedLayers({text});

    auto viewModel = makeViewModel();
    viewModel->getSelectedArtboards();
    // A selected inner layer counts as the artboard around it.
    EXPECT_EQ(viewModel->selectedArtboards(), QStringList({artboard->objectID()}));
    EXPECT_EQ(viewModel->allArtboards().size(), example->layers().size());
    // The full range covers the artboards of both pages, the current range those of the current
    // page. The masters are left out here, so the two layer counts add up exactly.
    EXPECT_EQ(viewModel->allPages().size(), example->layers().size() + designSystem->layers().size());
    EXPECT_FALSE(viewModel->allArtboards().contains(designSystem->layers().first()->objectID()));
    ASSERT_EQ(viewModel->uploadTypes().size(), 3);
    // The first entry carries the size of the full range and the third the number of selected
    // artboards, 1 here.
    EXPECT_EQ(viewModel->uploadTypes().at(0).value, viewModel->allPages().size());
    EXPECT_EQ(viewModel->uploadTypes().at(2).value, 1);
    EXPECT_EQ(m_log.events, QStringList({DESIGN_UPDATE_VIEW_HOME_UPLOAD_TYPES}));

    // Symbol masters count only with the option; a selected artboard counts itself.
    YLDesignCache::setUploadSymbolArtboard(true);
    document->setSelectedLayers({example->layers().at(1)});
    viewModel->getSelectedArtboards();
    EXPECT_EQ(viewModel->allPages().size(), example->layers().size() + designSystem->layers().size() + masters);
    EXPECT_EQ(viewModel->selectedArtboards(), QStringList({example->layers().at(1)->objectID()}));

    // With no document open the range has to become empty; the earlier counts must not stay on the
    // page.
    MSDocumentController::sharedDocumentController()->closeAllDocuments();
    viewModel->getSelectedArtboards();
    EXPECT_TRUE(viewModel->allPages().isEmpty());
    EXPECT_EQ(viewModel->uploadTypes().at(0).value, 0);
}

TEST_F(YLDesignHomeViewModelTest, AutomaticDeviceTitleNamesTheMatchedSize)
{
    MSDocument* document = openFixture(u"v121-travel-app.sketch"_s);
    ASSERT_TRUE(document);
    auto viewModel = makeViewModel();
    viewModel->handleAutoMatchDeviceSize();
    EXPECT_EQ(YLDesignCache::documentID(), document->documentData()->objectID());
    EXPECT_EQ(viewModel->deviceType(), u"auto_match"_s);
    // The expected size comes from the same lookup, so the test checks that the title and the
    // getter agree with it, whatever size the document matches.
    const QString matched = YLDesignConfigData::autoMatchDeviceSize();
    EXPECT_EQ(viewModel->autoMatchDeviceSize(), matched);
    ASSERT_FALSE(viewModel->deviceTypes().isEmpty());
    EXPECT_EQ(viewModel->deviceTypes().first().title,
              u"%1(%2)"_s.arg(YLI18n::localizedString(u"design_view_home_device_auto_discern"_s), matched));
    // The matched size goes into the title of the first entry and adds no entry of its own.
    EXPECT_EQ(viewModel->deviceTypes().size(), YLDesignConfigData::getDeviceTypes().size());
    // This one call announces the device types twice, so a page has to cope with being refreshed
    // again.
    EXPECT_EQ(m_log.count(DESIGN_UPDATE_VIEW_HOME_DEVICE_TYPES), 2);

    // Choosing a platform remembers it; a size index is read in that platform's list.
    viewModel->changeDeviceType(1);
    EXPECT_EQ(YLDesignCache::deviceType(), u"iOS"_s);
    // The index counts within the chosen platform's sizes: with iOS chosen, position 2 is ios3x.
    // The same index can mean another size after a change of platform.
    viewModel->changeDeviceSize(2);
    EXPECT_EQ(viewModel->deviceSize(), u"ios3x"_s);
    EXPECT_EQ(YLDesignCache::deviceSize(), u"ios3x"_s);
    // Position 7 is past the end of that list: the view model then has no size, but the cache
    // keeps the last valid one.
    viewModel->changeDeviceSize(7);
    EXPECT_EQ(viewModel->deviceSize(), std::nullopt);
    EXPECT_EQ(YLDesignCache::deviceSize(), u"ios3x"_s);
    // Going back to automatic also resets the remembered size, so no iOS size is left beside the
    // automatic type.
    viewModel->changeDeviceType(0);
    EXPECT_EQ(YLDesignCache::deviceSize(), u"auto_match"_s);
}

TEST_F(YLDesignHomeViewModelTest, UpgradeCheckByCodeAndStars)
{
    // The code decides first, then the stars: code 1 with 5 stars forces the update, code 1 with 4
    // stars only offers it, and code 0 does nothing even with 5 stars and a version. A reply that
    // is not JSON counts as no update.
    const struct
    {
        const char* name;
        YLStandinReply reply;
        QStringList events;
    } rows[] = {
        {"Required",
         YLStandinReply::envelope(1, u"newer"_s,
                                  QJsonObject{{u"version"_s, u"9.0.0"_s},
                                              {u"stars"_s, 5},
                                              {u"downloadURL"_s, u"https://example.com/p.zip"_s}}),
         {u"name forceUpdate"_s}},
        {"Offered",
         YLStandinReply::envelope(1, u"newer"_s, QJsonObject{{u"version"_s, u"9.0.0"_s}, {u"stars"_s, 4}}),
         {DESIGN_UPDATE_VIEW_HOME_UPGRADE_PLUGIN}},
        {"Current", YLStandinReply::envelope(0, u"ok"_s, QJsonObject{{u"version"_s, u"9.0.0"_s}, {u"stars"_s, 5}}), {}},
        {"NotJson", YLStandinReply::raw(200, "{"), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_log.clear();
        m_standin.scriptApi(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s, row.reply);
        // Two of the rows produce no event at all, so the finished reply is the one thing that
        // every row can wait for.
        QSignalSpy finished(m_network.get(), &QNetworkAccessManager::finished);
        auto viewModel = makeViewModel();
        viewModel->getPluginLastVersion();
        waitForReplies(finished, 1);
        EXPECT_EQ(m_log.events, row.events);
        // The version is kept only for an offered update; a forced one goes to its own page and
        // leaves it empty.
        EXPECT_EQ(viewModel->pluginLastVersion(),
                  row.events == QStringList{DESIGN_UPDATE_VIEW_HOME_UPGRADE_PLUGIN} ? u"9.0.0"_s : QString());
        if (!row.events.isEmpty() && row.events.first() == u"name forceUpdate"_s) {
            EXPECT_EQ(m_log.params.first().toMap().value(u"downloadURL"_s).toString(), u"https://example.com/p.zip"_s);
        }
    }
    // The requests of all rows add up in this list; they ask the same question, so the first one
    // is enough.
    const auto asked = m_standin.receivedApi(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first().queryValue(u"name"_s), u"yalvo-for-sketch"_s);
}

TEST_F(YLDesignHomeViewModelTest, SourceFileRightByTheTeamsPlan)
{
    // Only a reply with state 0 grants the right; whatever else comes back refuses it, so the option
    // never shows on while the upload would go without the file.
    const struct
    {
        const char* name;
        QString appID;
        std::optional<YLStandinReply> reply;
        bool allowed;
        // The state passed to the upgrade dialog, where 0 means that no dialog may open. A refusal
        // for an unreadable or failed reply stays silent, as it says nothing about the plan.
        int tipState;
    } rows[] = {
        {"PaidPlan", u"app-ios"_s, std::nullopt, true, 0},
        {"FreePlan", u"app-free"_s, std::nullopt, false, 1},
        {"PlanRanOut", u"app-expired"_s, std::nullopt, false, 2},
        {"StateAsText", u"app-ios"_s, YLStandinReply::ok(QJsonObject{{u"state"_s, u"0"_s}}), false, 0},
        {"NoState", u"app-ios"_s, YLStandinReply::ok(QJsonObject{}), false, 0},
        {"ErrorEnvelope", u"app-ios"_s, YLStandinReply::envelope(500, u"busy"_s), false, 0},
        {"NotJson", u"app-ios"_s, YLStandinReply::raw(200, "<html>oops</html>"), false, 0},
        {"DroppedConnection", u"app-ios"_s, YLStandinReply::dropped(), false, 0},
        {"NoApp", QString(), std::nullopt, false, 0},
    };
    auto viewModel = makeViewModel();
    load(*viewModel);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_log.clear();
        // Stays null for the row without an app, which has to be answered as well, with a refusal.
        YLDesignAppInfoPtr record;
        if (!row.appID.isEmpty()) {
            record = std::make_shared<YLDesignAppInfo>();
            record->_id = row.appID;
        }
        viewModel->setSelectedAppInfo(record);
        if (row.reply)
            m_standin.scriptApi(u"GET"_s, u"doc/verifySketchUpload/"_s + row.appID, *row.reply);
        // Starts empty, so a callback that never came is told apart from one that answered false.
        std::optional<bool> answer;
        // The callback writes to a local of this loop, so the row must not end before the answer
        // is in.
        viewModel->uploadSourceFileAuth([&](bool allowed) { answer = allowed; });
        YL_TRY_VERIFY(answer.has_value());
        EXPECT_EQ(answer, row.allowed);
        if (row.tipState == 0) {
            EXPECT_TRUE(m_log.events.isEmpty());
            continue;
        }
        ASSERT_EQ(m_log.events, QStringList({u"dialog YLDesignUpgradeTeamTipViewController"_s}));
        const QVariantMap param = m_log.params.first().toMap();
        EXPECT_EQ(param.value(u"state"_s).toInt(), row.tipState);
        // The dialog gets the selected team, which stays team-apps-3 through all rows although the
        // app IDs change.
        EXPECT_EQ(param.value(u"teamInfo"_s).value<YLDesignTeamInfo>().id, u"team-apps-3"_s);
    }
    // Nothing left over proves that each scripted row really asked the service, and was not
    // refused before a request.
    EXPECT_EQ(m_standin.pendingScripts(), 0);
}

TEST_F(YLDesignHomeViewModelTest, AvatarLoadsFromTheServiceAddress)
{
    auto viewModel = makeViewModel();
    viewModel->loadUserAvatar();
    YL_TRY_VERIFY(m_log.contains(DESIGN_UPDATE_VIEW_HOME_USERAVATAR));
    EXPECT_FALSE(viewModel->userAvatar().isNull());
}

TEST_F(YLDesignHomeViewModelTest, GoneBeforeItsRepliesLeavesNothingBehind)
{
    m_standin.scriptApi(u"GET"_s, kTeams, YLStandinReply::ok(QJsonArray()).delayed(300));
    auto viewModel = makeViewModel();
    viewModel->getTeamsAndDefaultTeam();
    YL_TRY_VERIFY(!m_standin.receivedApi(u"GET"_s, kTeams).isEmpty());
    // Destroyed after the service has the request but before the reply, so the answer comes in for
    // a view model that no longer exists.
    viewModel.reset();
    // A later request answered after the held one proves that one has come and gone.
    m_standin.scriptApi(u"GET"_s, u"user/info"_s, YLStandinReply::ok().delayed(400));
    QObject context;
    bool answered = false;
    // Success and failure both count as answered, since this request serves only as a clock: it
    // starts after the held one and takes 400 ms against 300 ms.
    m_request->get(
        u"user/info"_s, {}, {}, &context, [&](const QJsonValue&) { answered = true; },
        [&](const YLError&) { answered = true; });
    YL_TRY_VERIFY(answered);
    // The empty team list would have logged the path to the no-team page if its handler had still
    // run.
    EXPECT_TRUE(m_log.events.isEmpty());
}

TEST_F(YLDesignHomeViewModelTest, AnotherAppsGroupIsNeverKeptWithTheChosenApp)
{
    const struct
    {
        const char* name;
        std::optional<YLStandinReply> groups;
        // Whether the chosen app ends up with a group of its own. A dropped connection leaves it
        // without one, while a reply that arrives but cannot be used still gives it a bare root.
        bool paired;
    } rows[] = {
        {"GroupsArrive", std::nullopt, true},
        {"GroupLoadFails", YLStandinReply::dropped(), false},
        // An unusable reply still gives the chosen app its own top level.
        {"GroupReplyUnusable", YLStandinReply::envelope(500, u"busy"_s), true},
    };
    auto viewModel = makeViewModel();
    load(*viewModel);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Back on the team's default app with its groups, then another app is chosen as the picker does.
        YLDesignAppInfoPtr first = YLDesignHomeViewModel::findAppByAppID(u"app-web"_s, viewModel->appInfos());
        YLDesignAppInfoPtr other = YLDesignHomeViewModel::findAppByAppID(u"app-ios"_s, viewModel->appInfos());
        ASSERT_TRUE(first && other);
        // Each row starts from a complete pair of app and group, whatever the row before it left
        // selected.
        viewModel->setSelectedAppInfo(first);
        viewModel->getGroupsAndDefaultGroup();
        YL_TRY_VERIFY(!viewModel->isLoading());
        ASSERT_TRUE(viewModel->isGroupOfSelectedApp());
        const YLDesignGroupInfoPtr firstAppsGroup = viewModel->selectedGroupInfo();

        // Scripted for the other app's address, so the first app's load cannot use it up.
        if (row.groups)
            m_standin.scriptApi(u"GET"_s, u"app/module/app-ios/design"_s, *row.groups);
        // Cleared after the first app's load, so the groups event found below can only come from
        // the new choice.
        m_log.clear();
        viewModel->setSelectedAppInfo(other);
        viewModel->getGroupsAndDefaultGroup();
        // At once, before any reply: no group, and the page is told so.
        EXPECT_FALSE(viewModel->selectedGroupInfo());
        EXPECT_FALSE(viewModel->isGroupOfSelectedApp());
        EXPECT_TRUE(m_log.contains(DESIGN_UPDATE_VIEW_HOME_GROUPS));
        YL_TRY_VERIFY(!viewModel->isLoading());
        EXPECT_EQ(viewModel->isGroupOfSelectedApp(), row.paired);
        // Compared by pointer, because both apps can have a group with the ID root and the ID
        // would not reveal the old one.
        EXPECT_NE(viewModel->selectedGroupInfo(), firstAppsGroup);
        if (row.paired)
            EXPECT_EQ(viewModel->selectedGroupInfo()->_id, u"root"_s);
        else
            EXPECT_FALSE(viewModel->selectedGroupInfo());
    }
}

TEST_F(YLDesignHomeViewModelTest, DocumentSwitchDuringATeamChangeKeepsTheDocumentsRememberedApp)
{
    MSDocument* first = openFixture(u"v139-sample-file.sketch"_s);
    ASSERT_TRUE(first);
    auto viewModel = makeViewModel();
    load(*viewModel);
    ASSERT_EQ(viewModel->selectedTeamInfo()->id, u"team-apps-3"_s);

    // The second document remembers an app of the free team.
    MSDocument* second = openFixture(u"v146-render-artboard-multi.sketch"_s);
    ASSERT_TRUE(second);
    const QString secondID = second->documentData()->objectID();
    // The cache is stored by document, then by team, so each call here decides where the next one
    // writes. The second document gets its team and app, then the first document is made current
    // again with its own team.
    YLDesignCache::setDocumentID(secondID);
    YLDesignCache::setTeamID(u"team-free-4"_s);
    YLDesignCache::setAppID(u"app-free"_s);
    YLDesignCache::setDocumentID(first->documentData()->objectID());
    YLDesignCache::setTeamID(u"team-apps-3"_s);

    // app-other stands before app-free, so taking simply the first app would give the wrong one.
    // The delay of 400 ms leaves time to switch documents while the list is loading.
    m_standin.scriptApi(
        u"GET"_s, u"app/allAppAndAppSet/team-free-4"_s,
        YLStandinReply::ok(QJsonObject{{u"apps"_s, QJsonArray{app(u"app-other"_s), app(u"app-free"_s)}}}).delayed(400));
    int freeTeam = -1;
    for (int i = 0; i < viewModel->teamInfos().size(); ++i) {
        if (viewModel->teamInfos().at(i).id == u"team-free-4"_s)
            freeTeam = i;
    }
    viewModel->changeTeam(freeTeam);
    // The old team's app is gone at once; the switch to the second document picks nothing from the
    // old team's apps.
    EXPECT_FALSE(viewModel->selectedAppInfo());
    EXPECT_FALSE(viewModel->selectedGroupInfo());
    // Made current first, as the update below takes its document ID from the current document.
    MSDocumentController::sharedDocumentController()->setCurrentDocument(second);
    viewModel->updateAppAndGroupByDocument();
    EXPECT_EQ(YLDesignCache::documentID(), secondID);
    // While the apps are still loading there is nothing to select, and that gap must not erase or
    // replace the app the second document remembers.
    EXPECT_EQ(YLDesignCache::appID(), u"app-free"_s);
    EXPECT_FALSE(viewModel->selectedAppInfo());

    // Both conditions are needed: the end of loading alone would also be true if no app had been
    // picked.
    YL_TRY_VERIFY(!viewModel->isLoading() && viewModel->selectedAppInfo());
    EXPECT_EQ(viewModel->selectedAppInfo()->_id, u"app-free"_s) << "the second document's own app, not the first";
    EXPECT_EQ(YLDesignCache::appID(), u"app-free"_s);
}
