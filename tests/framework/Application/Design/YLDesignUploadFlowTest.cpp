/*
 * Drives complete runs of the design upload flow against a scripted service and checks three
 * things: what the owner is told, what the service receives, and what is left on disk and in the
 * host. A recorder acts as the flow's delegate, turns the callbacks into short texts and answers
 * questions from a script, so a run can be compared as a list of strings. The fixture opens a copy
 * of a document, builds the flow and pumps events until an ending is counted. Scripts, answers and
 * hooks have to be in place before the request or report they belong to. Table tests share one
 * service and one recorder, so their rows reset both before they start.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlow.h"

#include "../Common/YLHostVersionScope.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCopy.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParse.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowSlice.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowApi.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLPlatformPaths.h"
#include "YLCore/YLI18n.h"

#include "app/AppController.h"
#include "app/MSDocumentController.h"
#include "app/MSPluginBundle.h"
#include "app/MSPluginManager.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"

#include "YLStandinDesignRoutes.h"
#include "support/YLStandinSession.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMutex>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// These ids also appear as literals inside the request paths below, for example in
// "page/app-shop-1/pageCopiesInDir/design/%1/group-cart". Change one here and those paths must
// change too, or a script or count would refer to a request that the run no longer sends.
const QString kTeam = u"team-design-1"_s;
const QString kApp = u"app-shop-1"_s;
const QString kGroup = u"group-cart"_s;

// What a run told its owner, in order, as text; questions are answered as the script says.
class Recorder final : public QObject, public YLDesignUploadFlowDelegate
{
public:
    // Several tests compare this list as a whole, so an extra, lost or reordered report fails the
    // test just as a wrong one does.
    QStringList events;
    // Progress of the images and the publishing.
    QStringList publishing;
    // Limit, failure and success reports share this count. One means the run ended properly, zero
    // is what a cancelled run must show, and two would be a run that ended twice.
    int endings = 0;
    // Filled by a failure only. A run that ends at the limit leaves it empty, although that counts
    // as an ending too.
    QVariantMap lastFailure;
    QVariantMap coverInfo;
    // Not owned, and weak because answers are queued: the flow may be destroyed between a question
    // and the delivery of its answer.
    QPointer<YLDesignUploadFlow> flow;
    // Question ("continue", "big", "cover", "delete") to the answer: key and value; a missing entry leaves
    // the question waiting, "cancel" as the key cancels the run.
    QMap<QString, QPair<QString, QVariant>> answers;
    // Runs when a report that starts with this text arrives.
    QMap<QString, std::function<void()>> on;

    // Drops scripted answers and hooks along with the records, so a test has to set those after
    // the reset. The flow pointer is cleared as well and comes back with the next makeFlow.
    void reset()
    {
        events.clear();
        publishing.clear();
        endings = 0;
        lastFailure.clear();
        coverInfo.clear();
        flow = nullptr;
        answers.clear();
        on.clear();
    }

    void uploadProgress(const QString& step, int total, int count) override
    {
        // The total stands before the count: "progress parse 2/1" is the first of two artboards,
        // and "progress copy 30/10" is 10 out of 30.
        const QString event = u"progress %1 %2/%3"_s.arg(step).arg(total).arg(count);
        // Images and publishing report by the image and file counts; the tables here follow the steps before.
        if (step == DESIGN_UPLOAD_PROGRESS_STEP_SLICE || step == DESIGN_UPLOAD_PROGRESS_STEP_PROJECT ||
            step == DESIGN_UPLOAD_PROGRESS_STEP_SOURCE_FILE) {
            publishing.append(event);
            // Hooks fire for these reports too, even though the reports stay out of the compared
            // list.
            react(event);
            return;
        }
        record(event);
    }
    void uploadArtboardNumber(int addNumber, int coverNumber) override
    {
        // New artboards come first, then those that replace a published one: "number 2 3" is two
        // new and three covered.
        record(u"number %1 %2"_s.arg(addNumber).arg(coverNumber));
    }
    void artboardExceedLimit(const std::optional<QString>& message) override
    {
        // The limit is an ending in its own right, without a failure record. An absent message is
        // written as "(none)", which keeps it apart from an empty one.
        ++endings;
        record(u"limit "_s + message.value_or(u"(none)"_s));
    }
    // Questions are recorded but not counted as endings: the run waits until continueUpload or
    // cancelUpload is called.
    void whetherContinueUpload() override { ask(u"continue"_s, u"continue?"_s); }
    void bigArtboardContinueUpload(const QString& artboardName) override { ask(u"big"_s, u"big? "_s + artboardName); }
    void chooseUploadCover(const QVariantMap& info) override
    {
        coverInfo = info;
        // Names the artboard and the number of its states, so two published states of Home give
        // "cover? Home 2". Without a state list the number is 0.
        ask(u"cover"_s, u"cover? %1 %2"_s.arg(info.value(DESIGN_UPLOAD_COVER_ARTBOARD_NAME).toString())
                            .arg(info.value(DESIGN_UPLOAD_COVER_STATES).toList().size()));
    }
    void whetherSyncDeleteArtboards(int count) override { ask(u"delete"_s, u"delete? %1"_s.arg(count)); }
    void uploadFailure(const QVariantMap& failure) override
    {
        ++endings;
        lastFailure = failure;
        record(u"failure "_s + failure.value(DESIGN_UPLOAD_FAILURE_TYPE).toString());
    }
    void uploadSuccess(const QVariantMap&) override
    {
        ++endings;
        record(u"success"_s);
    }

private:
    void record(const QString& event)
    {
        // Appended before the hooks run, so a hook that reads the events already finds the report
        // that set it off.
        events.append(event);
        react(event);
    }
    void react(const QString& event)
    {
        // Keys match by prefix, so "failure" catches "failure http_error", and several matching
        // hooks run in key order. They run inside the flow's own callback, which lets a test
        // cancel in the middle of the reporting step. A hook must not reset the recorder, because
        // this loop is still walking the map that a reset clears.
        for (auto it = on.cbegin(); it != on.cend(); ++it) {
            if (event.startsWith(it.key()))
                it.value()();
        }
    }
    void ask(const QString& question, const QString& event)
    {
        // Recording comes first, so a hook for this question can still put an answer into the
        // script and have it picked up just below.
        record(event);
        if (!answers.contains(question))
            return;
        // Taken by value into the queued call, so a later change to the script cannot alter an
        // answer that is already on its way.
        const QPair<QString, QVariant> answer = answers.value(question);
        // Answered later, as a dialog would.
        QMetaObject::invokeMethod(
            this,
            [this, answer] {
                // By now the flow may have been destroyed or the recorder reset. Both leave this
                // pointer null, and the answer is dropped.
                if (!flow)
                    return;
                if (answer.first == u"cancel"_s)
                    flow->cancelUpload();
                else
                    flow->continueUpload(answer.first, answer.second);
            },
            Qt::QueuedConnection);
    }
};

// One fixture holds one signed-in session, one open source document and at most one flow of its
// own. Its members are public because table rows are lambdas that get the fixture by reference and
// reach into it from outside. The parameterised suites further down derive from it and use the
// same helpers.
class YLDesignUploadFlowTest : public testing::Test, public YLStandinSession
{
public:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its service.
        ASSERT_TRUE(startStandin(defaultToken(), false));

        MSPluginManager* plugins = AppController::sharedInstance()->pluginManager();
        // Both plug-ins of the flow, plus a foreign one that is on and a foreign one that is off.
        // A run switches the foreign ones off while it lives. The one that was off from the start
        // shows whether the run restores former states or merely switches everything on again.
        for (const auto& [id, enabled] : {std::pair{YLDesignUploadFlow::PluginIdentifier, true},
                                          std::pair{YLDesignUploadFlow::BetaPluginIdentifier, true},
                                          std::pair{u"com.other.on"_s, true}, std::pair{u"com.other.off"_s, false}}) {
            MSPluginBundle* plugin = plugins->addPlugin(new MSPluginBundle(id, id));
            plugin->setEnabled(enabled);
        }
        // Left by an earlier run: kept, as the user's own folder.
        QDir().mkpath(YLPlatformPaths::temporaryPath(u"yalvo-design-data"_s));
    }

    void TearDown() override
    {
        // The flow goes first because it works on the source document and may have a copy of it
        // open. Destroying a flow that is still running cancels the run, which needs the documents
        // to be there.
        m_flow.reset();
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        // The plug-in manager is shared by the whole process, so a plug-in left here would turn up
        // in the next test. The ids are taken as a list first, so the removals don't disturb the
        // walk.
        for (const QString& id : AppController::sharedInstance()->pluginManager()->plugins().keys())
            AppController::sharedInstance()->pluginManager()->removePlugin(id);
    }

    // The user's document: a copy of the fixture under the test's home, open in the host.
    MSDocument* openSource(const QString& fixture)
    {
        const QString folder = QDir(YLTestSupport::homePath()).filePath(u"documents"_s);
        QDir().mkpath(folder);
        m_sourcePath = QDir(folder).filePath(QFileInfo(fixture).fileName());
        // QFile::copy does not overwrite an existing file. Without this removal the second row of
        // a table test, which opens the same fixture again, would fail to copy.
        QFile::remove(m_sourcePath);
        EXPECT_TRUE(QFile::copy(fixture, m_sourcePath));
        // The copy inherits the fixture's permissions. A read-only fixture would otherwise give a
        // document that the run could not save before copying it.
        QFile::setPermissions(m_sourcePath, QFile::ReadOwner | QFile::WriteOwner);
        m_source = MSDocumentController::sharedDocumentController()->openDocument(m_sourcePath, true);
        // Fatal assertions need a function without a return value, so a failed open is reported
        // here and the caller carries on with a null document.
        EXPECT_TRUE(m_source);
        return m_source;
    }

    static QString symbolsPath() { return YLTestSupport::testDataPath(u"design/design-symbols-v146.sketch"_s); }

    // The top-level artboards of the source, in page order.
    QList<std::shared_ptr<MSLayer>> artboards() const
    {
        QList<std::shared_ptr<MSLayer>> list;
        // Just the direct children of a page are looked at, so an artboard nested in another layer
        // is not listed.
        for (const std::shared_ptr<MSPage>& page : m_source->pages()) {
            for (const std::shared_ptr<MSLayer>& layer : page->layers()) {
                const auto* group = dynamic_cast<const MSLayerGroup*>(layer.get());
                // Symbol masters are layer groups as well and are skipped even when they count as
                // canvas frames. The position in this list therefore counts plain artboards only.
                if (group && group->isCanvasFrame() && !dynamic_cast<const MSSymbolMaster*>(group))
                    list.append(layer);
            }
        }
        return list;
    }
    std::shared_ptr<MSLayer> artboardNamed(const QString& name) const
    {
        // The first match wins if two artboards share a name. An unknown name gives null, and
        // callers use the result without a check, so the name must exist in the document that is
        // open at that moment.
        for (const std::shared_ptr<MSLayer>& artboard : artboards()) {
            if (artboard->name() == name)
                return artboard;
        }
        return nullptr;
    }

    YLDesignUploadParam param(const QStringList& ids, const QString& range = DESIGN_UPLOAD_TYPE_SELECTED_ARTBOARDS)
    {
        // The base that tests vary. The login type "pd" keeps the limit request out of the run,
        // and the optional steps stay at the type's defaults until a test switches one on, so each
        // test adds just the step it is about.
        YLDesignUploadParam param;
        param.artboards = ids;
        param.teamID = kTeam;
        param.appID = kApp;
        param.groupID = kGroup;
        param.uploadType = range;
        param.loginType = u"pd"_s;
        param.userLang = u"en-us"_s;
        param.device = u"ios1x"_s;
        param.pluginVersion = u"5.0.0"_s;
        return param;
    }

    YLDesignUploadFlow& makeFlow()
    {
        // The new flow is built before the assignment destroys a previous one, so for a moment two
        // flows would exist. Resetting m_flow beforehand avoids that overlap.
        m_flow = std::make_unique<YLDesignUploadFlow>(m_source, *m_request);
        m_flow->setDelegate(&m_recorder);
        // Has to be set before uploadStart, because the recorder answers questions through this
        // pointer and drops the answer while it is null.
        m_recorder.flow = m_flow.get();
        return *m_flow;
    }

    // Starts a run and waits for its ending.
    void runToEnd(const YLDesignUploadParam& settings)
    {
        // Fits only runs that end by themselves. A cancelled run, or one that stops at a question
        // with no scripted answer, counts no ending and would use up the whole waiting time. An
        // ending left over from an earlier run would finish the wait at once, so the recorder must
        // be fresh.
        makeFlow().uploadStart(settings);
        YL_TRY_VERIFY_FOR(m_recorder.endings >= 1, 120000);
    }

    // An earlier run published this artboard of the source into the group (with these states).
    void publish(const QString& artboardID, const QString& hash, const QJsonArray& states = {},
                 const QString& groupID = kGroup)
    {
        // The array is taken out, extended and written back, because toArray gives a copy. An
        // absent key reads as an empty array, so the first call after a row's reset works as well.
        // Tests pass a made-up hash, which makes the run see its artboard as changed.
        m_standin.updateData([&](QJsonObject& data) {
            QJsonArray pages = data[u"designPages"_s].toArray();
            pages.append(YLStandinDesignRoutes::publishedPage(kApp, artboardID, hash, groupID, states));
            data[u"designPages"_s] = pages;
        });
    }

    int requests(const QString& method, const QString& path) const
    {
        // Counts from the last clearReceived on, so the figures of one row don't include those of
        // the row before.
        return int(m_standin.receivedApi(method, path).size());
    }

    // What every ending and every cancel leaves: nothing of the run but the kept folder.
    void expectCleanedUp()
    {
        // The paths come from static functions and belong to no particular flow, so the check also
        // works after the flow has been destroyed.
        EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::copyFilePath()));
        EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::jsonFolderPath()));
        EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::imageFolderPath()));
        EXPECT_TRUE(QFileInfo(YLPlatformPaths::temporaryPath(u"yalvo-design-data"_s)).isDir());
        // Only the user's document stays open.
        YL_TRY_VERIFY(MSDocumentController::sharedDocumentController()->documents() == QList<MSDocument*>{m_source});
        // A test may already have reset its flow. Then only the traces outside it, on disk and in
        // the host, can be checked.
        if (m_flow) {
            EXPECT_FALSE(m_flow->uploadData()->parseDocument);
        }
        expectPluginsAsBefore();
    }

    static void expectPluginsAsBefore()
    {
        // Expects the states that SetUp gave, one by one. The last check is the telling one: a
        // cleanup that simply enabled every plug-in would pass the first three.
        MSPluginManager* plugins = AppController::sharedInstance()->pluginManager();
        EXPECT_TRUE(plugins->pluginWithIdentifier(YLDesignUploadFlow::PluginIdentifier)->isEnabled());
        EXPECT_TRUE(plugins->pluginWithIdentifier(YLDesignUploadFlow::BetaPluginIdentifier)->isEnabled());
        EXPECT_TRUE(plugins->pluginWithIdentifier(u"com.other.on"_s)->isEnabled());
        EXPECT_FALSE(plugins->pluginWithIdentifier(u"com.other.off"_s)->isEnabled());
    }

    // One row of a table of runs: nothing scripted, received or published, a fresh recorder and the
    // symbols document open; returns settings for its Home and Detail artboards.
    YLDesignUploadParam startRow()
    {
        // Whatever a row publishes, scripts or hooks must come after this call, which wipes it
        // all. The ids are read last because they belong to the document that has just been
        // opened.
        m_standin.clearScripts();
        m_standin.clearReceived();
        m_standin.updateData([](QJsonObject& data) { data.remove(u"designPages"_s); });
        m_recorder.reset();
        m_flow.reset();
        openSource(symbolsPath());
        return param({artboardNamed(u"Home"_s)->objectID(), artboardNamed(u"Detail"_s)->objectID()});
    }

    // The row's run left nothing behind; the next row starts from no open document.
    void endRow()
    {
        // Cleanup is checked while the flow still exists, so that its document pointer can be
        // looked at. The flow then goes before its source document is closed, and the pumped
        // events let the row's queued work finish before the next row.
        expectCleanedUp();
        m_flow.reset();
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        QCoreApplication::processEvents();
    }

    // Lets everything queued run; an ended run must stay silent meanwhile.
    void settle()
    {
        // Repeated because a queued call may post another one. The rounds don't wait for the
        // network, so a reply that is still under way needs a wait of its own before this is
        // called.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    YLHostVersionScope m_host{u"2025.2.1"_s};
    QString m_sourcePath;
    // Weak, so closing the host's documents leaves null here and not a dangling pointer.
    QPointer<MSDocument> m_source;
    // Members are destroyed in reverse order, the recorder before the flow. TearDown resets the
    // flow explicitly, since it would otherwise outlive its own delegate.
    std::unique_ptr<YLDesignUploadFlow> m_flow;
    Recorder m_recorder;
};

const QString kSuccess = u"success"_s;

} // namespace

// --- Runs from start to end -------------------------------------------------------------------------------

TEST_F(YLDesignUploadFlowTest, RunsReportAndAskAsTheServiceAndTheSettingsDecide)
{
    struct Row
    {
        const char* name;
        // Prepares the service, the settings and the answers; returns the settings.
        std::function<YLDesignUploadParam(YLDesignUploadFlowTest&)> prepare;
        QStringList expected;
        // Runs before endRow, while the flow, its data and the source document are still alive.
        std::function<void(YLDesignUploadFlowTest&)> check;
    };
    // Called from a row's prepare and not while the table is built: at that time no document is
    // open, and the ids belong to the document opened for the row.
    const auto ids = [](YLDesignUploadFlowTest& t, std::initializer_list<const char*> names) {
        QStringList list;
        for (const char* name : names)
            list.append(t.artboardNamed(QString::fromLatin1(name))->objectID());
        return list;
    };
    const QList<Row> rows{
        {"OneChangedArtboardWithoutStates",
         [&](YLDesignUploadFlowTest& t) { return t.param(ids(t, {"Home"})); },
         {u"progress copy 30/10"_s, u"progress copy 30/30"_s, u"progress parse 1/1"_s, kSuccess},
         [](YLDesignUploadFlowTest& t) {
             // With one artboard selected the run asks the service for its states. None are
             // published here, so no cover question follows.
             EXPECT_EQ(t.requests(u"GET"_s, u"page/app-shop-1/pageCopiesInDir/design/%1/group-cart"_s.arg(
                                                t.artboardNamed(u"Home"_s)->objectID())),
                       1);
             // The lookup of new artboards belongs to uploadArtboardNumber, which this row leaves
             // unset.
             EXPECT_EQ(t.requests(u"POST"_s, u"plugin/page/multiple/checkInArtboard"_s), 0);
         }},
        {"OneChangedArtboardWithStates",
         [&](YLDesignUploadFlowTest& t) {
             const QStringList chosen = ids(t, {"Home"});
             // The old hash makes Home count as changed, and its two states give the question
             // something to choose from.
             t.publish(chosen.first(), u"old-hash"_s,
                       {QJsonObject{{u"_id"_s, u"state-1"_s}, {u"name"_s, u"Home v1"_s}, {u"imageURL"_s, u"/a.png"_s}},
                        QJsonObject{{u"_id"_s, u"state-2"_s}, {u"name"_s, u"Home v2"_s}, {u"imageURL"_s, u""_s}}});
             // The key names the step the run goes on with, and the map carries the user's choice
             // for it.
             t.m_recorder.answers[u"cover"_s] = {DESIGN_COTINUE_UPLOAD_STEP_CHECK_DEL_ARTBOARD,
                                                 QVariantMap{{u"pageID"_s, u"state-2"_s},
                                                             {u"stateName"_s, u"Home v3"_s},
                                                             {u"stateMethod"_s, u"create"_s}}};
             return t.param(chosen);
         },
         {u"progress copy 30/10"_s, u"progress copy 30/30"_s, u"progress parse 1/1"_s, u"cover? Home 2"_s, kSuccess},
         [](YLDesignUploadFlowTest& t) {
             // The choice has moved from the answer into the run's parameters, where the
             // publishing steps find it.
             EXPECT_EQ(t.m_flow->uploadParam()->pageID, u"state-2"_s);
             EXPECT_EQ(t.m_flow->uploadParam()->stateName, u"Home v3"_s);
             EXPECT_EQ(t.m_flow->uploadParam()->stateMethod, u"create"_s);
         }},
        {"NothingChangedInAllPagesDiscontinues",
         [&](YLDesignUploadFlowTest& t) {
             // An empty list means that no artboard differs from what is published. With all pages
             // chosen the run ends as "discontinue"; the same reply to a selection, in the next
             // row, makes it ask.
             t.m_standin.scriptApi(u"POST"_s, u"page/multiple/checkInDir"_s, YLStandinReply::ok(QJsonArray()));
             return t.param(ids(t, {"Home", "Detail"}), DESIGN_UPLOAD_TYPE_ALL_PAGES);
         },
         {u"progress copy 30/10"_s, u"progress copy 30/30"_s, u"progress parse 2/1"_s, u"progress parse 2/2"_s,
          u"failure discontinue"_s},
         [](YLDesignUploadFlowTest& t) {
             EXPECT_EQ(t.m_recorder.lastFailure.value(u"desc"_s).toString(),
                       YLI18n::localizedString(u"design_upload_flow_error_discontinue_desc_no_change"_s));
             // A discontinued run gives a reason but no error text, which sets it apart from a
             // failed request.
             EXPECT_FALSE(t.m_recorder.lastFailure.contains(u"error"_s));
         }},
        {"NothingChangedInTheSelectionAsksThenUploadsAll",
         [&](YLDesignUploadFlowTest& t) {
             t.m_standin.scriptApi(u"POST"_s, u"page/multiple/checkInDir"_s, YLStandinReply::ok(QJsonArray()));
             // The yes takes the run past the change check, and both chosen artboards are uploaded
             // although the service listed neither.
             t.m_recorder.answers[u"continue"_s] = {DESIGN_COTINUE_UPLOAD_STEP_CHECK_COVER_STATE, {}};
             return t.param(ids(t, {"Home", "Detail"}));
         },
         {u"progress copy 30/10"_s, u"progress copy 30/30"_s, u"progress parse 2/1"_s, u"progress parse 2/2"_s,
          u"continue?"_s, kSuccess},
         [](YLDesignUploadFlowTest& t) {
             const auto& data = t.m_flow->uploadData();
             ASSERT_EQ(data->needUploadArtboardInfos.size(), 2);
             // The run's total has to match what its artboards add up to. It must also exceed 2,
             // because a sum of 2 for two artboards would leave no exports beyond one for each.
             int sum = 0;
             for (const YLModelArtboardInfoPtr& info : data->needUploadArtboardInfos)
                 sum += info->exportCount;
             EXPECT_EQ(data->exportCount, sum);
             EXPECT_GT(sum, 2);
             // Two artboards: no state question, whatever the settings say.
             for (const YLStandinRequest& request : t.m_standin.received())
                 EXPECT_FALSE(request.path.contains(u"pageCopiesInDir"_s));
         }},
        {"NoCloudArtboardToDeleteAsksNothing",
         [&](YLDesignUploadFlowTest& t) {
             YLDesignUploadParam settings = t.param(ids(t, {"Home"}), DESIGN_UPLOAD_TYPE_ALL_ARTBOARDS);
             // Together with the range of all artboards, this makes the run ask how many published
             // artboards the document no longer has.
             settings.isAutoCheckDeletedArtboard = true;
             return settings;
         },
         {u"progress copy 30/10"_s, u"progress copy 30/30"_s, u"progress parse 1/1"_s, kSuccess},
         [](YLDesignUploadFlowTest& t) {
             // The count was requested once and came back as zero, so there is neither a question
             // nor a deletion request.
             EXPECT_EQ(t.requests(u"POST"_s, u"page/plugin/getOtherPagesCountInApp/app-shop-1"_s), 1);
             EXPECT_EQ(t.requests(u"POST"_s, u"page/plugin/synchronous"_s), 0);
         }},
        {"ThreeCloudArtboardsGoneAreDeletedWhenTheUserSaysYes",
         [&](YLDesignUploadFlowTest& t) {
             for (const char* gone : {"gone-1", "gone-2", "gone-3"})
                 t.publish(QString::fromLatin1(gone), u"h"_s);
             // Lies in another group, so it must neither be counted in "delete? 3" nor be removed.
             t.publish(u"elsewhere"_s, u"h"_s, {}, u"group-home"_s);
             // The value 1 stands for the yes, and the run then sends the deletion.
             t.m_recorder.answers[u"delete"_s] = {DESIGN_COTINUE_UPLOAD_STEP_SYNC_LOCAL_TO_CLOUD, 1};
             YLDesignUploadParam settings = t.param(ids(t, {"Home"}), DESIGN_UPLOAD_TYPE_ALL_ARTBOARDS);
             settings.isAutoCheckDeletedArtboard = true;
             return settings;
         },
         {u"progress copy 30/10"_s, u"progress copy 30/30"_s, u"progress parse 1/1"_s, u"delete? 3"_s, kSuccess},
         [](YLDesignUploadFlowTest& t) {
             EXPECT_EQ(t.requests(u"POST"_s, u"page/plugin/synchronous"_s), 1);
             // Only the group's pages went; the other group's page stays beside the one just published.
             EXPECT_EQ(t.m_standin.data().value(u"designPages"_s).toArray().size(), 2);
         }},
        {"ThreeCloudArtboardsGoneOfAnAutoSyncedAppAreDeletedWithoutAsking",
         [&](YLDesignUploadFlowTest& t) {
             for (const char* gone : {"gone-1", "gone-2", "gone-3"})
                 t.publish(QString::fromLatin1(gone), u"h"_s);
             YLDesignUploadParam settings = t.param(ids(t, {"Home"}), DESIGN_UPLOAD_TYPE_ALL_ARTBOARDS);
             settings.isAutoCheckDeletedArtboard = true;
             // Listing the app answers the question in advance: the deletion request still goes
             // out, but no "delete?" shows up among the events.
             settings.autoSyncAppIDs = {kApp};
             return settings;
         },
         {u"progress copy 30/10"_s, u"progress copy 30/30"_s, u"progress parse 1/1"_s, kSuccess},
         [](YLDesignUploadFlowTest& t) {
             EXPECT_EQ(t.requests(u"POST"_s, u"page/plugin/synchronous"_s), 1);
             // The three are gone; the one just published is left.
             EXPECT_EQ(t.m_standin.data().value(u"designPages"_s).toArray().size(), 1);
         }},
        {"APrivateDeploymentAsksNoLimit",
         [&](YLDesignUploadFlowTest& t) { return t.param(ids(t, {"Home"})); },
         {u"progress copy 30/10"_s, u"progress copy 30/30"_s, u"progress parse 1/1"_s, kSuccess},
         [](YLDesignUploadFlowTest& t) {
             EXPECT_EQ(t.requests(u"POST"_s, u"plugin/page/team-design-1/priceStrategy/auth"_s), 0);
         }},
        {"AnOnlineLoginAsksTheLimit",
         [&](YLDesignUploadFlowTest& t) {
             YLDesignUploadParam settings = t.param(ids(t, {"Home"}));
             // The limit is asked for this login type, while the "pd" login of the previous row
             // sends no such request.
             settings.loginType = u"online"_s;
             return settings;
         },
         {u"progress copy 30/10"_s, u"progress copy 30/30"_s, u"progress parse 1/1"_s, kSuccess},
         [](YLDesignUploadFlowTest& t) {
             const QList<YLStandinRequest> asked =
                 t.m_standin.receivedApi(u"POST"_s, u"plugin/page/team-design-1/priceStrategy/auth"_s);
             ASSERT_EQ(asked.size(), 1);
             // The request carries an entry for the one chosen artboard.
             EXPECT_EQ(asked.first().json()[u"pageClients"_s].toArray().size(), 1);
         }},
        {"ALimitReplyWithoutUpsertEndsWithItsMessage",
         [&](YLDesignUploadFlowTest& t) {
             // The request itself succeeds with code 0, but its empty object grants nothing, so
             // the reply's message becomes the text of the limit. This is the run's only event:
             // the limit is settled before the file is copied, hence no copy progress.
             t.m_standin.scriptApi(u"POST"_s, u"plugin/page/team-design-1/priceStrategy/auth"_s,
                                   YLStandinReply::envelope(0, u"Upgrade the plan"_s, QJsonObject()));
             YLDesignUploadParam settings = t.param(ids(t, {"Home"}));
             settings.loginType = u"online"_s;
             return settings;
         },
         {u"limit Upgrade the plan"_s},
         [](YLDesignUploadFlowTest& t) { EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::copyFilePath())); }},
        {"AnUnknownAnswerKeyChangesNothing",
         [&](YLDesignUploadFlowTest& t) {
             t.m_standin.scriptApi(u"POST"_s, u"page/multiple/checkInDir"_s, YLStandinReply::ok(QJsonArray()));
             // Two keys that don't fit the question are tried at once, from inside the callback.
             // The queued call then logs "answered" and gives the proper key. Had a wrong key
             // moved the run on, the order of events would differ or the flag checked below would
             // be set.
             t.m_recorder.on[u"continue?"_s] = [&t] {
                 t.m_flow->continueUpload(u"no_such_answer"_s, 1);
                 t.m_flow->continueUpload(DESIGN_COTINUE_UPLOAD_STEP_SYNC_LOCAL_TO_CLOUD, 1);
                 QMetaObject::invokeMethod(
                     &t.m_recorder,
                     [&t] {
                         t.m_recorder.events.append(u"answered"_s);
                         t.m_flow->continueUpload(DESIGN_COTINUE_UPLOAD_STEP_CHECK_COVER_STATE);
                     },
                     Qt::QueuedConnection);
             };
             return t.param(ids(t, {"Home"}));
         },
         {u"progress copy 30/10"_s, u"progress copy 30/30"_s, u"progress parse 1/1"_s, u"continue?"_s, u"answered"_s,
          kSuccess},
         [](YLDesignUploadFlowTest& t) {
             // The second wrong key, sent with the value 1, would have set this flag if it had
             // been accepted.
             EXPECT_FALSE(t.m_flow->uploadData()->isSyncLocalToCloud);
             EXPECT_EQ(t.requests(u"POST"_s, u"page/plugin/synchronous"_s), 0);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same preparation as in startRow, except that the settings come from the row. The
        // document has to be open before prepare is called, since most rows look up artboard ids
        // in it.
        m_standin.clearScripts();
        m_standin.clearReceived();
        m_standin.updateData([](QJsonObject& data) { data.remove(u"designPages"_s); });
        m_recorder.reset();
        m_flow.reset();
        openSource(symbolsPath());
        const YLDesignUploadParam settings = row.prepare(*this);
        runToEnd(settings);
        // Gives a second ending or a late report the chance to arrive before the events are
        // compared.
        settle();
        EXPECT_EQ(m_recorder.events, row.expected);
        EXPECT_EQ(m_recorder.endings, 1);
        if (m_recorder.lastFailure.value(u"type"_s) == u"program_error"_s) {
            EXPECT_EQ(m_recorder.lastFailure.value(u"desc"_s).toString(),
                      YLI18n::localizedString(u"design_upload_flow_error_program_desc_unfinished"_s));
        }
        row.check(*this);
        endRow();
    }
}

TEST_F(YLDesignUploadFlowTest, TwoOfFiveChangedArtboardsAreNew)
{
    openSource(YLTestSupport::fixturePath(u"v119-auds-components.sketch"_s));
    QStringList chosen;
    // Takes the first five artboards in page order.
    for (const std::shared_ptr<MSLayer>& artboard : artboards().mid(0, 5))
        chosen.append(artboard->objectID());
    ASSERT_EQ(chosen.size(), 5);
    // The artboards at positions 2 to 4 count as published, the first two don't. That is two new
    // and three to cover, which the run must report as "number 2 3".
    for (const QString& id : chosen.mid(2))
        publish(id, u"old-hash"_s);
    YLDesignUploadParam settings = param(chosen);
    settings.uploadArtboardNumber = true;

    runToEnd(settings);

    // One lookup goes out for each chosen artboard, so five in all.
    EXPECT_EQ(requests(u"POST"_s, u"plugin/page/multiple/checkInArtboard"_s), 5);
    EXPECT_TRUE(m_recorder.events.contains(u"number 2 3"_s)) << qPrintable(m_recorder.events.join(u" | "_s));
    EXPECT_EQ(m_recorder.events.last(), kSuccess);
    // Changed artboards are planned in the service's order, which follows the parse.
    const auto& data = m_flow->uploadData();
    ASSERT_EQ(data->needUploadArtboardInfos.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(data->needUploadArtboardInfos[i]->artboardID, chosen[i]);
    expectCleanedUp();
}

TEST_F(YLDesignUploadFlowTest, AVeryWideArtboardIsAskedAboutAndTheAnswerParsesTheSameList)
{
    openSource(symbolsPath());
    const std::shared_ptr<MSLayer> detail = artboardNamed(u"Detail"_s);
    // The width of 20000 exists only in the open document and not yet in its file. The question
    // can come up only if the run saves the document before it copies it.
    detail->setFrame(QRectF(detail->frame().x(), detail->frame().y(), 20000, 300));
    const QStringList chosen{artboardNamed(u"Home"_s)->objectID(), detail->objectID()};
    m_recorder.answers[u"big"_s] = {DESIGN_COTINUE_UPLOAD_STEP_CHECK_BIG_ARTBOARD, {}};

    runToEnd(param(chosen));

    // The question falls between the opening of the copy and the first parsed artboard. After the
    // yes both artboards are parsed, so the wide one is not dropped from the list.
    EXPECT_EQ(m_recorder.events, (QStringList{u"progress copy 30/10"_s, u"progress copy 30/30"_s, u"big? Detail"_s,
                                              u"progress parse 2/1"_s, u"progress parse 2/2"_s, kSuccess}));
    const auto& data = m_flow->uploadData();
    ASSERT_EQ(data->artboardInfos.size(), 2);
    EXPECT_EQ(data->artboardInfos[0]->artboardID, chosen[0]);
    EXPECT_EQ(data->artboardInfos[1]->artboardID, chosen[1]);
    // The edit reached the copy through a save of the user's document.
    EXPECT_FALSE(m_source->hasUnautosavedChanges());
    expectCleanedUp();
}

TEST_F(YLDesignUploadFlowTest, ASecondRunWhileOneLivesIsRefusedAndTouchesNothing)
{
    openSource(symbolsPath());
    // The first run waits at its state question.
    publish(artboardNamed(u"Home"_s)->objectID(), u"old"_s, {QJsonObject{{u"_id"_s, u"s"_s}, {u"name"_s, u"S"_s}}});
    // No answer to "cover" is scripted, so this run stays alive at its question for as long as the
    // test needs it.
    YLDesignUploadFlow& first = makeFlow();
    first.uploadStart(param({artboardNamed(u"Home"_s)->objectID()}));
    YL_TRY_VERIFY_FOR(m_recorder.events.contains(u"cover? Home 1"_s), 60000);
    EXPECT_EQ(YLDesignUploadFlow::activeFlow(), &first);

    // Has its own recorder, so the reports of the two runs can't mix. It is declared before its
    // flow and is therefore destroyed after it.
    Recorder second;
    YLDesignUploadFlow other(m_source, *m_request);
    other.setDelegate(&second);
    other.uploadStart(param({artboardNamed(u"Detail"_s)->objectID()}));

    // Checked without pumping events: the refusal is reported within the uploadStart call itself.
    ASSERT_EQ(second.events, QStringList{u"failure program_error"_s});
    EXPECT_EQ(second.lastFailure.value(u"desc"_s).toString(),
              YLI18n::localizedString(u"design_upload_flow_error_program_desc_running"_s));
    // The first run's copy, files and switched-off plug-ins are untouched.
    EXPECT_TRUE(QFileInfo::exists(YLDesignUploadFlow::copyFilePath()));
    EXPECT_TRUE(first.uploadData()->parseDocument);
    MSPluginManager* plugins = AppController::sharedInstance()->pluginManager();
    // Still off because the first run lives. A refused run that did the usual cleanup would have
    // switched it on again.
    EXPECT_FALSE(plugins->pluginWithIdentifier(u"com.other.on"_s)->isEnabled());
    EXPECT_TRUE(plugins->pluginWithIdentifier(YLDesignUploadFlow::PluginIdentifier)->isEnabled());
    EXPECT_TRUE(plugins->pluginWithIdentifier(YLDesignUploadFlow::BetaPluginIdentifier)->isEnabled());
    EXPECT_EQ(YLDesignUploadFlow::activeFlow(), &first);

    // Its owner goes: the run is cancelled and cleaned up, and says nothing more.
    m_flow.reset();
    // The refused flow object still exists at this point but has not taken the first one's place.
    EXPECT_EQ(YLDesignUploadFlow::activeFlow(), nullptr);
    EXPECT_EQ(m_recorder.endings, 0);
    expectCleanedUp();
}

// --- Cancels ------------------------------------------------------------------------------------------------

TEST_F(YLDesignUploadFlowTest, ACancelAtAnyStepCleansUpAndEndsNothing)
{
    // The text in "at" chooses one of three ways to cancel. "start" cancels right after
    // uploadStart returns, "request " plus a path cancels once the service has received that
    // request, and anything else is the beginning of a report whose hook cancels from inside the
    // callback.
    struct Row
    {
        const char* name;
        // The report at which the owner cancels.
        QString at;
        std::function<void(YLDesignUploadFlowTest&, YLDesignUploadParam&)> prepare;
    };
    const QList<Row> rows{
        {"BeforeTheCopyOpens", u"start"_s, {}},
        {"WhileCountingNewArtboards", u"request plugin/page/multiple/checkInArtboard"_s,
         [](YLDesignUploadFlowTest&, YLDesignUploadParam& p) { p.uploadArtboardNumber = true; }},
        {"WhileAskingTheLimit", u"request plugin/page/team-design-1/priceStrategy/auth"_s,
         [](YLDesignUploadFlowTest&, YLDesignUploadParam& p) { p.loginType = u"online"_s; }},
        {"OnceTheFileIsCopied", u"progress copy 30/10"_s, {}},
        {"OnceTheCopyIsOpen", u"progress copy 30/30"_s, {}},
        {"WhileParsing", u"progress parse 2/1"_s, {}},
        {"WhileCheckingChanges", u"request page/multiple/checkInDir"_s, {}},
        {"AtTheContinueQuestion", u"continue?"_s,
         [](YLDesignUploadFlowTest& t, YLDesignUploadParam&) {
             t.m_standin.scriptApi(u"POST"_s, u"page/multiple/checkInDir"_s, YLStandinReply::ok(QJsonArray()));
         }},
        {"WhileCountingDeletions", u"request page/plugin/getOtherPagesCountInApp/app-shop-1"_s,
         [](YLDesignUploadFlowTest&, YLDesignUploadParam& p) {
             p.uploadType = DESIGN_UPLOAD_TYPE_ALL_ARTBOARDS;
             p.isAutoCheckDeletedArtboard = true;
         }},
        {"AtTheDeleteQuestion", u"delete? 1"_s,
         [](YLDesignUploadFlowTest& t, YLDesignUploadParam& p) {
             // One published page that the document lacks, hence "delete? 1".
             t.publish(u"gone"_s, u"h"_s);
             p.uploadType = DESIGN_UPLOAD_TYPE_ALL_ARTBOARDS;
             p.isAutoCheckDeletedArtboard = true;
         }},
        {"WhileDeleting", u"request page/plugin/synchronous"_s,
         [](YLDesignUploadFlowTest& t, YLDesignUploadParam& p) {
             t.publish(u"gone"_s, u"h"_s);
             p.uploadType = DESIGN_UPLOAD_TYPE_ALL_ARTBOARDS;
             p.isAutoCheckDeletedArtboard = true;
             // Skips the delete question, so the run reaches the deletion request without an
             // answer.
             p.autoSyncAppIDs = {kApp};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        YLDesignUploadParam settings = startRow();
        // Rows without a preparation pass an empty function, and calling one would throw.
        if (row.prepare)
            row.prepare(*this, settings);
        // A slow reply, so that the cancel comes while the request is out.
        if (row.at.startsWith(u"request "_s))
            m_standin.scriptApi(u"POST"_s, row.at.mid(8), YLStandinReply::ok(QJsonObject()).delayed(300), -1);
        else if (row.name == std::string("AtTheContinueQuestion"))
            m_standin.scriptApi(u"POST"_s, u"page/multiple/checkInDir"_s, YLStandinReply::ok(QJsonArray()));
        // Counts finished replies on the shared network manager, which shows when the delayed
        // reply is over even though the cancelled run says nothing about it.
        QSignalSpy replies(m_network.get(), &QNetworkAccessManager::finished);
        bool cancelled = false;
        // Installed for every row but without effect for "start" and "request", because no report
        // begins with these words. Those rows cancel by hand further down.
        m_recorder.on[row.at] = [&] {
            m_flow->cancelUpload();
            cancelled = true;
        };
        YLDesignUploadFlow& flow = makeFlow();
        flow.uploadStart(settings);
        if (row.at == u"start"_s) {
            // The file copy is under way; nothing is open yet.
            EXPECT_FALSE(flow.uploadData()->parseDocument);
            flow.cancelUpload();
            cancelled = true;
        }
        if (row.at.startsWith(u"request "_s)) {
            // The path follows the eight characters of "request ".
            const QString path = row.at.mid(8);
            YL_TRY_VERIFY_FOR(requests(u"POST"_s, path) >= 1, 60000);
            // Taken before the cancel, so the wait below needs one more finished reply than there
            // were at this moment.
            const int before = int(replies.count());
            flow.cancelUpload();
            cancelled = true;
            // The slow reply arrives after the cancel and changes nothing.
            YL_TRY_VERIFY_FOR(replies.count() > before, 10000);
        }
        YL_TRY_VERIFY_FOR(cancelled, 60000);
        settle();
        EXPECT_EQ(m_recorder.endings, 0) << qPrintable(m_recorder.events.join(u" | "_s));
        // Zero endings would not reveal a late progress report or question, so the number of
        // events must also stay the same over a second round of pumping.
        const int seen = int(m_recorder.events.size());
        settle();
        EXPECT_EQ(m_recorder.events.size(), seen);
        endRow();
    }
}

// --- Faults ------------------------------------------------------------------------------------------------

TEST_F(YLDesignUploadFlowTest, FaultsAtEachStepEndWithTheRightRecordAndLeaveNothing)
{
    struct Row
    {
        const char* name;
        QString method;
        QString path;
        YLStandinReply reply;
        std::function<void(YLDesignUploadParam&)> settings;
        // Compared with the last event only. It may also be a success or a limit, for faults that
        // the run tolerates or reports in that way.
        QString expected; // the ending
    };
    // Listing the app for automatic syncing leads the run through both the count and the deletion
    // without a question, so faults in either request can use the same settings.
    const auto allArtboards = [](YLDesignUploadParam& p) {
        p.uploadType = DESIGN_UPLOAD_TYPE_ALL_ARTBOARDS;
        p.isAutoCheckDeletedArtboard = true;
        p.autoSyncAppIDs = {kApp};
    };
    const QList<Row> rows{
        {"CountingDropped", u"POST"_s, u"plugin/page/multiple/checkInArtboard"_s, YLStandinReply::dropped(),
         [](YLDesignUploadParam& p) { p.uploadArtboardNumber = true; }, u"failure http_error"_s},
        // A refusal of the lookup only means the artboard is new.
        {"CountingRefused", u"POST"_s, u"plugin/page/multiple/checkInArtboard"_s,
         YLStandinReply::envelope(500, u"boom"_s), [](YLDesignUploadParam& p) { p.uploadArtboardNumber = true; },
         kSuccess},
        {"LimitDropped", u"POST"_s, u"plugin/page/team-design-1/priceStrategy/auth"_s, YLStandinReply::dropped(),
         [](YLDesignUploadParam& p) { p.loginType = u"online"_s; }, u"failure http_error"_s},
        {"LimitRefused", u"POST"_s, u"plugin/page/team-design-1/priceStrategy/auth"_s,
         YLStandinReply::envelope(500, u"boom"_s), [](YLDesignUploadParam& p) { p.loginType = u"online"_s; },
         u"limit boom"_s},
        {"ChangesDropped",
         u"POST"_s,
         u"page/multiple/checkInDir"_s,
         YLStandinReply::dropped(),
         {},
         u"failure http_error"_s},
        {"ChangesServerError",
         u"POST"_s,
         u"page/multiple/checkInDir"_s,
         YLStandinReply::raw(500, "oops"),
         {},
         u"failure http_error"_s},
        {"StatesDropped", u"GET"_s, u"page/app-shop-1/pageCopiesInDir/design/%1/group-cart"_s,
         YLStandinReply::dropped(), [](YLDesignUploadParam& p) { p.artboards = p.artboards.mid(0, 1); },
         u"failure http_error"_s},
        {"DeletionCountDropped", u"POST"_s, u"page/plugin/getOtherPagesCountInApp/app-shop-1"_s,
         YLStandinReply::dropped(), allArtboards, u"failure http_error"_s},
        {"DeletionDropped", u"POST"_s, u"page/plugin/synchronous"_s, YLStandinReply::dropped(), allArtboards,
         u"failure http_error"_s},
        // A deletion the service refused is not a success.
        {"DeletionRefused", u"POST"_s, u"page/plugin/synchronous"_s, YLStandinReply::envelope(403, u"no right"_s),
         allArtboards, u"failure http_error"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        YLDesignUploadParam settings = startRow();
        if (row.settings)
            row.settings(settings);
        // Gives the deletion steps something to count and delete. Rows that don't check for
        // deletions simply leave the page alone.
        publish(u"gone"_s, u"h"_s);
        // Filled in only where there is a placeholder, because arg on a text without one logs a
        // warning.
        const QString path = row.path.contains(u"%1"_s) ? row.path.arg(artboardNamed(u"Home"_s)->objectID()) : row.path;
        m_standin.scriptApi(row.method, path, row.reply, -1);

        runToEnd(settings);
        settle();

        // With no events at all the index is -1, for which value() returns an empty string. The
        // comparison then fails with a message, where last() on an empty list would be undefined.
        EXPECT_EQ(m_recorder.events.value(m_recorder.events.size() - 1), row.expected)
            << qPrintable(m_recorder.events.join(u" | "_s));
        EXPECT_EQ(m_recorder.endings, 1);
        if (row.expected == u"failure http_error"_s) {
            EXPECT_EQ(m_recorder.lastFailure.value(u"title"_s).toString(),
                      YLI18n::localizedString(u"common_http_error_request_title"_s));
            // A failed request has to say what went wrong, unlike a discontinued run, which
            // carries no error.
            EXPECT_TRUE(m_recorder.lastFailure.contains(u"error"_s));
        }
        endRow();
    }
}

// Every request of the image and publishing steps, refused, dropped and cancelled while it is out.
namespace {

// One request of the image and publishing steps, and what makes the run send it.
struct FaultTarget
{
    // Also serves as the end of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    QString method;
    QString path;
    // The same request's second route, which a dropped connection falls back to.
    QString fallback;
    std::function<void(YLDesignUploadFlowTest&, YLDesignUploadParam&)> prepare;
    // Requests on the same path that come first and get a regular answer.
    int ahead = 0;
    // An object-storage request, whose path is "*" and the end of its key; a refusal is an HTTP error.
    bool storage = false;
    // The test framework finds this function by argument-dependent lookup. Without it, failure
    // messages would show the struct as raw bytes.
    friend void PrintTo(const FaultTarget& target, std::ostream* os) { *os << target.name; }
};

// Adds parameter access to the existing fixture. TestWithParam would not do here, since it brings
// a second testing::Test base of its own.
class YLDesignUploadFlowFaultTest : public YLDesignUploadFlowTest, public testing::WithParamInterface<FaultTarget>
{
};

} // namespace

TEST_P(YLDesignUploadFlowFaultTest, ARefusalADropOrACancelEndsOnceAndLeavesNothingASlowReplyOnlyWaits)
{
    const FaultTarget& request = GetParam();
    enum class Fault { Refused, Dropped, Cancelled, Slow };
    // The four faults share one test case, and each begins with startRow, which clears the scripts
    // of the fault before it.
    for (const Fault fault : {Fault::Refused, Fault::Dropped, Fault::Cancelled, Fault::Slow}) {
        SCOPED_TRACE(fault == Fault::Refused     ? "refused"
                     : fault == Fault::Dropped   ? "dropped"
                     : fault == Fault::Cancelled ? "cancelled"
                                                 : "slow");
        YLDesignUploadParam settings = startRow();
        if (request.prepare)
            request.prepare(*this, settings);
        // Contains the request's name, as in "no Image", so finding it in the failure shows that
        // the error came from this very reply.
        const QString message = u"no %1"_s.arg(QString::fromLatin1(request.name));
        // Object-storage requests are scripted by their bare path, the service's own ones through
        // the API helper.
        const auto script = [&](const YLStandinReply& reply) {
            if (request.storage)
                m_standin.script(request.method, request.path, reply, -1);
            else
                m_standin.scriptApi(request.method, request.path, reply, -1);
        };
        // A service refusal is an envelope with code 500 and a message. The object storage is
        // given a plain HTTP 503 instead.
        if (fault == Fault::Refused) {
            script(request.storage ? YLStandinReply::raw(503, message.toUtf8())
                                   : YLStandinReply::envelope(500, message));
        } else if (fault == Fault::Dropped) {
            script(YLStandinReply::dropped());
            // The second route is dropped as well, or the run would recover through it and end in
            // success.
            if (!request.fallback.isEmpty())
                m_standin.scriptApi(u"PUT"_s, request.fallback, YLStandinReply::dropped(), -1);
        } else if (fault == Fault::Cancelled) {
            script(YLStandinReply::ok(QJsonObject()).delayed(300));
        } else {
            // Only the delay differs from an unscripted run, so the run has to wait for the reply
            // and still succeed.
            script(YLStandinReply::notAnswered().delayed(300));
        }
        const auto sent = [&] {
            if (!request.storage)
                return requests(request.method, request.path);
            const QString end = request.path.mid(1);
            const QList<YLStandinRequest> all = m_standin.received();
            return int(std::count_if(all.cbegin(), all.cend(), [&](const YLStandinRequest& r) {
                return r.method == request.method && r.path.endsWith(end);
            }));
        };

        // Nothing is sent after the ending; what was out by then is waited for.
        QSignalSpy replies(m_network.get(), &QNetworkAccessManager::finished);
        const int madeBefore = m_network->requestsMade();
        // Holds the number of requests made at the moment of the ending or the cancel; -1 means
        // neither has happened. If the counter stood at 40 before the run and at 52 at its end,
        // twelve replies must finish, and after settling it must still be 52.
        int made = -1;
        m_recorder.on[u"failure"_s] = [&] { made = m_network->requestsMade(); };
        m_recorder.on[u"success"_s] = m_recorder.on[u"failure"_s];

        YLDesignUploadFlow& flow = makeFlow();
        flow.uploadStart(settings);
        if (fault == Fault::Cancelled) {
            // Requests that come earlier on the same path are skipped: with two ahead, the cancel
            // waits for the third. The second condition stops the wait early if the run has
            // already ended.
            YL_TRY_VERIFY_FOR(sent() > request.ahead || m_recorder.endings > 0, 120000);
            // An ending at this point means that the run was over before the cancel could catch
            // the request, so the case would prove nothing.
            ASSERT_EQ(m_recorder.endings, 0) << qPrintable(m_recorder.events.join(u" | "_s));
            // Read just before the cancel, so a request sent by the cancel itself would show up as
            // a difference below.
            made = m_network->requestsMade();
            flow.cancelUpload();
        } else {
            YL_TRY_VERIFY_FOR(m_recorder.endings >= 1, 120000);
        }
        ASSERT_GE(made, 0);
        // The slow reply, too, arrives after the cancel and changes nothing.
        YL_TRY_VERIFY_FOR(replies.count() >= made - madeBefore, 20000);
        const int received = int(m_standin.received().size());
        settle();
        // Both sides are compared, the requests that the client made and those that the service
        // received.
        EXPECT_EQ(m_network->requestsMade(), made);
        EXPECT_EQ(m_standin.received().size(), received);

        if (fault == Fault::Cancelled) {
            EXPECT_EQ(m_recorder.endings, 0) << qPrintable(m_recorder.events.join(u" | "_s));
        } else if (fault == Fault::Slow) {
            EXPECT_EQ(m_recorder.endings, 1) << qPrintable(m_recorder.events.join(u" | "_s));
            EXPECT_EQ(m_recorder.events.value(m_recorder.events.size() - 1), kSuccess);
        } else {
            EXPECT_EQ(m_recorder.endings, 1) << qPrintable(m_recorder.events.join(u" | "_s));
            EXPECT_EQ(m_recorder.events.value(m_recorder.events.size() - 1), u"failure http_error"_s);
            EXPECT_EQ(m_recorder.lastFailure.value(u"title"_s).toString(),
                      YLI18n::localizedString(u"common_http_error_request_title"_s));
            // Only a refusal by the service must give its message word for word. For the object
            // storage the kind of failure and its title are enough.
            if (fault == Fault::Refused && !request.storage) {
                EXPECT_EQ(m_recorder.lastFailure.value(u"error"_s).toString(), message);
            }
        }
        endRow();
    }
}

namespace {

void emptyTree(YLDesignUploadFlowTest& t)
{
    // An app without any groups. An all-pages run then has to create one, which brings out the
    // "group" request.
    t.m_standin.scriptApi(u"GET"_s, u"doc/sketchGroup/app-shop-1"_s, YLStandinReply::ok(QJsonArray()));
}

// The storage route: credentials first, then the images go to the object storage.
void online(YLDesignUploadFlowTest& t, YLDesignUploadParam& p)
{
    // Called from a row's prepare, and so before makeFlow hands the request object to the flow.
    // The online login also makes these runs ask the limit, ahead of the requests they are about.
    t.signInRequest(YLStandinSession::defaultToken(), true);
    p.loginType = u"online"_s;
    p.userLang = u"zh-cn"_s;
}

} // namespace

// The values are name, method, path, fallback and preparation, then optionally the number of
// requests ahead and the storage flag. The last argument turns the name into the test's name, so a
// single row can be picked by a filter.
INSTANTIATE_TEST_SUITE_P(
    ImageAndPublishingRequests, YLDesignUploadFlowFaultTest,
    testing::Values(
        FaultTarget{"Image", u"POST"_s, u"file/image/team-design-1"_s, u"file/image/base64/team-design-1"_s, {}},
        FaultTarget{"Credentials", u"GET"_s, u"user/zrsToken"_s, {}, online},
        // On the storage route each image is looked up, perhaps copied, then put under its content's folder.
        FaultTarget{"StorageImage", u"PUT"_s, u"*/team-design-1.png"_s, {}, online, 0, true},
        // On the storage route the source file goes to the object storage under a fresh key.
        FaultTarget{"StorageSourceFile",
                    u"PUT"_s,
                    u"*-team-design-1.sketch"_s,
                    {},
                    [](YLDesignUploadFlowTest& t, YLDesignUploadParam& p) {
                        // Builds on the storage route and adds the source file, whose upload is
                        // otherwise not part of these runs.
                        online(t, p);
                        p.isUploadSourceFile = true;
                    },
                    0,
                    true},
        FaultTarget{"DesignData", u"PUT"_s, u"file/base64/team-design-1"_s, {}, {}},
        FaultTarget{"Pages", u"PUT"_s, u"page/multiple/uploadto"_s, {}, {}},
        FaultTarget{"CoverState",
                    u"PATCH"_s,
                    u"page/coverCopyInDir/state-home-1"_s,
                    {},
                    [](YLDesignUploadFlowTest& t, YLDesignUploadParam& p) {
                        // An earlier version of Home, whose state the run covers.
                        t.publish(t.artboardNamed(u"Home"_s)->objectID(), u"older"_s,
                                  QJsonArray{QJsonObject{{u"_id"_s, u"state-home-1"_s}, {u"name"_s, u"Home"_s}}});
                        // Set in advance because startRow chooses two artboards, and for two
                        // artboards the run asks no state question that could supply the choice.
                        p.stateMethod = u"cover"_s;
                        p.pageID = u"state-home-1"_s;
                    }},
        FaultTarget{"CreateState",
                    u"PUT"_s,
                    u"page/uploadPageCopyInDir"_s,
                    {},
                    [](YLDesignUploadFlowTest&, YLDesignUploadParam& p) { p.stateMethod = u"create"_s; }},
        FaultTarget{
            "Tree",
            u"GET"_s,
            u"doc/sketchGroup/app-shop-1"_s,
            {},
            [](YLDesignUploadFlowTest&, YLDesignUploadParam& p) { p.uploadType = DESIGN_UPLOAD_TYPE_ALL_PAGES; }},
        FaultTarget{"Group",
                    u"PUT"_s,
                    u"group"_s,
                    {},
                    [](YLDesignUploadFlowTest& t, YLDesignUploadParam& p) {
                        // Needed for the request to appear at all: the group is created because
                        // the tree comes back empty.
                        emptyTree(t);
                        p.uploadType = DESIGN_UPLOAD_TYPE_ALL_PAGES;
                    }},
        // The source file takes the design data's route after both artboards' data.
        FaultTarget{"SourceFile",
                    u"PUT"_s,
                    u"file/base64/team-design-1"_s,
                    {},
                    [](YLDesignUploadFlowTest& t, YLDesignUploadParam& p) {
                        // Home and Detail send their design data on this path first and get these
                        // two replies. The fault is scripted after prepare, so it meets the third
                        // request, the source file. The 2 given as the number of requests ahead
                        // has to match this count.
                        t.m_standin.scriptApi(u"PUT"_s, u"file/base64/team-design-1"_s,
                                              YLStandinReply::ok(u"/data.json"_s), 2);
                        p.isUploadSourceFile = true;
                    },
                    2},
        FaultTarget{"Attach",
                    u"PUT"_s,
                    u"doc/new/app-shop-1/group/"_s,
                    {},
                    [](YLDesignUploadFlowTest& t, YLDesignUploadParam& p) {
                        emptyTree(t);
                        p.isUploadSourceFile = true;
                    }}),
    [](const testing::TestParamInfo<FaultTarget>& target) { return std::string(target.param.name); });

TEST_F(YLDesignUploadFlowTest, ACopyThatFailsEndsTheRunWithAParseErrorAndLeavesNothing)
{
    // The first case breaks the copying of the file, the second the opening of a file that was
    // copied.
    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "a full disk" : "a copy that will not open");
        m_recorder.reset();
        m_flow.reset();
        openSource(symbolsPath());
        YLDesignUploadFlow& flow = makeFlow();
        if (fullDisk) {
            // The setup function is handed over before the start, so that it can adjust the copy
            // step before the step does its work.
            flow.setCopyStepSetupForTesting([](YLDesignUploadFlowCopy& step) {
                step.setFileCopierForTesting([](const QString&, const QString& target) -> YLResult<void> {
                    // Leaves a half-written file before reporting the error, as a full disk would.
                    // The check at the end then shows whether the run also clears away what a
                    // failed copy began.
                    QFile partial(target);
                    if (partial.open(QIODevice::WriteOnly))
                        partial.write("half");
                    return YLError{28, u"No space left on device"_s};
                });
            });
        } else {
            // Overwrites the file on disk while the document stays open in the host. Copying it
            // works, and the failure comes when the copy is opened.
            QFile file(m_sourcePath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a document");
        }

        flow.uploadStart(param({artboardNamed(u"Home"_s)->objectID()}));
        YL_TRY_VERIFY_FOR(m_recorder.endings >= 1, 60000);
        settle();

        EXPECT_EQ(m_recorder.endings, 1);
        EXPECT_EQ(m_recorder.events.last(), u"failure parse_error"_s);
        EXPECT_EQ(m_recorder.lastFailure.value(u"title"_s).toString(), QString::fromUtf8("复制打开文档失败"));
        EXPECT_FALSE(m_recorder.lastFailure.value(u"error"_s).toString().isEmpty());
        EXPECT_FALSE(m_recorder.events.contains(u"success"_s));
        expectCleanedUp();
        // A partial copy has a name of its own beside the final one, so the check that the copy
        // itself is gone would not reveal it.
        EXPECT_TRUE(QDir(QFileInfo(YLDesignUploadFlow::copyFilePath()).path())
                        .entryList({u"A.sketch.part*"_s}, QDir::Files)
                        .isEmpty());
        m_flow.reset();
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        QCoreApplication::processEvents();
    }
}

// --- The hidden copy and the workers that read it -------------------------------------------------------

namespace {

// Holds the first worker that reaches it until the test lets it go; later workers pass.
class WorkerGate
{
public:
    // The hooks share ownership of the gate, so this may run late. The tests also release the gate
    // through a scope guard when they leave.
    ~WorkerGate() { release(); }

    // On the worker.
    void pass()
    {
        // The exchange is atomic, so exactly one worker finds false here even if several arrive
        // together. The others return without touching the lock.
        if (m_engaged.exchange(true))
            return;
        QMutexLocker locker(&m_lock);
        m_held = true;
        // The wait gives up the lock while it sleeps, which is how isHeld and release can get in.
        // The loop copes with spurious wake-ups, and if the release came first the worker doesn't
        // sleep at all.
        while (!m_released)
            m_wake.wait(&m_lock);
    }
    bool isHeld() const
    {
        QMutexLocker locker(&m_lock);
        // Stays true after the release: it tells that a worker has reached the gate, not that one
        // is waiting now.
        return m_held;
    }
    void release()
    {
        QMutexLocker locker(&m_lock);
        // Set once and not taken back, so further calls change nothing and a worker that arrives
        // late passes straight through.
        m_released = true;
        m_wake.wakeAll();
    }

private:
    std::atomic<bool> m_engaged = false;
    mutable QMutex m_lock;
    QWaitCondition m_wake;
    bool m_held = false;
    bool m_released = false;
};

// A walker held in the parse is not combined with a failed upload, because the run sends its
// images only after the parse.
struct CloseRow
{
    const char* name;
    // Where the worker is held: a walker of the parse, or the image step's render of a slice.
    bool parse;
    // How the run ends while it is held: a cancel, or a refused image upload among many.
    bool failedUpload;
    friend void PrintTo(const CloseRow& row, std::ostream* os) { *os << row.name; }
};

class YLDesignUploadFlowCloseTest : public YLDesignUploadFlowTest, public testing::WithParamInterface<CloseRow>
{
};

} // namespace

TEST_P(YLDesignUploadFlowCloseTest, TheCopyIsClosedOnlyAfterTheWorkersThatReadItHaveStopped)
{
    const CloseRow& row = GetParam();
    auto gate = std::make_shared<WorkerGate>();
    // The hooks hold the gate as well, so a failed ASSERT that leaves the test would not destroy
    // it, and the held worker would wait on. The guard opens the gate on every way out, before
    // TearDown destroys the flow.
    const auto releaseAtEnd = qScopeGuard([gate] { gate->release(); });
    openSource(YLTestSupport::testDataPath(u"design/design-units-v146.sketch"_s));
    if (row.failedUpload)
        m_standin.scriptApi(u"POST"_s, u"file/image/team-design-1"_s, YLStandinReply::envelope(500, u"no image"_s), -1);
    // Becomes null when the host deletes the document, which is how the test notices that the copy
    // has been closed.
    QPointer<MSDocument> copy;
    // This report comes once the copy is open, so the pointer can be picked up here, before the
    // workers start on it.
    m_recorder.on[u"progress copy 30/30"_s] = [&] { copy = m_flow->uploadData()->parseDocument; };

    YLDesignUploadFlow& flow = makeFlow();
    if (row.parse) {
        flow.setParseStepSetupForTesting([gate](YLDesignUploadFlowParse& step) {
            step.setLayerCheckForTesting([gate](const MSLayer&) { gate->pass(); });
        });
    } else {
        flow.setSliceStepSetupForTesting([gate](YLDesignUploadFlowSlice& step) {
            // Only a slice's render is held: slices are drawn from the copy, artboards from a snapshot.
            step.setLayerReadForTesting([gate, &step](const MSLayer& layer) {
                // A layer belongs to the copy if both share the same document data. Layers of a
                // snapshot have other data and pass, and a step without a document holds nobody.
                if (step.document() && layer.documentData() == step.document()->documentData())
                    gate->pass();
            });
        });
    }
    flow.uploadStart(param({artboardNamed(u"Units"_s)->objectID(), artboardNamed(u"Walk"_s)->objectID()}));

    // A refused upload may also end the run before the export reaches a slice; then no worker is held.
    YL_TRY_VERIFY_FOR(gate->isHeld() || m_recorder.endings > 0, 60000);
    // Without a captured copy the checks for null further down would pass without proving
    // anything.
    ASSERT_TRUE(copy);
    if (row.failedUpload) {
        YL_TRY_VERIFY_FOR(m_recorder.endings >= 1, 60000);
        EXPECT_EQ(m_recorder.events.last(), u"failure http_error"_s);
    } else {
        // A cancel row has no upload that could end the run by itself, so the wait above must have
        // ended with a worker at the gate.
        ASSERT_TRUE(gate->isHeld());
        flow.cancelUpload();
    }
    if (gate->isHeld()) {
        // Whatever the host would delete now is deleted: the copy stays while the worker reads it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Looked at after the deferred deletions have been forced through. Otherwise a copy
        // already marked for deletion would still seem alive for a moment.
        EXPECT_TRUE(copy);
        EXPECT_TRUE(MSDocumentController::sharedDocumentController()->documents().contains(copy.data()));
        // Readers of the copy are counted as leases. The held worker accounts for at least one,
        // and the copy is closed once none is left.
        EXPECT_GE(flow.uploadData()->parseDocumentLeases->held(), 1);
    }
    gate->release();

    // The worker stops at its next layer, and then the copy is closed.
    YL_TRY_VERIFY_FOR(!copy, 60000);
    EXPECT_EQ(flow.uploadData()->parseDocumentLeases->held(), 0);
    settle();
    // A cancel stays silent even when the worker stops later. A failed upload is reported once,
    // although the copy was closed only after that report.
    EXPECT_EQ(m_recorder.endings, row.failedUpload ? 1 : 0) << qPrintable(m_recorder.events.join(u" | "_s));
    expectCleanedUp();
}

INSTANTIATE_TEST_SUITE_P(HeldWorkers, YLDesignUploadFlowCloseTest,
                         testing::Values(CloseRow{"CancelWhileAWalkerParses", true, false},
                                         CloseRow{"CancelWhileASliceRenders", false, false},
                                         CloseRow{"FailedUploadWhileASliceRenders", false, true}),
                         [](const testing::TestParamInfo<CloseRow>& row) { return std::string(row.param.name); });

TEST_F(YLDesignUploadFlowTest, ARunWhosePredecessorsCopyIsStillOpenReadsACopyOfItsOwn)
{
    auto gate = std::make_shared<WorkerGate>();
    const auto releaseAtEnd = qScopeGuard([gate] { gate->release(); });
    openSource(YLTestSupport::testDataPath(u"design/design-units-v146.sketch"_s));
    const YLDesignUploadParam settings =
        param({artboardNamed(u"Units"_s)->objectID(), artboardNamed(u"Walk"_s)->objectID()});

    // The first run is cancelled while a walker reads its copy, which therefore stays open.
    QPointer<MSDocument> firstCopy;
    // Picks up the first run's copy as soon as it is open, so that it can be told apart from the
    // second run's copy later on.
    m_recorder.on[u"progress copy 30/30"_s] = [&] { firstCopy = m_flow->uploadData()->parseDocument; };
    YLDesignUploadFlow& first = makeFlow();
    first.setParseStepSetupForTesting([gate](YLDesignUploadFlowParse& step) {
        step.setLayerCheckForTesting([gate](const MSLayer&) { gate->pass(); });
    });
    first.uploadStart(settings);
    YL_TRY_VERIFY_FOR(gate->isHeld(), 60000);
    first.cancelUpload();
    // The cancel has already been given, yet the copy must still be there, because a walker is
    // reading it.
    ASSERT_TRUE(firstCopy);
    // Moved aside and not destroyed, so the cancelled flow lives on beside the next one while its
    // worker is still held.
    std::unique_ptr<YLDesignUploadFlow> ended = std::move(m_flow);

    // The host answers the next run's open with the open copy; the run reads one of its own instead.
    m_recorder.reset();
    QPointer<MSDocument> secondCopy;
    m_recorder.on[u"progress copy 30/30"_s] = [&] {
        // The gate is opened only after this comparison, so both copies are open at the same time
        // when they are compared.
        secondCopy = m_flow->uploadData()->parseDocument;
        EXPECT_TRUE(firstCopy);
        EXPECT_NE(secondCopy, firstCopy);
        gate->release();
    };
    makeFlow().uploadStart(settings);
    YL_TRY_VERIFY_FOR(m_recorder.endings >= 1, 120000);
    EXPECT_EQ(m_recorder.events.last(), kSuccess) << qPrintable(m_recorder.events.join(u" | "_s));
    ASSERT_FALSE(m_recorder.events.isEmpty());
    YL_TRY_VERIFY(!firstCopy && !secondCopy);
    // Destroyed after both copies are gone, which shows that the first copy was closed by the end
    // of its worker and not by the end of its flow.
    ended.reset();
    expectCleanedUp();
}

TEST_F(YLDesignUploadFlowTest, TheNewArtboardCountIsNoAnswerAndStartsNothing)
{
    openSource(symbolsPath());
    // The run waits at its state question.
    publish(artboardNamed(u"Home"_s)->objectID(), u"old"_s, {QJsonObject{{u"_id"_s, u"s"_s}, {u"name"_s, u"S"_s}}});
    YLDesignUploadParam settings = param({artboardNamed(u"Home"_s)->objectID()});
    // Lets the count step run once at the start, so that a second pass through it could be
    // recognised by its requests.
    settings.uploadArtboardNumber = true;
    YLDesignUploadFlow& flow = makeFlow();
    flow.uploadStart(settings);
    YL_TRY_VERIFY_FOR(m_recorder.events.contains(u"cover? Home 1"_s), 60000);
    // Snapshots of both sides, the service's and the owner's, against which the stray call is
    // measured.
    const int received = int(m_standin.received().size());
    const QStringList events = m_recorder.events;

    // This key names a step of the run but is not an answer to a question. Accepting it would
    // start the steps anew beside the waiting run.
    flow.continueUpload(DESIGN_UPLOAD_FLOW_STEP_CHECK_UPLOADED_NUMBER);
    settle();

    // No second pipeline: nothing is asked, sent or reported.
    EXPECT_EQ(m_standin.received().size(), received);
    EXPECT_EQ(m_recorder.events, events);
    // The question still waits, and its answer goes on.
    flow.continueUpload(DESIGN_COTINUE_UPLOAD_STEP_CHECK_DEL_ARTBOARD,
                        QVariantMap{{u"pageID"_s, u"s"_s}, {u"stateName"_s, u"S"_s}, {u"stateMethod"_s, u"cover"_s}});
    YL_TRY_VERIFY_FOR(m_recorder.endings >= 1, 60000);
    EXPECT_EQ(m_recorder.events.last(), kSuccess) << qPrintable(m_recorder.events.join(u" | "_s));
    // The single lookup is the one from the start. A second would mean that the stray call had
    // begun another pass.
    EXPECT_EQ(requests(u"POST"_s, u"plugin/page/multiple/checkInArtboard"_s), 1);
    expectCleanedUp();
}

// --- Replies that hold no answer ----------------------------------------------------------------------------

namespace {

// A reply that arrives with HTTP 200 but refuses, or lacks what the run needs: the run fails with the
// service's word and publishes nothing after it.
struct RefusalRow
{
    const char* name;
    QString method;
    QString path; // "%1": the Home artboard's id
    YLStandinReply reply;
    std::function<void(YLDesignUploadFlowTest&, YLDesignUploadParam&)> prepare;
    // What the error says (the service's message, or part of the run's own text).
    QString error;
    // A request that must never be sent after the refusal.
    QString neverMethod;
    // Counted over the complete run, so it has to be a request that an ordinary run sends only
    // after the refused step.
    QString neverPath;
    friend void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.name; }
};

class YLDesignUploadFlowRefusalTest : public YLDesignUploadFlowTest, public testing::WithParamInterface<RefusalRow>
{
};

YLStandinReply tokenExpired()
{
    // HTTP itself succeeds here: the refusal lies in the envelope's code 401, and the data is
    // null. Code that looked at the data alone would take this for an empty answer.
    return YLStandinReply::envelope(401, u"token expired"_s, QJsonValue());
}

} // namespace

TEST_P(YLDesignUploadFlowRefusalTest, EndsAsAFailureWithTheReasonAndPublishesNothingAfterIt)
{
    const RefusalRow& row = GetParam();
    YLDesignUploadParam settings = startRow();
    if (row.prepare)
        row.prepare(*this, settings);
    const QString path = row.path.contains(u"%1"_s) ? row.path.arg(artboardNamed(u"Home"_s)->objectID()) : row.path;
    // Scripted after prepare, so replies that a row has already queued for the same path are used
    // up first.
    m_standin.scriptApi(row.method, path, row.reply, -1);

    runToEnd(settings);
    settle();

    EXPECT_EQ(m_recorder.endings, 1);
    EXPECT_EQ(m_recorder.events.last(), u"failure http_error"_s) << qPrintable(m_recorder.events.join(u" | "_s));
    EXPECT_EQ(m_recorder.lastFailure.value(u"title"_s).toString(),
              YLI18n::localizedString(u"common_http_error_request_title"_s));
    EXPECT_TRUE(m_recorder.lastFailure.value(u"error"_s).toString().contains(row.error))
        << qPrintable(m_recorder.lastFailure.value(u"error"_s).toString());
    // This question would appear if a refused change check were taken for an empty list of
    // changes.
    EXPECT_FALSE(m_recorder.events.contains(u"continue?"_s));
    EXPECT_EQ(requests(row.neverMethod, row.neverPath), 0);
    endRow();
}

// A row names the request, its reply and the preparation, then the reason the failure has to give
// and the request that must stay away.
INSTANTIATE_TEST_SUITE_P(
    Replies, YLDesignUploadFlowRefusalTest,
    testing::Values(
        // Read as "nothing changed", a refusal would end a first upload as "discontinue".
        RefusalRow{"ChangeCheckRefusedOnAFirstUpload", u"POST"_s, u"page/multiple/checkInDir"_s, tokenExpired(),
                   [](YLDesignUploadFlowTest&, YLDesignUploadParam& p) { p.uploadType = DESIGN_UPLOAD_TYPE_ALL_PAGES; },
                   u"token expired"_s, u"POST"_s, u"file/image/team-design-1"_s},
        // ... and would ask "nothing changed, continue?" in a selection.
        RefusalRow{"ChangeCheckRefusedInASelection",
                   u"POST"_s,
                   u"page/multiple/checkInDir"_s,
                   tokenExpired(),
                   {},
                   u"token expired"_s,
                   u"POST"_s,
                   u"file/image/team-design-1"_s},
        RefusalRow{"ChangeCheckWithoutAList",
                   u"POST"_s,
                   u"page/multiple/checkInDir"_s,
                   YLStandinReply::ok(QJsonObject{{u"clientID"_s, u"x"_s}}),
                   {},
                   u"no list"_s,
                   u"POST"_s,
                   u"file/image/team-design-1"_s},
        // ... as "no states".
        RefusalRow{"StateListRefused", u"GET"_s, u"page/app-shop-1/pageCopiesInDir/design/%1/group-cart"_s,
                   tokenExpired(),
                   [](YLDesignUploadFlowTest&, YLDesignUploadParam& p) { p.artboards = p.artboards.mid(0, 1); },
                   u"token expired"_s, u"POST"_s, u"file/image/team-design-1"_s},
        // ... as a count of 0.
        RefusalRow{"DeletionCountRefused", u"POST"_s, u"page/plugin/getOtherPagesCountInApp/app-shop-1"_s,
                   tokenExpired(),
                   [](YLDesignUploadFlowTest& t, YLDesignUploadParam& p) {
                       // A proper reply would count this page as one to delete, so reading the
                       // refusal as 0 would quietly skip the deletion.
                       t.publish(u"gone"_s, u"h"_s);
                       p.uploadType = DESIGN_UPLOAD_TYPE_ALL_ARTBOARDS;
                       p.isAutoCheckDeletedArtboard = true;
                   },
                   u"token expired"_s, u"POST"_s, u"file/image/team-design-1"_s},
        // A page without its design data would be published and called a success.
        RefusalRow{"DesignDataWithoutAnAddress",
                   u"PUT"_s,
                   u"file/base64/team-design-1"_s,
                   YLStandinReply::ok(QJsonValue()),
                   {},
                   u"no address"_s,
                   u"PUT"_s,
                   u"page/multiple/uploadto"_s},
        // Pages sent without a group id land outside every group.
        RefusalRow{"GroupWithoutAnId", u"PUT"_s, u"group"_s, YLStandinReply::ok(QJsonObject{{u"name"_s, u"Page"_s}}),
                   [](YLDesignUploadFlowTest& t, YLDesignUploadParam& p) {
                       // With no groups in the tree the run has to create one. The reply to that
                       // has a name but no id, and the run must stop there.
                       t.m_standin.scriptApi(u"GET"_s, u"doc/sketchGroup/app-shop-1"_s,
                                             YLStandinReply::ok(QJsonArray()));
                       p.uploadType = DESIGN_UPLOAD_TYPE_ALL_PAGES;
                   },
                   u"no id"_s, u"PUT"_s, u"page/multiple/uploadto"_s},
        // An empty address would be attached as the document's file.
        RefusalRow{
            "SourceFileWithoutAnAddress", u"PUT"_s, u"file/base64/team-design-1"_s, YLStandinReply::ok(QJsonValue()),
            [](YLDesignUploadFlowTest& t, YLDesignUploadParam& p) {
                // The first two replies serve the design data of Home and Detail. The reply
                // without an address then meets the third request on this path, the source file.
                t.m_standin.scriptApi(u"PUT"_s, u"file/base64/team-design-1"_s, YLStandinReply::ok(u"/data.json"_s), 2);
                p.isUploadSourceFile = true;
            },
            u"no address"_s, u"PUT"_s, u"doc/new/app-shop-1/group/"_s}),
    [](const testing::TestParamInfo<RefusalRow>& row) { return std::string(row.param.name); });
