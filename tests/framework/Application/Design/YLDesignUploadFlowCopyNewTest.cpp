/*
 * Extracts chosen artboards from a Sketch document into a second document and checks what arrives
 * there. One test opens the source through the shared controller, starts the step, and waits for
 * its callback or a failure report, since the result comes later; the other reads the source
 * directly and gets its copy from a plain call. In both, artboards are chosen by name, passed on
 * as IDs in the param object, and looked up in the copy by those same IDs.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCopyNew.h"

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowDataCopy.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlow.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "app/MSDocumentController.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"

#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

using namespace Qt::StringLiterals;

namespace {

class Reports final : public YLDesignUploadFlowCopyNewDelegate
{
public:
    void uploadProgress(const QString& step, int total, int count) override
    {
        progress.append(u"%1 %2/%3"_s.arg(step).arg(total).arg(count));
    }
    void uploadFailure(const QVariantMap& failure) override { failures.append(failure); }
    QStringList progress;
    QList<QVariantMap> failures;
};

// The IDs follow the order of the names, not of the document. Only layers directly on a page are
// searched; an unknown name adds nothing and a repeated one adds several IDs, which is why callers
// check the size.
QStringList artboardIDs(MSDocument* document, const QStringList& names)
{
    QStringList ids;
    for (const QString& name : names) {
        for (const std::shared_ptr<MSPage>& page : document->pages()) {
            for (const std::shared_ptr<MSLayer>& layer : page->layers()) {
                if (layer->name() == name)
                    ids.append(layer->objectID());
            }
        }
    }
    return ids;
}

} // namespace

TEST(YLDesignUploadFlowCopyNewTest, PastesTheChosenArtboardsOneByOneIntoAnEmptyCopy)
{
    MSDocumentController* controller = MSDocumentController::sharedDocumentController();
    MSDocument* source =
        controller->openDocument(YLTestSupport::testDataPath(u"design/design-symbols-v146.sketch"_s), true);
    ASSERT_TRUE(source);
    auto data = std::make_shared<YLDesignUploadData>();
    auto param = std::make_shared<YLDesignUploadParam>();
    data->sourceDocument = source;
    // Detail goes before Home, and the loop below expects the results in this order.
    param->artboards = artboardIDs(source, {u"Detail"_s, u"Home"_s});
    ASSERT_EQ(param->artboards.size(), 2);
    Reports reports;
    auto step = std::make_shared<YLDesignUploadFlowCopyNew>(data, param);
    step->setDelegate(&reports);
    bool done = false;

    step->copyArtboardToParseDocument([&] { done = true; });

    // A failure also ends the wait, so a broken run shows at once instead of after 30 seconds.
    YL_TRY_VERIFY_FOR(done || !reports.failures.isEmpty(), 30000);
    ASSERT_TRUE(done);
    // The total comes before the count: 2/1 is the first of two artboards.
    EXPECT_EQ(reports.progress, (QStringList{u"copy 2/1"_s, u"copy 2/2"_s}));
    MSDocument* copy = data->parseDocument;
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isDisplayed());
    EXPECT_EQ(copy->fileURL().toLocalFile(), YLDesignUploadFlow::copyFilePath());
    ASSERT_EQ(data->parseArtboards.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(data->parseArtboards[i]->objectID(), param->artboards[i]);
        // The source holds artboards with the same IDs, so this checks that the listed layers
        // belong to the copy.
        EXPECT_EQ(copy->documentData()->layerWithID(param->artboards[i]), data->parseArtboards[i]);
        EXPECT_TRUE(data->parseArtboardInfos.contains(param->artboards[i]));
    }
    controller->closeAllDocuments();
}

TEST(YLDesignUploadFlowDataCopyTest, BuildsADocumentWithTheArtboardsInCopiesOfTheirPages)
{
    const auto source = MSDocument::readFromFile(YLTestSupport::testDataPath(u"design/design-symbols-v146.sketch"_s));
    ASSERT_TRUE(source);
    auto param = std::make_shared<YLDesignUploadParam>();
    param->artboards = artboardIDs(source.get(), {u"Home"_s, u"Detail"_s});
    ASSERT_EQ(param->artboards.size(), 2);
    YLDesignUploadFlowDataCopy copy(source.get(), std::make_shared<YLDesignUploadData>(), param);

    copy.copyArtboards();

    ASSERT_TRUE(copy.copyDocument());
    for (const QString& id : std::as_const(param->artboards)) {
        const std::shared_ptr<MSLayer> copied = copy.copyDocument()->documentData()->layerWithID(id);
        ASSERT_TRUE(copied);
        EXPECT_EQ(copied->parentPage()->name(), source->documentData()->layerWithID(id)->parentPage()->name());
    }
}
