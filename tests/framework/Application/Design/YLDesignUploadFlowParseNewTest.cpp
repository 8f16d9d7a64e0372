// The level-by-level parse step and the override walker, which no upload creates.
#include "YLDesignParseFixture.h"

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParseNew.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadParseOverride.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"

#include "support/YLTestSupport.h"

#include "model/MSDocumentData.h"
#include "model/MSExportFormat.h"
#include "model/MSLayer.h"
#include "model/MSLayerGroup.h"
#include "model/MSSymbolMaster.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThreadPool>

namespace {

QString unitsPath()
{
    return YLTestSupport::testDataPath(QStringLiteral("design/design-units-v146.sketch"));
}
QString symbolsPath()
{
    return YLTestSupport::testDataPath(QStringLiteral("design/design-symbols-v146.sketch"));
}

// Keeps total and count of each progress call, without the step's name. A failure also sets the
// cancel flag in the data shared with the step, so the run counts as cancelled from then on.
class Recorder final : public QObject,
                       public YLDesignUploadFlowParseNewDelegate,
                       public YLDesignUploadParseOverrideDelegate
{
public:
    explicit Recorder(std::shared_ptr<YLDesignUploadData> data) : m_data(std::move(data)) {}
    void uploadProgress(const QString&, int total, int count) override { progress.append({total, count}); }
    void uploadFailure(const QVariantMap& failure) override
    {
        m_data->isCancel = true;
        failures.append(failure);
    }
    QList<QPair<int, int>> progress;
    QList<QVariantMap> failures;

private:
    std::shared_ptr<YLDesignUploadData> m_data;
};

// Parses on the step's own queue while this thread keeps processing events, so that work posted to
// the main thread can run while the workers are busy. Returns whether the completion callback ran,
// so a refused artboard gives false.
bool runParseNew(YLDesignParseFixture& fixture, Recorder& recorder)
{
    auto step = std::make_shared<YLDesignUploadFlowParseNew>(fixture.data, fixture.param);
    step->setDelegate(&recorder);
    bool done = false;
    step->parseArtboards(fixture.document(), [&] { done = true; });
    QElapsedTimer clock;
    clock.start();
    // Waits in slices of 2 ms and gives up after 60 seconds.
    while (!step->queue()->waitForDone(2) && clock.elapsed() < 60000)
        QCoreApplication::processEvents();
    // The queue can be empty while the callback still waits as an event; several rounds also reach
    // events that were posted by other events.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return done;
}

class YLDesignUploadFlowParseNewTest : public testing::Test
{
protected:
    void SetUp() override { setTestHostVersion(QStringLiteral("2025.2.1")); }
};

TEST_F(YLDesignUploadFlowParseNewTest, RefusesOnlyArtboardsAboveTheLimitWithItsOwnTexts)
{
    // 40000 is still allowed and 40001 is refused, so the limit is inclusive. The height of 100
    // stays far below its own limit, which leaves width as the one cause.
    for (const double width : {40000.0, 40001.0}) {
        YLDesignParseFixture fixture(symbolsPath());
        ASSERT_TRUE(fixture.isOpen());
        fixture.layerNamed("Home")->setFrame(QRectF(0, 0, width, 100));
        fixture.param->artboards = {fixture.layerNamed("Home")->objectID()};
        Recorder recorder(fixture.data);
        const bool done = runParseNew(fixture, recorder);
        if (width == 40000) {
            EXPECT_TRUE(done);
            EXPECT_TRUE(recorder.failures.isEmpty());
        } else {
            EXPECT_FALSE(done);
            ASSERT_EQ(recorder.failures.size(), 1);
            EXPECT_EQ(recorder.failures.first().value("type").toString(), DESIGN_UPLOAD_FAILURE_DISCONTINUE);
            EXPECT_EQ(recorder.failures.first().value("title").toString(), QStringLiteral("解析画板失败"));
            EXPECT_EQ(recorder.failures.first().value("desc").toString(),
                      QStringLiteral("画板(Home)尺寸不能超过 40000*25000。"));
        }
    }
}

TEST_F(YLDesignUploadFlowParseNewTest, SkipsUnknownIdsKeepsOnlyIdsHashSizeAndJobsAndWritesNoFile)
{
    YLDesignParseFixture fixture(symbolsPath());
    ASSERT_TRUE(fixture.isOpen());
    // Placed first, so that the step must go on after an ID it cannot find. The total of 2 below
    // shows that it is not counted either.
    fixture.param->artboards.insert(0, QStringLiteral("NOT-THERE"));
    Recorder recorder(fixture.data);
    ASSERT_TRUE(runParseNew(fixture, recorder));
    EXPECT_EQ(recorder.progress, (QList<QPair<int, int>>{{2, 1}, {2, 2}}));
    ASSERT_EQ(fixture.data->artboardInfos.size(), 2);
    const YLModelArtboardInfoPtr info = fixture.data->artboardInfos.first();
    EXPECT_EQ(info->content_hash->size(), 40);
    // These are checked for being set, not for their contents; the three below must stay unset.
    EXPECT_TRUE(info->clientID && info->artboardID && info->size && info->exports);
    EXPECT_FALSE(info->name);
    EXPECT_FALSE(info->pageID);
    EXPECT_FALSE(info->flows);
    EXPECT_TRUE(QDir(fixture.param->jsonFileDirPath).isEmpty());
}

TEST_F(YLDesignUploadFlowParseNewTest, WrapsEveryInstanceInAGroupAtItsPlace)
{
    YLDesignParseFixture fixture(symbolsPath());
    ASSERT_TRUE(fixture.isOpen());
    const std::shared_ptr<MSLayer> instance = fixture.layerNamed("Exported Button");
    // Index, frame and parent are read before the run, because the step changes this document and
    // puts a group where the instance was. Afterwards the group is found by its index.
    const int index = instance->indexInParent();
    const QRectF frame = instance->frame().rect();
    MSLayerGroup* parent = instance->parentGroup();
    fixture.param->artboards = {fixture.layerNamed("Detail")->objectID()};
    Recorder recorder(fixture.data);
    ASSERT_TRUE(runParseNew(fixture, recorder));

    const std::shared_ptr<MSLayer> wrapper = parent->layerAtIndex(index);
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->className(), QStringLiteral("MSLayerGroup"));
    EXPECT_EQ(wrapper->name(), QStringLiteral("Exported Button"));
    EXPECT_EQ(wrapper->frame().rect(), frame);
    const QList<MSExportFormat> formats = wrapper->exportOptions().exportFormats();
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats.first().name(), QStringLiteral("@1x"));
    const auto* group = dynamic_cast<MSLayerGroup*>(wrapper.get());
    // The wrapper takes over the position, so its content starts at the origin: an instance at
    // (20, 30) gives a group at (20, 30) with its layer at (0, 0).
    ASSERT_EQ(group->count(), 1);
    EXPECT_EQ(group->layerAtIndex(0)->frame().rect().topLeft(), QPointF(0, 0));
    // The instance itself is gone; a layer of another class has taken its place in the wrapper.
    EXPECT_NE(group->layerAtIndex(0)->className(), QStringLiteral("MSSymbolInstance"));
}

TEST_F(YLDesignUploadFlowParseNewTest, ExportedLayersAreRoundedAndMarkedWithoutPlaceholders)
{
    YLDesignParseFixture fixture(unitsPath());
    ASSERT_TRUE(fixture.isOpen());
    auto step = std::make_shared<YLDesignUploadFlowParseNew>(fixture.data, fixture.param);
    // parseSubLayer() is called directly here, so the test supplies the artboard's ID and bounds
    // and the export list itself.
    YLModelLayerParseOptions options;
    options.exports = std::make_shared<YLModelLayerExportList>();
    options.artboardID = fixture.layerNamed("Walk")->objectID();
    options.artboardBounds.left = 500;
    options.artboardBounds.width = 400;
    options.artboardBounds.height = 400;
    const std::optional<YLDesignParseNewLayerInfo> node =
        step->parseSubLayer(fixture.layerNamed("Exported Plain"), options);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->layerData->slice, QStringLiteral("true"));
    EXPECT_EQ(node->layerData->bounds->width, 100);
    EXPECT_EQ(node->layerData->bounds->left, 10);
    // The options share one list by pointer, so what the parse added is visible here.
    ASSERT_EQ(options.exports->size(), 1);
    EXPECT_TRUE(options.exports->first()->placeholder.isEmpty());
}

TEST_F(YLDesignUploadFlowParseNewTest, OverrideWalkerKeepsInstancesAndNestedArtboardsAndCachesMasters)
{
    YLDesignParseFixture fixture(unitsPath());
    ASSERT_TRUE(fixture.isOpen());
    auto walker = std::make_shared<YLDesignUploadParseOverride>();
    walker->document = fixture.document();
    walker->uploadParam = fixture.param;
    walker->uploadData = fixture.data;
    // Creates the empty table of masters; the pointer check at the end relies on the second parse
    // finding the first one's result.
    walker->symbolMasters.emplace();
    const std::shared_ptr<MSLayer> artboard = fixture.layerNamed("Walk");
    YLModelLayerParseOptions options;
    options.exports = std::make_shared<YLModelLayerExportList>();
    options.flows = std::make_shared<QList<YLModelArtboardFlow>>();
    options.artboardID = artboard->objectID();
    options.artboardBounds.left = 500;
    options.artboardBounds.width = 400;
    options.artboardBounds.height = 400;

    // Written by the pool thread and read after waitForDone() has returned true, so it needs no
    // lock.
    YLModelLayerDataPtr root;
    QThreadPool pool;
    pool.start([&] { root = walker->parseLayer(artboard, options); });
    while (!pool.waitForDone(2))
        QCoreApplication::processEvents();
    ASSERT_TRUE(root && root->children);

    // Matches by ID, because the parsed data is searched for the layer that has this name in the
    // document. Only direct children of the artboard are searched; without a match the result is
    // null.
    auto named = [&](const QString& name) -> YLModelLayerDataPtr {
        for (const YLModelLayerDataPtr& child : *root->children) {
            if (child->basic && child->basic->sourceID == fixture.layerNamed(name)->objectID())
                return child;
        }
        return nullptr;
    };
    const YLModelLayerDataPtr instance = named("Own Formats");
    ASSERT_TRUE(instance);
    // The walker does not go into the instance, and the document still holds it, whereas the parse
    // step above replaces instances with groups.
    EXPECT_FALSE(instance->children);
    EXPECT_EQ(fixture.layerNamed("Own Formats")->className(), QStringLiteral("MSSymbolInstance"));
    EXPECT_TRUE(fixture.layerNamed("Nested Board"));
    EXPECT_FALSE(named("All Hidden")->children);
    EXPECT_EQ(named("Exported Plain")->bounds->width, 100); // rounded although the mark is off

    const auto master = std::dynamic_pointer_cast<MSSymbolMaster>(fixture.layerNamed("Outer Master"));
    const auto first = walker->parseSymbolMaster(master, options);
    const auto second = walker->parseSymbolMaster(master, options);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->size(), 2);
    // Equal data would also come from parsing twice; the same pointer shows that the second call
    // reused the first result.
    EXPECT_EQ(first->first().get(), second->first().get());
}

} // namespace
