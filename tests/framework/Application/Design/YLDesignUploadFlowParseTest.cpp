/*
 * Drives the parse step of a design upload over Sketch test documents and checks the signals it
 * sends out: progress rows, the completion callback, and the failure or question records. A test
 * opens a YLDesignParseFixture, adjusts its param, its data or the layers, calls run(), and then
 * compares the recorded signals, data->artboardInfos and the JSON files, which are looked up by
 * artboard id. Hooks into the step itself are installed through the function handed to run().
 * Artboards are walked on several threads, so the failure and cancel tests accept a range of
 * outcomes where the interleaving decides. The last test calls writeFile directly, without a
 * fixture.
 */
#include "YLDesignParseFixture.h"

#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"

#include "YLCore/YLI18n.h"
#include "support/YLTestSupport.h"

#include "model/MSDocument.h"
#include "model/MSLayer.h"

#include <QDir>
#include <QHash>
#include <QThread>
#include <QJsonObject>
#include <QFile>

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace {

// The tests depend on layer names inside this document: the artboards Home and Detail, and the
// layers Empty Group and Masked Square at which the cancel and throw hooks fire. Renaming one of
// them there breaks the tests here.
const QString kSymbols = QStringLiteral("design/design-symbols-v146.sketch");

QString symbolsPath()
{
    return YLTestSupport::testDataPath(kSymbols);
}

// Three artboards to parse, in this order.
QStringList threeArtboards(YLDesignParseFixture& fixture)
{
    // Home stands in the list twice on purpose: a repeated id must give a result of its own, at
    // its own place, and not be merged with the first one.
    return {fixture.layerNamed(QStringLiteral("Home"))->objectID(),
            fixture.layerNamed(QStringLiteral("Detail"))->objectID(),
            fixture.layerNamed(QStringLiteral("Home"))->objectID()};
}

class YLDesignUploadFlowParseTest : public testing::Test
{
protected:
    // Runs before the test body, so the host version is in place by the time a fixture opens its
    // document.
    void SetUp() override { setTestHostVersion(QStringLiteral("2025.2.1")); }
};

TEST_F(YLDesignUploadFlowParseTest, ReportsProgressPerArtboardThenCallsBackOnceWithResultsInListOrder)
{
    YLDesignParseFixture fixture(symbolsPath());
    ASSERT_TRUE(fixture.isOpen());
    // Replaces the list the fixture starts out with, so the total of three in the progress rows is
    // known.
    fixture.param->artboards = threeArtboards(fixture);

    EXPECT_EQ(fixture.run(), YLDesignParseFixture::Ending::Done);

    // A row holds the step, the total and the count. The count climbs by one up to the total,
    // whichever walk happens to end first.
    const QList<YLDesignParseFixture::ProgressRow> expected{{"parse", 3, 1}, {"parse", 3, 2}, {"parse", 3, 3}};
    EXPECT_EQ(fixture.progress, expected);
    EXPECT_EQ(fixture.callbacks, 1);
    // This has to stop the test when it fails, because the index reads below would otherwise run
    // past a shorter list.
    ASSERT_EQ(fixture.data->artboardInfos.size(), 3);
    EXPECT_EQ(fixture.data->artboardInfos[0]->name, QStringLiteral("Home"));
    // Detail between two Homes shows that results follow the list and not the order in which the
    // walks end.
    EXPECT_EQ(fixture.data->artboardInfos[1]->name, QStringLiteral("Detail"));
    EXPECT_EQ(fixture.data->artboardInfos[2]->name, QStringLiteral("Home"));
    EXPECT_TRUE(fixture.failures.isEmpty());
}

// One case of the size gate. The size at index i goes to artboard i of the pair Home, Detail, so a
// row can hold two sizes at most, and flagged is an index into the same pair.
struct GateRow
{
    const char* name;
    QList<QSizeF> sizes; // the frames of the chosen artboards, in order
    YLDesignParseFixture::Ending ending;
    int flagged; // which artboard the failure or question names, -1 for none
    // GoogleTest finds this by argument-dependent lookup and prints the name of the row in place
    // of its raw bytes.
    friend void PrintTo(const GateRow& row, std::ostream* os) { *os << row.name; }
};

// Adds the row to the plain fixture, so the gate cases share its host version while the other
// tests stay free of parameters.
class YLDesignUploadFlowParseGateTest : public YLDesignUploadFlowParseTest, public testing::WithParamInterface<GateRow>
{
};

// Shapes the chosen artboards as the row says, runs the step, and checks the signals that belong
// to the expected ending. Refusal, question and plain parse exclude each other, so each branch
// also checks that the signals of the other endings are absent.
TEST_P(YLDesignUploadFlowParseGateTest, RefusesTooLargeArtboardsAndAsksAboutVeryLargeOnes)
{
    const GateRow& row = GetParam();
    YLDesignParseFixture fixture(symbolsPath());
    ASSERT_TRUE(fixture.isOpen());
    const std::shared_ptr<MSLayer> home = fixture.layerNamed(QStringLiteral("Home"));
    const std::shared_ptr<MSLayer> detail = fixture.layerNamed(QStringLiteral("Detail"));
    const QList<std::shared_ptr<MSLayer>> artboards{home, detail};
    // The starting list goes first, so a row with one size runs Home alone and leaves Detail out.
    fixture.param->artboards.clear();
    for (int i = 0; i < row.sizes.size(); ++i) {
        // The second artboard starts at x = 100000, beyond the widest frame in the rows (50000),
        // so the two don't overlap whatever the sizes are.
        artboards[i]->setFrame(QRectF(QPointF(i * 100000.0, 0), row.sizes[i]));
        fixture.param->artboards.append(artboards[i]->objectID());
    }

    EXPECT_EQ(fixture.run(), row.ending);

    // The test for a negative index keeps -1 from being used on the list. The name stays empty
    // then, which does no harm because the Done branch doesn't read it.
    const QString flaggedName = row.flagged < 0 ? QString() : artboards[row.flagged]->name();
    if (row.ending == YLDesignParseFixture::Ending::Failed) {
        ASSERT_EQ(fixture.failures.size(), 1);
        const QVariantMap failure = fixture.failures.first();
        // A refusal for size carries the discontinue type, unlike the parse error type that the
        // tests further down expect for lost artboards, failed writes and exceptions.
        EXPECT_EQ(failure.value("type").toString(), DESIGN_UPLOAD_FAILURE_DISCONTINUE);
        EXPECT_EQ(failure.value("title").toString(), YLI18n::localizedString("design_upload_flow_error_parse_title"));
        EXPECT_TRUE(failure.value("desc").toString().contains(flaggedName));
        // The key has to be absent, not just empty: no exception or system error lies behind a
        // refusal.
        EXPECT_FALSE(failure.contains("error"));
        EXPECT_TRUE(fixture.questions.isEmpty());
    } else if (row.ending == YLDesignParseFixture::Ending::Asked) {
        // Comparing the whole list proves both that one question was asked and that it names the
        // flagged artboard.
        EXPECT_EQ(fixture.questions, QStringList{flaggedName});
        EXPECT_TRUE(fixture.failures.isEmpty());
    } else {
        EXPECT_TRUE(fixture.failures.isEmpty());
        EXPECT_TRUE(fixture.questions.isEmpty());
    }
    // Neither a refusal nor the question parses anything.
    if (row.ending != YLDesignParseFixture::Ending::Done) {
        EXPECT_TRUE(fixture.progress.isEmpty());
        EXPECT_EQ(fixture.callbacks, 0);
    }
}

// The rows pin both limits. 40000 wide or 25000 high is refused while 39999 by 24999 asks, so the
// refusing limits are inclusive. 20000 high asks while 19999.5 on both sides parses, so sizes
// aren't rounded up before they are compared. In the first row the refused artboard stands second
// and no question may be recorded, so the whole list has to be checked for refusals before
// anything is asked.
INSTANTIATE_TEST_SUITE_P(
    Sizes, YLDesignUploadFlowParseGateTest,
    testing::Values(GateRow{"HardGateBeatsAnEarlierQuestion",
                            {{30000, 100}, {50000, 100}},
                            YLDesignParseFixture::Ending::Failed,
                            1},
                    GateRow{"WidthOf40000IsRefused", {{40000, 100}}, YLDesignParseFixture::Ending::Failed, 0},
                    GateRow{"HeightOf25000IsRefused", {{100, 25000}}, YLDesignParseFixture::Ending::Failed, 0},
                    GateRow{"JustUnderTheLimitAsks", {{39999, 24999}}, YLDesignParseFixture::Ending::Asked, 0},
                    GateRow{"HeightOf20000Asks", {{100, 100}, {100, 20000}}, YLDesignParseFixture::Ending::Asked, 1},
                    GateRow{"JustUnder20000Parses", {{19999.5, 19999.5}}, YLDesignParseFixture::Ending::Done, -1}),
    [](const testing::TestParamInfo<GateRow>& row) { return std::string(row.param.name); });

// Takes two routes to one result: the first fixture is held at the question and resumed, the
// second enters at the resumed part directly. Equal hashes and files show that the pause leaves
// nothing behind that changes the output.
TEST_F(YLDesignUploadFlowParseTest, GoingOnAfterTheQuestionParsesTheSameListAsAPassWithoutIt)
{
    YLDesignParseFixture asked(symbolsPath());
    ASSERT_TRUE(asked.isOpen());
    // A height of 20000 is enough to raise the question, as in the gate rows. The second fixture
    // gets the same frame, since otherwise the contents could differ for that reason alone.
    asked.layerNamed(QStringLiteral("Detail"))->setFrame(QRectF(400, 0, 375, 20000));
    ASSERT_EQ(asked.run(), YLDesignParseFixture::Ending::Asked);
    ASSERT_EQ(asked.continueAfterQuestion(), YLDesignParseFixture::Ending::Done);

    YLDesignParseFixture plain(symbolsPath());
    plain.layerNamed(QStringLiteral("Detail"))->setFrame(QRectF(400, 0, 375, 20000));
    // This fixture doesn't go through run(), so its artboards are collected by an explicit call
    // before the parse goes on.
    plain.collectArtboards();
    ASSERT_EQ(plain.continueAfterQuestion(), YLDesignParseFixture::Ending::Done);

    ASSERT_EQ(asked.data->artboardInfos.size(), 2);
    ASSERT_EQ(plain.data->artboardInfos.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(asked.data->artboardInfos[i]->content_hash, plain.data->artboardInfos[i]->content_hash);
        const QString id = *asked.data->artboardInfos[i]->artboardID;
        EXPECT_EQ(asked.fileOf(id), plain.fileOf(id));
    }
}

// With no artboard to wait for, the step must still call back, or whatever follows it would never
// start. No progress is reported, since rows come per artboard.
TEST_F(YLDesignUploadFlowParseTest, AnEmptyListCallsBackAtOnce)
{
    YLDesignParseFixture fixture(symbolsPath());
    ASSERT_TRUE(fixture.isOpen());
    fixture.param->artboards.clear();

    EXPECT_EQ(fixture.run(), YLDesignParseFixture::Ending::Done);
    EXPECT_EQ(fixture.callbacks, 1);
    EXPECT_TRUE(fixture.data->artboardInfos.isEmpty());
    EXPECT_TRUE(fixture.progress.isEmpty());
}

TEST_F(YLDesignUploadFlowParseTest, AnArtboardMissingFromTheCopyFailsTheParse)
{
    YLDesignParseFixture fixture(symbolsPath());
    ASSERT_TRUE(fixture.isOpen());
    // The unknown id is placed behind a valid one. Progress must still be empty at the end, so the
    // failure has to come before the valid neighbour is reported as done.
    fixture.param->artboards.insert(1, QStringLiteral("GONE-ARTBOARD"));

    EXPECT_EQ(fixture.run(), YLDesignParseFixture::Ending::Failed);
    ASSERT_EQ(fixture.failures.size(), 1);
    EXPECT_EQ(fixture.failures.first().value("type").toString(), DESIGN_UPLOAD_FAILURE_PARSE_ERROR);
    EXPECT_TRUE(fixture.failures.first().value("desc").toString().contains("GONE-ARTBOARD"));
    EXPECT_TRUE(fixture.progress.isEmpty());
}

// The hook runs on the walking threads and raises the cancel flag at one layer of the second
// artboard, then counts per thread how many layers are still visited. A walk that had passed its
// own cancel check just before may enter the hook once more, so one layer per thread is allowed
// and a second one is a failure.
TEST_F(YLDesignUploadFlowParseTest, CancellingDuringTheSecondArtboardStopsBetweenLayers)
{
    YLDesignParseFixture fixture(symbolsPath());
    ASSERT_TRUE(fixture.isOpen());
    fixture.param->artboards = threeArtboards(fixture);
    // Guards seenAfterCancel, because the hook is entered from several threads and a QHash doesn't
    // allow concurrent writes.
    std::mutex lock;
    QHash<Qt::HANDLE, int> seenAfterCancel; // per walking thread
    std::atomic<bool> cancelled = false;

    const YLDesignParseFixture::Ending ending = fixture.run([&](YLDesignUploadFlowParse& step) {
        step.setLayerCheckForTesting([&](const MSLayer& layer) {
            std::lock_guard<std::mutex> guard(lock);
            // Stands before the flag is set below, so the layer that triggers the cancel isn't
            // counted as one seen after it.
            if (cancelled)
                seenAfterCancel[QThread::currentThreadId()] += 1;
            // The user cancels while the walk is inside the second artboard.
            if (layer.name() == QStringLiteral("Empty Group")) {
                fixture.data->isCancel = true;
                cancelled = true;
            }
        });
    });

    EXPECT_EQ(ending, YLDesignParseFixture::Ending::Stopped);
    // A walk that was reading a layer of another artboard at that moment finishes that layer only.
    for (const int seen : std::as_const(seenAfterCancel))
        EXPECT_LE(seen, 1);
    EXPECT_EQ(fixture.callbacks, 0);
    EXPECT_TRUE(fixture.data->artboardInfos.isEmpty());
    // An artboard that was finished before the cancel may have reported already, hence at most one
    // row and not none.
    EXPECT_LE(fixture.progress.size(), 1);
    EXPECT_TRUE(fixture.failures.isEmpty());
}

// Walks side by side detach instances in one copy at the same time; they must write what one walk
// after another writes, listed twice or not.
TEST_F(YLDesignUploadFlowParseTest, WalksSideBySideWriteWhatOneWalkAfterAnotherWrites)
{
    const QString path = YLTestSupport::fixturePath(QStringLiteral("v119-auds-components.sketch"));
    // Returns the whole fixture, because its results and files are compared after both runs. One
    // walker forces the artboards through one after another and gives the reference that eight
    // walkers must reproduce.
    const auto parse = [&](int walkers) {
        auto fixture = std::make_unique<YLDesignParseFixture>(path);
        // Some artboards twice, the second time after all the others.
        const QStringList chosen = fixture->param->artboards;
        // Appends the artboards at index 0, 5, 10 and so on a second time. The loop reads the copy
        // taken above, so its bound doesn't move while the list in param grows.
        for (int i = 0; i < chosen.size(); i += 5)
            fixture->param->artboards.append(chosen[i]);
        EXPECT_EQ(fixture->run([&](YLDesignUploadFlowParse& step) { step.queue()->setMaxThreadCount(walkers); }),
                  YLDesignParseFixture::Ending::Done);
        return fixture;
    };
    const std::unique_ptr<YLDesignParseFixture> serial = parse(1);
    const std::unique_ptr<YLDesignParseFixture> parallel = parse(8);
    // Makes sure there is enough work for eight walkers to overlap. With a handful of artboards
    // the comparison would say little.
    ASSERT_GT(serial->data->artboardInfos.size(), 20);
    ASSERT_EQ(parallel->data->artboardInfos.size(), serial->data->artboardInfos.size());
    for (int i = 0; i < serial->data->artboardInfos.size(); ++i) {
        const YLModelArtboardInfoPtr& one = serial->data->artboardInfos[i];
        const YLModelArtboardInfoPtr& other = parallel->data->artboardInfos[i];
        EXPECT_EQ(other->artboardID, one->artboardID);
        EXPECT_EQ(other->content_hash, one->content_hash) << qPrintable(one->name.value_or(QString()));
        EXPECT_EQ(other->exports->size(), one->exports->size()) << qPrintable(one->name.value_or(QString()));
        // Both walks of a repeated artboard end in the same file, since files are found by
        // artboard id, so this also covers whichever of them wrote last.
        EXPECT_EQ(parallel->fileOf(*one->artboardID), serial->fileOf(*one->artboardID))
            << qPrintable(one->name.value_or(QString()));
    }
}

// Replaces the file writer by one that fails with code 28 and checks that the step turns the code
// into the localized title and description, not into the raw system text.
TEST_F(YLDesignUploadFlowParseTest, AFullDiskIsReportedWithTheDiskSpaceTexts)
{
    YLDesignParseFixture fixture(symbolsPath());
    ASSERT_TRUE(fixture.isOpen());
    int writes = 0;

    const YLDesignParseFixture::Ending ending = fixture.run([&](YLDesignUploadFlowParse& step) {
        step.setFileWriterForTesting([&](const QString&, const QByteArray&) -> YLResult<void> {
            ++writes;
            return YLError{28, QStringLiteral("No space left on device")};
        });
    });

    EXPECT_EQ(ending, YLDesignParseFixture::Ending::Failed);
    // Artboards walked at the same time may reach their own write; no new one starts after a failure.
    EXPECT_GE(writes, 1);
    // A Qt thread pool runs this many threads by default, so no more walks than this can have
    // reached their write when the first failure lands.
    EXPECT_LE(writes, QThread::idealThreadCount());
    ASSERT_EQ(fixture.failures.size(), 1);
    const QVariantMap failure = fixture.failures.first();
    EXPECT_EQ(failure.value("type").toString(), DESIGN_UPLOAD_FAILURE_PARSE_ERROR);
    EXPECT_EQ(failure.value("title").toString(), YLI18n::localizedString("common_http_error_28_title"));
    EXPECT_EQ(failure.value("desc").toString(), YLI18n::localizedString("common_http_error_28_desc"));
    // Guards against a lookup that hands back the key itself for a missing text, which would let
    // the comparisons above pass without a real title.
    EXPECT_NE(failure.value("title").toString(), QStringLiteral("common_http_error_28_title"));
    // No row may appear although walks got as far as their write: an artboard counts as done once
    // its file is written, not when its walk ends.
    EXPECT_TRUE(fixture.progress.isEmpty());
    EXPECT_EQ(fixture.callbacks, 0);
}

TEST_F(YLDesignUploadFlowParseTest, AnUnwritableFolderFailsTheArtboard)
{
    YLDesignParseFixture fixture(symbolsPath());
    ASSERT_TRUE(fixture.isOpen());
    fixture.param->artboards = threeArtboards(fixture);
    // Uses the real writer on a folder that doesn't exist. The step must report this and not
    // create the folder on its way.
    fixture.param->jsonFileDirPath = QDir(YLTestSupport::homePath()).filePath(QStringLiteral("no/such/folder"));

    EXPECT_EQ(fixture.run(), YLDesignParseFixture::Ending::Failed);
    ASSERT_EQ(fixture.failures.size(), 1);
    EXPECT_EQ(fixture.failures.first().value("type").toString(), DESIGN_UPLOAD_FAILURE_PARSE_ERROR);
    // The artboards are walked side by side: the failure names whichever reached its write first.
    const QString desc = fixture.failures.first().value("desc").toString();
    EXPECT_TRUE(desc.contains(QStringLiteral("Home")) || desc.contains(QStringLiteral("Detail"))) << qPrintable(desc);
    EXPECT_EQ(fixture.callbacks, 0);
}

// An exception that leaves a thread ends the process, so the step has to catch it on the walking
// thread and turn it into a record: desc names the layer, error carries the text of what().
TEST_F(YLDesignUploadFlowParseTest, ALayerThatThrowsFailsTheRunWithItsName)
{
    YLDesignParseFixture fixture(symbolsPath());
    ASSERT_TRUE(fixture.isOpen());

    const YLDesignParseFixture::Ending ending = fixture.run([](YLDesignUploadFlowParse& step) {
        step.setLayerCheckForTesting([](const MSLayer& layer) {
            if (layer.name() == QStringLiteral("Masked Square"))
                throw std::runtime_error("broken layer");
        });
    });

    EXPECT_EQ(ending, YLDesignParseFixture::Ending::Failed);
    ASSERT_EQ(fixture.failures.size(), 1);
    const QVariantMap failure = fixture.failures.first();
    EXPECT_EQ(failure.value("type").toString(), DESIGN_UPLOAD_FAILURE_PARSE_ERROR);
    EXPECT_TRUE(failure.value("desc").toString().contains(QStringLiteral("Masked Square")));
    EXPECT_EQ(failure.value("error").toString(), QStringLiteral("broken layer"));
    // The run cancelled on the failure: the artboard's late result is dropped and nothing calls back.
    EXPECT_EQ(fixture.callbacks, 0);
    EXPECT_TRUE(fixture.data->artboardInfos.isEmpty());
}

TEST_F(YLDesignUploadFlowParseTest, FilesAreNamedByObjectIdEvenWhenClientIdsAreDigests)
{
    YLDesignParseFixture fixture(symbolsPath());
    ASSERT_TRUE(fixture.isOpen());
    fixture.param->identifyByName = true;

    ASSERT_EQ(fixture.run(), YLDesignParseFixture::Ending::Done);
    const YLModelArtboardInfoPtr home = fixture.resultNamed(QStringLiteral("Home"));
    ASSERT_TRUE(home);
    // Without this the file lookup by artboardID below would prove nothing, as the two ids might
    // be equal.
    EXPECT_NE(home->clientID, home->artboardID);
    EXPECT_EQ(home->clientID->size(), 40);
    EXPECT_EQ(fixture.jsonOf(*home->artboardID).value("clientID").toString(), *home->clientID);
}

} // namespace

namespace {

TEST_F(YLDesignUploadFlowParseTest, AnArtboardWithoutItsCopyRecordSitsAtTheOriginWithoutAPage)
{
    YLDesignParseFixture fixture(symbolsPath());
    ASSERT_TRUE(fixture.isOpen());
    fixture.collectArtboards();
    const QString homeID = fixture.layerNamed(QStringLiteral("Home"))->objectID();
    // Removed after collecting and before run(). The expectations hold because run() leaves the
    // missing record missing, while the layer itself is still there to be walked.
    fixture.data->parseArtboardInfos.remove(homeID);

    ASSERT_EQ(fixture.run(), YLDesignParseFixture::Ending::Done);
    const QJsonObject home = fixture.jsonOf(homeID);
    EXPECT_FALSE(home.contains("pageID"));
    EXPECT_FALSE(home.contains("pageName"));
    EXPECT_EQ(home.value("positionX").toDouble(-1), 0.0);
    EXPECT_EQ(home.value("positionY").toDouble(-1), 0.0);
    EXPECT_EQ(fixture.resultNamed(QStringLiteral("Home"))->pageID, std::nullopt);
}

// slicesCount is the number of export jobs less one for the artboard's own image. With no job at
// all that is 0 - 1 = -1, and the value is kept as it is, in the result and in the file, and not
// raised to 0.
TEST_F(YLDesignUploadFlowParseTest, AnArtboardWithoutAnyExportJobCountsMinusOneSlices)
{
    YLDesignParseFixture fixture(YLTestSupport::testDataPath(QStringLiteral("design/design-units-v146.sketch")));
    ASSERT_TRUE(fixture.isOpen());
    const std::shared_ptr<MSLayer> crowd = fixture.layerNamed(QStringLiteral("Big Crowd"));
    // Without a width the artboard has no image of its own, and none of its layers is exported.
    crowd->setFrame(QRectF(1000, 0, 0, 10));
    fixture.param->artboards = {crowd->objectID()};

    ASSERT_EQ(fixture.run(), YLDesignParseFixture::Ending::Done);
    const YLModelArtboardInfoPtr info = fixture.resultNamed(QStringLiteral("Big Crowd"));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->exports->isEmpty());
    EXPECT_EQ(info->slicesCount, -1);
    EXPECT_EQ(fixture.jsonOf(crowd->objectID()).value("slicesCount").toInt(), -1);
}

} // namespace

namespace {

TEST(YLDesignUploadFlowParseFileTest, WritesReplacesAndReportsTheSystemError)
{
    const QString folder = YLTestSupport::homePath();
    const QString path = QDir(folder).filePath(QStringLiteral("A1.json"));
    ASSERT_TRUE(YLDesignUploadFlowParse::writeFile(path, "{\"a\":1}"));
    // The second text has 2 bytes and the first had 7, so bytes left over from the first write
    // would show up in the read below.
    ASSERT_TRUE(YLDesignUploadFlowParse::writeFile(path, "{}"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{}"));
    // Nothing is left behind beside the file.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("A1.json*")}, QDir::Files),
              QStringList{QStringLiteral("A1.json")});

    const YLResult<void> missing =
        YLDesignUploadFlowParse::writeFile(QDir(folder).filePath(QStringLiteral("no/A1.json")), "{}");
    ASSERT_FALSE(missing);
    // The folder isn't created for the caller, and the system's error number comes through
    // unchanged. Codes such as the 28 of the disk test are mapped to texts from this field.
    EXPECT_EQ(missing.error().code, ENOENT);
}

} // namespace
