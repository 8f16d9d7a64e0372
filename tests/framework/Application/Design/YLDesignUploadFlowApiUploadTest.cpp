#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowApi.h"

#include "Application/Common/YLCommonUtils.h"

#include "framework/Application/Common/YLStandinRequestFixture.h"
#include "support/YLLogCapture.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The team is part of the image keys, the endpoint paths and the file names, so literals below
// such as file/base64/T1 and T1.png have to change with it.
const QString kTeam = u"T1"_s;

using Outcome = YLCallOutcome;

const QSize ImageSize(3, 2);

// A route of the uploads: the object storage, or the service's file endpoints.
struct RouteRow
{
    const char* name;
    // Used twice: to configure the session and as an argument of each upload. isEnglish is only an
    // argument.
    bool isOnline;
    bool isEnglish;
    // The expected route, never passed to the API: true only for online without English.
    bool storage;
    // GoogleTest finds this by argument lookup and prints the row's name in messages; without it a
    // failure would show the raw bytes of the struct.
    friend void PrintTo(const RouteRow& row, std::ostream* os) { *os << row.name; }
};

class YLDesignUploadFlowApiUploadTest : public YLStandinRequestFixture
{
public:
    void SetUp() override
    {
        YLStandinRequestFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before *m_request is used.
        if (HasFatalFailure())
            return;
        m_api = std::make_unique<YLDesignUploadFlowApi>(*m_request);
    }

    // Switches the session between online and private deployment. The API is rebuilt afterwards so
    // that it works on the request object as now configured.
    void connect(bool isOnline)
    {
        configureRequest(isOnline);
        m_api = std::make_unique<YLDesignUploadFlowApi>(*m_request);
    }

    // Hands the outcome to the call, whose callbacks record into it, and keeps the event loop
    // running until one has ended it. A timeout fails the expectation but still returns, so the
    // caller's own checks run as well.
    Outcome wait(const std::function<void(Outcome&)>& call)
    {
        Outcome outcome;
        call(outcome);
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.done(); }, 15000));
        return outcome;
    }

    // Requests of one method that went to the storage. A copy inside the storage is also a PUT and
    // differs only by its x-zrs-copy-source header, so copies = false counts the PUTs that carry
    // the bytes themselves. The Host is matched by its end, which allows a name in front of the
    // endpoint.
    QList<YLStandinRequest> storage(const QString& method, bool copies = false) const
    {
        QList<YLStandinRequest> found;
        for (const YLStandinRequest& request : m_standin.received()) {
            if (request.method == method &&
                request.header("Host").endsWith(YLStandinServer::storageEndpoint().toUtf8()) &&
                request.hasHeader("x-zrs-copy-source") == copies)
                found.append(request);
        }
        return found;
    }

    // The folder depends on the image bytes alone and the file name on the team. Equal images of
    // T1 and T9 therefore share a folder, as T1.png and T9.png, which is what lets one team's copy
    // be found for another.
    QString imageKey(const QByteArray& image, const QString& team = kTeam) const
    {
        return u"%1/%2.png"_s.arg(YLCommonUtils::generateOSSImageDir(image), team);
    }

    std::unique_ptr<YLDesignUploadFlowApi> m_api;
};

class YLDesignUploadFlowApiRouteTest : public YLDesignUploadFlowApiUploadTest,
                                       public testing::WithParamInterface<RouteRow>
{
};

TEST_P(YLDesignUploadFlowApiRouteTest, StoresDesignDataImagesAndTheSourceFileOnItsRoute)
{
    const RouteRow row = GetParam();
    // SetUp built the API for the fixture's own configuration, so the row's deployment has to be
    // set before the first upload.
    connect(row.isOnline);
    const QByteArray json = R"({"name":"Home","url":"https://x/y"})";
    const QByteArray image = pngBytes(qRgb(10, 20, 30), ImageSize);
    const QByteArray source = "sketch document bytes";

    const Outcome data = wait(
        [&](Outcome& o) { m_api->uploadJSONFile(kTeam, json, row.isOnline, row.isEnglish, o.success(), o.failure()); });
    const Outcome picture = wait([&](Outcome& o) {
        m_api->uploadImage(kTeam, image, u"png"_s, row.isOnline, row.isEnglish, u"Home/Logo/"_s, o.success(),
                           o.failure());
    });
    const Outcome file = wait([&](Outcome& o) {
        m_api->uploadSourceFile(kTeam, source, row.isOnline, row.isEnglish, o.progress(), o.success(), o.failure());
    });
    // Fatal, because the checks below take addresses apart and index into lists that are filled
    // only if all three uploads succeeded.
    ASSERT_EQ(data.successCalls + picture.successCalls + file.successCalls, 3);

    if (row.storage) {
        // Design data under a fresh lower-case key of today; the address is the cdn and the key.
        const QString dataURL = data.payload().toString();
        // Fatal, since the next step cuts off the prefix by its length; the extra 1 there is the
        // slash between cdn and key.
        ASSERT_TRUE(dataURL.startsWith(YLStandinServer::cdn() + u'/')) << dataURL.toStdString();
        const QString dataKey = dataURL.mid(YLStandinServer::cdn().size() + 1);
        // The 36 characters are a UUID without braces, 32 hex digits and 4 hyphens. Only
        // lower-case letters match here, only upper-case ones for the source file below.
        EXPECT_TRUE(QRegularExpression(u"^qiro/\\d{4}-\\d{2}-\\d{2}/[0-9a-f-]{36}\\.json$"_s).match(dataKey).hasMatch())
            << dataKey.toStdString();
        EXPECT_EQ(storedObject(dataKey), json);
        // Images by content hash and team; the source file under a dated key with an upper-case UUID.
        EXPECT_EQ(picture.url(), YLStandinServer::cdn() + u'/' + imageKey(image));
        EXPECT_EQ(storedObject(imageKey(image)), image);
        const QString sourceKey = file.url().mid(YLStandinServer::cdn().size() + 1);
        EXPECT_TRUE(QRegularExpression(u"^preview/sketchSource/\\d{4}-\\d{2}-\\d{2}/[0-9A-F-]{36}-T1\\.sketch$"_s)
                        .match(sourceKey)
                        .hasMatch())
            << sourceKey.toStdString();
        EXPECT_EQ(storedObject(sourceKey), source);
        // Progress is reported on the storage route only; the end of this test expects no progress
        // call from the file endpoints.
        EXPECT_GT(file.progressCalls, 0);
        EXPECT_TRUE(m_standin.receivedApi(u"PUT"_s, u"file/base64/T1"_s).isEmpty());
        EXPECT_TRUE(m_standin.receivedApi(u"POST"_s, u"file/image/T1"_s).isEmpty());
        return;
    }
    // The file endpoints: nothing goes to the storage, not even the credentials.
    EXPECT_TRUE(storage(u"PUT"_s).isEmpty());
    EXPECT_TRUE(m_standin.receivedApi(u"GET"_s, u"user/zrsToken"_s).isEmpty());
    const QList<YLStandinRequest> base64 = m_standin.receivedApi(u"PUT"_s, u"file/base64/T1"_s);
    // Design data and source file share this endpoint while the image has its own. Each upload was
    // awaited before the next began, so index 0 is the design data and index 1 the source file.
    ASSERT_EQ(base64.size(), 2);
    EXPECT_EQ(base64[0].json()[u"name"_s].toString(), u"T1.json"_s);
    EXPECT_EQ(base64[0].header("Content-Type"), "application/json;charset=UTF-8");
    EXPECT_EQ(base64[1].json()[u"name"_s].toString(), u"T1.sketch"_s);
    EXPECT_FALSE(data.payload().toString().isEmpty());
    const QList<YLStandinRequest> form = m_standin.receivedApi(u"POST"_s, u"file/image/T1"_s);
    ASSERT_EQ(form.size(), 1);
    // The client chooses the key here too, and it is the same content-based key as in the storage.
    EXPECT_EQ(QString::fromUtf8(form[0].part(u"objectKey"_s)->content), imageKey(image));
    EXPECT_EQ(form[0].part(u"ext"_s)->content, "png");
    EXPECT_EQ(form[0].part(u"image"_s)->fileName, u"T1.png"_s);
    EXPECT_EQ(form[0].part(u"image"_s)->contentType, u"image/png"_s);
    // This route answers with a path from the root, a slash and the key, where the storage route
    // puts the cdn in front.
    EXPECT_EQ(picture.url(), u'/' + imageKey(image));
    EXPECT_FALSE(file.url().isEmpty());
    EXPECT_EQ(file.progressCalls, 0);
}

// The flags are isOnline, isEnglish and the expected storage route. OnlineEnglish shows that being
// online is not enough to use the storage. The row names become part of the test names, so they
// have to be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Routes, YLDesignUploadFlowApiRouteTest,
                         testing::Values(RouteRow{"OnlineChinese", true, false, true},
                                         RouteRow{"OnlineEnglish", true, true, false},
                                         RouteRow{"PrivateDeployment", false, false, false}),
                         [](const testing::TestParamInfo<RouteRow>& row) { return std::string(row.param.name); });

// --- De-duplication in the storage ------------------------------------------------------------------

TEST_F(YLDesignUploadFlowApiUploadTest, SendsAnImageOnlyWhenNoCopyOfItCanBeFound)
{
    struct Row
    {
        const char* name;
        // Sets up the storage for one row. The lambdas capture nothing and get the fixture as an
        // argument, so the helpers they call have to be public.
        std::function<void(YLDesignUploadFlowApiUploadTest&, const QByteArray&)> prepare;
        // PUTs that carry the image bytes; copies counts the PUTs that ask the storage to copy. A
        // refused copy still counts, hence 1 and 1 for CopyRefused.
        int puts;
        int copies;
    };
    const Row rows[] = {
        {"OwnCopy",
         [](YLDesignUploadFlowApiUploadTest& t, const QByteArray& image) { t.storeObject(t.imageKey(image), image); },
         0, 0},
        {"OtherTeamsCopy",
         [](YLDesignUploadFlowApiUploadTest& t, const QByteArray& image) {
             // T9.png lies in the folder that T1 would use, so the listing finds it and one copy
             // request creates T1.png without sending the bytes again.
             t.storeObject(t.imageKey(image, u"T9"_s), image);
         },
         0, 1},
        {"CopyRefused",
         [](YLDesignUploadFlowApiUploadTest& t, const QByteArray& image) {
             t.storeObject(t.imageKey(image, u"T9"_s), image);
             // The script sits on the target key and answers one request, the copy. The upload
             // that follows goes to the same path, is no longer scripted and is stored.
             t.m_standin.script(u"PUT"_s, u'/' + t.imageKey(image), YLStandinReply::raw(500, "copy failed"));
         },
         1, 1},
        {"ListingFails",
         [](YLDesignUploadFlowApiUploadTest& t, const QByteArray& image) {
             t.storeObject(t.imageKey(image, u"T9"_s), image);
             // T9's copy exists but cannot be discovered, so the image is sent in full. The failed
             // listing is not reported to the caller, who still gets a success.
             t.m_standin.script(u"GET"_s, u"/"_s, YLStandinReply::raw(500, "listing failed"));
         },
         1, 0},
        {"EmptyFolder", [](YLDesignUploadFlowApiUploadTest&, const QByteArray&) {}, 1, 0},
    };
    int colour = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_standin.clearReceived();
        // A new colour gives each row different bytes and so a different folder; otherwise a row
        // would find the object that the row before it stored.
        const QByteArray image = pngBytes(qRgb(++colour, 2, 3), ImageSize);
        row.prepare(*this, image);
        const Outcome outcome = wait(
            [&](Outcome& o) { m_api->uploadImage(kTeam, image, u"png"_s, true, false, {}, o.success(), o.failure()); });
        EXPECT_EQ(outcome.successCalls, 1);
        EXPECT_EQ(outcome.url(), YLStandinServer::cdn() + u'/' + imageKey(image));
        EXPECT_EQ(storage(u"PUT"_s).size(), row.puts);
        EXPECT_EQ(storage(u"PUT"_s, true).size(), row.copies);
        // The image's own key is looked up exactly once in each row. For OwnCopy that lookup
        // settles the matter, with neither an upload nor a copy.
        EXPECT_EQ(storage(u"HEAD"_s).size(), 1);
        // However the image got there, the object under the team's own key has to hold the same
        // bytes.
        EXPECT_EQ(storedObject(imageKey(image)), image);
        // Keeps a script that was not used up from answering a request of the next row.
        m_standin.clearScripts();
    }
}

// --- The image file route ----------------------------------------------------------------------------

TEST_F(YLDesignUploadFlowApiUploadTest, ReadsTheImageFormRepliesAndFallsBackOnceOnATransportFailure)
{
    const QByteArray image = pngBytes(qRgb(200, 1, 1), ImageSize);
    {
        // Code 1: no image was taken; an empty address and the layer in the log, no second request.
        YLLogCapture log;
        m_standin.scriptApi(u"POST"_s, u"file/image/T1"_s, YLStandinReply::envelope(1, u"not taken"_s));
        const Outcome outcome = wait([&](Outcome& o) {
            m_api->uploadImage(kTeam, image, u"png"_s, false, false, u"Home/Header/Logo/"_s, o.success(), o.failure());
        });
        EXPECT_EQ(outcome.successCalls, 1);
        EXPECT_EQ(outcome.url(), QString());
        EXPECT_TRUE(log.contains(u"slice layer path: Home/Header/Logo/"_s));
        // The service did answer, so there is nothing to retry; the Base64 fallback is kept for
        // requests that got no answer.
        EXPECT_TRUE(m_standin.receivedApi(u"PUT"_s, u"file/image/base64/T1"_s).isEmpty());
    }
    {
        // Another refusal is the service's failure, not an empty address.
        m_standin.scriptApi(u"POST"_s, u"file/image/T1"_s, YLStandinReply::envelope(500, u"image store is down"_s));
        const Outcome outcome = wait([&](Outcome& o) {
            m_api->uploadImage(kTeam, image, u"png"_s, false, false, {}, o.success(), o.failure());
        });
        EXPECT_EQ(outcome.failureCalls, 1);
        EXPECT_EQ(outcome.error.message, u"image store is down"_s);
        // The received list has not been cleared since the block above, so this covers both kinds
        // of refusal.
        EXPECT_TRUE(m_standin.receivedApi(u"PUT"_s, u"file/image/base64/T1"_s).isEmpty());
    }
    {
        // A dropped form request is sent once more as Base64, whose address is its payload.
        m_standin.scriptApi(u"POST"_s, u"file/image/T1"_s, YLStandinReply::dropped());
        const Outcome outcome = wait([&](Outcome& o) {
            m_api->uploadImage(kTeam, image, u"png"_s, false, false, {}, o.success(), o.failure());
        });
        EXPECT_EQ(outcome.successCalls, 1);
        EXPECT_EQ(outcome.url(), u'/' + imageKey(image));
        const QList<YLStandinRequest> base64 = m_standin.receivedApi(u"PUT"_s, u"file/image/base64/T1"_s);
        // Exactly one retry. The count starts from zero because the two refusals above sent no
        // Base64 request.
        ASSERT_EQ(base64.size(), 1);
        // The retry names the same key as the form did, so the address does not depend on which
        // request got through.
        EXPECT_EQ(base64[0].json()[u"objectKey"_s].toString(), imageKey(image));
        EXPECT_EQ(base64[0].json()[u"name"_s].toString(), u"T1.png"_s);
        // Lines of 64 characters joined by CRLF.
        EXPECT_TRUE(base64[0].json()[u"data"_s].toString().split(u"\r\n"_s).first().size() <= 64);
    }
    {
        // Both dropped: only the second failure reaches the caller.
        m_standin.clearReceived();
        // One dropped reply for each attempt. Had the fallback itself been retried, the Base64
        // count below would exceed 1.
        m_standin.scriptApi(u"POST"_s, u"file/image/T1"_s, YLStandinReply::dropped());
        m_standin.scriptApi(u"PUT"_s, u"file/image/base64/T1"_s, YLStandinReply::dropped());
        const Outcome outcome = wait([&](Outcome& o) {
            m_api->uploadImage(kTeam, image, u"png"_s, false, false, {}, o.success(), o.failure());
        });
        EXPECT_EQ(outcome.failureCalls, 1);
        EXPECT_EQ(outcome.successCalls, 0);
        EXPECT_EQ(m_standin.receivedApi(u"PUT"_s, u"file/image/base64/T1"_s).size(), 1);
    }
}

TEST_F(YLDesignUploadFlowApiUploadTest, ARefusedDesignDataOrSourceFileIsAFailure)
{
    // The 2 makes the refusal answer twice, because both uploads PUT to the same endpoint. The
    // first gets there as online and English, the second as not online.
    m_standin.scriptApi(u"PUT"_s, u"file/base64/T1"_s, YLStandinReply::envelope(413, u"too large"_s), 2);
    const Outcome data =
        wait([&](Outcome& o) { m_api->uploadJSONFile(kTeam, "{}", true, true, o.success(), o.failure()); });
    const Outcome file = wait([&](Outcome& o) {
        m_api->uploadSourceFile(kTeam, "bytes", false, false, o.progress(), o.success(), o.failure());
    });
    EXPECT_EQ(data.failureCalls, 1);
    EXPECT_EQ(data.error.code, 413);
    EXPECT_EQ(file.failureCalls, 1);
    EXPECT_EQ(file.error.message, u"too large"_s);
}

// --- Large files -------------------------------------------------------------------------------------

TEST_F(YLDesignUploadFlowApiUploadTest, CutsLargeFilesIntoSlicesOfFiveMebibytes)
{
    const qsizetype slice = YLDesignUploadFlowApi::FileSliceSize;
    const struct
    {
        qsizetype size;
        // Expected slice sizes in order. An empty file gives no slice, and an exact multiple gives
        // no empty one at the end: one slice size stays {slice}, one byte more becomes {slice, 1}.
        QList<qsizetype> slices;
    } rows[] = {{0, {}}, {1, {1}}, {slice, {slice}}, {slice + 1, {slice, 1}}, {2 * slice + 7, {slice, slice, 7}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        QList<qsizetype> sizes;
        for (const QByteArray& part : YLDesignUploadFlowApi::fileSlices(QByteArray(row.size, 'x')))
            sizes.append(part.size());
        EXPECT_EQ(sizes, row.slices);
    }
}

TEST_F(YLDesignUploadFlowApiUploadTest, UploadsALargeFileSliceBySliceAndWaitsForItsMerge)
{
    // Shortens the pause between polls, since the merge needs more than one.
    m_api->setPollIntervalForTesting(10);
    // Five bytes over one slice, so the file goes out as a full slice and one of 5 bytes.
    QByteArray file(YLDesignUploadFlowApi::FileSliceSize + 5, 'a');
    // Marks the start of the file. Were the slices joined in the wrong order, the b would no
    // longer come first and the comparison of the stored data would fail.
    file[0] = 'b';
    QList<qint64> progress;
    Outcome first;
    m_api->uploadFileByPoint(
        u"big.sketch"_s, file, [&](qint64 done, qint64) { progress.append(done); }, first.success(), first.failure());
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.done(); }, 15000));
    ASSERT_EQ(first.successCalls, 1);
    EXPECT_EQ(m_standin.receivedApi(u"POST"_s, u"file/bigfile/info"_s).size(), 1);
    // Progress counts slices, not bytes: the file has two, so the last value is 2.
    EXPECT_EQ(progress.last(), 2);
    const QString key = first.url().mid(1);
    EXPECT_EQ(m_standin.state().files.value(key).data, file);
    // The merge answered once without an address before it gave one.
    int polls = 0;
    for (const YLStandinRequest& request : m_standin.received())
        polls += request.path.contains(u"bigfile/task"_s) ? 1 : 0;
    EXPECT_EQ(polls, 2);

    // The same file again is complete at once: no slice is sent.
    m_standin.clearReceived();
    const Outcome second =
        wait([&](Outcome& o) { m_api->uploadFileByPoint(u"big.sketch"_s, file, {}, o.success(), o.failure()); });
    EXPECT_EQ(second.url(), first.url());
    int slices = 0;
    for (const YLStandinRequest& request : m_standin.received())
        slices += request.path.contains(u"bigfile/slice"_s) ? 1 : 0;
    EXPECT_EQ(slices, 0);
}

TEST_F(YLDesignUploadFlowApiUploadTest, ASliceNumberOutsideTheFileFails)
{
    // The envelope itself is a success, but its slice number 3 lies outside a file of three bytes,
    // which has a single slice.
    m_standin.scriptApi(
        u"POST"_s, u"file/bigfile/info"_s,
        YLStandinReply::ok(QJsonObject{{u"sliceNo"_s, 3}, {u"fileID"_s, u"F"_s}, {u"urlTaskID"_s, u""_s}}));
    const Outcome outcome =
        wait([&](Outcome& o) { m_api->uploadFileByPoint(u"small"_s, "abc", {}, o.success(), o.failure()); });
    EXPECT_EQ(outcome.failureCalls, 1);
    // The code comes from the client's own range check, as the service reported no error. The
    // message below is compared exactly, including its trailing space.
    EXPECT_EQ(outcome.error.code, YLDesignUploadFlowApi::SliceErrorCode);
    EXPECT_EQ(outcome.error.message, u"UploadFileSlice request Error!slice index beyond bounds "_s);
}

} // namespace
