#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowSlice.h"

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParse.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerSlice.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowApi.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLAdapterService.h"
#include "Application/Common/YLCommonUtils.h"
#include "YLCore/YLI18n.h"
#include "support/YLTestSupport.h"
#include "framework/Application/Common/YLHostVersionScope.h"
#include "support/YLTestSketchDocument.h"

#include "framework/Application/Common/YLStandinRequestFixture.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSliceLayer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QMap>
#include <QSemaphore>
#include <QImage>
#include <QJsonArray>
#include <QMutex>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace Qt::Literals::StringLiterals;
namespace Doc = YLTestSketchDocument;

namespace {

// The seed becomes the red and green parts of the fill, so seeds from 0 to 65535 give different
// images. Seed 300, for example, fills with red 44 and green 1.
QByteArray pngBytes(int seed)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(qRgb(seed % 256, (seed / 256) % 256, 7));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One call of the exporter: the layer's class and frame, and the scale.
struct ExportCall
{
    // The class name stands in for the layer's identity, so two layers of the same class are told
    // apart only by frame and scale.
    QString className;
    QRectF frame;
    double scale = 0;
    // QRectF compares its numbers approximately, while the scale must match exactly.
    bool operator==(const ExportCall&) const = default;
    // GoogleTest finds this by argument lookup and prints a readable call instead of raw bytes
    // when a comparison fails.
    friend void PrintTo(const ExportCall& call, std::ostream* os)
    {
        *os << call.className.toStdString() << " " << call.frame.x() << "," << call.frame.y() << " "
            << call.frame.width() << "x" << call.frame.height() << " @" << call.scale;
    }
};

// Workers export side by side: the calls in a fixed order, to compare what was exported.
QList<ExportCall> sorted(QList<ExportCall> calls)
{
    // Width and height are not in the key, so calls that share class, origin and scale have no
    // fixed order between them.
    std::sort(calls.begin(), calls.end(), [](const ExportCall& a, const ExportCall& b) {
        return std::tuple(a.className, a.frame.x(), a.frame.y(), a.scale) <
               std::tuple(b.className, b.frame.x(), b.frame.y(), b.scale);
    });
    return calls;
}

class Recorder final : public YLDesignUploadFlowSliceDelegate
{
public:
    void uploadProgress(const QString& step, int total, int count) override
    {
        // The total arrives before the count but is written after it: step "slice" with total 12
        // and count 3 becomes "slice 3/12".
        progress.append(u"%1 %2/%3"_s.arg(step).arg(count).arg(total));
        // Runs after the append, so a hook already sees the new line in the progress list.
        if (onProgress)
            onProgress();
    }
    // Optional hook that lets a test look at the state of its jobs at the very moment a count is
    // reported.
    std::function<void()> onProgress;
    void uploadFailure(const QVariantMap& failure) override { failures.append(failure); }
    QStringList progress;
    QList<QVariantMap> failures;
};

class YLDesignUploadFlowSliceTest : public YLStandinRequestFixture
{
public:
    void SetUp() override
    {
        YLStandinRequestFixture::SetUp();
        // A fatal failure in the base set-up returns only from that function, so without this test
        // the code below would go on and use a request that may not exist.
        if (HasFatalFailure())
            return;
        configureRequest(false);
        m_api = std::make_unique<YLDesignUploadFlowApi>(*m_request);
        // The team is part of the service path, which is why tests script and count requests under
        // file/image/T1.
        m_param->teamID = u"T1"_s;
        // Login type and language are a baseline; the test of the international image host
        // replaces both.
        m_param->loginType = u"pd"_s;
        m_param->userLang = u"zh-cn"_s;
        // The tile tests override the device per row. The others keep this one, and the fixture
        // documents rely on it for a tile scale of 1.
        m_param->device = u"ios2x"_s;
    }

    void TearDown() override
    {
        // Set before waiting, so a test that left early on a failed assertion does not export the
        // rest of its plan first.
        m_data->isCancel = true;
        // The export operation finishes on its own; wait without blocking the main thread it may call.
        if (m_step) {
            // The exporter uses members of the fixture, so the workers must be idle before those
            // are destroyed. qWaitFor keeps handling events while it waits.
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_step->workersIdle(); }, 15000));
        }
    }

    // The live document and its hidden copy, read from the same layers.
    void open(const QJsonArray& layers)
    {
        // Two separate documents from the same JSON have equal layer ids but share no layers, so a
        // change to the live one leaves the copy as it was.
        m_live = Doc::withLayers(layers);
        m_copy = Doc::withLayers(layers);
        // The fixture stays the owner of both documents. Opening again destroys the earlier pair,
        // so the step that used them must be finished by then.
        m_data->sourceDocument = m_live.get();
        m_data->parseDocument = m_copy.get();
    }

    // Jobs take their layers from the copy; a test that plays the user editing looks layers up in
    // m_live instead.
    std::shared_ptr<MSLayer> copyLayer(const QString& id) const { return m_copy->documentData()->layerWithID(id); }

    // An export job of a layer of the copy; the artboard's own image when `isArtboard`.
    YLModelLayerExportPtr addJob(const QString& layerID, const QString& artboardID, bool isArtboard,
                                 const QList<YLModelLayerExportOption>& options)
    {
        auto job = std::make_shared<YLModelLayerExport>();
        job->isArtboard = isArtboard;
        job->artboardID = artboardID;
        job->exportLayer = copyLayer(layerID);
        // The placeholder links a job to its entry in artboardMap, so "P-A1" is the key for the
        // image of artboard A1.
        job->placeholder = u"P-%1"_s.arg(layerID);
        job->options = options;
        // The order of the addJob() calls is the order of the plan, which the test of results
        // taken in order depends on.
        m_data->needExports.append(job);
        // Counts options, not jobs: a job with two options adds two.
        m_data->exportCount += int(options.size());
        // Only an artboard's own image gets an entry in the map, so a lookup by the placeholder of
        // a slice finds nothing.
        if (isArtboard) {
            auto info = std::make_shared<YLModelArtboardInfo>();
            info->artboardID = artboardID;
            m_data->artboardMap.insert(job->placeholder, info);
        }
        return job;
    }

    static YLModelLayerExportOption png(double scale, const QString& label = {})
    {
        return YLModelLayerExportOption{u"png"_s, label, {scale}};
    }

    // Runs the step with an exporter that records its calls and gives a distinct small image for each.
    void run(bool sameImage = false)
    {
        // Each run gets a new step. Assigning it drops the fixture's hold on the previous one, so
        // tests that run more than once wait for the earlier run to end first.
        m_step = std::make_shared<YLDesignUploadFlowSlice>(m_data, m_param);
        m_step->setDelegate(&m_recorder);
        m_step->setUploadFlowApi(m_api.get());
        m_step->setExporterForTesting([this, sameImage](const std::shared_ptr<MSLayer>& layer, MSDocument*,
                                                        const QString& format, const QList<double>& scales,
                                                        const std::optional<QRectF>& area) {
            // This branch returns before m_onExport and m_noImages are looked at, so neither has
            // an effect with real images.
            if (m_realImages) {
                // The host's own images, drawn outside the lock as the step's workers draw them.
                const QByteArray bytes =
                    area ? YLAdapterService::instance()->layerAreaExporter(layer, format, scales.value(0, 1), *area)
                         : YLAdapterService::instance()->layerExporter(layer, nullptr, format, scales, false, MSRect());
                QMutexLocker locker(&m_callsLock);
                // Without an area the layer's own frame is recorded. A whole artboard therefore
                // shows its position on the page, while a tile shows the rectangle that was asked
                // for.
                m_calls.append({layer->className(), area.value_or(layer->frame().rect()), scales.value(0)});
                // A key reads like "A1 whole 1", or "A1 0,3000,375,2000 1" for a tile. It does not
                // depend on the order of the calls, so runs with different numbers of workers can
                // be compared.
                const QString key =
                    u"%1 %2 %3"_s.arg(layer->objectID(), imageKey(area), QString::number(scales.value(0)));
                m_digests.insert(key, QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
                return bytes;
            }
            int call = 0;
            {
                // The number is taken under the same lock as the append, so calls are numbered
                // from 1 and no two workers share a number.
                QMutexLocker locker(&m_callsLock);
                m_calls.append({layer->className(), area.value_or(layer->frame().rect()), scales.value(0)});
                call = int(m_calls.size());
            }
            // Outside the lock: a test may hold a worker here while others export.
            if (m_onExport)
                m_onExport(call, *layer);
            // The call number is the seed, which makes every image different. With sameImage the
            // seed is fixed and all the bytes are equal.
            return m_noImages ? QByteArray() : pngBytes(sameImage ? 1 : call);
        });
        // Comes after the defaults and before the start, so a test can replace what was set above
        // or add a worker count, a file writer or a read hook.
        if (m_prepare)
            m_prepare(*m_step);
        // Counts calls instead of setting a flag, so a test can tell one callback from none or
        // from several.
        m_step->sliceImageAndUpload(m_copy.get(), [this] { ++m_callbacks; });
    }

    static QString imageKey(const std::optional<QRectF>& area)
    {
        return area ? u"%1,%2,%3,%4"_s.arg(area->x()).arg(area->y()).arg(area->width()).arg(area->height())
                    : u"whole"_s;
    }

    // The live document and its hidden copy, both read from a file.
    void openFile(const QString& path)
    {
        // The file is read twice for the same reason that open() builds two documents: no layer
        // may be shared between them.
        m_live = MSDocument::readFromFile(path);
        m_copy = MSDocument::readFromFile(path);
        ASSERT_TRUE(m_live && m_copy);
        m_data->sourceDocument = m_live.get();
        m_data->parseDocument = m_copy.get();
    }

    // Every artboard of the copy as a whole image, and its direct children as slices.
    QList<YLModelLayerExportPtr> planEveryArtboard()
    {
        // An artboard's job comes directly before those of its children, so the first job of the
        // list is always an artboard.
        QList<YLModelLayerExportPtr> jobs;
        for (const std::shared_ptr<MSPage>& page : m_copy->documentData()->pages()) {
            for (const MSLayerPtr& layer : page->layers()) {
                // Layers lying on the page outside any artboard are passed over, along with groups
                // that are not artboards.
                auto* artboard = dynamic_cast<MSLayerGroup*>(layer.get());
                if (!artboard || !YLCommonUtils::isArtboard(artboard))
                    continue;
                jobs.append(addJob(artboard->objectID(), artboard->objectID(), true, {png(1)}));
                // Only direct children become slices; a nested layer gets no job of its own.
                // Children use scale 2 where the artboard uses 1.
                for (const MSLayerPtr& child : artboard->layers())
                    jobs.append(addJob(child->objectID(), artboard->objectID(), false, {png(2)}));
            }
        }
        return jobs;
    }

    // What each job's result and artboard hold: addresses of images, slices and tiles.
    QStringList addresses(const QList<YLModelLayerExportPtr>& jobs) const
    {
        QStringList lines;
        for (const YLModelLayerExportPtr& job : jobs) {
            // A job without a result is printed with empty and "-" fields instead of being
            // dropped, so a missing result shows up as a difference between two runs.
            const QVariantMap result = job->result.value_or(QVariantMap());
            QStringList parts;
            for (const YLModelLayerParts& part : result.value(u"parts"_s).value<QList<YLModelLayerParts>>())
                parts.append(part.imageURL.value_or(u"-"_s));
            const YLModelLayerSlice slice = result.value(u"slice"_s).value<YLModelLayerSlice>();
            // Gives a null pointer for a slice's placeholder, which is why the artboard is tested
            // before its address is read.
            const YLModelArtboardInfoPtr artboard = m_data->artboardMap.value(job->placeholder);
            // One call with all the arguments fills the places in a single pass, so a percent sign
            // inside an address is not taken for another place.
            lines.append(u"%1 url=%2 slice=%3 parts=%4 artboard=%5"_s.arg(
                job->placeholder, result.value(u"URL"_s).toString(), slice.bitmapURL.value_or(u"-"_s), parts.join(u','),
                artboard ? artboard->imageURL.value_or(u"-"_s) : u"-"_s));
        }
        return lines;
    }

    QList<ExportCall> calls()
    {
        // Returns a copy made under the lock, because workers may still be appending while a test
        // reads.
        QMutexLocker locker(&m_callsLock);
        return m_calls;
    }

    // Declared before m_step and so destroyed after it; the step is only handed a plain pointer.
    std::unique_ptr<YLDesignUploadFlowApi> m_api;
    std::shared_ptr<YLDesignUploadData> m_data = std::make_shared<YLDesignUploadData>();
    std::shared_ptr<YLDesignUploadParam> m_param = std::make_shared<YLDesignUploadParam>();
    std::unique_ptr<MSDocument> m_live;
    std::unique_ptr<MSDocument> m_copy;
    // When its use count is down to 1 only the fixture holds the step, which tests take as the
    // sign that no export or reply is pending.
    std::shared_ptr<YLDesignUploadFlowSlice> m_step;
    Recorder m_recorder;
    int m_callbacks = 0;
    QMutex m_callsLock;
    QList<ExportCall> m_calls;
    // Called on a worker with the call number, counted from 1. It may block, because the lock is
    // not held at that point.
    std::function<void(int call, const MSLayer& layer)> m_onExport;
    bool m_noImages = false;
    // Stays in place for later runs, so a test that runs several times has to clear or replace it.
    std::function<void(YLDesignUploadFlowSlice&)> m_prepare;
    bool m_realImages = false;
    QMap<QString, QByteArray> m_digests; // by layer, area and scale, under m_callsLock
    YLHostVersionScope m_host{u"2024.1.0"_s};
};

// --- Huge artboards --------------------------------------------------------------------------------

struct TileRow
{
    // Becomes the last part of the test's name, so it has to be a valid identifier and unique
    // among the rows.
    const char* name;
    double width;
    double height;
    const char* device;
    // The scale expected for the tiles, not the one planned.
    double scale;
    // Measured from the artboard's own corner and listed column by column, top to bottom, in the
    // order the parts must have.
    QList<QRectF> tiles;
    friend void PrintTo(const TileRow& row, std::ostream* os) { *os << row.name; }
};

class YLDesignUploadFlowSliceTileTest : public YLDesignUploadFlowSliceTest, public testing::WithParamInterface<TileRow>
{
};

TEST_P(YLDesignUploadFlowSliceTileTest, CutsTheArtboardIntoTilesAndAQuarterImageCountedOnce)
{
    const TileRow row = GetParam();
    m_param->device = QString::fromLatin1(row.device);
    // The artboard lies away from the page's origin, so tiles measured from the page instead of
    // from the artboard would not match.
    open({Doc::artboard(u"A1"_s, QRectF(100, 50, row.width, row.height), {})});
    // The plan asks for scale 2 in every row, yet rows on ios2x expect tiles at 1 and the row on
    // ios1x expects 2: the planned scale does not decide the tiles.
    const YLModelLayerExportPtr job = addJob(u"A1"_s, u"A1"_s, true, {png(2)});
    const int childrenBefore = int(dynamic_cast<MSLayerGroup*>(copyLayer(u"A1"_s).get())->layers().size());
    run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_callbacks == 1; }, 15000));

    QList<ExportCall> expected;
    for (const QRectF& tile : row.tiles)
        expected.append({u"MSArtboardGroup"_s, tile, row.scale});
    // The quarter image is drawn without an area, so it is recorded with the artboard's frame on
    // the page, at scale 0.25.
    expected.append({u"MSArtboardGroup"_s, QRectF(100, 50, row.width, row.height), 0.25});
    EXPECT_EQ(sorted(calls()), sorted(expected));
    // The tiles are drawn without changing the copy.
    EXPECT_EQ(dynamic_cast<MSLayerGroup*>(copyLayer(u"A1"_s).get())->layers().size(), childrenBefore);
    // Tiles and quarter image count as the one planned image.
    EXPECT_EQ(m_recorder.progress, (QStringList{u"slice 0/1"_s, u"slice 1/1"_s}));
    const YLModelArtboardInfoPtr info = m_data->artboardMap.value(job->placeholder);
    ASSERT_TRUE(info->parts.has_value());
    // The parts are compared without sorting: whatever order the workers finish in, they must lie
    // in the order of the row.
    ASSERT_EQ(info->parts->size(), row.tiles.size());
    for (int i = 0; i < row.tiles.size(); ++i) {
        // Column and height are enough here, since the full rectangles were already compared
        // through the exporter's calls.
        EXPECT_EQ(info->parts->at(i).position->x, row.tiles[i].x());
        EXPECT_EQ(info->parts->at(i).size->height, float(row.tiles[i].height()));
        EXPECT_FALSE(info->parts->at(i).imageURL.value_or(QString()).isEmpty());
    }
    EXPECT_FALSE(info->imageURL.value_or(QString()).isEmpty());
    // The job's result and the artboard's entry must both carry the address of the quarter image.
    EXPECT_EQ(job->result->value(u"URL"_s).toString(), info->imageURL);
    EXPECT_TRUE(m_recorder.failures.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, YLDesignUploadFlowSliceTileTest,
    testing::Values(
        TileRow{"SevenThousandByFourThousand",
                7000,
                4000,
                "ios2x",
                1,
                {QRectF(0, 0, 3000, 3000), QRectF(0, 3000, 3000, 1000), QRectF(3000, 0, 3000, 3000),
                 QRectF(3000, 3000, 3000, 1000), QRectF(6000, 0, 1000, 3000), QRectF(6000, 3000, 1000, 1000)}},
        TileRow{"JustOverTheSideNoCut", 3000.5, 10, "ios2x", 1, {QRectF(0, 0, 3000.5, 10)}},
        TileRow{"NarrowOnASmallScreen", 375, 5000, "ios1x", 2, {QRectF(0, 0, 375, 3000), QRectF(0, 3000, 375, 2000)}},
        TileRow{"NarrowOnARetinaScreen", 375, 5000, "ios2x", 1, {QRectF(0, 0, 375, 3000), QRectF(0, 3000, 375, 2000)}}),
    [](const testing::TestParamInfo<TileRow>& row) { return std::string(row.param.name); });

TEST_F(YLDesignUploadFlowSliceTest, ExportsAnArtboardOfExactlyThreeThousandWhole)
{
    // The limit itself is not huge: one call at the planned scale is expected, with no tiles and
    // no quarter image.
    open({Doc::artboard(u"A1"_s, QRectF(0, 0, 3000, 3000), {})});
    addJob(u"A1"_s, u"A1"_s, true, {png(1)});
    run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_callbacks == 1; }, 15000));
    EXPECT_EQ(calls(), (QList<ExportCall>{{u"MSArtboardGroup"_s, QRectF(0, 0, 3000, 3000), 1}}));
}

// --- The upload queue ----------------------------------------------------------------------------------

TEST_F(YLDesignUploadFlowSliceTest, KeepsAtMostTenUploadsInFlightAndCountsEveryImage)
{
    QJsonArray layers;
    for (int i = 0; i < 12; ++i)
        layers.append(Doc::rectangle(u"R%1"_s.arg(i), QRectF(i, 0, 10, 10), Doc::style({})));
    open({Doc::artboard(u"A1"_s, QRectF(0, 0, 400, 400), layers)});
    QList<YLModelLayerExportPtr> jobs;
    for (int i = 0; i < 12; ++i)
        jobs.append(addJob(u"R%1"_s.arg(i), u"A1"_s, false, {png(2)}));
    // The delay keeps replies back long enough for uploads to pile up to the limit. All twelve get
    // the same address, but the images differ, so none is left out as a duplicate.
    m_standin.scriptApi(u"POST"_s, u"file/image/T1"_s,
                        YLStandinReply::ok(QJsonObject{{u"URL"_s, u"/img/x.png"_s}}).delayed(200), 12);
    m_standin.resetMaxInFlight();
    run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_callbacks == 1; }, 20000));
    // The step's own count must reach the limit exactly, which shows the queue really fills. The
    // service may see fewer at once, hence the looser check after it.
    EXPECT_EQ(m_step->maxImageUploadTaskRunNo(), YLDesignUploadFlowSlice::MaxUploadsInFlight);
    EXPECT_LE(m_standin.maxInFlight(), YLDesignUploadFlowSlice::MaxUploadsInFlight);
    EXPECT_EQ(m_standin.receivedApi(u"POST"_s, u"file/image/T1"_s).size(), 12);
    // One report at 0/12 before any image, then one for each of the twelve.
    EXPECT_EQ(m_recorder.progress.size(), 13);
    EXPECT_EQ(m_recorder.progress.last(), u"slice 12/12"_s);
    for (const YLModelLayerExportPtr& job : jobs)
        EXPECT_EQ(job->result->value(u"slice"_s).value<YLModelLayerSlice>().bitmapURL, u"/img/x.png"_s);
    EXPECT_EQ(m_step->imageUploadTaskRunNo(), 0);
}

TEST_F(YLDesignUploadFlowSliceTest, SendsEqualImagesOnce)
{
    open({Doc::artboard(u"A1"_s, QRectF(0, 0, 400, 400),
                        {Doc::rectangle(u"R1"_s, QRectF(0, 0, 10, 10), Doc::style({})),
                         Doc::rectangle(u"R2"_s, QRectF(20, 0, 10, 10), Doc::style({}))})});
    const YLModelLayerExportPtr first = addJob(u"R1"_s, u"A1"_s, false, {png(2)});
    const YLModelLayerExportPtr second = addJob(u"R2"_s, u"A1"_s, false, {png(2)});
    // Both layers get identical bytes here, although each is still exported by its own call.
    run(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_callbacks == 1; }, 15000));
    EXPECT_EQ(m_standin.receivedApi(u"POST"_s, u"file/image/T1"_s).size(), 1);
    const auto urlOf = [](const YLModelLayerExportPtr& job) {
        return job->result->value(u"slice"_s).value<YLModelLayerSlice>().bitmapURL.value_or(QString());
    };
    EXPECT_FALSE(urlOf(first).isEmpty());
    EXPECT_EQ(urlOf(first), urlOf(second));
    // The second image needs no request but still counts, or the progress would stop at 1/2.
    EXPECT_EQ(m_recorder.progress.last(), u"slice 2/2"_s);
}

TEST_F(YLDesignUploadFlowSliceTest, WithNothingPlannedCallsBackAtOnceAndReportsNothing)
{
    open({Doc::artboard(u"A1"_s, QRectF(0, 0, 10, 10), {})});
    run();
    // Checked without waiting: with an empty plan the callback has to come before run() returns.
    EXPECT_EQ(m_callbacks, 1);
    EXPECT_TRUE(m_recorder.progress.isEmpty());
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(YLDesignUploadFlowSliceTest, AnArtboardDeletedFromTheOpenDocumentGetsAnEmptyAddressAndIsCounted)
{
    open({Doc::artboard(u"A1"_s, QRectF(0, 0, 100, 100), {}), Doc::artboard(u"A2"_s, QRectF(200, 0, 100, 100), {})});
    const YLModelLayerExportPtr kept = addJob(u"A1"_s, u"A1"_s, true, {png(1)});
    const YLModelLayerExportPtr gone = addJob(u"A2"_s, u"A2"_s, true, {png(1)});
    // Holding the layer keeps it alive after it has left its parent.
    const std::shared_ptr<MSLayer> deleted = m_live->documentData()->layerWithID(u"A2"_s);
    // Only the live document loses the artboard, and before the run starts. The copy could still
    // draw it, so the empty address has to come from a look at the live one.
    deleted->removeFromParent();
    run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_callbacks == 1; }, 15000));
    // The address is optional, and an unset one does not equal an empty string, so this also
    // proves that an address was stored.
    EXPECT_EQ(m_data->artboardMap.value(gone->placeholder)->imageURL, QString());
    EXPECT_EQ(gone->result->value(u"URL"_s).toString(), QString());
    EXPECT_FALSE(m_data->artboardMap.value(kept->placeholder)->imageURL.value_or(QString()).isEmpty());
    EXPECT_EQ(m_recorder.progress.last(), u"slice 2/2"_s);
}

TEST_F(YLDesignUploadFlowSliceTest, PutsTheInternationalImageHostBeforeAServicePathForEnglishAccounts)
{
    m_param->loginType = u"online"_s;
    m_param->userLang = u"en-us"_s;
    open({Doc::artboard(u"A1"_s, QRectF(0, 0, 100, 100), {})});
    const YLModelLayerExportPtr job = addJob(u"A1"_s, u"A1"_s, true, {png(1)});
    // The service answers with a path that has no host, so the expected address is the host
    // followed directly by this path.
    m_standin.scriptApi(u"POST"_s, u"file/image/T1"_s,
                        YLStandinReply::ok(QJsonObject{{u"URL"_s, u"/qiro/sketch/abc/T1.png"_s}}));
    // The step does not exist until run() creates it, so the host has to be set through the hook.
    m_prepare = [](YLDesignUploadFlowSlice& step) { step.setInternationalImageHost(u"https://img.example"_s); };
    run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_callbacks == 1; }, 15000));
    EXPECT_EQ(m_data->artboardMap.value(job->placeholder)->imageURL, u"https://img.example/qiro/sketch/abc/T1.png"_s);
}

// --- Faults ------------------------------------------------------------------------------------------

TEST_F(YLDesignUploadFlowSliceTest, EndsWithOneFailureWhenAnUploadOrAFileWriteFails)
{
    struct Row
    {
        const char* name;
        // Takes the fixture as an argument, so a row can script the service or set m_prepare just
        // before its own run.
        std::function<void(YLDesignUploadFlowSliceTest&)> prepare;
        const char* titleKey;
        const char* message = nullptr; // the failure's error text, when it is known
    };
    const Row rows[] = {
        {"DroppedUpload",
         [](YLDesignUploadFlowSliceTest& t) {
             // Both ways of sending are dropped; with the POST alone, an image sent by PUT could
             // still get through.
             t.m_standin.scriptApi(u"POST"_s, u"file/image/T1"_s, YLStandinReply::dropped(), -1);
             t.m_standin.scriptApi(u"PUT"_s, u"file/image/base64/T1"_s, YLStandinReply::dropped(), -1);
         },
         "common_http_error_request_title"},
        {"RefusedUpload",
         [](YLDesignUploadFlowSliceTest& t) {
             t.m_standin.scriptApi(u"POST"_s, u"file/image/T1"_s, YLStandinReply::envelope(500, u"down"_s), -1);
         },
         "common_http_error_request_title", "down"},
        // A service's own code 28 is no full disk here.
        {"RefusedWithCode28",
         [](YLDesignUploadFlowSliceTest& t) {
             t.m_standin.scriptApi(u"POST"_s, u"file/image/T1"_s, YLStandinReply::envelope(28, u"busy"_s), -1);
         },
         "common_http_error_request_title", "busy"},
        {"DiskFull",
         [](YLDesignUploadFlowSliceTest& t) {
             // The writer fails before anything is sent. Code 28 gives the title for a full disk
             // here, while the same number from the service in the row above gives the general
             // one.
             t.m_prepare = [](YLDesignUploadFlowSlice& step) {
                 step.setFileWriterForTesting([](const QString&, const QByteArray&) {
                     return YLResult<void>(YLError{28, u"No space left on device"_s});
                 });
             };
         },
         "common_http_error_28_title", "No space left on device"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The data of the previous row is cancelled, so a run on it would stop at once.
        m_data = std::make_shared<YLDesignUploadData>();
        m_recorder = Recorder();
        m_callbacks = 0;
        // Otherwise the hook of an earlier row would also act on the rows after it.
        m_prepare = {};
        m_standin.clearScripts();
        // With three images planned, several may fail at about the same time, which gives the
        // check for exactly one failure its meaning.
        open({Doc::artboard(u"A1"_s, QRectF(0, 0, 100, 100),
                            {Doc::rectangle(u"R1"_s, QRectF(0, 0, 10, 10), Doc::style({})),
                             Doc::rectangle(u"R2"_s, QRectF(20, 0, 10, 10), Doc::style({}))})});
        addJob(u"A1"_s, u"A1"_s, true, {png(1)});
        addJob(u"R1"_s, u"A1"_s, false, {png(2)});
        addJob(u"R2"_s, u"A1"_s, false, {png(2)});
        row.prepare(*this);
        run();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_recorder.failures.isEmpty(); }, 15000));
        // The run cancels itself on its first failure; nothing else follows.
        m_data->isCancel = true;
        // Waiting for the step to be let go gives a second failure time to arrive before they are
        // counted, and frees the documents for the next row to replace.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_step.use_count() == 1; }, 15000));
        ASSERT_EQ(m_recorder.failures.size(), 1);
        const QVariantMap failure = m_recorder.failures.first();
        EXPECT_EQ(failure.value(DESIGN_UPLOAD_FAILURE_TYPE).toString(), DESIGN_UPLOAD_FAILURE_HTTP_ERROR);
        EXPECT_EQ(failure.value(DESIGN_UPLOAD_FAILURE_TITLE).toString(),
                  YLI18n::localizedString(QString::fromLatin1(row.titleKey)));
        EXPECT_TRUE(failure.contains(DESIGN_UPLOAD_FAILURE_ERROR));
        // The dropped upload has no fixed error text, so there only the presence of an error is
        // checked.
        if (row.message)
            EXPECT_EQ(failure.value(DESIGN_UPLOAD_FAILURE_ERROR).toString(), QString::fromUtf8(row.message));
        EXPECT_EQ(m_callbacks, 0);
    }
}

TEST_F(YLDesignUploadFlowSliceTest, ACancelDuringTheExportStopsAtTheNextImageAndSendsNothingMore)
{
    QJsonArray layers;
    for (int i = 0; i < 6; ++i)
        layers.append(Doc::rectangle(u"R%1"_s.arg(i), QRectF(i * 12, 0, 10, 10), Doc::style({})));
    open({Doc::artboard(u"A1"_s, QRectF(0, 0, 400, 400), layers)});
    for (int i = 0; i < 6; ++i)
        addJob(u"R%1"_s.arg(i), u"A1"_s, false, {png(2)});
    // The cancel falls inside the second export, which still finishes; the third must not begin.
    // Hence exactly two calls.
    m_onExport = [this](int call, const MSLayer&) {
        if (call == 2)
            m_data->isCancel = true;
    };
    // With one worker the calls come strictly one after another, so no other export can already be
    // running when the cancel is set.
    m_prepare = [](YLDesignUploadFlowSlice& step) { step.setExportWidth(1); };
    run();
    // Every export and reply is done once nothing but the test holds the step.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_step.use_count() == 1; }, 15000));
    EXPECT_EQ(calls().size(), 2);
    EXPECT_EQ(m_callbacks, 0);
    EXPECT_TRUE(m_recorder.failures.isEmpty());
    // The first image may have been sent before the cancel; nothing after it.
    EXPECT_LE(m_standin.receivedApi(u"POST"_s, u"file/image/T1"_s).size(), 1);
    // Even if the first image was sent, it is not counted once the run is cancelled.
    EXPECT_EQ(m_recorder.progress, QStringList{u"slice 0/6"_s});
}

TEST_F(YLDesignUploadFlowSliceTest, AnEndedRunsLateImageLeavesTheSharedFolderToTheRunAfterIt)
{
    open({Doc::artboard(u"A1"_s, QRectF(0, 0, 100, 100),
                        {Doc::rectangle(u"R1"_s, QRectF(0, 0, 10, 10), Doc::style({}))})});
    addJob(u"R1"_s, u"A1"_s, false, {png(2)});
    // Keeps the first run's data within reach of the writer, because m_data is replaced further
    // down.
    const std::shared_ptr<YLDesignUploadData> ended = m_data;
    std::shared_ptr<YLDesignUploadData> next;
    QString lateFile;
    // The image is still being written when its run ends and the next one begins.
    m_prepare = [&](YLDesignUploadFlowSlice& step) {
        step.setFileWriterForTesting([&](const QString& path, const QByteArray& bytes) {
            // The file is really written before the run is cancelled, so there is something on
            // disk that the ended run has to remove.
            const YLResult<void> written = YLDesignUploadFlowParse::writeFile(path, bytes);
            lateFile = path;
            ended->isCancel = true;
            next = std::make_shared<YLDesignUploadData>();
            return written;
        });
    };
    run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_step.use_count() == 1; }, 15000));
    // The folder must survive while the late file in it is gone: the ended run may remove only
    // what it wrote itself.
    EXPECT_TRUE(QFileInfo(m_step->imageFilePath()).isDir());
    ASSERT_FALSE(lateFile.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(lateFile));
    EXPECT_EQ(m_standin.receivedApi(u"POST"_s, u"file/image/T1"_s).size(), 0);

    // The next run writes and sends its image into the folder as if nothing had happened.
    ASSERT_TRUE(next);
    m_data = next;
    // The hook would otherwise cancel nothing new but still write through the first run's lambda
    // and replace the data in use.
    m_prepare = {};
    addJob(u"R1"_s, u"A1"_s, false, {png(2)});
    run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_callbacks == 1; }, 15000));
    EXPECT_TRUE(m_recorder.failures.isEmpty());
    // The count covers both runs, and the first sent nothing, so the one request belongs to the
    // second.
    EXPECT_EQ(m_standin.receivedApi(u"POST"_s, u"file/image/T1"_s).size(), 1);
}

TEST_F(YLDesignUploadFlowSliceTest, NamesALayerByItsArtboardAndGroups)
{
    open({Doc::artboard(
        u"A1"_s, QRectF(0, 0, 100, 100),
        {Doc::group(u"G1"_s, QRectF(0, 0, 50, 50), {Doc::rectangle(u"R1"_s, QRectF(0, 0, 10, 10), Doc::style({}))})})});
    const std::shared_ptr<MSLayer> rectangle = copyLayer(u"R1"_s);
    // Names are read from the copy instead of written out, so the test does not depend on how the
    // helper names layers.
    const QString artboard = copyLayer(u"A1"_s)->name();
    const QString group = copyLayer(u"G1"_s)->name();
    EXPECT_EQ(YLDesignUploadFlowSlice::layerPath(*rectangle, false),
              u"%1/%2/%3/"_s.arg(artboard, group, rectangle->name()));
    // For an artboard's own image the path is just its name, still with the closing slash.
    EXPECT_EQ(YLDesignUploadFlowSlice::layerPath(*copyLayer(u"A1"_s), true), artboard + u'/');
}

// --- Side by side ------------------------------------------------------------------------------------

TEST_F(YLDesignUploadFlowSliceTest, ACancelStopsEveryWorkerAtItsNextImage)
{
    QJsonArray layers;
    for (int i = 0; i < 9; ++i)
        layers.append(Doc::rectangle(u"R%1"_s.arg(i), QRectF(i * 12, 0, 10, 10), Doc::style({})));
    open({Doc::artboard(u"A1"_s, QRectF(0, 0, 400, 400), layers)});
    for (int i = 0; i < 9; ++i)
        addJob(u"R%1"_s.arg(i), u"A1"_s, false, {png(2)});
    // Three workers are each inside an export when the third cancels the run.
    auto gate = std::make_shared<QSemaphore>();
    // Calls 1 and 2 wait at the gate until call 3 arrives, which proves that three exports are
    // under way at once.
    m_onExport = [this, gate](int call, const MSLayer&) {
        if (call < 3) {
            gate->acquire();
            return;
        }
        // The cancel comes before the release; the other way round, a freed worker could start
        // another image first.
        m_data->isCancel = true;
        gate->release(2);
    };
    // Fewer than three workers would leave the first calls waiting for a third that never comes.
    m_prepare = [](YLDesignUploadFlowSlice& step) { step.setExportWidth(3); };
    run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_step.use_count() == 1; }, 15000));
    EXPECT_EQ(calls().size(), 3);
    EXPECT_EQ(m_callbacks, 0);
    EXPECT_TRUE(m_standin.receivedApi(u"POST"_s, u"file/image/T1"_s).isEmpty());
    EXPECT_EQ(m_recorder.progress, QStringList{u"slice 0/9"_s});
}

TEST_F(YLDesignUploadFlowSliceTest, TakesResultsInTheOrderOfThePlanWhateverOrderTheWorkersFinishIn)
{
    QJsonArray layers;
    for (int i = 0; i < 4; ++i)
        layers.append(Doc::rectangle(u"R%1"_s.arg(i), QRectF(i * 12, 0, 10, 10), Doc::style({})));
    open({Doc::artboard(u"A1"_s, QRectF(0, 0, 400, 400), layers)});
    QList<YLModelLayerExportPtr> jobs;
    for (int i = 0; i < 4; ++i)
        jobs.append(addJob(u"R%1"_s.arg(i), u"A1"_s, false, {png(2)}));
    // The first image of the plan is finished last; no image has data, so each is merged and counted as
    // soon as it is taken in.
    auto first = std::make_shared<QSemaphore>();
    auto others = std::make_shared<std::atomic<int>>(0);
    m_noImages = true;
    // Counted by image, not by call: the worker that took the first image may call the exporter after the rest.
    m_onExport = [first, others](int, const MSLayer& layer) {
        // The first image waits until the other three have been exported, which forces it to
        // finish last.
        if (layer.objectID() == u"R0"_s)
            first->acquire();
        else if (++*others == 3)
            first->release();
    };
    // A single worker would wait for ever on the first image, with nobody left to export the rest.
    m_prepare = [](YLDesignUploadFlowSlice& step) { step.setExportWidth(4); };
    QList<int> takenIn;
    m_recorder.onProgress = [&] {
        // The number of results in an unbroken row from the start of the plan. If it equals the
        // number of all results, there is no gap: with results for jobs 0 and 2 it is 1 against 2,
        // and -1 is noted.
        int merged = 0;
        while (merged < jobs.size() && jobs[merged]->result)
            ++merged;
        int any = 0;
        for (const YLModelLayerExportPtr& job : jobs)
            any += job->result ? 1 : 0;
        // Only a prefix of the plan has results at each count.
        takenIn.append(merged == any ? merged : -1);
    };
    run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_callbacks == 1; }, 15000));
    // The leading 0 is the report made before any image is taken in.
    EXPECT_EQ(takenIn, (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(m_recorder.progress.last(), u"slice 4/4"_s);
}

TEST_F(YLDesignUploadFlowSliceTest, EditsOfTheOpenDocumentDuringTheExportLeaveTheSnapshotsImages)
{
    const QString path = YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s);
    QMap<QString, QByteArray> unedited;
    QStringList uneditedResults;
    // The first pass sets the reference without edits; the second edits during the export and is
    // compared with it.
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edited" : "unedited");
        m_data = std::make_shared<YLDesignUploadData>();
        m_recorder = Recorder();
        m_callbacks = 0;
        m_digests.clear();
        m_realImages = true;
        openFile(path);
        const QList<YLModelLayerExportPtr> jobs = planEveryArtboard();
        QStringList artboards;
        for (const YLModelLayerExportPtr& job : jobs) {
            if (job->isArtboard)
                artboards.append(job->artboardID);
        }
        // With fewer than two, the artboard that is edited and the one that is deleted would be
        // the same.
        ASSERT_GE(artboards.size(), 2);
        // The export waits while the user moves a layer of one artboard and deletes another.
        auto edited = std::make_shared<QSemaphore>();
        std::atomic<bool> waiting = false;
        // One worker: every artboard after the first is looked up and drawn only after the edits.
        m_prepare = [edit, edited, &waiting](YLDesignUploadFlowSlice& step) {
            step.setExportWidth(1);
            if (!edit)
                return;
            // The exchange gives false only once, so only the first layer read waits and later
            // reads pass straight through.
            step.setLayerReadForTesting([edited, &waiting](const MSLayer&) {
                if (!waiting.exchange(true))
                    edited->acquire();
            });
        };
        run();
        if (edit) {
            // Kept in a variable instead of asserted here: leaving the test before the release
            // below would keep the worker blocked.
            const bool held = QTest::qWaitFor([&] { return waiting.load(); }, 15000);
            // A layer of the first artboard moves (the artboard itself when it has none); another is deleted.
            std::shared_ptr<MSLayer> moved = m_live->documentData()->layerWithID(artboards.first());
            // Picks the first planned child of the first artboard and finds its counterpart in the
            // live document by id.
            for (const YLModelLayerExportPtr& job : jobs) {
                if (!job->isArtboard && job->artboardID == artboards.first()) {
                    moved = m_live->documentData()->layerWithID(job->exportLayer->objectID());
                    break;
                }
            }
            const std::shared_ptr<MSLayer> deleted = m_live->documentData()->layerWithID(artboards.last());
            const bool edits = moved && deleted;
            if (edits) {
                moved->setFrame(moved->frame().rect().translated(40, 40));
                deleted->removeFromParent();
            }
            // Released whether or not the edits worked, and only then are both outcomes asserted.
            edited->release();
            ASSERT_TRUE(held);
            ASSERT_TRUE(edits);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_callbacks == 1; }, 60000));
        EXPECT_TRUE(m_recorder.failures.isEmpty());
        const QStringList results = addresses(jobs);
        if (!edit) {
            unedited = m_digests;
            uneditedResults = results;
            continue;
        }
        // Every image, the deleted artboard's included, is the one of the document before the edits.
        EXPECT_EQ(m_digests, unedited);
        EXPECT_EQ(results, uneditedResults);
        for (const YLModelLayerExportPtr& job : jobs) {
            if (job->isArtboard)
                EXPECT_FALSE(m_data->artboardMap.value(job->placeholder)->imageURL.value_or(QString()).isEmpty());
        }
    }
}

struct FixtureRow
{
    const char* name;
    const char* file;
};

class YLDesignUploadFlowSliceFixtureTest : public YLDesignUploadFlowSliceTest,
                                           public testing::WithParamInterface<FixtureRow>
{
};

TEST_P(YLDesignUploadFlowSliceFixtureTest, WorkersSideBySideGiveTheImagesOfOneExportAfterAnother)
{
    const QString path = YLTestSupport::fixturePath(QString::fromLatin1(GetParam().file));
    struct Outcome
    {
        QMap<QString, QByteArray> digests;
        QStringList results;
        QStringList progress;
    };
    QList<Outcome> outcomes;
    // One worker gives the reference and four are compared with it; everything the first pass left
    // behind is reset.
    for (const int width : {1, 4}) {
        SCOPED_TRACE(width);
        m_data = std::make_shared<YLDesignUploadData>();
        m_recorder = Recorder();
        m_callbacks = 0;
        m_digests.clear();
        m_realImages = true;
        openFile(path);
        const QList<YLModelLayerExportPtr> jobs = planEveryArtboard();
        // One artboard grows over the side, so its tiles and quarter image are drawn too.
        const YLModelLayerExportPtr grown = jobs.first();
        // Adding 3100 to the height takes any artboard past 3000, so one of 800 becomes 3900 and
        // is cut at 3000. The frame is changed on the copy, which is what gets drawn.
        grown->exportLayer->setFrame(grown->exportLayer->frame().rect().adjusted(0, 0, 0, 3100));
        m_prepare = [width](YLDesignUploadFlowSlice& step) { step.setExportWidth(width); };
        run();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_callbacks == 1; }, 120000));
        EXPECT_TRUE(m_recorder.failures.isEmpty());
        outcomes.append({m_digests, addresses(jobs), m_recorder.progress});
    }
    ASSERT_EQ(outcomes.size(), 2);
    // Guards against two empty or nearly empty outcomes passing as equal.
    EXPECT_GT(outcomes[0].digests.size(), 3);
    EXPECT_EQ(outcomes[0].digests, outcomes[1].digests);
    EXPECT_EQ(outcomes[0].results, outcomes[1].results);
    // Progress counts up one image at a time to the plan's count either way.
    EXPECT_EQ(outcomes[0].progress.size(), outcomes[1].progress.size());
    EXPECT_EQ(outcomes[0].progress.last(), outcomes[1].progress.last());

    // A tile is what a slice over it gives, as tiles were drawn before: through a slice added to the artboard.
    const std::shared_ptr<MSLayer> artboard = m_data->needExports.first()->exportLayer;
    // The lower tile, from 3000 to the bottom edge. It matches a drawn tile as long as the
    // artboard is no wider than 3000 and, once grown, no taller than 6000.
    const QRectF tile(0, 3000, artboard->frame().width(), artboard->frame().height() - 3000);
    const std::shared_ptr<MSSliceLayer> slice = MSSliceLayer::sliceWithRect(*m_copy->documentData(), tile);
    auto* group = dynamic_cast<MSLayerGroup*>(artboard.get());
    ASSERT_TRUE(group);
    // The slice is put into the copy only after both runs are over, and taken out again once it is
    // drawn.
    group->addLayer(slice);
    const QByteArray throughSlice =
        YLAdapterService::instance()->layerExporter(slice, m_copy.get(), u"png"_s, {1}, false, MSRect());
    group->removeLayer(slice.get());
    // The key ends in 1 because tiles are drawn at that scale on the fixture's ios2x device.
    EXPECT_EQ(QCryptographicHash::hash(throughSlice, QCryptographicHash::Sha1).toHex(),
              outcomes[1].digests.value(u"%1 %2 1"_s.arg(artboard->objectID(), imageKey(tile))));
}

INSTANTIATE_TEST_SUITE_P(Documents, YLDesignUploadFlowSliceFixtureTest,
                         testing::Values(FixtureRow{"SampleFile", "v139-sample-file.sketch"},
                                         FixtureRow{"TravelApp", "v121-travel-app.sketch"}),
                         [](const testing::TestParamInfo<FixtureRow>& row) { return std::string(row.param.name); });

} // namespace
