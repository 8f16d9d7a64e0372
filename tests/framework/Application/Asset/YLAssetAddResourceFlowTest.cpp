#include "Application/Asset/ViewModel/YLAssetAddResourceFlow.h"

#include "Application/Asset/Model/YLAssetHelper.h"

#include "app/MSDocumentController.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"

#include "YLAssetItemsTestSupport.h"
#include "support/YLTestSupport.h"

using namespace Qt::StringLiterals;

namespace {

// The add flow reading the selection of real documents through the host's current document.
class YLAssetAddResourceFlowTest : public YLAssetItemsTest
{
protected:
    void SetUp() override
    {
        // The base class and loadLibrary come first, because the flow is built on the model they
        // prepare.
        YLAssetItemsTest::SetUp();
        loadLibrary();
        m_flow = std::make_unique<YLAssetAddResourceFlow>(*m_model);
    }

    void TearDown() override
    {
        // The flow refers to the model, so it goes before the base class tears down. The documents
        // are closed because the shared controller would carry them into the next test.
        m_flow.reset();
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        YLAssetItemsTest::TearDown();
    }

    // Opens a fixture as the current document with the layers of those ids selected.
    void openWithSelection(const QString& fixture, const QStringList& ids)
    {
        MSDocument* document =
            MSDocumentController::sharedDocumentController()->openDocument(YLTestSupport::fixturePath(fixture), true);
        // A failed ASSERT leaves only this helper; the calling test goes on and then fails on its
        // own checks.
        ASSERT_TRUE(document);
        QList<MSLayerPtr> layers;
        for (const QString& id : ids) {
            const MSLayerPtr layer = document->documentData()->layerWithID(id);
            ASSERT_TRUE(layer) << id.toStdString();
            layers.append(layer);
        }
        // An empty id list selects nothing, which the colour test uses for its first step.
        document->setSelectedLayers(layers);
    }

    std::unique_ptr<YLAssetAddResourceFlow> m_flow;
};

const QString kPlainRectangle = u"7DC6D540-6EB5-47A7-8DFB-F5DB50992FEB"_s;  // white fill
const QString kSwatchRectangle = u"4787A8C0-B9C5-40F8-B821-DFAE866AF132"_s; // red fill from a swatch

} // namespace

TEST_F(YLAssetAddResourceFlowTest, aLayerOutOfStepWithItsSharedStyleOpensTheTipsNamingTheStyle)
{
    openWithSelection(u"lint-layer-styles-dirty.sketch"_s, {u"37BCF93F-A44F-4074-8BF0-00CD2D13DBD3"_s});
    m_model->setSelectedGroup(node(u"grp-layer-cards"_s));
    // Created after the group is selected, so updates caused by that selection are not recorded.
    QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);
    m_flow->handleAddResource(YLAssetTypeLayerStyle, true);
    const auto opened = dialogs(changed);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].first, u"YLAssetUpdateSharedStyleTipsViewController"_s);
    EXPECT_EQ(opened[0].second.toString(), u"Ugly1"_s);
    // Opening the tips must not send the resource as well.
    EXPECT_TRUE(received(u"PUT"_s, u"/addResources/"_s).isEmpty());
}

TEST_F(YLAssetAddResourceFlowTest, aSymbolTheGroupAlreadyHoldsOpensTheOverwrite)
{
    // Written into the group's first item below, so that the item and the symbol behind the
    // selected layer share an id and the add meets a conflict.
    const QString symbolID = u"937F3EB7-12D0-45C0-BEE9-8E2F6982E661"_s;
    openWithSelection(u"v139-sample-file.sketch"_s, {u"F7C46372-1155-4C92-84E1-909921E59209"_s});
    m_model->setSelectedGroup(node(u"grp-comp-buttons"_s));
    (*m_model->selectedGroup()->items)[0].insert(u"symbolId"_s, symbolID);
    QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);
    m_flow->handleAddResource(YLAssetTypeComponent, true);
    const auto opened = dialogs(changed);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].first, u"YLAssetCoverResourceViewController"_s);
    const QVariantMap param = opened[0].second.toMap();
    // The dialog gets both sides: the item already in the group as oldData and the one read from
    // the selection as coverData.
    EXPECT_EQ(param.value(u"oldData"_s).toMap().value(u"_id"_s), u"itm-button"_s);
    EXPECT_EQ(param.value(u"coverData"_s).toMap().value(u"symbolId"_s), symbolID);
    // The flow does not stay busy while the dialog is open.
    EXPECT_FALSE(m_flow->isBusy());
}

TEST_F(YLAssetAddResourceFlowTest, coloursOfTheSelection)
{
    m_model->setSelectedGroup(node(u"grp-color-brand"_s));
    // Taken before any add, as the base for the count at the end.
    const qsizetype before = m_model->selectedGroup()->items->size();
    QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);

    // Nothing selected: nothing read, a toast.
    openWithSelection(u"lint-swatch-fills.sketch"_s, {});
    m_flow->handleAddResource(YLAssetTypeColor, true);
    EXPECT_EQ(toasts(changed), QStringList{YLI18n::localizedString(u"asset_tips_not_resource"_s)});
    EXPECT_TRUE(dialogs(changed).isEmpty());

    // Two colours: the chooser, with both.
    MSDocumentController::sharedDocumentController()->closeAllDocuments();
    openWithSelection(u"lint-swatch-fills.sketch"_s, {kPlainRectangle, kSwatchRectangle});
    // Cleared after the document is opened, so neither the earlier toast nor updates from opening
    // count as a result of this add.
    changed.clear();
    m_flow->handleAddResource(YLAssetTypeColor, true);
    const auto opened = dialogs(changed);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].first, u"YLAssetAddResourceViewController"_s);
    EXPECT_EQ(opened[0].second.toMap().value(u"data"_s).toList().size(), 2);
    EXPECT_TRUE(received(u"PUT"_s, u"/addResources/"_s).isEmpty());

    // One colour is sent at once and joins the group.
    MSDocumentController::sharedDocumentController()->closeAllDocuments();
    openWithSelection(u"lint-swatch-fills.sketch"_s, {kSwatchRectangle});
    changed.clear();
    // Set up before the call, so the signal is caught even if it comes before the call returns.
    QSignalSpy finished(m_flow.get(), &YLAssetAddResourceFlow::finished);
    m_flow->handleAddResource(YLAssetTypeColor, true);
    // The add goes over the network, so the request and the group's new item are checked after the
    // flow reports its end.
    YL_TRY_VERIFY(!finished.isEmpty());
    EXPECT_TRUE(dialogs(changed).isEmpty());
    const QList<QJsonObject> sent = received(u"PUT"_s, u"/addResources/color/grp-color-brand"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(m_model->selectedGroup()->items->size(), before + 1);
    // The new item stands last in the group, with the swatch's red as its value.
    EXPECT_EQ(m_model->selectedGroup()->items->last().value(u"value"_s), u"rgb(255,0,0)"_s);
}

TEST_F(YLAssetAddResourceFlowTest, anAddWhoseSessionEndsSendsNothingMore)
{
    // A group not created yet: the add first creates it, and the session ends while that is out.
    auto group = std::make_shared<YLAssetTreeNode>(*node(u"grp-color-brand"_s));
    // Removed from a copy, so the library's own node keeps its id. Without an id the flow has to
    // create the group before it can add to it.
    group->data.remove(u"_id"_s);
    m_model->setSelectedGroup(group);
    // The 300 ms delay keeps the reply out long enough for the session to end in between.
    m_standin.scriptApi(
        u"PUT"_s, u"qv/lib/lib-asset-1/add/color"_s,
        YLStandinReply::ok(QJsonObject{{u"_id"_s, u"grp-new"_s}, {u"name"_s, u"Brand"_s}}).delayed(300));
    std::optional<YLAssetAddResourceFlow::Outcome> outcome;
    m_flow->uploadAndAdd(YLAssetTypeColor, {u"rgb(255,0,0)"_s},
                         [&](YLAssetAddResourceFlow::Outcome result) { outcome = result; });
    // Waits until the create request has arrived; ending the session earlier would not test a
    // request in flight.
    YL_TRY_VERIFY(!received(u"PUT"_s, u"/add/color"_s).isEmpty());

    m_request->endSession();

    // The callback must still come after the session ends, or the caller would wait forever.
    YL_TRY_VERIFY(outcome.has_value());
    EXPECT_EQ(*outcome, YLAssetAddResourceFlow::Outcome::UploadFailed);
    EXPECT_FALSE(m_flow->isBusy());
    // The colour itself was to follow the group's creation, so this request must be absent.
    EXPECT_TRUE(received(u"PUT"_s, u"/addResources/"_s).isEmpty());
}
