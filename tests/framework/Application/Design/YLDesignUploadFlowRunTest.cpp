#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlow.h"

#include "../Common/YLHostVersionScope.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowSlice.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerSlice.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowApi.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLPlatformPaths.h"
#include "YLCore/YLI18n.h"

#include "app/MSDocumentController.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"

#include "YLStandinNetworkAccessManager.h"
#include "YLStandinServer.h"
#include "YLStandinState.h"
#include "support/YLStandinSession.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString kTeam = u"team-design-1"_s;
const QString kApp = u"app-shop-1"_s;

// Records what the flow tells its delegate. Success, failure and an exceeded limit count as
// endings, while questions are just logged, so a run that stops to ask isn't taken for one that
// ended.
class Ending final : public QObject, public YLDesignUploadFlowDelegate
{
public:
    QStringList events;
    QVariantMap failure;
    QVariantMap success;
    // A count and not a flag, so the tests can also catch a run that reports its ending twice.
    int endings = 0;
    // Runs on each progress report, with its text.
    std::function<void(const QString&)> onProgress;
    // Drops the progress hook as well, so a hook has to be set after this call.
    void reset()
    {
        events.clear();
        failure.clear();
        success.clear();
        endings = 0;
        onProgress = {};
    }
    void uploadProgress(const QString& step, int total, int count) override
    {
        // The call brings the total before the count, and the text turns them round: a step
        // source_file with total 100 and count 100 is logged as "source_file 100/100".
        events.append(u"%1 %2/%3"_s.arg(step).arg(count).arg(total));
        // The event is stored first, so the hook can be handed the last entry of the list.
        if (onProgress)
            onProgress(events.last());
    }
    void uploadArtboardNumber(int, int) override {}
    // Ends the wait of a test, but leaves both the failure and the success record empty.
    void artboardExceedLimit(const std::optional<QString>&) override { ++endings; }
    void whetherContinueUpload() override { events.append(u"continue?"_s); }
    void bigArtboardContinueUpload(const QString&) override { events.append(u"big?"_s); }
    void chooseUploadCover(const QVariantMap&) override { events.append(u"cover?"_s); }
    void whetherSyncDeleteArtboards(int) override { events.append(u"delete?"_s); }
    void uploadFailure(const QVariantMap& record) override
    {
        ++endings;
        failure = record;
    }
    void uploadSuccess(const QVariantMap& record) override
    {
        ++endings;
        success = record;
    }
};

// One document on one route: fixture is the document's file name, host the host version the run
// sees, and online picks the route.
struct RunRow
{
    const char* name;
    const char* fixture;
    const char* host;
    bool online;
    friend void PrintTo(const RunRow& row, std::ostream* os) { *os << row.name; }
};

// The members are public because the free function runOnce() below works on them. Tests declared
// with TEST_F share this class with the parameterised one but have no row, so they must not call
// GetParam(), which GoogleTest stops with a fatal error.
class YLDesignUploadFlowRunTest : public testing::TestWithParam<RunRow>, public YLStandinSession
{
public:
    void SetUp() override { ASSERT_TRUE(startStandin()); }

    void TearDown() override
    {
        // The flow goes first, while the document it was built on and the delegate it points to
        // still exist.
        m_flow.reset();
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }

    void connect(bool online) { signInRequest(defaultToken(), online); }

    // Opens a copy below the test home, so tests can resize layers or close the document without
    // touching the fixture file. It also sets m_source, on which artboardIDs(), settings() and the
    // flow depend.
    MSDocument* openSource(const QString& fixture)
    {
        const QString folder = QDir(YLTestSupport::homePath()).filePath(u"documents"_s);
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QFileInfo(fixture).fileName());
        // QFile::copy doesn't overwrite, so a copy left from an earlier call has to go first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(fixture, path));
        // The copy can come out read-only like its source file, so the owner's read and write
        // rights are set explicitly.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        m_source = MSDocumentController::sharedDocumentController()->openDocument(path, true);
        return m_source;
    }

    // Lists the artboards page by page in layer order. It looks at layers directly on a page and
    // doesn't descend, so nested artboards are left out, and symbol masters are excluded by their
    // class.
    QStringList artboardIDs() const
    {
        QStringList ids;
        for (const std::shared_ptr<MSPage>& page : m_source->pages()) {
            for (const std::shared_ptr<MSLayer>& layer : page->layers()) {
                const auto* group = dynamic_cast<const MSLayerGroup*>(layer.get());
                if (group && YLCommonUtils::isArtboard(group) && !dynamic_cast<const MSSymbolMaster*>(group))
                    ids.append(layer->objectID());
            }
        }
        return ids;
    }

    // Reads the artboards of the open document, so openSource() must have run. The result is a
    // fresh value, and a resized layer is picked up by id when the next run starts.
    YLDesignUploadParam settings(bool online) const
    {
        YLDesignUploadParam param;
        param.artboards = artboardIDs();
        param.teamID = kTeam;
        param.appID = kApp;
        param.uploadType = DESIGN_UPLOAD_TYPE_ALL_PAGES;
        param.loginType = online ? u"online"_s : u"pd"_s;
        param.userLang = u"zh-cn"_s;
        param.device = u"ios2x"_s;
        param.sliceScale = 2;
        param.pluginVersion = u"5.0.0"_s;
        // Makes the source file the last step of the run, which is why the publishing test expects
        // source_file as its final event.
        param.isUploadSourceFile = true;
        return param;
    }

    QJsonObject summary()
    {
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(m_standin.origin() + u"/standin/design-summary"_s)));
        YL_TRY_VERIFY(reply->isFinished());
        const QJsonObject summary = QJsonDocument::fromJson(reply->readAll()).object();
        delete reply;
        return summary;
    }

    // Turns null when the document is destroyed, so the progress hook of the closing test can
    // check it before use.
    QPointer<MSDocument> m_source;
    std::unique_ptr<YLDesignUploadFlow> m_flow;
    // Members are destroyed in reverse order, so this would go before m_flow, which points to it.
    // TearDown() therefore drops the flow by hand.
    Ending m_ending;
};

// Checks a complete run from three sides: the delegate's records, the server's summary of pages
// and files, and the traces left on disk and in the document controller. Each row repeats it for
// one document on one route.
TEST_P(YLDesignUploadFlowRunTest, PublishesEveryArtboardWithItsDesignDataImagesAndSourceFile)
{
    const RunRow row = GetParam();
    YLHostVersionScope host(QString::fromLatin1(row.host));
    connect(row.online);
    ASSERT_TRUE(openSource(YLTestSupport::fixturePath(QString::fromLatin1(row.fixture))));
    const YLDesignUploadParam param = settings(row.online);
    ASSERT_FALSE(param.artboards.isEmpty());
    m_flow = std::make_unique<YLDesignUploadFlow>(m_source, *m_request);
    m_flow->setDelegate(&m_ending);
    m_flow->uploadStart(param);
    YL_TRY_VERIFY_FOR(m_ending.endings >= 1, 240000);
    // Checked before everything else, so that a failed run shows its own description and error and
    // not a string of mismatches that follow from it.
    ASSERT_TRUE(m_ending.failure.isEmpty())
        << m_ending.failure.value(DESIGN_UPLOAD_FAILURE_DESC).toString().toStdString() << " "
        << m_ending.failure.value(DESIGN_UPLOAD_FAILURE_ERROR).toString().toStdString();
    EXPECT_EQ(m_ending.endings, 1);
    EXPECT_EQ(m_ending.events.last(), u"source_file 100/100"_s);

    // Every artboard is a page of the app with its files stored, in a group per document page.
    const QJsonArray apps = summary().value(u"apps"_s).toArray();
    ASSERT_EQ(apps.size(), 1);
    const QJsonArray pages = apps[0].toObject().value(u"pages"_s).toArray();
    EXPECT_EQ(pages.size(), param.artboards.size());
    for (const QJsonValue& value : pages) {
        const QJsonObject page = value.toObject();
        SCOPED_TRACE(page.value(u"name"_s).toString().toStdString());
        EXPECT_TRUE(page.value(u"dataStored"_s).toBool());
        EXPECT_TRUE(page.value(u"imageStored"_s).toBool());
        // Compares parts stored with parts announced, so an artboard without tiles passes with 0
        // on both sides.
        EXPECT_EQ(page.value(u"partsStored"_s).toInt(), page.value(u"parts"_s).toInt());
    }
    EXPECT_EQ(m_ending.success.value(DESIGN_UPLOAD_SUCCESS_IDS).toList().size(), param.artboards.size());
    EXPECT_FALSE(m_ending.success.value(DESIGN_UPLOAD_SUCCESS_GROUPS).toList().isEmpty());
    EXPECT_EQ(apps[0].toObject().value(u"sourceFiles"_s).toArray().size(), 1);
    // The storage is used on the online route only.
    EXPECT_EQ(m_standin.receivedApi(u"GET"_s, u"user/zrsToken"_s).size(), row.online ? 1 : 0);
    // The counterpart on the private route: images are posted to the service's file API, so this
    // list is empty exactly when the row is online.
    EXPECT_EQ(m_standin.receivedApi(u"POST"_s, u"file/image/"_s + kTeam).isEmpty(), row.online);

    // Nothing of the run is left.
    EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::jsonFolderPath()));
    EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::imageFolderPath()));
    EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::copyFilePath()));
    // The copy opened for the run has to be closed again, leaving the source alone. This is
    // polled, since the closing may finish after the ending was reported.
    YL_TRY_VERIFY(MSDocumentController::sharedDocumentController()->documents() == QList<MSDocument*>{m_source});
}

// Stored addresses end in content digests and groups get fresh ids: both are written as placeholders, so
// the file shows what the service is told about each page.
QJsonValue normalized(const QJsonValue& value, QHash<QString, QString>& groups)
{
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : value.toArray())
            array.append(normalized(item, groups));
        return array;
    }
    if (value.isObject()) {
        // toObject() gives a copy, so the values are rewritten through the iterator without
        // touching the caller's JSON.
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Ids are numbered in the order in which they are first met: the first becomes <group
            // 1>, and the same id met later gets the same text. The golden file thus still shows
            // which pages share a group. QJsonObject iterates in sorted key order, so the
            // numbering is the same in each run.
            if (it.key() == u"specifiedID"_s && it->isString()) {
                const QString id = it->toString();
                if (!groups.contains(id))
                    groups.insert(id, u"<group %1>"_s.arg(groups.size() + 1));
                *it = groups.value(id);
            } else {
                *it = normalized(*it, groups);
            }
        }
        return object;
    }
    if (value.isString()) {
        // Matches runs of 32 or more lowercase hex digits anywhere in a string, so an address
        // keeps its path and just the digest part is replaced. Shorter hex texts stay as they are.
        static const QRegularExpression digest(u"[0-9a-f]{32,}"_s);
        return QString(value.toString()).replace(digest, u"<digest>"_s);
    }
    return value;
}

// Set YL_UPDATE_GOLDEN=1 to write the file anew (then review the difference before committing it).
TEST_F(YLDesignUploadFlowRunTest, PublishesThePageRecordsOfTheReviewedFile)
{
    QFile golden(YLTestSupport::testDataPath(u"design/golden-pages/v168-frame-child-private.json"_s));
    const bool update = qEnvironmentVariableIntValue("YL_UPDATE_GOLDEN") == 1;
    // Without a reviewed file there is nothing to compare with, so the test is skipped instead of
    // failing, unless it was asked to write the file.
    if (!update && !golden.exists())
        GTEST_SKIP() << "no reviewed file yet: run once with YL_UPDATE_GOLDEN=1 and review it";
    YLHostVersionScope host(u"2025.2.1"_s);
    connect(false);
    ASSERT_TRUE(openSource(YLTestSupport::fixturePath(u"v168-frame-child.sketch"_s)));
    m_flow = std::make_unique<YLDesignUploadFlow>(m_source, *m_request);
    m_flow->setDelegate(&m_ending);
    m_flow->uploadStart(settings(false));
    YL_TRY_VERIFY_FOR(m_ending.endings >= 1, 240000);
    ASSERT_TRUE(m_ending.failure.isEmpty())
        << m_ending.failure.value(DESIGN_UPLOAD_FAILURE_ERROR).toString().toStdString();

    // One map serves all requests, so a group that occurs in several of them keeps its number.
    QHash<QString, QString> groups;
    QJsonArray published;
    for (const YLStandinRequest& request : m_standin.receivedApi(u"PUT"_s, u"page/multiple/uploadto"_s))
        published.append(normalized(request.json(), groups));
    // Keeps an empty list from being written as the reference or compared with it.
    ASSERT_FALSE(published.isEmpty());
    const QByteArray written = QJsonDocument(published).toJson(QJsonDocument::Indented);
    if (update) {
        QDir().mkpath(QFileInfo(golden).absolutePath());
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(written);
    } else {
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
        // Compared as std::string, because GoogleTest prints a line-by-line difference for texts
        // with several lines.
        EXPECT_EQ(QString::fromUtf8(written).toStdString(), QString::fromUtf8(golden.readAll()).toStdString());
    }
}

// The token request succeeds and the refusal comes from the storage itself, so the run has already
// produced files when it fails. It must then end once, with an HTTP failure, publish no page, and
// remove its folders and its copy just as a successful run does.
TEST_F(YLDesignUploadFlowRunTest, StorageThatRefusesTheSignatureEndsTheRunOnceAndLeavesNothing)
{
    YLHostVersionScope host(u"2025.2.1"_s);
    connect(true);
    // Credentials the storage knows, handed out with a secret that is not theirs.
    m_standin.updateState([](YLStandinState& state) {
        state.credentials.insert(u"STS.refused"_s, {u"STS.refused"_s, u"right-secret"_s, u"token-1"_s, u"1"_s});
    });
    m_standin.scriptApi(u"GET"_s, u"user/zrsToken"_s,
                        YLStandinReply::ok(QJsonObject{{u"accessKeyId"_s, u"STS.refused"_s},
                                                       {u"accessKeySecret"_s, u"wrong-secret"_s},
                                                       {u"stsToken"_s, u"token-1"_s},
                                                       {u"bucket"_s, YLStandinServer::storageBucket()},
                                                       {u"endpoint"_s, YLStandinServer::storageEndpoint()},
                                                       {u"cdn"_s, YLStandinServer::cdn()}}),
                        -1);
    ASSERT_TRUE(openSource(YLTestSupport::fixturePath(u"v168-frame-child.sketch"_s)));
    m_flow = std::make_unique<YLDesignUploadFlow>(m_source, *m_request);
    m_flow->setDelegate(&m_ending);
    m_flow->uploadStart(settings(true));
    YL_TRY_VERIFY_FOR(m_ending.endings >= 1, 240000);

    EXPECT_EQ(m_ending.endings, 1);
    EXPECT_TRUE(m_ending.success.isEmpty());
    EXPECT_EQ(m_ending.failure.value(DESIGN_UPLOAD_FAILURE_TYPE).toString(), DESIGN_UPLOAD_FAILURE_HTTP_ERROR);
    EXPECT_EQ(m_ending.failure.value(DESIGN_UPLOAD_FAILURE_TITLE).toString(),
              YLI18n::localizedString(u"common_http_error_request_title"_s));
    // The storage was asked, and nothing was published.
    qsizetype storagePuts = 0;
    // A PUT without an API root went to the storage and not to the service. At least one is needed
    // to show that the failure really came from there, and repeated attempts are allowed.
    for (const YLStandinRequest& request : m_standin.received())
        storagePuts += request.method == u"PUT"_s && request.apiRoot.isEmpty() ? 1 : 0;
    EXPECT_GE(storagePuts, 1);
    EXPECT_TRUE(m_standin.receivedApi(u"PUT"_s, u"page/multiple/uploadto"_s).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::jsonFolderPath()));
    EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::imageFolderPath()));
    EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::copyFilePath()));
}

// --- Runs that change, repeat or lose their document ----------------------------------------------------

namespace {

// Starts a run of the open source with these settings and waits for its ending.
void runOnce(YLDesignUploadFlowRunTest& t, const YLDesignUploadParam& param)
{
    // Without the reset a second run would find the ending of the first one still counted, and the
    // wait below would return at once.
    t.m_ending.reset();
    // Replaces and so destroys the flow of the previous run. The new one stays alive after the
    // wait, which lets tests read its uploadData().
    t.m_flow = std::make_unique<YLDesignUploadFlow>(t.m_source, *t.m_request);
    t.m_flow->setDelegate(&t.m_ending);
    t.m_flow->uploadStart(param);
    YL_TRY_VERIFY_FOR(t.m_ending.endings >= 1, 240000);
}

// The design-data files the run sent on the file route, as stored.
QList<QByteArray> designDataFiles(YLStandinServer& standin)
{
    // Images and other files use the same route, so the name's .json ending picks out the design
    // data. Requests pile up over several runs, so a test that wants the files of one run calls
    // clearReceived() before it. The online route sends nothing here.
    QList<QByteArray> files;
    for (const YLStandinRequest& request : standin.receivedApi(u"PUT"_s, u"file/base64/"_s + kTeam)) {
        const QJsonObject body = request.json().toObject();
        if (body.value(u"name"_s).toString().endsWith(u".json"_s))
            files.append(QByteArray::fromBase64(body.value(u"data"_s).toString().toLatin1()));
    }
    return files;
}

// Looks an address up where its route stores files. One that starts with the CDN prefix is
// searched in the bucket by the rest of its path, and any other in the service's own files without
// its leading slash, so /x.png is looked up as x.png. An empty address counts as not stored.
bool isStored(YLStandinServer& standin, const QString& address)
{
    bool stored = false;
    standin.updateState([&](YLStandinState& state) {
        const QString cdn = YLStandinServer::cdn() + u'/';
        stored = address.startsWith(cdn)
                     ? state.buckets.value(YLStandinServer::storageBucket()).contains(address.mid(cdn.size()))
                     : state.files.contains(address.startsWith(u'/') ? address.mid(1) : address);
    });
    return !address.isEmpty() && stored;
}

// Searches the first app by exact page name. An empty object means no such page, so its counts
// read as 0 and its flags as false.
QJsonObject pageNamed(const QJsonObject& summary, const QString& name)
{
    for (const QJsonValue& page : summary.value(u"apps"_s)[0].toObject().value(u"pages"_s).toArray()) {
        if (page.toObject().value(u"name"_s).toString() == name)
            return page.toObject();
    }
    return {};
}

} // namespace

TEST_F(YLDesignUploadFlowRunTest, AWideArtboardIsPublishedWithItsTilesSlicesAndCompleteDesignData)
{
    YLHostVersionScope host(u"2025.2.1"_s);
    connect(false);
    ASSERT_TRUE(openSource(YLTestSupport::testDataPath(u"design/design-units-v146.sketch"_s)));
    // The artboard with the slices grows past the side at which artboards are tiled.
    std::shared_ptr<MSLayer> walk;
    for (const std::shared_ptr<MSPage>& page : m_source->pages()) {
        for (const std::shared_ptr<MSLayer>& layer : page->layers()) {
            if (layer->name() == u"Walk"_s)
                walk = layer;
        }
    }
    ASSERT_TRUE(walk);
    const QRectF frame = walk->frame().rect();
    // Just the width changes, while position and height stay. The source is resized before the
    // run, since the run works on a copy made from it.
    walk->setFrame(QRectF(frame.topLeft(), QSizeF(3200, frame.height())));

    runOnce(*this, settings(false));
    ASSERT_TRUE(m_ending.failure.isEmpty())
        << m_ending.failure.value(DESIGN_UPLOAD_FAILURE_ERROR).toString().toStdString();

    const QJsonObject published = pageNamed(summary(), u"Walk"_s);
    // More than one part proves that the artboard was tiled. Otherwise the comparison of stored
    // parts below could pass on 0 and 0.
    EXPECT_GT(published.value(u"parts"_s).toInt(), 1);
    EXPECT_EQ(published.value(u"partsStored"_s).toInt(), published.value(u"parts"_s).toInt());
    EXPECT_TRUE(published.value(u"imageStored"_s).toBool());
    EXPECT_TRUE(published.value(u"dataStored"_s).toBool());
    int slices = 0;
    // The jobs are read from the flow itself, which runOnce() leaves in place after the ending.
    for (const YLModelLayerExportPtr& job : m_flow->uploadData()->needExports) {
        if (job->isArtboard)
            continue;
        // A job without a result, or a slice without an address, ends up as an empty string here,
        // which the check below skips.
        const QString address = job->result.value_or(QVariantMap())
                                    .value(u"slice"_s)
                                    .value<YLModelLayerSlice>()
                                    .bitmapURL.value_or(QString());
        // A layer of no area has no image.
        if (address.isEmpty())
            continue;
        EXPECT_TRUE(isStored(m_standin, address)) << address.toStdString();
        ++slices;
    }
    // The loop alone would pass if each address were empty, so a minimum number of stored slices
    // is required.
    EXPECT_GE(slices, 5);
    // Every placeholder was replaced before the design data went out.
    const QList<QByteArray> files = designDataFiles(m_standin);
    EXPECT_EQ(files.size(), m_flow->uploadData()->needUploadArtboardInfos.size());
    for (const QByteArray& file : files) {
        for (const YLModelLayerExportPtr& job : m_flow->uploadData()->needExports) {
            // These are the three forms the walk writes into the records. The bare id isn't
            // searched for, because it rightly stays in the data as the id of the layer.
            for (const char* suffix : {"_URL", "_parts", "_slice"})
                EXPECT_FALSE(file.contains(job->placeholder.toUtf8() + suffix)) << job->placeholder.toStdString();
        }
    }
}

// An unchanged document has nothing to upload. The second run asks the service what has changed,
// learns that nothing has, and ends through the failure call with the discontinue type, not
// through success.
TEST_F(YLDesignUploadFlowRunTest, TheSameDocumentUploadedTwiceEndsTheSecondRunAndSendsNothing)
{
    YLHostVersionScope host(u"2024.1.0"_s);
    connect(false);
    ASSERT_TRUE(openSource(YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s)));
    runOnce(*this, settings(false));
    ASSERT_TRUE(m_ending.failure.isEmpty());
    // Forgets the requests of the first run but not what was stored, so the second run meets its
    // own pages and the count below covers that run alone.
    m_standin.clearReceived();

    runOnce(*this, settings(false));

    EXPECT_EQ(m_ending.endings, 1);
    EXPECT_EQ(m_ending.failure.value(DESIGN_UPLOAD_FAILURE_TYPE).toString(), DESIGN_UPLOAD_FAILURE_DISCONTINUE);
    // The change check was the only request.
    const QList<YLStandinRequest> received = m_standin.received();
    // The total is checked together with the next line: one request in all, and that one is the
    // change check.
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(m_standin.receivedApi(u"POST"_s, u"page/multiple/checkInDir"_s).size(), 1);
}

// Shows that a later run sends just the difference: one artboard is resized, and one design-data
// file and one image go out, while the groups and the number of pages stay as they were.
TEST_F(YLDesignUploadFlowRunTest, OneChangedArtboardIsUploadedAgainIntoItsGroup)
{
    YLHostVersionScope host(u"2024.1.0"_s);
    connect(false);
    ASSERT_TRUE(openSource(YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s)));
    runOnce(*this, settings(false));
    ASSERT_TRUE(m_ending.failure.isEmpty());
    const QJsonObject before = summary().value(u"apps"_s)[0].toObject();
    m_standin.clearReceived();

    // One artboard grows.
    const QStringList ids = artboardIDs();
    const std::shared_ptr<MSLayer> grown = m_source->documentData()->layerWithID(ids.first());
    ASSERT_TRUE(grown);
    // Moves the right edge by 10 and the bottom edge by 20, so the artboard grows in both
    // directions and its origin stays in place.
    grown->setFrame(grown->frame().rect().adjusted(0, 0, 10, 20));

    runOnce(*this, settings(false));

    ASSERT_TRUE(m_ending.failure.isEmpty())
        << m_ending.failure.value(DESIGN_UPLOAD_FAILURE_ERROR).toString().toStdString();
    EXPECT_EQ(designDataFiles(m_standin).size(), 1);
    EXPECT_EQ(m_standin.receivedApi(u"POST"_s, u"file/image/"_s + kTeam).size(), 1);
    // The page's group is found again: no new group, no second page.
    EXPECT_TRUE(m_standin.receivedApi(u"PUT"_s, u"group"_s).isEmpty());
    const QJsonObject after = summary().value(u"apps"_s)[0].toObject();
    EXPECT_EQ(after.value(u"groups"_s), before.value(u"groups"_s));
    EXPECT_EQ(after.value(u"pages"_s).toArray().size(), ids.size());
    // The success record names the artboards sent in this run, not all the pages of the app.
    EXPECT_EQ(m_ending.success.value(DESIGN_UPLOAD_SUCCESS_IDS).toList().size(), 1);
}

TEST_F(YLDesignUploadFlowRunTest, ClosingTheDocumentDuringTheImagesEndsInAFailureAndPublishesNothing)
{
    YLHostVersionScope host(u"2024.1.0"_s);
    connect(false);
    ASSERT_TRUE(openSource(YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s)));
    const YLDesignUploadParam param = settings(false);
    // This test doesn't use runOnce(), whose own reset would wipe the progress hook before the run
    // starts. The reset is done here and the hook is set after it.
    m_ending.reset();
    // The user closes the document as the image step begins.
    m_ending.onProgress = [this](const QString& event) {
        // Matches the first report of the slice step whatever its total is, for example "slice
        // 0/12". The pointer is tested as well, since the document may be gone already if such a
        // report comes again. The close happens inside the flow's own progress call, so the flow
        // has to cope with losing its document at that point.
        if (event.startsWith(u"slice 0/"_s) && m_source)
            m_source->close();
    };
    m_flow = std::make_unique<YLDesignUploadFlow>(m_source, *m_request);
    m_flow->setDelegate(&m_ending);
    m_flow->uploadStart(param);
    YL_TRY_VERIFY_FOR(m_ending.endings >= 1, 240000);

    EXPECT_EQ(m_ending.endings, 1);
    EXPECT_TRUE(m_ending.success.isEmpty());
    EXPECT_EQ(m_ending.failure.value(DESIGN_UPLOAD_FAILURE_DESC).toString(),
              YLI18n::localizedString(u"design_upload_flow_error_program_desc_document_closed"_s));
    EXPECT_TRUE(m_standin.receivedApi(u"PUT"_s, u"page/multiple/uploadto"_s).isEmpty());
    EXPECT_TRUE(designDataFiles(m_standin).isEmpty());
    // Not even an app may be left on the server, as the run ended before its publishing step.
    EXPECT_TRUE(summary().value(u"apps"_s).toArray().isEmpty());
    // No document may stay open: the test closed the source, and the flow has to close its copy.
    YL_TRY_VERIFY(MSDocumentController::sharedDocumentController()->documents().isEmpty());
}

// Runs the parameterised test for three documents on both routes, each document with one fixed
// host version. The TEST_F tests aren't multiplied by these rows. The name of a row becomes part
// of the test name, so it has to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Documents, YLDesignUploadFlowRunTest,
                         testing::Values(RunRow{"SampleFileOnline", "v139-sample-file.sketch", "2024.1.0", true},
                                         RunRow{"SampleFilePrivate", "v139-sample-file.sketch", "2024.1.0", false},
                                         RunRow{"TravelAppOnline", "v121-travel-app.sketch", "2024.1.0", true},
                                         RunRow{"TravelAppPrivate", "v121-travel-app.sketch", "2024.1.0", false},
                                         RunRow{"FramesOnline", "v168-frame-child.sketch", "2025.2.1", true},
                                         RunRow{"FramesPrivate", "v168-frame-child.sketch", "2025.2.1", false}),
                         [](const testing::TestParamInfo<RunRow>& row) { return std::string(row.param.name); });

} // namespace
