#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowUpload.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerHQSlice.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerSlice.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowApi.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "YLCore/YLI18n.h"
#include "support/YLTestSketchDocument.h"

#include "framework/Application/Common/YLStandinRequestFixture.h"

#include "model/MSDocument.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps the step's reports for later assertions. Tests reset it by assigning a fresh Recorder,
// which empties the lists but leaves the object at the same address, so the pointer handed to
// setDelegate stays valid.
class Recorder final : public YLDesignUploadFlowUploadDelegate
{
public:
    void uploadProgress(const QString& step, int total, int count) override
    {
        // The total arrives before the count but is written after it:
        // uploadProgress("source_file", 100, 0) is stored as "source_file 0/100", the form the
        // tests compare with.
        progress.append(u"%1 %2/%3"_s.arg(step).arg(count).arg(total));
    }
    void uploadFailure(const QVariantMap& failure) override { failures.append(failure); }
    void uploadSuccess(const QVariantMap& record) override { successes.append(record); }
    // Counts both outcomes together, so waiting for a value above 0 ends on success and failure
    // alike, and a value of 0 proves that neither was reported.
    int endings() const { return int(failures.size() + successes.size()); }
    QStringList progress;
    QList<QVariantMap> failures;
    QList<QVariantMap> successes;
};

QJsonObject objectOf(const YLStandinRequest& request)
{
    // toObject() yields an empty object when the body is not a JSON object, so a malformed request
    // shows up as missing values in the assertions and not as a crash.
    return request.json().toObject();
}

QStringList pageNames(const YLStandinRequest& request)
{
    QStringList names;
    // Names are kept in the order of the request body, because one test checks exactly that order.
    // A page without a name adds an empty string, so the list is still as long as the pages array.
    for (const QJsonValue& page : objectOf(request).value(u"pages"_s).toArray())
        names.append(page.toObject().value(u"name"_s).toString());
    return names;
}

// --- Placeholders ------------------------------------------------------------------------------------

YLModelLayerExportPtr exportJob(const QString& placeholder, bool isArtboard, const std::optional<QVariantMap>& result)
{
    // The job belongs to artboard "A1" whatever the arguments are; the test passes "A2" to
    // replacePlaceholders to get a job that does not match.
    auto job = std::make_shared<YLModelLayerExport>();
    job->artboardID = u"A1"_s;
    job->placeholder = placeholder;
    job->isArtboard = isArtboard;
    job->result = result;
    return job;
}

// A placeholder is the job's prefix plus a suffix such as _URL, _parts or _slice, and it is
// replaced together with its quotes. That is why the string "P1_parts" can turn into null, an
// array or an object and still leave valid JSON.
TEST(YLDesignUploadFlowUploadPlaceholderTest, ReplacesEachPlaceholderBySerializedJSONInOnePass)
{
    // A tile that starts 3000 down and is 2000 high. Its visibility is not set here, yet the
    // expected text holds "show":true, so the default value is part of what is checked.
    YLModelLayerParts tile;
    tile.imageURL = u"https://cdn/t1.png"_s;
    tile.position = YLModelPosition{0, 3000};
    tile.size = YLModelSize{375, 2000};
    YLModelLayerSlice slice;
    slice.bitmapURL = u"https://cdn/s.png"_s;
    slice.realSliceWidth = 10;
    slice.realSliceHeight = 12;
    YLModelLayerHQSlice hq;
    hq.bitmapURL = QList<QPair<QString, QString>>{{u"1"_s, u"https://cdn/1.png"_s}, {u"2"_s, u"https://cdn/2.png"_s}};
    hq.svgURL = u"https://cdn/h.svg"_s;
    struct Row
    {
        const char* name;
        YLModelLayerExportPtr job;
        QByteArray text;
        QByteArray expected;
    };
    // The rows separate values that are easily confused. A result without an address gives "", a
    // result without parts gives null, and an empty parts list gives []. An artboard's own slice
    // gives {}. A quote inside an address must come out escaped. In the slash row, a\/b becomes
    // a/b, while in x\\\/y the escaped backslash stays and only the slash after it loses its
    // escape. The last row shows that a placeholder counts only as a complete string: P1_URLx and
    // xP1_URL are left as they are.
    const Row rows[] = {
        {"ArtboardAddress", exportJob(u"P1"_s, true, QVariantMap{{u"URL"_s, u"https://cdn/a.png"_s}}),
         R"({"image":"P1_URL"})", R"({"image":"https://cdn/a.png"})"},
        {"AddressWithQuotes", exportJob(u"P1"_s, true, QVariantMap{{u"URL"_s, u"https://cdn/a\"b.png"_s}}),
         R"({"image":"P1_URL"})", R"({"image":"https://cdn/a\"b.png"})"},
        {"NoAddress", exportJob(u"P1"_s, true, QVariantMap{}), R"({"image":"P1_URL"})", R"({"image":""})"},
        {"NoParts", exportJob(u"P1"_s, true, QVariantMap{{u"URL"_s, u""_s}}), R"({"parts":"P1_parts"})",
         R"({"parts":null})"},
        {"EmptyParts",
         exportJob(u"P1"_s, true, QVariantMap{{u"parts"_s, QVariant::fromValue(QList<YLModelLayerParts>())}}),
         R"({"parts":"P1_parts"})", R"({"parts":[]})"},
        {"Tiles",
         exportJob(u"P1"_s, true, QVariantMap{{u"parts"_s, QVariant::fromValue(QList<YLModelLayerParts>{tile})}}),
         R"({"parts":"P1_parts"})",
         R"({"parts":[{"imageURL":"https://cdn/t1.png","position":{"x":0,"y":3000},"size":{"width":375,"height":2000},"show":true}]})"},
        {"ArtboardSlice", exportJob(u"P1"_s, true, QVariantMap{}), R"({"slice":"P1_slice"})", R"({"slice":{}})"},
        {"LayerSlice", exportJob(u"P2"_s, false, QVariantMap{{u"slice"_s, QVariant::fromValue(slice)}}),
         R"({"slice":"P2_slice"})",
         R"({"slice":{"bitmapURL":"https://cdn/s.png","realSliceWidth":10,"realSliceHeight":12}})"},
        {"HighDefinitionSlice", exportJob(u"P2"_s, false, QVariantMap{{u"slice"_s, QVariant::fromValue(hq)}}),
         R"({"slice":"P2_slice"})",
         R"({"slice":{"bitmapURL":{"1":{"url":"https://cdn/1.png"},"2":{"url":"https://cdn/2.png"}},"svgURL":"https://cdn/h.svg"}})"},
        {"EscapedSlashesElsewhere", exportJob(u"P1"_s, true, QVariantMap{}), R"({"name":"a\/b","t":"x\\\/y"})",
         R"({"name":"a/b","t":"x\\/y"})"},
        {"OtherStringsUntouched", exportJob(u"P1"_s, true, QVariantMap{{u"URL"_s, u"u"_s}}),
         R"({"a":"P1_URLx","b":"xP1_URL","c":"P1_URL"})", R"({"a":"P1_URLx","b":"xP1_URL","c":"u"})"},
    };
    for (const Row& row : rows) {
        // Names the row in a failure message, since the assertions below are the same source lines
        // for each row.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(YLDesignUploadFlowUpload::replacePlaceholders(row.text, u"A1"_s, {row.job}), row.expected);
        // Jobs of another artboard leave the text alone, but for its escaped slashes.
        EXPECT_EQ(YLDesignUploadFlowUpload::replacePlaceholders(R"({"image":"P1_URL"})", u"A2"_s, {row.job}),
                  QByteArray(R"({"image":"P1_URL"})"));
    }
}

// --- The step against the stand-in ---------------------------------------------------------------------

class YLDesignUploadFlowUploadTest : public YLStandinRequestFixture
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_jsons.isValid());
        YLStandinRequestFixture::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function. Without this
        // check the code below would go on to use a request object that may not have been set up.
        if (HasFatalFailure())
            return;
        configureRequest(false);
        // The API object is built on the fixture's request object, so it has to come after the
        // base SetUp and the configuration above.
        m_api = std::make_unique<YLDesignUploadFlowApi>(*m_request);
        m_param->teamID = u"T1"_s;
        m_param->appID = u"APP"_s;
        m_param->groupID = u"G0"_s;
        m_param->loginType = u"pd"_s;
        m_param->userLang = u"zh-cn"_s;
        m_param->device = u"ios2x"_s;
        m_param->uploadType = DESIGN_UPLOAD_TYPE_SELECTED_ARTBOARDS;
        m_param->pluginVersion = u"5.0.0"_s;
        m_param->updateRemark = u"second try"_s;
        // The step looks for the design data in this directory; addArtboard writes the files
        // there, named after the artboard ID.
        m_param->jsonFileDirPath = m_jsons.path();
        m_data->clientAppID = u"CLIENT-APP"_s;
        // The -1 lets this reply serve repeated requests, which the tests that run the step in a
        // loop rely on. clearScripts() removes it too, so a test that calls it must script this
        // path again if it still needs an answer.
        m_standin.scriptApi(u"PUT"_s, u"page/multiple/uploadto"_s,
                            YLStandinReply::ok(QJsonObject{{u"artboardIDs"_s, QJsonArray{u"id"_s}}}), -1);
    }

    void TearDown() override
    {
        // Cancelling first keeps the step from starting further work during the wait. The flag
        // belongs to the current data object only; a step from an earlier loop round holds its own
        // data, which is why some loops cancel at the end of each round.
        m_data->isCancel = true;
        if (m_step) {
            // Worker threads may still be using the design-data files, so the queue has to be idle
            // before the fixture and its temporary directory go away. A test that never called
            // run() has no step to wait for.
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_step->queue()->activeThreadCount() == 0; }, 15000));
        }
    }

    // An artboard to publish, its design-data file and its own image's export job.
    YLModelArtboardInfoPtr addArtboard(const QString& id, const QString& pageID, const QString& pageName)
    {
        // The ID ties the pieces together. For "A" the info gets client ID C-A, hash H-A and image
        // /img/A.png, the job gets placeholder P-A, and the file is A.json with the strings
        // P-A_URL and P-A_parts. If one of them used another ID, the placeholders would stay in
        // the uploaded text.
        auto info = std::make_shared<YLModelArtboardInfo>();
        info->artboardID = id;
        info->name = u"Board %1"_s.arg(id);
        info->clientID = u"C-%1"_s.arg(id);
        info->content_hash = u"H-%1"_s.arg(id);
        info->pageID = pageID;
        info->pageName = pageName;
        info->device = u"ios2x"_s;
        info->pluginVersion = u"5.0.0"_s;
        info->size = YLModelSize{375, 812};
        info->slicesCount = 0;
        info->positionX = 10;
        info->positionY = 20;
        info->imageURL = u"/img/%1.png"_s.arg(id);
        // The list and the caller share one object, so a test can still change the artboard
        // through the returned pointer before the run and read from it afterwards.
        m_data->needUploadArtboardInfos.append(info);
        auto job = std::make_shared<YLModelLayerExport>();
        job->artboardID = id;
        job->isArtboard = true;
        job->placeholder = u"P-%1"_s.arg(id);
        // The result has an address but no parts, so the uploaded design data is expected to hold
        // "parts":null.
        job->result = QVariantMap{{u"URL"_s, *info->imageURL}};
        m_data->needExports.append(job);
        QFile file(QDir(m_jsons.path()).filePath(id + u".json"_s));
        file.open(QIODevice::WriteOnly);
        // arg() replaces each occurrence of %1, so a single call fills in all three places. The
        // file is flushed and closed when the QFile goes out of scope at the return, before a run
        // can read it.
        file.write(u"{\"id\":\"%1\",\"image\":\"P-%1_URL\",\"parts\":\"P-%1_parts\"}"_s.arg(id).toUtf8());
        return info;
    }

    void run()
    {
        // Each run gets a new step, bound to the data and parameter objects of that moment.
        // Assigning another m_data later affects the next run only.
        m_step = std::make_shared<YLDesignUploadFlowUpload>(m_data, m_param);
        // Delegate and API are handed over as plain pointers to objects the fixture owns, and both
        // must be in place before uploadAllArtboards() starts the work.
        m_step->setDelegate(&m_recorder);
        m_step->setUploadFlowApi(m_api.get());
        m_step->uploadAllArtboards();
    }

    bool runToEnd()
    {
        run();
        // Waits with the event loop running, so that replies and reports can be delivered, and
        // gives false after 15 seconds without an ending. It returns at the first ending, so the
        // recorder must be empty beforehand: a report left from an earlier round would end the
        // wait at once.
        return QTest::qWaitFor([&] { return m_recorder.endings() > 0; }, 15000);
    }

    QList<YLStandinRequest> api(const QString& method, const QString& path) const
    {
        return m_standin.receivedApi(method, path);
    }

    // Declared first and therefore destroyed last of these members, after the step and the data
    // that refer to its files.
    QTemporaryDir m_jsons;
    std::unique_ptr<YLDesignUploadFlowApi> m_api;
    std::shared_ptr<YLDesignUploadData> m_data = std::make_shared<YLDesignUploadData>();
    std::shared_ptr<YLDesignUploadParam> m_param = std::make_shared<YLDesignUploadParam>();
    std::shared_ptr<YLDesignUploadFlowUpload> m_step;
    Recorder m_recorder;
};

TEST_F(YLDesignUploadFlowUploadTest, UploadsDesignDataWithAddressesThenPublishesTheRecords)
{
    const YLModelArtboardInfoPtr board = addArtboard(u"A"_s, u"PG1"_s, u"Page 1"_s);
    // Set after the artboard was queued; this works because the queue holds the same object. The
    // record expected below must carry the colour.
    board->backgroundColor = u"#ffffffff"_s;
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(m_recorder.successes.size(), 1);

    const QList<YLStandinRequest> data = api(u"PUT"_s, u"file/base64/T1"_s);
    ASSERT_EQ(data.size(), 1);
    // The design data travels as base64 text in the "data" field of a JSON body. Line breaks are
    // taken out before decoding, and the result is compared byte for byte, so key order and
    // spacing count here as well.
    QByteArray text = data[0].json()[u"data"_s].toString().toLatin1();
    text.replace("\r\n", "");
    EXPECT_EQ(QByteArray::fromBase64(text), QByteArray(R"({"id":"A","image":"/img/A.png","parts":null})"));

    const QList<YLStandinRequest> pages = api(u"PUT"_s, u"page/multiple/uploadto"_s);
    ASSERT_EQ(pages.size(), 1);
    const QJsonObject body = objectOf(pages[0]);
    EXPECT_EQ(body.value(u"appID"_s).toString(), u"APP"_s);
    EXPECT_EQ(body.value(u"specifiedID"_s).toString(), u"G0"_s);
    EXPECT_EQ(body.value(u"device"_s).toString(), u"ios2x"_s);
    EXPECT_EQ(body.value(u"message"_s).toString(), u"second try"_s);
    EXPECT_EQ(body.value(u"source"_s).toString(), u"sketch"_s);
    EXPECT_EQ(body.value(u"version"_s).toString(), u"5.0.0"_s);
    // The key must be absent when selected artboards go to one group. Uploads that mirror the
    // document's pages are expected to send it as false.
    EXPECT_FALSE(body.contains(u"isSynchronous"_s));
    const QJsonObject record = body.value(u"pages"_s).toArray().first().toObject();
    // The whole record is compared, so an added key fails the test just like a missing one; the
    // order of keys does not matter. The design-data address is read from the artboard after the
    // run: addArtboard leaves dataURL unset, and the step fills it in on the shared object.
    const QJsonObject expected{{u"appID"_s, u"APP"_s},
                               {u"source"_s, u"sketch"_s},
                               {u"message"_s, u"second try"_s},
                               {u"name"_s, u"Board A"_s},
                               {u"size"_s, QJsonObject{{u"width"_s, 375}, {u"height"_s, 812}}},
                               {u"clientHash"_s, u"H-A"_s},
                               {u"backgroundColor"_s, u"#ffffffff"_s},
                               {u"uploadHighQuality"_s, false},
                               {u"flows"_s, QJsonArray()},
                               {u"clientID"_s, u"C-A"_s},
                               {u"clientAppID"_s, u"CLIENT-APP"_s},
                               {u"pageID"_s, u"PG1"_s},
                               {u"device"_s, u"ios2x"_s},
                               {u"pageName"_s, u"Page 1"_s},
                               {u"version"_s, u"5.0.0"_s},
                               {u"slicesCount"_s, 0},
                               {u"fileRes"_s, QJsonObject{{u"data"_s, QJsonObject{{u"URL"_s, *board->dataURL}}},
                                                          {u"image"_s, QJsonObject{{u"URL"_s, u"/img/A.png"_s}}}}},
                               {u"positionX"_s, 10},
                               {u"positionY"_s, 20},
                               {u"parts"_s, QJsonArray()},
                               {u"components"_s, QJsonArray()}};
    EXPECT_EQ(record, expected) << QJsonDocument(record).toJson().toStdString();
    EXPECT_EQ(m_recorder.progress, QStringList{u"project 1/1"_s});
    EXPECT_EQ(m_recorder.successes[0].value(DESIGN_UPLOAD_SUCCESS_IDS).toStringList(), QStringList{u"id"_s});
    EXPECT_TRUE(m_recorder.successes[0].value(DESIGN_UPLOAD_SUCCESS_GROUPS).toList().isEmpty());
}

// Runs once with each file present and once with one file removed. The removed file lies beyond
// the first batch prepared ahead, so the step must already be moving through the list when it
// meets the gap.
TEST_F(YLDesignUploadFlowUploadTest, PreparesManyDesignDataFilesAheadAndStopsAtOneThatCannotBeRead)
{
    // More artboards than are prepared ahead at once; `missing` has no design-data file (-1: all have one).
    const int count = 2 * YLDesignUploadFlowUpload::DesignDataAhead + 3;
    // The index also equals the number of files in front of it. If DesignDataAhead were 4, there
    // would be 11 artboards, the gap would be at index 5, and exactly the five files B00 to B04
    // would be expected.
    for (const int missing : {-1, YLDesignUploadFlowUpload::DesignDataAhead + 1}) {
        SCOPED_TRACE(missing);
        m_data = std::make_shared<YLDesignUploadData>();
        m_data->clientAppID = u"CLIENT-APP"_s;
        m_recorder = Recorder();
        // The counts below cover the entire log, so requests of the previous round must be gone.
        m_standin.clearReceived();
        QStringList ids;
        for (int i = 0; i < count; ++i) {
            // Padding to two digits makes text order match numeric order, B02 before B10. The
            // comparison of the sorted list with ids depends on it.
            ids.append(u"B%1"_s.arg(i, 2, 10, QChar(u'0')));
            addArtboard(ids.last(), u"PG1"_s, u"Page 1"_s);
        }
        if (missing >= 0)
            ASSERT_TRUE(QFile::remove(QDir(m_jsons.path()).filePath(ids[missing] + u".json"_s)));
        ASSERT_TRUE(runToEnd());
        // The files before an unreadable one were sent before it was reported; wait until all have come in.
        const int expected = missing < 0 ? count : missing;
        ASSERT_TRUE(QTest::qWaitFor([&] { return api(u"PUT"_s, u"file/base64/T1"_s).size() >= expected; }, 15000));

        // Each file carries its own artboard's address; none after an unreadable one is sent.
        QStringList sent;
        for (const YLStandinRequest& request : api(u"PUT"_s, u"file/base64/T1"_s)) {
            QByteArray text = request.json()[u"data"_s].toString().toLatin1();
            text.replace("\r\n", "");
            const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromBase64(text)).object();
            const QString id = body.value(u"id"_s).toString();
            // The address in each file is derived from the ID in the same file, so a mix-up
            // between artboards prepared at the same time is caught whatever order they arrive in.
            EXPECT_EQ(body.value(u"image"_s).toString(), u"/img/%1.png"_s.arg(id));
            sent.append(id);
        }
        // Uploads may arrive in another order than they were queued; only the set of files is
        // checked.
        sent.sort();
        if (missing < 0) {
            EXPECT_EQ(sent, ids);
            EXPECT_EQ(m_recorder.successes.size(), 1);
            EXPECT_EQ(m_recorder.progress.last(), u"project %1/%1"_s.arg(count));
        } else {
            EXPECT_EQ(sent, ids.mid(0, missing));
            ASSERT_EQ(m_recorder.failures.size(), 1);
            EXPECT_TRUE(m_recorder.successes.isEmpty());
            // The records must not be published when part of the design data could not be sent.
            EXPECT_TRUE(api(u"PUT"_s, u"page/multiple/uploadto"_s).isEmpty());
        }
        // The next round replaces m_data and m_step, and TearDown reaches only the last pair, so
        // this step is stopped and its threads are waited for here.
        m_data->isCancel = true;
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_step->queue()->activeThreadCount() == 0; }, 15000));
    }
}

// The artboards are queued as A, B, C. Without syncPagesOrder the single publishing request must
// list them as C, B, A; with it, as A, B, C.
TEST_F(YLDesignUploadFlowUploadTest, SendsPagesNewestFirstUnlessTheDocumentsOrderIsKept)
{
    for (const bool keepOrder : {false, true}) {
        SCOPED_TRACE(keepOrder);
        m_data = std::make_shared<YLDesignUploadData>();
        m_recorder = Recorder();
        m_standin.clearReceived();
        m_param->syncPagesOrder = keepOrder;
        for (const QString& id : {u"A"_s, u"B"_s, u"C"_s})
            addArtboard(id, u"PG1"_s, u"Page 1"_s);
        ASSERT_TRUE(runToEnd());
        const QList<YLStandinRequest> pages = api(u"PUT"_s, u"page/multiple/uploadto"_s);
        // All three records share one request, so their order in its array is the order the
        // service receives.
        ASSERT_EQ(pages.size(), 1);
        const QStringList expected = keepOrder ? QStringList{u"Board A"_s, u"Board B"_s, u"Board C"_s}
                                               : QStringList{u"Board C"_s, u"Board B"_s, u"Board A"_s};
        EXPECT_EQ(pageNames(pages[0]), expected);
    }
}

// Two artboards are queued, but the request must carry C-A, the client ID of the one added first,
// and the state name in place of the artboard's own name. Neither method may use the publishing
// request for several pages.
TEST_F(YLDesignUploadFlowUploadTest, CoverAndCreatePublishOnlyTheFirstRecord)
{
    m_param->pageID = u"PAGE9"_s;
    m_param->stateName = u"State two"_s;
    // The reply for cover names no ID, so the reported one must be the page that was covered,
    // PAGE9. The reply for create names a new page, and NEW must be reported.
    m_standin.scriptApi(u"PATCH"_s, u"page/coverCopyInDir/PAGE9"_s, YLStandinReply::ok());
    m_standin.scriptApi(u"PUT"_s, u"page/uploadPageCopyInDir"_s, YLStandinReply::ok(QJsonObject{{u"_id"_s, u"NEW"_s}}));
    for (const QString& method : {u"cover"_s, u"create"_s}) {
        SCOPED_TRACE(method.toStdString());
        m_data = std::make_shared<YLDesignUploadData>();
        // The request log is not cleared between the rounds. The two methods use different paths,
        // so each path still shows a single request.
        m_recorder = Recorder();
        m_param->stateMethod = method;
        addArtboard(u"A"_s, u"PG1"_s, u"Page 1"_s);
        addArtboard(u"B"_s, u"PG1"_s, u"Page 1"_s);
        ASSERT_TRUE(runToEnd());
        ASSERT_EQ(m_recorder.successes.size(), 1);
        EXPECT_TRUE(api(u"PUT"_s, u"page/multiple/uploadto"_s).isEmpty());
        const bool cover = method == u"cover"_s;
        const QList<YLStandinRequest> sent =
            cover ? api(u"PATCH"_s, u"page/coverCopyInDir/PAGE9"_s) : api(u"PUT"_s, u"page/uploadPageCopyInDir"_s);
        ASSERT_EQ(sent.size(), 1);
        const QJsonObject body = objectOf(sent[0]);
        EXPECT_EQ(body.value(u"clientID"_s).toString(), u"C-A"_s);
        EXPECT_EQ(body.value(u"name"_s).toString(), u"State two"_s);
        EXPECT_EQ(body.value(u"pageID"_s).toString(), u"PAGE9"_s);
        EXPECT_EQ(body.value(u"moduleID"_s).toString(), u"design"_s);
        EXPECT_EQ(body.value(u"artboardData"_s).toObject().value(u"positionX"_s).toDouble(), 10);
        // Only the cover request has these two keys at the top level of its body; the create
        // request must leave them out.
        EXPECT_EQ(body.contains(u"parts"_s), cover);
        EXPECT_EQ(body.contains(u"uploadHighQuality"_s), cover);
        EXPECT_EQ(m_recorder.successes[0].value(DESIGN_UPLOAD_SUCCESS_IDS).toStringList(),
                  QStringList{cover ? u"PAGE9"_s : u"NEW"_s});
    }
}

// When whole documents are uploaded, each page goes to a group of its own. A group that already
// exists under the page's ID is reused, and a missing one is created below G0 with the page's
// name.
TEST_F(YLDesignUploadFlowUploadTest, MirrorsTheDocumentsPagesAsGroupsOneAfterAnother)
{
    struct Row
    {
        const char* name;
        QJsonArray tree;
        QStringList created;  // new groups, in order
        QStringList existing; // groups that get their pages at once
    };
    // Groups are matched by ID at any depth shown here: in the last row PG1 and PG2 are children
    // of X, and nothing is created. In the middle row only PG2 is found, so Page 1 is created
    // while PG2 gets its records directly.
    const Row rows[] = {
        {"NoneMirrored", QJsonArray(), {u"Page 1"_s, u"Page 2"_s}, {}},
        {"SomeMirrored",
         QJsonArray{QJsonObject{{u"_id"_s, u"PG2"_s}, {u"children"_s, QJsonArray()}}},
         {u"Page 1"_s},
         {u"PG2"_s}},
        {"AllMirrored",
         QJsonArray{QJsonObject{
             {u"_id"_s, u"X"_s},
             {u"children"_s, QJsonArray{QJsonObject{{u"_id"_s, u"PG1"_s}}, QJsonObject{{u"_id"_s, u"PG2"_s}}}}}},
         {},
         {u"PG1"_s, u"PG2"_s}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_data = std::make_shared<YLDesignUploadData>();
        m_recorder = Recorder();
        m_standin.clearReceived();
        m_param->uploadType = DESIGN_UPLOAD_TYPE_ALL_PAGES;
        // Pages appear in the order of their first artboards: Page 1 (A, C), then Page 2 (B).
        addArtboard(u"A"_s, u"PG1"_s, u"Page 1"_s);
        addArtboard(u"B"_s, u"PG2"_s, u"Page 2"_s);
        addArtboard(u"C"_s, u"PG1"_s, u"Page 1"_s);
        m_standin.scriptApi(u"GET"_s, u"doc/sketchGroup/APP"_s, YLStandinReply::ok(row.tree));
        // One reply is queued for each expected creation, in the expected order, so the first
        // request receives NEW-Page 1 and the second NEW-Page 2.
        for (const QString& name : row.created)
            m_standin.scriptApi(u"PUT"_s, u"group"_s,
                                YLStandinReply::ok(QJsonObject{{u"_id"_s, u"NEW-"_s + name}, {u"name"_s, name}}));
        ASSERT_TRUE(runToEnd());
        ASSERT_EQ(m_recorder.successes.size(), 1);
        const QList<YLStandinRequest> groups = api(u"PUT"_s, u"group"_s);
        ASSERT_EQ(groups.size(), row.created.size());
        QStringList createdNames;
        for (const YLStandinRequest& group : groups) {
            createdNames.append(objectOf(group).value(u"name"_s).toString());
            EXPECT_EQ(objectOf(group).value(u"parentID"_s).toString(), u"G0"_s);
            EXPECT_EQ(objectOf(group).value(u"moduleID"_s).toString(), u"design"_s);
        }
        EXPECT_EQ(createdNames, row.created);
        // Every group gets its own pages; the new ones right after their creation.
        QStringList targets;
        for (const YLStandinRequest& pages : api(u"PUT"_s, u"page/multiple/uploadto"_s)) {
            targets.append(objectOf(pages).value(u"specifiedID"_s).toString());
            // toBool(true) falls back to true when the key is missing or not a boolean, so this
            // passes only if the request really sends false.
            EXPECT_FALSE(objectOf(pages).value(u"isSynchronous"_s).toBool(true));
        }
        QStringList expectedTargets;
        for (const QString& name : row.created)
            expectedTargets.append(u"NEW-"_s + name);
        expectedTargets.append(row.existing);
        // Existing groups get their pages at once, so the order of arrival across groups is not
        // fixed and both lists are sorted.
        targets.sort();
        expectedTargets.sort();
        EXPECT_EQ(targets, expectedTargets);
        // A new group gets its pages before the next group is made; every group gets its own page's records.
        QStringList newGroupSteps;
        QMap<QString, QStringList> records;
        // Reads the complete log, not one path, because the order between creating groups and
        // sending pages is what matters here.
        for (const YLStandinRequest& request : m_standin.received()) {
            if (request.method != u"PUT"_s)
                continue;
            if (request.path.endsWith(u"/group"_s)) {
                newGroupSteps.append(u"create "_s + objectOf(request).value(u"name"_s).toString());
            } else if (request.path.endsWith(u"/page/multiple/uploadto"_s)) {
                const QString target = objectOf(request).value(u"specifiedID"_s).toString();
                // Appends instead of assigning, so records sent to one group in several requests
                // would still be gathered, and duplicates would be noticed.
                records[target] += pageNames(request);
                // Pages for existing groups may arrive between these steps, so only requests for
                // new groups enter the sequence.
                if (target.startsWith(u"NEW-"_s))
                    newGroupSteps.append(u"pages "_s + target);
            }
        }
        // With no group mirrored this becomes: create Page 1, pages NEW-Page 1, create Page 2,
        // pages NEW-Page 2.
        QStringList expectedSteps;
        for (const QString& name : row.created)
            expectedSteps << u"create "_s + name << u"pages NEW-"_s + name;
        EXPECT_EQ(newGroupSteps, expectedSteps);
        // The boards are listed under both the page's name and its ID, because a new group's
        // target leads back to the name and an existing group's target is the ID itself.
        const QMap<QString, QStringList> pageRecords{{u"Page 1"_s, {u"Board A"_s, u"Board C"_s}},
                                                     {u"PG1"_s, {u"Board A"_s, u"Board C"_s}},
                                                     {u"Page 2"_s, {u"Board B"_s}},
                                                     {u"PG2"_s, {u"Board B"_s}}};
        for (auto it = records.begin(); it != records.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            it.value().sort();
            // Dropping the four characters of "NEW-" turns NEW-Page 1 into Page 1, the key used in
            // the table above.
            const QString page = it.key().startsWith(u"NEW-"_s) ? it.key().mid(4) : it.key();
            EXPECT_EQ(it.value(), pageRecords.value(page));
        }
        const QVariantList created = m_recorder.successes[0].value(DESIGN_UPLOAD_SUCCESS_GROUPS).toList();
        ASSERT_EQ(created.size(), row.created.size());
        for (int i = 0; i < created.size(); ++i)
            EXPECT_EQ(created[i].toMap().value(u"name"_s).toString(), row.created[i]);
        // Each publishing reply names one ID, so there must be one for each group. The replies
        // repeat the same "id", so the step must not merge equal values: one new and one existing
        // group still give 2.
        EXPECT_EQ(m_recorder.successes[0].value(DESIGN_UPLOAD_SUCCESS_IDS).toStringList().size(),
                  row.created.size() + row.existing.size());
        // Removes replies the round may have left unused, along with the standing publishing
        // reply, which is then scripted again for the next row.
        m_standin.clearScripts();
        m_standin.scriptApi(u"PUT"_s, u"page/multiple/uploadto"_s,
                            YLStandinReply::ok(QJsonObject{{u"artboardIDs"_s, QJsonArray{u"id"_s}}}), -1);
    }
}

// The source file is attached to the first top-level group, here FIRST and not SECOND. With an
// empty tree the group part of the path stays empty and the request goes to doc/new/APP/group/.
TEST_F(YLDesignUploadFlowUploadTest, AttachesTheSourceFileToTheFirstGroupOfTheTree)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Travel App.sketch"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("source bytes");
    // Closing writes the buffered bytes to disk before the step reads the file. The text has 12
    // characters, the fileSize expected below.
    file.close();
    const std::unique_ptr<MSDocument> owned = YLTestSketchDocument::withLayers({});
    MSDocument& document = *owned;
    document.setFileURL(QUrl::fromLocalFile(path));
    m_data->sourceDocument = &document;
    m_param->isUploadSourceFile = true;
    for (const bool emptyTree : {false, true}) {
        SCOPED_TRACE(emptyTree);
        // This loop keeps the same data object, and with it the source document, so the queued
        // artboards and jobs are emptied by hand. Otherwise the second round would publish two
        // artboards.
        m_data->needUploadArtboardInfos.clear();
        m_data->needExports.clear();
        m_recorder = Recorder();
        m_standin.clearReceived();
        addArtboard(u"A"_s, u"PG1"_s, u"Page 1"_s);
        m_standin.scriptApi(u"GET"_s, u"doc/sketchGroup/APP"_s,
                            YLStandinReply::ok(emptyTree ? QJsonArray()
                                                         : QJsonArray{QJsonObject{{u"_id"_s, u"FIRST"_s}},
                                                                      QJsonObject{{u"_id"_s, u"SECOND"_s}}}));
        const QString attach = emptyTree ? u"doc/new/APP/group/"_s : u"doc/new/APP/group/FIRST"_s;
        m_standin.scriptApi(u"PUT"_s, attach, YLStandinReply::ok());
        ASSERT_TRUE(runToEnd());
        ASSERT_EQ(m_recorder.successes.size(), 1)
            << (m_recorder.failures.isEmpty() ? "" : m_recorder.failures[0].value(u"error"_s).toString().toStdString());
        const QList<YLStandinRequest> attached = api(u"PUT"_s, attach);
        ASSERT_EQ(attached.size(), 1);
        const QJsonObject entry = objectOf(attached[0]).value(u"fileArr"_s).toArray().first().toObject();
        // Only the beginning and the end of the name are checked, since the step puts a part of
        // its own between the file's base name and its extension.
        EXPECT_TRUE(entry.value(u"name"_s).toString().startsWith(u"Travel App_"_s));
        EXPECT_TRUE(entry.value(u"name"_s).toString().endsWith(u".sketch"_s));
        EXPECT_EQ(entry.value(u"fileType"_s).toString(), u"sketch"_s);
        EXPECT_EQ(entry.value(u"fileSize"_s).toInt(), 12);
        EXPECT_FALSE(entry.value(u"URL"_s).toString().isEmpty());
        // The order shows that the source file follows the design data: first the project count,
        // then source_file from 0 to 100. Values in between are not checked.
        EXPECT_EQ(m_recorder.progress.first(), u"project 1/1"_s);
        EXPECT_EQ(m_recorder.progress.mid(1).first(), u"source_file 0/100"_s);
        EXPECT_EQ(m_recorder.progress.last(), u"source_file 100/100"_s);
    }
    // The document is owned by this function and is gone when it returns, while the data object
    // lives on until after TearDown, so the pointer is cleared first.
    m_data->sourceDocument = nullptr;
}

// Both keys must be present even when they hold nothing, so that a reader of the report can tell
// an empty list from a missing one. A plain value() check could not see the difference.
TEST_F(YLDesignUploadFlowUploadTest, SucceedsWithEmptyListsWhenTheServiceNamesNoIds)
{
    // The standing reply from SetUp would otherwise answer first and supply an ID.
    m_standin.clearScripts();
    m_standin.scriptApi(u"PUT"_s, u"page/multiple/uploadto"_s, YLStandinReply::ok(QJsonObject()));
    addArtboard(u"A"_s, u"PG1"_s, u"Page 1"_s);
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(m_recorder.successes.size(), 1);
    const QVariantMap success = m_recorder.successes.first();
    ASSERT_TRUE(success.contains(DESIGN_UPLOAD_SUCCESS_IDS));
    ASSERT_TRUE(success.contains(DESIGN_UPLOAD_SUCCESS_GROUPS));
    EXPECT_TRUE(success.value(DESIGN_UPLOAD_SUCCESS_IDS).toList().isEmpty());
    EXPECT_TRUE(success.value(DESIGN_UPLOAD_SUCCESS_GROUPS).toList().isEmpty());
}

// With no artboard queued the step must still report an ending, as a failure of the discontinued
// type without an error entry, which sets it apart from a request that failed.
TEST_F(YLDesignUploadFlowUploadTest, WithNothingToPublishEndsAsDiscontinued)
{
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(m_recorder.failures.size(), 1);
    EXPECT_EQ(m_recorder.failures[0].value(DESIGN_UPLOAD_FAILURE_TYPE).toString(), DESIGN_UPLOAD_FAILURE_DISCONTINUE);
    EXPECT_FALSE(m_recorder.failures[0].contains(DESIGN_UPLOAD_FAILURE_ERROR));
}

TEST_F(YLDesignUploadFlowUploadTest, EndsWithOneFailureAtAnyRequestThatFails)
{
    struct Row
    {
        const char* name;
        const char* method;
        const char* path;
        YLStandinReply reply;
        QString message;
    };
    // The beginning of a row's name selects the settings and extra replies in the loop, so a
    // renamed or new row must keep to these prefixes. An empty message means that the error text
    // is not checked, as for dropped connections.
    const Row rows[] = {
        {"DesignDataDropped", "PUT", "file/base64/T1", YLStandinReply::dropped(), {}},
        {"DesignDataRefused", "PUT", "file/base64/T1", YLStandinReply::envelope(500, u"no room"_s), u"no room"_s},
        {"PagesDropped", "PUT", "page/multiple/uploadto", YLStandinReply::dropped(), {}},
        {"PagesRefused", "PUT", "page/multiple/uploadto", YLStandinReply::envelope(411, u"no rights"_s),
         u"no rights"_s},
        {"TreeRefused", "GET", "doc/sketchGroup/APP", YLStandinReply::envelope(404, u"no app"_s), u"no app"_s},
        {"GroupDropped", "PUT", "group", YLStandinReply::dropped(), {}},
        {"SourceFileRefused", "PUT", "file/base64/T1", YLStandinReply::envelope(507, u"full"_s), u"full"_s},
        {"AttachRefused", "PUT", "doc/new/APP/group/", YLStandinReply::envelope(500, u"no attach"_s), u"no attach"_s},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Doc.sketch"_s);
    QFile source(path);
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("bytes");
    source.close();
    const std::unique_ptr<MSDocument> owned = YLTestSketchDocument::withLayers({});
    MSDocument& document = *owned;
    document.setFileURL(QUrl::fromLocalFile(path));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_data = std::make_shared<YLDesignUploadData>();
        // The document is set for each row, but only rows with isUploadSourceFile turned on are
        // meant to send it.
        m_data->sourceDocument = &document;
        m_recorder = Recorder();
        m_standin.clearScripts();
        const QString name = QString::fromLatin1(row.name);
        const bool mirror = name.startsWith(u"Tree"_s) || name.startsWith(u"Group"_s);
        const bool source = name.startsWith(u"Source"_s) || name.startsWith(u"Attach"_s);
        // The tree and the groups are requested for mirroring only when all pages are uploaded, so
        // those rows need the other upload type.
        m_param->uploadType = mirror ? DESIGN_UPLOAD_TYPE_ALL_PAGES : DESIGN_UPLOAD_TYPE_SELECTED_ARTBOARDS;
        m_param->isUploadSourceFile = source;
        addArtboard(u"A"_s, u"PG1"_s, u"Page 1"_s);
        // Design data and source file are sent to the same path. One successful reply is queued
        // first for the design data, so the refusal scripted below meets the source file.
        if (name.startsWith(u"Source"_s))
            m_standin.scriptApi(u"PUT"_s, u"file/base64/T1"_s, YLStandinReply::ok(u"/data.json"_s));
        // An empty tree leads to the attach path with an empty group part, the path this row
        // refuses.
        if (name.startsWith(u"Attach"_s))
            m_standin.scriptApi(u"GET"_s, u"doc/sketchGroup/APP"_s, YLStandinReply::ok(QJsonArray()));
        // With an empty tree Page 1 has no group yet, so the step must ask for one and meets the
        // dropped request.
        if (name.startsWith(u"Group"_s))
            m_standin.scriptApi(u"GET"_s, u"doc/sketchGroup/APP"_s, YLStandinReply::ok(QJsonArray()));
        // Scripted after the replies above because replies for one path are used in order; placed
        // earlier, the repeating failure would hit the first request.
        m_standin.scriptApi(QString::fromLatin1(row.method), QString::fromLatin1(row.path), row.reply, -1);
        // The rows that fail at publishing have just scripted this path themselves. The others
        // need a working answer here, since clearScripts() removed the one from SetUp.
        if (!name.startsWith(u"Pages"_s))
            m_standin.scriptApi(u"PUT"_s, u"page/multiple/uploadto"_s,
                                YLStandinReply::ok(QJsonObject{{u"artboardIDs"_s, QJsonArray{u"id"_s}}}), -1);
        ASSERT_TRUE(runToEnd());
        // A count of 1 means that pending callbacks have released the step. Only then is it
        // certain that no second failure can follow, which the check for exactly one depends on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_step.use_count() == 1; }, 15000));
        ASSERT_EQ(m_recorder.failures.size(), 1);
        EXPECT_TRUE(m_recorder.successes.isEmpty());
        const QVariantMap failure = m_recorder.failures.first();
        EXPECT_EQ(failure.value(DESIGN_UPLOAD_FAILURE_TYPE).toString(), DESIGN_UPLOAD_FAILURE_HTTP_ERROR);
        EXPECT_EQ(failure.value(DESIGN_UPLOAD_FAILURE_TITLE).toString(),
                  YLI18n::localizedString(u"common_http_error_request_title"_s));
        if (!row.message.isEmpty())
            EXPECT_EQ(failure.value(DESIGN_UPLOAD_FAILURE_ERROR).toString(), row.message);
        m_data->isCancel = true;
    }
    // The document ends with this function, before the fixture's data object does, so the last
    // data object must not keep pointing to it.
    m_data->sourceDocument = nullptr;
}

// A cancelled upload must end silently: no success, no failure, no progress, and no publishing
// request, even though replies for the design data still come in.
TEST_F(YLDesignUploadFlowUploadTest, ACancelWhileTheDesignDataUploadsEndsWithoutAnyReport)
{
    // The delay of 300 ms holds the replies back long enough for the cancel to fall between the
    // arrival of a request and its answer.
    m_standin.scriptApi(u"PUT"_s, u"file/base64/T1"_s, YLStandinReply::ok(u"/d.json"_s).delayed(300), -1);
    addArtboard(u"A"_s, u"PG1"_s, u"Page 1"_s);
    addArtboard(u"B"_s, u"PG1"_s, u"Page 1"_s);
    // Uses run() and not runToEnd(), because no ending is expected and the wait for one would only
    // time out.
    run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !api(u"PUT"_s, u"file/base64/T1"_s).isEmpty(); }, 15000));
    m_data->isCancel = true;
    // Every reply has come back once nothing but the test holds the step.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_step.use_count() == 1; }, 15000));
    EXPECT_EQ(m_recorder.endings(), 0);
    EXPECT_TRUE(m_recorder.progress.isEmpty());
    EXPECT_TRUE(api(u"PUT"_s, u"page/multiple/uploadto"_s).isEmpty());
}

} // namespace
