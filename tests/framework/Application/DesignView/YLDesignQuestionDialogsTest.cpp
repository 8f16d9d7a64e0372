#include "Application/Design/View/Dialog/YLDesignBigArtboardViewController.h"
#include "Application/Design/View/Dialog/YLDesignCoverUploadTipsViewController.h"
#include "Application/Design/View/Dialog/YLDesignDialogContinueViewController.h"
#include "Application/Design/View/Dialog/YLDesignDialogCoverViewController.h"
#include "Application/Design/View/Dialog/YLDesignDialogDeleteViewController.h"
#include "Application/Design/View/Dialog/YLDesignDialogPreviewImageViewController.h"
#include "Application/Design/View/Dialog/YLDesignUploadDialogDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlow.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"
#include "Application/Design/ViewModel/YLDesignUploadProgressViewModel.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"

#include "../Common/YLHostVersionScope.h"
#include "YLDesignPagesTestSupport.h"
#include "YLStandinDesignRoutes.h"

#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

const QString kTeam = u"team-design-1"_s;
const QString kApp = u"app-shop-1"_s;
const QString kGroup = u"group-cart"_s;

// The run the progress page of these tests follows.
QPointer<YLDesignUploadFlow> s_flow;

// Stands for the upload progress page: it shows the run's questions as the framework's dialogs
// and hands their answers to the run as the progress view model does.
class QuestionPage final : public YLViewController,
                           public YLDesignUploadDialogDelegate,
                           public YLDesignUploadFlowDelegate
{
public:
    // Answers and outcomes in the order they arrive. Opening a question leaves no entry, its
    // answer does, so comparing the whole list also rules out a second question or a failure in
    // between.
    QStringList events;

    // Progress calls are not recorded, otherwise the exact comparisons of events would depend on
    // how often the run reports.
    void uploadProgress(const QString&, int, int) override {}
    void uploadArtboardNumber(int, int) override {}
    void artboardExceedLimit(const std::optional<QString>&) override { events.append(u"limit"_s); }
    void whetherContinueUpload() override { openDialog(u"YLDesignView"_s, u"YLDesignDialogContinueViewController"_s); }
    void bigArtboardContinueUpload(const QString& artboardName) override
    {
        // The name travels as the dialog's parameter and ends up in its title, which the big
        // artboard test checks.
        openDialog(u"YLDesignView"_s, u"YLDesignBigArtboardViewController"_s, artboardName);
    }
    void chooseUploadCover(const QVariantMap& info) override
    {
        openDialog(u"YLDesignView"_s, u"YLDesignDialogCoverViewController"_s, info);
    }
    void whetherSyncDeleteArtboards(int count) override
    {
        openDialog(u"YLDesignView"_s, u"YLDesignDialogDeleteViewController"_s, count);
    }
    void uploadFailure(const QVariantMap& failure) override
    {
        // Keeps just the failure type, enough to tell in a failed comparison why the run ended.
        events.append(u"failure "_s + failure.value(DESIGN_UPLOAD_FAILURE_TYPE).toString());
    }
    void uploadSuccess(const QVariantMap&) override { events.append(u"success"_s); }

    void continueUpload(const QString& key, const QVariant& param) override
    {
        // Logged before the answer is forwarded, so the entry stays ahead of whatever the run
        // reports from inside the call.
        events.append(u"answer "_s + key);
        // Dialogs and run use separate answer keys. A key without a counterpart gives an empty
        // optional: the answer is logged but not forwarded.
        const std::optional<QString> runKey = YLDesignUploadProgressViewModel::runAnswerKey(key);
        // Cover and delete answers carry data, the chosen state and yes or no. For other keys the
        // run gets an invalid QVariant, whatever the dialog sent.
        const bool withValue = key == u"cover"_s || key == u"delete"_s;
        if (runKey && s_flow)
            s_flow->continueUpload(*runKey, withValue ? param : QVariant());
    }
    void cancelUpload(const QString& key) override
    {
        events.append(u"stop "_s + key);
        // s_flow turns null when the flow is destroyed, so a late answer does nothing. The run is
        // cancelled while this page, its delegate, is still in place; the navigation that follows
        // removes the page.
        if (s_flow)
            s_flow->cancelUpload();
        navigatorByPath(u"/design/home"_s, std::nullopt);
    }

protected:
    void viewDidLoad() override
    {
        setObjectName(u"questionPage"_s);
        resize(300, 473);
        YLViewController::viewDidLoad();
    }
};

// A page that takes the answers as invokable operations.
class InvokablePage final : public YLViewController
{
    Q_OBJECT

public:
    QStringList events;

    // This page does not implement the dialog delegate interface, so the answers can reach it only
    // by method name through the meta-object. Name and parameter types are therefore part of the
    // contract, and Q_OBJECT together with the moc include at the end of the file is required.
    Q_INVOKABLE void continueUpload(const QString& key, const QVariant& param)
    {
        events.append(u"continue %1 %2"_s.arg(key, param.toString()));
    }
    Q_INVOKABLE void cancelUpload(const QString& key) { events.append(u"cancel "_s + key); }
};

// Fixture for both kinds of test. It replaces the progress scene with QuestionPage, owns the flow,
// and offers helpers to open the sample document, fill the service's data and start a run.
class YLDesignQuestionDialogsTest : public YLDesignDialogPagesTest
{
public:
    void SetUp() override
    {
        YLDesignDialogPagesTest::SetUp();
        signInAs(u"standin-token-mei"_s);
        // showProgress navigates to the progress route and expects a QuestionPage there, so this
        // registration has to happen before the navigation.
        YLStoryboard::registerScene(u"YLDesignView"_s, u"YLDesignUploadProgressViewController"_s,
                                    [] { return new QuestionPage; });
    }

    void TearDown() override
    {
        // The flow was built on a reference to the base fixture's request object, so it must be
        // gone before the base class tears down.
        m_flow.reset();
        YLDesignDialogPagesTest::TearDown();
    }

    // The window on the progress page, the user's document open.
    QuestionPage* showProgress(const QString& language = I18N_LANG_ZH_CN)
    {
        // The window must exist before it can navigate. The callers assert the result, since the
        // route could have led to another page.
        showWindow(language);
        m_window->navigatorByPath(u"/design/upload/progress"_s, std::nullopt);
        return page<QuestionPage>();
    }

    // Opens a private copy of the sample, because tests rename and resize artboards. Call it
    // before artboardNamed, param and start, which all read m_source.
    MSDocument* openSource()
    {
        const QString folder = QDir(YLTestSupport::homePath()).filePath(u"documents"_s);
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(u"design-symbols-v146.sketch"_s);
        // QFile::copy refuses to overwrite, and tests that loop come here several times with the
        // same path.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(YLTestSupport::testDataPath(u"design/design-symbols-v146.sketch"_s), path));
        // The copy takes over the permissions of the test data, which may be read-only, so writing
        // is allowed explicitly.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        m_source = MSDocumentController::sharedDocumentController()->openDocument(path, true);
        return m_source;
    }

    // Looks at the direct layers of each page and returns the first canvas frame with this name.
    // Symbol masters are skipped even where they count as canvas frames. Returns null when nothing
    // matches or when the name has been changed since.
    std::shared_ptr<MSLayer> artboardNamed(const QString& name) const
    {
        for (const std::shared_ptr<MSPage>& page : m_source->pages()) {
            for (const std::shared_ptr<MSLayer>& layer : page->layers()) {
                const auto* group = dynamic_cast<const MSLayerGroup*>(layer.get());
                if (group && group->isCanvasFrame() && !dynamic_cast<const MSSymbolMaster*>(group) &&
                    layer->name() == name)
                    return layer;
            }
        }
        return nullptr;
    }

    // Builds the settings of a run from artboard names. Each name must exist in the open document
    // at the time of the call, because the looked-up layer is dereferenced for its ID; a renamed
    // artboard is asked for by its new name.
    YLDesignUploadParam param(const QStringList& names, const QString& range = DESIGN_UPLOAD_TYPE_SELECTED_ARTBOARDS)
    {
        YLDesignUploadParam param;
        for (const QString& name : names)
            param.artboards.append(artboardNamed(name)->objectID());
        param.teamID = kTeam;
        param.appID = kApp;
        param.groupID = kGroup;
        param.uploadType = range;
        param.loginType = u"pd"_s;
        param.userLang = u"zh-cn"_s;
        param.device = u"ios1x"_s;
        param.pluginVersion = u"5.0.0"_s;
        return param;
    }

    // Starts the run with the page as its delegate.
    void start(QuestionPage* page, const YLDesignUploadParam& settings)
    {
        // The new flow is constructed before the assignment destroys an old one. Tests that start
        // several runs therefore reset m_flow at the end of each round, so that two never exist
        // together.
        m_flow = std::make_unique<YLDesignUploadFlow>(m_source, *m_request);
        // The pointer and the delegate are both set before uploadStart, so that a question raised
        // early finds a page to show it and its answer finds the run.
        s_flow = m_flow.get();
        m_flow->setDelegate(page);
        m_flow->uploadStart(settings);
    }

    void publish(const QString& clientID, const QString& hash, const QJsonArray& states = {})
    {
        m_standin.updateData([&](QJsonObject& data) {
            QJsonArray pages = data[u"designPages"_s].toArray();
            pages.append(YLStandinDesignRoutes::publishedPage(kApp, clientID, hash, kGroup, states));
            data[u"designPages"_s] = pages;
        });
    }

    // Client IDs of the pages the service holds now, in its order. The list is empty when there is
    // no designPages entry.
    QStringList publishedClients() const
    {
        QStringList ids;
        for (const QJsonValue& page : m_standin.data().value(u"designPages"_s).toArray())
            ids.append(page.toObject().value(u"clientID"_s).toString());
        return ids;
    }

    // Clicks a state row and waits until the dialog took it as its choice.
    void chooseState(YLDesignDialogCoverViewController* cover, const QString& stateID)
    {
        YLListView* list = cover->stateListView();
        // Row widgets need not exist as soon as the dialog is shown, so the click waits for the
        // row.
        YL_TRY_VERIFY(list->getItemViewByNodeID(stateID));
        click(list->getItemViewByNodeID(stateID));
        YL_TRY_VERIFY(cover->selectState().value(u"_id"_s).toString() == stateID);
    }

    // Constructed with the fixture, so it is in force before SetUp runs and remains so until after
    // TearDown.
    YLHostVersionScope m_host{u"2025.2.1"_s};
    // Watches the document without owning it, and reads null once the document has been destroyed
    // after closing.
    QPointer<MSDocument> m_source;
    std::unique_ptr<YLDesignUploadFlow> m_flow;
};

// The order matters: the dialog preselects the first entry. The image paths are relative to the
// service, and the third state has none.
const QJsonArray kThreeStates{
    QJsonObject{{u"_id"_s, u"state-1"_s}, {u"name"_s, u"Home v1"_s}, {u"imageURL"_s, u"/images/home-1.png"_s}},
    QJsonObject{{u"_id"_s, u"state-2"_s}, {u"name"_s, u"Home v2"_s}, {u"imageURL"_s, u"/images/home-2.png"_s}},
    QJsonObject{{u"_id"_s, u"state-3"_s}, {u"name"_s, u"Home v3"_s}, {u"imageURL"_s, u""_s}}};

} // namespace

// Each row answers the same question in another way, and the test then reads from the run's own
// parameters what arrived. Every round builds its document, window and run anew.
TEST_F(YLDesignQuestionDialogsTest, CoverAnswersReachTheWaitingRun)
{
    struct Row
    {
        // The name labels the trace and also selects the row that takes the screenshot.
        const char* name;
        // Drives the shown dialog to its answer.
        std::function<void(YLDesignQuestionDialogsTest&, YLDesignDialogCoverViewController*)> answer;
        QString pageID;
        QString stateName;
        QString stateMethod;
    };
    const QList<Row> rows{
        {"ContinueAtOnceCoversTheFirstState",
         [](YLDesignQuestionDialogsTest&, YLDesignDialogCoverViewController* cover) {
             // Nothing is chosen here, so the preselected state-1 is the answer, with its own name
             // and the cover method.
             click(child(cover, "continueUploadBtnView"));
         },
         u"state-1"_s, u"Home v1"_s, u"cover"_s},
        {"CreateWithAClearedNameKeepsTheLastChosenState",
         [](YLDesignQuestionDialogsTest& t, YLDesignDialogCoverViewController* cover) {
             t.chooseState(cover, u"state-3"_s);
             click(child(cover, "createRadioView"));
             auto* name = child<QLineEdit>(cover, "nameInputView");
             // The name field starts with the artboard's name. A failing ASSERT leaves just this
             // lambda, so the test would go on to wait for a success that does not come.
             ASSERT_TRUE(name->isVisible());
             EXPECT_EQ(name->text(), u"Home"_s);
             name->clear();
             // An empty name is accepted: the run gets state-3 as page ID, an empty state name and
             // the create method.
             click(child(cover, "continueUploadBtnView"));
         },
         u"state-3"_s, u""_s, u"create"_s},
        {"BackToCoverAnswersTheChosenStateAndKeepsTheTypedName",
         [](YLDesignQuestionDialogsTest& t, YLDesignDialogCoverViewController* cover) {
             t.chooseState(cover, u"state-2"_s);
             click(child(cover, "createRadioView"));
             auto* name = child<QLineEdit>(cover, "nameInputView");
             name->setText(u"Draft"_s);
             click(child(cover, "coverRadioView"));
             EXPECT_FALSE(name->isVisible());
             EXPECT_TRUE(cover->stateListView()->isVisible());
             EXPECT_EQ(name->text(), u"Draft"_s);
             // The typed name stays in the hidden field but is not sent. The answer is state-2
             // with the name Home v2, not Draft.
             click(child(cover, "continueUploadBtnView"));
         },
         u"state-2"_s, u"Home v2"_s, u"cover"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_standin.updateData([](QJsonObject& data) { data.remove(u"designPages"_s); });
        openSource();
        QuestionPage* progress = showProgress();
        ASSERT_TRUE(progress);
        // The page is tied to Home by the artboard's object ID, which is known only after the
        // document is open. It has to be in place before the run starts and looks for published
        // states.
        publish(artboardNamed(u"Home"_s)->objectID(), u"old-hash"_s, kThreeStates);
        start(progress, param({u"Home"_s}));

        // The run works on the document before it asks, hence a limit of 60 seconds in place of
        // the default.
        YL_TRY_VERIFY_FOR(dialog<YLDesignDialogCoverViewController>(), 60000);
        auto* cover = dialog<YLDesignDialogCoverViewController>();
        // Three rows in the service's order, the first one chosen.
        const QList<YLListNodePtr>& nodes = cover->stateListView()->sourceData();
        ASSERT_EQ(nodes.size(), 3);
        EXPECT_EQ(nodes[0]->label, u"Home v1"_s);
        EXPECT_TRUE(nodes[0]->isSelected);
        EXPECT_FALSE(nodes[1]->isSelected || nodes[2]->isSelected);
        if (std::string(row.name) == "ContinueAtOnceCoversTheFirstState")
            screenshot(cover, u"design-dialog-cover"_s);

        row.answer(*this, cover);
        YL_TRY_VERIFY_FOR(progress->events.contains(u"success"_s), 60000);
        // The exact list shows that one answer was enough and no other question followed.
        EXPECT_EQ(progress->events, (QStringList{u"answer cover"_s, u"success"_s}));
        EXPECT_EQ(shownDialogs(), 0);
        EXPECT_EQ(m_flow->uploadParam()->pageID, row.pageID);
        EXPECT_EQ(m_flow->uploadParam()->stateName, row.stateName);
        EXPECT_EQ(m_flow->uploadParam()->stateMethod, row.stateMethod);
        // Torn down from user to used: the flow refers to the page and the document, the window
        // holds the page, and the documents close last.
        m_flow.reset();
        m_window.reset();
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
}

TEST_F(YLDesignQuestionDialogsTest, BigArtboardStopCancelsTheRunAndGoesHome)
{
    openSource();
    // The layer is fetched under its old name and kept, since after the renaming below a search
    // for Detail finds nothing. Size and name change before start, so the run sees an artboard
    // 20000 wide called Banner.
    const std::shared_ptr<MSLayer> detail = artboardNamed(u"Detail"_s);
    detail->setFrame(QRectF(detail->frame().x(), detail->frame().y(), 20000, 300));
    detail->setName(u"Banner"_s);
    QuestionPage* progress = showProgress();
    ASSERT_TRUE(progress);
    // Taken while the page is alive, because progress itself would dangle after the navigation and
    // could not be checked.
    QPointer<QuestionPage> watched(progress);
    start(progress, param({u"Home"_s, u"Banner"_s}));

    YL_TRY_VERIFY_FOR(dialog<YLDesignBigArtboardViewController>(), 60000);
    auto* big = dialog<YLDesignBigArtboardViewController>();
    // The expected title is the translated text with its placeholder filled, so the check does not
    // depend on the language.
    EXPECT_EQ(child<QLabel>(big, "titleTextView")->text(),
              text("design_view_big_artboard_title").replace(u"%@"_s, u"Banner"_s));
    screenshot(big, u"design-dialog-big-artboard"_s);
    click(child(big, "cancelBtnView"));

    YL_TRY_VERIFY(isHome());
    // The progress page is gone once the event loop has run.
    YL_TRY_VERIFY(!watched);
    EXPECT_EQ(shownDialogs(), 0);
    // m_flow still owns the stopped run, so its data can be read although it no longer counts as
    // the active flow.
    EXPECT_TRUE(m_flow->uploadData()->isCancel);
    EXPECT_FALSE(YLDesignUploadFlow::activeFlow());
    // Nothing was parsed or published after the stop.
    EXPECT_TRUE(m_standin.receivedApi(u"POST"_s, u"page/multiple/checkInDir"_s).isEmpty());
    EXPECT_TRUE(m_flow->uploadData()->artboardInfos.isEmpty());
}

TEST_F(YLDesignQuestionDialogsTest, ContinueUploadsEveryChosenArtboard)
{
    openSource();
    // Scripted before the run starts, so that the reply is ready when the check-in request
    // arrives.
    m_standin.scriptApi(u"POST"_s, u"page/multiple/checkInDir"_s, YLStandinReply::ok(QJsonArray()));
    QuestionPage* progress = showProgress();
    ASSERT_TRUE(progress);
    // Two artboards are chosen and the test publishes neither beforehand. The run then asks
    // whether to continue, and the event list below shows that no cover or delete question comes
    // after it.
    start(progress, param({u"Home"_s, u"Detail"_s}));

    YL_TRY_VERIFY_FOR(dialog<YLDesignDialogContinueViewController>(), 60000);
    auto* question = dialog<YLDesignDialogContinueViewController>();
    screenshot(question, u"design-dialog-continue"_s);
    click(child(question, "continueUploadBtnView"));

    YL_TRY_VERIFY_FOR(progress->events.contains(u"success"_s), 60000);
    EXPECT_EQ(progress->events, (QStringList{u"answer continue"_s, u"success"_s}));
    EXPECT_EQ(m_flow->uploadData()->needUploadArtboardInfos.size(), 2);
}

TEST_F(YLDesignQuestionDialogsTest, DeleteYesDeletesInTheCloudAndNoKeeps)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        m_standin.clearReceived();
        m_standin.updateData([](QJsonObject& data) { data.remove(u"designPages"_s); });
        // No artboard of the document has these IDs, so for the run they are three pages whose
        // artboards were deleted.
        for (const char* gone : {"gone-1", "gone-2", "gone-3"})
            publish(QString::fromLatin1(gone), u"h"_s);
        openSource();
        QuestionPage* progress = showProgress();
        ASSERT_TRUE(progress);
        // Deleted artboards are looked for with the all-artboards type and the automatic check
        // switched on. The title then reports the three published pages as 3.
        YLDesignUploadParam settings = param({u"Home"_s}, DESIGN_UPLOAD_TYPE_ALL_ARTBOARDS);
        settings.isAutoCheckDeletedArtboard = true;
        start(progress, settings);

        YL_TRY_VERIFY_FOR(dialog<YLDesignDialogDeleteViewController>(), 60000);
        auto* question = dialog<YLDesignDialogDeleteViewController>();
        EXPECT_EQ(child<QLabel>(question, "titleView")->text(),
                  text("design_view_delete_artboard_auto_sync_title").replace(u"%d"_s, u"3"_s));
        EXPECT_EQ(child<QPushButton>(question, "yesBtnView")->text(), text("common_view_btn_yes"));
        if (yes)
            screenshot(question, u"design-dialog-delete"_s);
        click(child(question, yes ? "yesBtnView" : "noBtnView"));

        YL_TRY_VERIFY_FOR(progress->events.contains(u"success"_s), 60000);
        // The entry holds the key and not the value, so it is the same for yes and no. The
        // difference shows in the service's pages below.
        EXPECT_EQ(progress->events, (QStringList{u"answer delete"_s, u"success"_s}));
        const QStringList clients = publishedClients();
        for (const char* gone : {"gone-1", "gone-2", "gone-3"})
            EXPECT_EQ(clients.contains(QString::fromLatin1(gone)), !yes) << gone;
        // Home had no page at the start of the round, so finding one proves that the upload went
        // through with either answer.
        EXPECT_TRUE(clients.contains(artboardNamed(u"Home"_s)->objectID()));
        m_flow.reset();
        m_window.reset();
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
}

TEST_F(YLDesignQuestionDialogsTest, PreviewOpensTheStateImageWithTheServiceAddress)
{
    QuestionPage* progress = showProgress();
    ASSERT_TRUE(progress);
    // The same kind of map that chooseUploadCover receives, so the dialog can be opened without a
    // document or a run.
    const QVariantMap info{{u"states"_s, kThreeStates.toVariantList()}, {u"artboardName"_s, u"Home"_s}};
    progress->openDialog(u"YLDesignView"_s, u"YLDesignDialogCoverViewController"_s, info);
    auto* cover = dialog<YLDesignDialogCoverViewController>();
    ASSERT_TRUE(cover);
    YL_TRY_VERIFY(cover->stateListView()->getItemViewByNodeID(u"state-2"_s));
    YLListRowView* row = cover->stateListView()->getItemViewByNodeID(u"state-2"_s);
    auto* preview = row->findChild<QPushButton*>(u"thumPreviewBtn"_s);
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->isVisible());
    // The pointer enters the row.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent delivers at once and does not take ownership, which is why the event may live on
    // the stack.
    QCoreApplication::sendEvent(row, &enter);
    YL_TRY_VERIFY(preview->isVisible());

    // The stand-in has no such image: the preview opens, says so and stays.
    click(preview);
    YL_TRY_VERIFY(dialog<YLDesignDialogPreviewImageViewController>());
    YL_TRY_VERIFY(toasts().contains(text("design_tips_load_image_fail")));
    const QList<YLStandinRequest> fetched = m_standin.received();
    EXPECT_TRUE(std::any_of(fetched.cbegin(), fetched.cend(),
                            [](const YLStandinRequest& request) { return request.path == u"/images/home-2.png"_s; }));
    auto* shown = dialog<YLDesignDialogPreviewImageViewController>();
    click(child(shown, "closeBtnView"));
    YL_TRY_VERIFY(!dialog<YLDesignDialogPreviewImageViewController>());
    // The cover question is still open under it, its choice unchanged.
    EXPECT_EQ(dialog<YLDesignDialogCoverViewController>(), cover);
    // Pressing the preview button of the second row must not select that row, so the preselected
    // first state is still the choice.
    EXPECT_EQ(cover->selectState().value(u"_id"_s).toString(), u"state-1"_s);
}

TEST_F(YLDesignQuestionDialogsTest, EachQuestionInBothLanguages)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        QuestionPage* progress = showProgress(language);
        ASSERT_TRUE(progress);
        const QVariantMap info{{u"states"_s, kThreeStates.toVariantList()}, {u"artboardName"_s, u"Home"_s}};
        struct Scene
        {
            QString id;
            QVariant param;
            QString shot;
        };
        // Each parameter has the type QuestionPage would pass: nothing, a name, a map or a count.
        const QList<Scene> scenes{
            {u"YLDesignDialogContinueViewController"_s, {}, u"design-dialog-continue"_s},
            {u"YLDesignBigArtboardViewController"_s, u"Banner"_s, u"design-dialog-big-artboard"_s},
            {u"YLDesignDialogCoverViewController"_s, info, u"design-dialog-cover"_s},
            {u"YLDesignDialogDeleteViewController"_s, 4, u"design-dialog-delete"_s},
            {u"YLDesignCoverUploadTipsViewController"_s, {}, u"design-dialog-cover-help"_s},
        };
        for (const Scene& scene : scenes) {
            YLViewController* shown = progress->openDialog(u"YLDesignView"_s, scene.id, scene.param);
            ASSERT_TRUE(shown) << scene.id.toStdString();
            if (scene.id == u"YLDesignBigArtboardViewController"_s) {
                // The longer English title gets a taller sheet.
                EXPECT_EQ(shown->height(), language == I18N_LANG_EN_US ? 182 : 150);
            }
            screenshot(shown, scene.shot);
            // Closes without pressing a button, so no answer is sent. The wait keeps the next
            // scene from opening over this one.
            shown->closeDialog(nullptr);
            YL_TRY_VERIFY(shownDialogs() == 0);
        }
        // The window is rebuilt for the next language, since showProgress creates it with the
        // language it is given.
        m_window.reset();
    }
}

TEST_F(YLDesignQuestionDialogsTest, DialogsWithoutAnOpenerThatTakesAnswersStillClose)
{
    showWindow();
    // The home page takes no answers: every press closes the dialog and answers nobody.
    auto* home = qobject_cast<YLViewController*>(content());
    ASSERT_TRUE(home);
    for (const auto& [id, button] : {std::pair{u"YLDesignDialogContinueViewController"_s, "continueUploadBtnView"},
                                     std::pair{u"YLDesignDialogDeleteViewController"_s, "yesBtnView"},
                                     std::pair{u"YLDesignBigArtboardViewController"_s, "cancelBtnView"}}) {
        SCOPED_TRACE(id.toStdString());
        // One parameter serves all three dialogs, as closing is what matters here and not their
        // text.
        YLViewController* shown = home->openDialog(u"YLDesignView"_s, id, 2);
        ASSERT_TRUE(shown);
        click(child(shown, button));
        YL_TRY_VERIFY(shownDialogs() == 0);
    }
}

TEST_F(YLDesignQuestionDialogsTest, AnOpenerWithInvokableAnswersHearsThem)
{
    // Takes the place of the scene registered in SetUp, so it must come before the navigation that
    // creates the page.
    YLStoryboard::registerScene(u"YLDesignView"_s, u"YLDesignUploadProgressViewController"_s,
                                [] { return new InvokablePage; });
    showWindow();
    m_window->navigatorByPath(u"/design/upload/progress"_s, std::nullopt);
    auto* opener = page<InvokablePage>();
    ASSERT_TRUE(opener);
    YLViewController* shown = opener->openDialog(u"YLDesignView"_s, u"YLDesignDialogDeleteViewController"_s, 2);
    ASSERT_TRUE(shown);
    click(child(shown, "yesBtnView"));
    YL_TRY_VERIFY(shownDialogs() == 0);
    shown = opener->openDialog(u"YLDesignView"_s, u"YLDesignBigArtboardViewController"_s, u"Banner"_s);
    ASSERT_TRUE(shown);
    click(child(shown, "cancelBtnView"));
    // The yes button sends a boolean, which toString turns into true. The stop button sends its
    // key alone, and both arrive in the order of the clicks.
    EXPECT_EQ(opener->events, (QStringList{u"continue delete true"_s, u"cancel big_artboard"_s}));
}

#include "YLDesignQuestionDialogsTest.moc"
