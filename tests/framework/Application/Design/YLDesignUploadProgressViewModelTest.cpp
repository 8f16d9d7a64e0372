#include "Application/Design/ViewModel/YLDesignUploadProgressViewModel.h"

#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlow.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "YLCore/YLI18n.h"

#include "../Common/YLHostVersionScope.h"
#include "YLDesignWindowTestSupport.h"
#include "support/YLTestSketchDocument.h"
#include "support/YLTestWait.h"

#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
namespace Doc = YLTestSketchDocument;

namespace {

// One report as the run would send it. The total stands before the count, in the order
// uploadProgress() takes them, so {"parse", 10, 5} means 5 of 10.
struct Step
{
    const char* step;
    int total;
    int count;
};

class YLDesignUploadProgressViewModelTest : public YLDesignWindowTest
{
protected:
    // The progress view model has been given a raw pointer to the home one, so it goes first. Both
    // were built on the request object of the base fixture and must be gone before the base tears
    // down.
    void TearDown() override
    {
        m_viewModel.reset();
        m_home.reset();
        YLDesignWindowTest::TearDown();
    }

    // A home view model that chose this team and app, as the pickers leave it.
    void chooseOnHome(const QString& teamID, const QString& appID)
    {
        m_home = std::make_unique<YLDesignHomeViewModel>(*m_request);
        YLDesignTeamInfo team;
        team.id = teamID;
        m_home->setSelectedTeamInfo(team);
        auto app = std::make_shared<YLDesignAppInfo>();
        app->_id = appID;
        m_home->setSelectedAppInfo(app);
    }

    // The map the page receives on navigation. Its uploadType is allPages on purpose, so that a
    // test can tell whether the range came from here or from the store. With no home view model
    // the ids are empty strings, and the artboard id matches the one the test documents contain.
    QVariantMap handOver(const QString& groupID = u"root"_s) const
    {
        return {{YLDesignUploadProgressViewModel::HomeViewModelKey, QVariant::fromValue<QObject*>(m_home.get())},
                {u"teamID"_s, m_home ? m_home->selectedTeamInfo()->id : QString()},
                {u"appID"_s, m_home ? m_home->selectedAppInfo()->_id : QString()},
                {u"groupID"_s, groupID},
                {u"uploadType"_s, u"allPages"_s},
                {u"isUploadSourceFile"_s, false},
                {u"artboards"_s, QStringList{u"a-1"_s}}};
    }

    // Replaces the current view model and wires its signals to the log. Each handler appends one
    // event and one parameter, so an index in one list fits the other; a new handler must do the
    // same or lookups such as waitForFailure() read the wrong entry.
    YLDesignUploadProgressViewModel& makeViewModel(bool withSourceFile = false)
    {
        m_viewModel = std::make_unique<YLDesignUploadProgressViewModel>(withSourceFile, *m_request);
        auto* viewModel = m_viewModel.get();
        QObject::connect(viewModel, &YLDesignUploadProgressViewModel::navigateByPath, viewModel,
                         [this](const QString& path, const YLRouteParams& params) {
                             m_log.events.append(u"path "_s + path);
                             m_log.params.append(params.value_or(QVariantMap()));
                         });
        QObject::connect(viewModel, &YLDesignUploadProgressViewModel::openDialog, viewModel,
                         [this](const QString&, const QString& id, const QVariant& param) {
                             m_log.events.append(u"dialog "_s + id);
                             m_log.params.append(param);
                         });
        // The delay becomes part of the event text, with -1 standing for no delay given. A toast
        // with a delay of 0 can thus be told from one that leaves it out.
        QObject::connect(viewModel, &YLDesignUploadProgressViewModel::toastRequested, viewModel,
                         [this](const YLPageToast& toast) {
                             m_log.events.append(
                                 u"message %1 %2"_s.arg(toast.msgID.value_or(QString())).arg(toast.delay.value_or(-1)));
                             m_log.params.append(toast.text);
                         });
        // A close carries no data, yet an empty value is appended to keep both lists the same
        // length.
        QObject::connect(viewModel, &YLDesignUploadProgressViewModel::toastCloseRequested, viewModel,
                         [this](const QString& id) {
                             m_log.events.append(u"close "_s + id);
                             m_log.params.append(QVariant());
                         });
        return *viewModel;
    }

    QVariantMap waitForFailure()
    {
        YL_TRY_VERIFY(m_log.contains(u"path /design/upload/failure"_s));
        // Finds the first failure in the log, so a loop has to clear the log between rows or it
        // would read the previous row's result. The check for a negative index covers a wait that
        // ended without the event.
        const qsizetype at = m_log.events.indexOf(u"path /design/upload/failure"_s);
        return at < 0 ? QVariantMap() : m_log.params.at(at).toMap();
    }

    std::unique_ptr<YLDesignHomeViewModel> m_home;
    std::unique_ptr<YLDesignUploadProgressViewModel> m_viewModel;
    // Outlives the view models, which are swapped from row to row, so tests clear it themselves.
    YLDesignSignalLog m_log;
};

} // namespace

// Each row stores a device size and checks the settings derived from it. The size "xxhdpi" gives
// slices at 3 and artboards at 1, while "mdpi" gives 1 and 2. The group id "root" stands for the
// top level and turns into an empty string; other ids pass unchanged.
TEST_F(YLDesignUploadProgressViewModelTest, FillsTheRunSettings)
{
    open(Doc::withLayers(QJsonArray{Doc::artboard(u"a-1"_s, {0, 0, 375, 812}, {})}));
    const struct
    {
        const char* name;
        QString groupID;
        QString storedSize;
        // An unknown size leaves the device unset instead of passing the stored text on, and both
        // scales fall back to 1.
        std::optional<QString> device;
        double sliceScale;
        double artboardScale;
        QString expectedGroup;
    } rows[] = {
        {"RootGroupIsTopLevel", u"root"_s, u"mdpi"_s, u"mdpi"_s, 1, 2, QString()},
        {"OwnGroup", u"group-settings"_s, u"xxhdpi"_s, u"xxhdpi"_s, 3, 1, u"group-settings"_s},
        {"AutoMatchResolved", u"root"_s, u"auto_match"_s, u"ios1x"_s, 1, 2, QString()},
        {"UnknownSizeGivesNoDevice", u"root"_s, u"watch9x"_s, std::nullopt, 1, 1, QString()},
    };
    chooseOnHome(u"team-apps-3"_s, u"app-ios"_s);
    // These values and the device size below go into the store before the upload starts. The HD
    // slice flag has no entry in the hand-over map, so the store is where the expected true comes
    // from.
    YLDesignCache::setDocumentID(u"doc-1"_s);
    YLDesignCache::setTeamID(u"team-apps-3"_s);
    YLDesignCache::setAppID(u"app-ios"_s);
    YLDesignCache::setUploadHDSlice(true);
    // The run never starts here: the network probe fails.
    m_standin.scriptApi(u"GET"_s, u"utils/foo"_s, YLStandinReply::dropped(), -1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        YLDesignCache::setDeviceSize(row.storedSize);
        auto& viewModel = makeViewModel();
        viewModel.setViewRouterParams(handOver(row.groupID));
        viewModel.startDesignUpload();
        // The settings exist as soon as startDesignUpload() returns, before the probe has been
        // answered. The assertion also guards the dereference on the next line.
        ASSERT_TRUE(viewModel.designUploadParam());
        const YLDesignUploadParam& param = *viewModel.designUploadParam();
        EXPECT_EQ(param.groupID, row.expectedGroup);
        EXPECT_EQ(param.device, row.device);
        EXPECT_EQ(param.sliceScale, row.sliceScale);
        EXPECT_EQ(param.artboardScale, row.artboardScale);
        EXPECT_EQ(param.teamID, u"team-apps-3"_s);
        EXPECT_EQ(param.artboards, QStringList({u"a-1"_s}));
        // The range comes from the store, not from the hand-over.
        EXPECT_EQ(param.uploadType, u"selectedArtboards"_s);
        EXPECT_TRUE(param.isUploadHDSlice);
        EXPECT_TRUE(param.syncPagesOrder);
        EXPECT_EQ(param.loginType, u"online"_s);
        // Lets this row's failed probe arrive before the next row replaces the view model.
        // Clearing the log afterwards keeps the next wait from finding this old event.
        waitForFailure();
        m_log.clear();
    }
}

// The rows follow the order of the checks: probe, team, app. A request that breaks down gives
// http_error and an error entry, while a refusal gives auth_error without one. The same code 411
// is shown as 411 when the team refuses but as 412 when the app does.
TEST_F(YLDesignUploadProgressViewModelTest, PreChecksStopBeforeTheRunStarts)
{
    open(Doc::withLayers(QJsonArray{Doc::artboard(u"a-1"_s, {0, 0, 375, 812}, {})}));
    const struct
    {
        const char* name;
        QString teamID;
        QString appID;
        std::optional<std::pair<QString, YLStandinReply>> script;
        QString type;
        // The shared start of two text keys. "common_http_error_902" is looked up once with
        // "_title" and once with "_desc" added.
        QString texts;
        bool withError;
    } rows[] = {
        {"ProbeFails", u"team-apps-3"_s, u"app-ios"_s, std::pair{u"utils/foo"_s, YLStandinReply::dropped()},
         u"http_error"_s, u"common_http_error_request"_s, true},
        {"TeamGone", u"team-apps-3"_s, u"app-ios"_s,
         std::pair{u"team/team-apps-3"_s, YLStandinReply::envelope(902, u"gone"_s)}, u"auth_error"_s,
         u"common_http_error_902"_s, false},
        {"TeamRefuses", u"team-apps-3"_s, u"app-ios"_s,
         std::pair{u"team/team-apps-3"_s, YLStandinReply::envelope(411, u"no"_s)}, u"auth_error"_s,
         u"common_http_error_411"_s, false},
        {"Guest", u"team-guest-2"_s, u"app-shop-1"_s, std::nullopt, u"auth_error"_s, u"common_http_error_411"_s, false},
        {"Observer", u"team-observe-6"_s, u"app-review"_s, std::nullopt, u"auth_error"_s, u"common_http_error_411"_s,
         false},
        {"TeamRequestFails", u"team-apps-3"_s, u"app-ios"_s,
         std::pair{u"team/team-apps-3"_s, YLStandinReply::raw(500, "down")}, u"http_error"_s,
         u"common_http_error_request"_s, true},
        {"AppOutsideTeamIs412", u"team-apps-3"_s, u"app-shop-1"_s, std::nullopt, u"auth_error"_s,
         u"common_http_error_412"_s, false},
        {"AppRefuses", u"team-apps-3"_s, u"app-ios"_s,
         std::pair{u"app/info/app-ios"_s, YLStandinReply::envelope(411, u"no"_s)}, u"auth_error"_s,
         u"common_http_error_412"_s, false},
        {"AppGone", u"team-apps-3"_s, u"app-gone"_s, std::nullopt, u"auth_error"_s, u"common_http_error_901"_s, false},
        {"AppRequestFails", u"team-apps-3"_s, u"app-ios"_s, std::pair{u"app/info/app-ios"_s, YLStandinReply::dropped()},
         u"http_error"_s, u"common_http_error_request"_s, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.script)
            m_standin.scriptApi(u"GET"_s, row.script->first, row.script->second);
        chooseOnHome(row.teamID, row.appID);
        auto& viewModel = makeViewModel();
        viewModel.setViewRouterParams(handOver());
        viewModel.setHomeViewModel(m_home.get());
        viewModel.startDesignUpload();
        const QVariantMap failure = waitForFailure();
        EXPECT_EQ(failure.value(u"type"_s).toString(), row.type);
        EXPECT_EQ(failure.value(u"title"_s).toString(), YLI18n::localizedString(row.texts + u"_title"_s));
        EXPECT_EQ(failure.value(u"desc"_s).toString(), YLI18n::localizedString(row.texts + u"_desc"_s));
        EXPECT_EQ(failure.contains(u"error"_s), row.withError);
        // The artboard number toast is closed before the page moves on, so it does not stay on
        // screen over the failure page. The odd spelling of the id is the real key and has to
        // match.
        EXPECT_EQ(m_log.events.first(), u"close uoload_artboard_number_tips"_s);
        ASSERT_TRUE(viewModel.uploadFlow());
        // The flow object exists even when a check fails, so its presence proves nothing. Its app
        // id does: it is filled once the run starts, as the next test shows with the same field.
        EXPECT_TRUE(viewModel.uploadFlow()->uploadParam()->appID.isEmpty()) << "the run started";
        EXPECT_FALSE(YLDesignUploadFlow::activeFlow());
        // Shows that the scripted reply was used up, so the failure came from the intended request
        // and no reply is left to disturb the next row.
        EXPECT_EQ(m_standin.pendingScripts(), 0);
        m_log.clear();
    }
}

TEST_F(YLDesignUploadProgressViewModelTest, PassedChecksStartTheRunOnce)
{
    open(Doc::withLayers(QJsonArray{Doc::artboard(u"a-1"_s, {0, 0, 375, 812}, {})}));
    chooseOnHome(u"team-apps-3"_s, u"app-ios"_s);
    // The run's first request fails, so it ends at once.
    m_standin.scriptApi(u"POST"_s, u"plugin/page/team-apps-3/priceStrategy/auth"_s, YLStandinReply::dropped());
    auto& viewModel = makeViewModel();
    viewModel.setViewRouterParams(handOver());
    viewModel.startDesignUpload();
    // The second call follows directly, while the first one's checks are still under way. The
    // request counts of 1 below show that it sends nothing of its own.
    viewModel.startDesignUpload();
    const QVariantMap failure = waitForFailure();
    EXPECT_EQ(failure.value(u"type"_s).toString(), u"http_error"_s);
    // The run failed, but the app id is set, which proves that it got past the checks and started.
    EXPECT_EQ(viewModel.uploadFlow()->uploadParam()->appID, u"app-ios"_s);
    EXPECT_EQ(m_standin.receivedApi(u"GET"_s, u"utils/foo"_s).size(), 1);
    EXPECT_EQ(m_standin.receivedApi(u"GET"_s, u"app/info/app-ios"_s).size(), 1);
    EXPECT_FALSE(YLDesignUploadFlow::activeFlow());
}

// Without a source file, copy, parse and slice are worth 30 each, which leaves 10 for project.
// Until copy has reported it still counts for 1, so parse at 5 of 10 gives 15 + 1 = 16. The sum is
// cut and not rounded: copy done and parse at 1 of 7 give 30 + 4.28, shown as 34.
TEST_F(YLDesignUploadProgressViewModelTest, PercentageFromTheReports)
{
    const struct
    {
        const char* name;
        // Decides the weights. With a source file the slice step is worth 20 instead of 30, so a
        // finished slice step alone shows 21 and not 31.
        bool withSourceFile;
        // Fed in order. A report is dropped when its count goes back, its count exceeds its total
        // or its total shrinks. A growing total is accepted and can lower the value: 5 of 10 shows
        // 16, then 5 of 20 gives 7.5 + 1, cut to 8.
        QList<Step> reports;
        int progress;
        // The end of the text key, which is not always the step's name: "source_file" uses "file".
        // Empty means that no text is expected.
        QString stepKey;
        // Added after the step's name, as in "(5/10)". The copy row leaves it empty because that
        // step shows no numbers.
        QString count;
    } rows[] = {
        {"NothingYet", false, {}, 0, QString(), QString()},
        {"OnlyParseHalf", false, {{"parse", 10, 5}}, 16, u"parse"_s, u"(5/10)"_s},
        {"CopyDone", false, {{"copy", 10, 10}}, 30, u"copy"_s, QString()},
        {"BackwardsDropped", false, {{"parse", 10, 3}, {"parse", 10, 2}}, 10, u"parse"_s, u"(3/10)"_s},
        {"OverTotalDropped", false, {{"parse", 10, 11}}, 0, QString(), QString()},
        {"ShrinkingTotalDropped", false, {{"parse", 10, 5}, {"parse", 8, 5}}, 16, u"parse"_s, u"(5/10)"_s},
        {"GrowingTotalLowers", false, {{"parse", 10, 5}, {"parse", 20, 5}}, 8, u"parse"_s, u"(5/20)"_s},
        {"Truncated", false, {{"copy", 30, 30}, {"parse", 7, 1}}, 34, u"parse"_s, u"(1/7)"_s},
        {"AllDoneWithoutFile",
         false,
         {{"copy", 30, 30}, {"parse", 2, 2}, {"slice", 4, 4}, {"project", 2, 2}},
         100,
         u"project"_s,
         u"(2/2)"_s},
        {"SliceWorthThirtyWithoutFile",
         false,
         {{"slice", 4, 4}, {"source_file", 100, 100}},
         31,
         u"file"_s,
         u"(100/100)"_s},
        {"SliceWorthTwentyWithFile", true, {{"slice", 4, 4}}, 21, u"slice"_s, u"(4/4)"_s},
        {"AllDoneWithFile",
         true,
         {{"copy", 30, 30}, {"parse", 2, 2}, {"slice", 4, 4}, {"project", 2, 2}, {"source_file", 100, 100}},
         100,
         u"file"_s,
         u"(100/100)"_s},
        {"UnknownStepKeepsTexts", false, {{"parse", 10, 5}, {"other", 3, 1}}, 16, u"parse"_s, u"(5/10)"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto& viewModel = makeViewModel(row.withSourceFile);
        QSignalSpy updates(&viewModel, &YLDesignUploadProgressViewModel::updateView);
        for (const Step& report : row.reports)
            viewModel.uploadProgress(QString::fromLatin1(report.step), report.total, report.count);
        EXPECT_EQ(viewModel.progress(), row.progress);
        if (!row.stepKey.isEmpty()) {
            EXPECT_EQ(viewModel.progressTips(),
                      YLI18n::localizedString(u"design_view_upload_step_name_"_s + row.stepKey) + row.count);
            EXPECT_EQ(viewModel.waitTips(), YLI18n::localizedString(u"design_view_upload_step_tips_"_s + row.stepKey));
        } else {
            EXPECT_TRUE(viewModel.progressTips().isEmpty());
        }
        // Rows with no reports may have sent no update, so the signal's argument is checked only
        // where one was sent.
        if (!updates.isEmpty()) {
            EXPECT_EQ(updates.last().first().toString(), DESIGN_UPDATE_VIEW_PROGRESS);
        }
    }
}

// Calls the methods the run would call and checks the exact list of events each one causes. No
// document is opened and no upload started, so these rows depend only on the home choice and the
// hand-over.
TEST_F(YLDesignUploadProgressViewModelTest, QuestionsEndingsAndAnswers)
{
    chooseOnHome(u"team-apps-3"_s, u"app-ios"_s);
    const QVariantMap cover{{u"states"_s, QVariantList{}}, {u"artboardName"_s, u"Home"_s}};
    const struct
    {
        const char* name;
        // Runs on a new view model for each row, so a toast or ending from one row cannot affect
        // the next.
        std::function<void(YLDesignUploadProgressViewModel&)> report;
        QStringList events;
        QVariant param;
    } rows[] = {
        {"ArtboardNumber",
         [](auto& vm) { vm.uploadArtboardNumber(3, 2); },
         {u"message uoload_artboard_number_tips 0"_s},
         QVariant()},
        {"BigArtboard",
         [](auto& vm) { vm.bigArtboardContinueUpload(u"Poster"_s); },
         {u"dialog YLDesignBigArtboardViewController"_s},
         u"Poster"_s},
        {"NothingChanged",
         [](auto& vm) { vm.whetherContinueUpload(); },
         {u"dialog YLDesignDialogContinueViewController"_s},
         QVariant()},
        {"Cover",
         [cover](auto& vm) { vm.chooseUploadCover(cover); },
         {u"dialog YLDesignDialogCoverViewController"_s},
         cover},
        {"Delete",
         [](auto& vm) { vm.whetherSyncDeleteArtboards(4); },
         {u"dialog YLDesignDialogDeleteViewController"_s},
         4},
        {"Cancel", [](auto& vm) { vm.cancelDesignUploadFlow(); }, {u"close uoload_artboard_number_tips"_s}, QVariant()},
        {"Failure",
         [](auto& vm) {
             // The map is passed to the failure page unchanged, after the toast has been closed.
             vm.uploadFailure({{u"type"_s, u"parse_error"_s}});
         },
         {u"close uoload_artboard_number_tips"_s, u"path /design/upload/failure"_s},
         QVariantMap{{u"type"_s, u"parse_error"_s}}},
        {"Success",
         [](auto& vm) {
             // The run reports only ids and groups. The expected parameters also hold the app id,
             // which the view model adds for the success page.
             vm.uploadSuccess({{u"ids"_s, QStringList{u"p1"_s}}, {u"groups"_s, QVariantList{}}});
         },
         {u"close uoload_artboard_number_tips"_s, u"path /design/upload/success"_s},
         QVariantMap{{u"ids"_s, QStringList{u"p1"_s}}, {u"groups"_s, QVariantList{}}, {u"appID"_s, u"app-ios"_s}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_log.clear();
        auto& viewModel = makeViewModel();
        viewModel.setViewRouterParams(handOver());
        viewModel.setHomeViewModel(m_home.get());
        row.report(viewModel);
        EXPECT_EQ(m_log.events, row.events);
        // An empty value in a row means that the parameter is not compared, not that it must be
        // empty.
        if (row.param.isValid()) {
            EXPECT_EQ(m_log.params.last(), row.param);
        }
    }
    m_log.clear();
    // No route parameters are set this time, so the team in the limit page's data can come only
    // from the home view model.
    auto& viewModel = makeViewModel();
    viewModel.setHomeViewModel(m_home.get());
    viewModel.uploadArtboardNumber(3, 2);
    QString expected = YLI18n::localizedString(u"design_view_need_upload_artboard_number_tips"_s);
    // Each call replaces the first "%d" still in the text. The total 3 must therefore go in before
    // the 2, and swapping the two lines would swap the numbers.
    expected.replace(expected.indexOf(u"%d"_s), 2, u"3"_s);
    expected.replace(expected.indexOf(u"%d"_s), 2, u"2"_s);
    EXPECT_EQ(m_log.params.first().toString(), expected);
    viewModel.artboardExceedLimit(u"plan full"_s);
    ASSERT_EQ(m_log.events.last(), u"path /design/exceedLimit"_s);
    const QVariantMap limit = m_log.params.last().toMap();
    EXPECT_EQ(limit.value(u"state"_s).toInt(), 1);
    EXPECT_EQ(limit.value(u"message"_s).toString(), u"plan full"_s);
    EXPECT_EQ(limit.value(u"teamInfo"_s).value<YLDesignTeamInfo>().id, u"team-apps-3"_s);

    // Maps a dialog's answer to the key the run waits for. The key cannot be built from the
    // answer: "cover" gives "check_del_artboard". Passing a run key such as "check_cover_upload"
    // gives no value, so keys and answers are not interchangeable.
    const struct
    {
        const char* answer;
        std::optional<QString> runKey;
    } answers[] = {
        {"uploaded_tips", u"uploaded_artboard_number"_s},
        {"big_artboard", u"check_big_artboard"_s},
        {"continue", u"check_cover_upload"_s},
        {"cover", u"check_del_artboard"_s},
        {"delete", u"sync_local_to_cloud"_s},
        {"check_cover_upload", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.answer);
        EXPECT_EQ(YLDesignUploadProgressViewModel::runAnswerKey(QString::fromLatin1(answer.answer)), answer.runKey);
    }
}

// Holds back the reply to each of the three checks in turn and destroys the view model while it
// waits. The late reply must then neither start a run nor log an event.
TEST_F(YLDesignUploadProgressViewModelTest, GoneDuringTheChecksLeavesNothingRunning)
{
    open(Doc::withLayers(QJsonArray{Doc::artboard(u"a-1"_s, {0, 0, 375, 812}, {})}));
    chooseOnHome(u"team-apps-3"_s, u"app-ios"_s);
    for (const QString& path : {u"utils/foo"_s, u"team/team-apps-3"_s, u"app/info/app-ios"_s}) {
        SCOPED_TRACE(path.toStdString());
        // Drops requests from earlier rounds, otherwise the wait below could be met by an old one
        // and the view model would go too early.
        m_standin.clearReceived();
        m_standin.scriptApi(u"GET"_s, path, YLStandinReply::ok().delayed(300));
        auto& viewModel = makeViewModel();
        viewModel.setViewRouterParams(handOver());
        viewModel.startDesignUpload();
        YL_TRY_VERIFY(!m_standin.receivedApi(u"GET"_s, path).isEmpty());
        m_viewModel.reset();
        // A later request answered after the held one proves that one has come and gone.
        m_standin.scriptApi(u"GET"_s, u"user/info"_s, YLStandinReply::ok().delayed(400));
        // The request needs a receiver of its own, as the view model has already been destroyed.
        // Success and failure both set the flag, since only the arrival of the answer matters.
        QObject context;
        bool answered = false;
        m_request->get(
            u"user/info"_s, {}, {}, &context, [&](const QJsonValue&) { answered = true; },
            [&](const YLError&) { answered = true; });
        YL_TRY_VERIFY(answered);
        EXPECT_FALSE(YLDesignUploadFlow::activeFlow());
        EXPECT_TRUE(m_log.events.isEmpty());
    }
    // This POST is the first request of a run. After the last round, which held the app check, its
    // absence shows that the late reply did not lead on to a run.
    EXPECT_TRUE(m_standin.receivedApi(u"POST"_s, u"plugin/page/team-apps-3/priceStrategy/auth"_s).isEmpty());
}

TEST_F(YLDesignUploadProgressViewModelTest, OneRunAtATimeAndGoingAwayCleansUp)
{
    open(Doc::withLayers(QJsonArray{Doc::artboard(u"a-1"_s, {0, 0, 375, 812}, {})}));
    chooseOnHome(u"team-apps-3"_s, u"app-ios"_s);
    const QString limitPath = u"plugin/page/team-apps-3/priceStrategy/auth"_s;
    // The first run waits at its plan check while a second page starts an upload.
    m_standin.scriptApi(u"POST"_s, limitPath, YLStandinReply::ok(QJsonObject{{u"upsert"_s, true}}).delayed(1500));
    // Kept in a local variable because makeViewModel() replaces the member, which would destroy
    // the first page before the second one could start.
    auto first = std::make_unique<YLDesignUploadProgressViewModel>(false, *m_request);
    QStringList firstEvents;
    QObject::connect(first.get(), &YLDesignUploadProgressViewModel::navigateByPath, first.get(),
                     [&](const QString& path) { firstEvents.append(path); });
    first->setViewRouterParams(handOver());
    first->startDesignUpload();
    // Once this request is seen, the checks have passed and the run is waiting for its reply. The
    // delay of 1500 ms is the time the second page has to start and fail.
    YL_TRY_VERIFY(!m_standin.receivedApi(u"POST"_s, limitPath).isEmpty());
    ASSERT_EQ(YLDesignUploadFlow::activeFlow(), first->uploadFlow());
    EXPECT_TRUE(QFileInfo::exists(YLDesignUploadFlow::jsonFolderPath()));

    auto& second = makeViewModel();
    second.setViewRouterParams(handOver());
    second.startDesignUpload();
    const QVariantMap failure = waitForFailure();
    EXPECT_EQ(failure.value(u"desc"_s).toString(),
              YLI18n::localizedString(u"design_upload_flow_error_program_desc_running"_s));
    // The refused second upload must leave the first run in place, as well as its claim on the
    // active flow.
    EXPECT_EQ(YLDesignUploadFlow::activeFlow(), first->uploadFlow());

    // The first page goes while its run waits: the run is cancelled and its files are gone.
    first.reset();
    // Checked straight after the reset with no waiting, so cancelling the run and removing its
    // folder have to be finished when the view model's destructor returns.
    EXPECT_FALSE(YLDesignUploadFlow::activeFlow());
    EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::jsonFolderPath()));
    EXPECT_TRUE(firstEvents.isEmpty());
}

// Runs a complete upload of a copied document, with no reply scripted in the test itself. It ties
// together what the tests above check apart: settings from the store, percentages, cleaning up and
// the final page.
TEST_F(YLDesignUploadProgressViewModelTest, WholeUploadThroughTheRealRun)
{
    YLHostVersionScope host{u"2025.2.1"_s};
    const QString folder = QDir(YLTestSupport::homePath()).filePath(u"documents"_s);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(u"design-symbols-v146.sketch"_s);
    // The test works on a copy, so the test data stays as it is. QFile::copy also copies the
    // permissions, so read and write access is set afterwards in case the source is read-only.
    ASSERT_TRUE(QFile::copy(YLTestSupport::testDataPath(u"design/design-symbols-v146.sketch"_s), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    MSDocument* document = MSDocumentController::sharedDocumentController()->openDocument(path, true);
    ASSERT_TRUE(document);
    QStringList artboards;
    for (const std::shared_ptr<MSPage>& page : document->pages()) {
        for (const MSLayerPtr& layer : page->layers()) {
            const auto* group = dynamic_cast<const MSLayerGroup*>(layer.get());
            // Collects the frames directly on each page and leaves out symbol masters. The
            // hand-over's default "a-1" does not exist in this document, so real ids are needed.
            if (group && group->isCanvasFrame() && !layer->isMemberOfClass(u"MSSymbolMaster"_s))
                artboards.append(layer->objectID());
        }
    }
    ASSERT_FALSE(artboards.isEmpty());
    chooseOnHome(u"team-apps-3"_s, u"app-ios"_s);
    // The range is read from the store, so setting it in the hand-over alone would not select all
    // pages.
    YLDesignCache::setUploadType(u"allPages"_s);
    QVariantMap params = handOver();
    // Inserting under an existing key replaces the default list.
    params.insert(u"artboards"_s, artboards);
    auto& viewModel = makeViewModel();
    QList<int> shown;
    QObject::connect(&viewModel, &YLDesignUploadProgressViewModel::updateView, &viewModel,
                     [&] { shown.append(viewModel.progress()); });
    viewModel.setViewRouterParams(params);
    viewModel.startDesignUpload();
    // Waiting for either ending lets a failed run stop the wait at once instead of using up the
    // 120 seconds. Which ending it was is checked at the end.
    YL_TRY_VERIFY_FOR(
        m_log.contains(u"path /design/upload/success"_s) || m_log.contains(u"path /design/upload/failure"_s), 120000);
    ASSERT_GE(shown.size(), 3);
    // Copy done is 30, every artboard parsed is 60; the shown value never goes back.
    EXPECT_TRUE(shown.contains(30));
    EXPECT_TRUE(shown.contains(60));
    // Equal neighbours pass, so several updates with the same percentage are fine and only a drop
    // fails.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(viewModel.uploadFlow()->uploadParam()->artboards, artboards);
    EXPECT_FALSE(YLDesignUploadFlow::activeFlow());
    // Both the JSON folder and the copied file have to be gone after a run that ended by itself,
    // not just after a cancelled one.
    EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::jsonFolderPath()));
    EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::copyFilePath()));
    // The run ends in published pages.
    EXPECT_TRUE(m_log.contains(u"path /design/upload/success"_s));
    EXPECT_FALSE(m_log.contains(u"path /design/upload/failure"_s));
}
