// The upload progress page asks the run's questions in its dialogs and answers them through its own
// hooks, in whole runs against the stand-in.
#include "Application/Common/YLMemorySecureStore.h"
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/View/YLDesignHomeViewController.h"
#include "Application/Design/View/YLDesignUploadProgressViewController.h"
#include "Application/Design/View/YLDesignUploadSuccessViewController.h"
#include "Application/Design/View/YLDesignWindow.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "Application/YLScenes.h"
#include "YLCore/UIComponent/YLMessage.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"

#include "framework/Application/Common/YLHostVersionScope.h"
#include "framework/Application/Design/YLDesignWindowTestSupport.h"
#include "framework/Application/Login/YLLoginTestSupport.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include "model/MSLayerGroup.h"
#include "model/MSPage.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

class YLDesignProgressQuestionsTest : public YLDesignWindowTest
{
protected:
    void SetUp() override
    {
        YLSecureStore::setShared(std::make_shared<YLMemorySecureStore>());
        YLDesignWindowTest::SetUp();
        YLScenes::registerScenes();
        YLMessage::resetForTesting();
        YLDesignCache::setShowGuide(false);
        m_browser.loadsPages = false;
    }

    void TearDown() override
    {
        m_window.reset();
        YLStoryboard::clearForTesting();
        YLDesignWindowTest::TearDown();
    }

    template <typename Page> Page* page() const
    {
        return qobject_cast<Page*>(m_window->window()->contentViewController());
    }

    // The home page, ready to upload.
    YLDesignHomeViewController* readyHome() const
    {
        auto* home = page<YLDesignHomeViewController>();
        return home && home->viewModel()->isGroupOfSelectedApp() && !home->viewModel()->isLoading() ? home : nullptr;
    }

    // The question of that scene shown over the progress page, if any.
    YLViewController* question(const QString& scene) const
    {
        for (QDialog* sheet : m_window->window()->findChildren<QDialog*>()) {
            if (!sheet->isVisible())
                continue;
            if (auto* shown = sheet->findChild<YLViewController*>(scene))
                return shown;
        }
        return nullptr;
    }

    QString shownQuestions() const
    {
        QStringList names;
        for (QDialog* sheet : m_window->window()->findChildren<QDialog*>()) {
            if (sheet->isVisible()) {
                for (const YLViewController* shown : sheet->findChildren<YLViewController*>())
                    names.append(shown->objectName());
            }
        }
        return names.join(u", "_s);
    }

    // On the home page: the range and the selection, then the upload button.
    void upload(int range, const MSLayerPtr& selected)
    {
        YL_TRY_VERIFY_FOR(readyHome(), 10000);
        YLDesignHomeViewController* home = readyHome();
        ASSERT_TRUE(home);
        m_document->setSelectedLayers(selected ? QList<MSLayerPtr>{selected} : QList<MSLayerPtr>{});
        m_window->handleDocumentAction(YLAppWindow::SelectionChanged, {});
        home->viewModel()->changeUploadType(range);
        QTest::mouseClick(home->findChild<QPushButton*>(u"uploadBtnView"_s), Qt::LeftButton);
        ASSERT_TRUE(page<YLDesignUploadProgressViewController>());
    }

    // Presses the question's button; the page it answers stays until the run ends.
    void answer(const QString& scene, const char* button)
    {
        YL_TRY_VERIFY_FOR(question(scene), 60000);
        YLViewController* shown = question(scene);
        ASSERT_TRUE(shown) << scene.toStdString() << " not shown; shown instead: " << shownQuestions().toStdString();
        EXPECT_EQ(shown->delegate(), page<YLDesignUploadProgressViewController>()) << "asked by the progress page";
        auto* press = shown->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(press) << button;
        QTest::mouseClick(press, Qt::LeftButton);
    }

    // Waits for the success page and goes back home from it.
    void expectSuccessAndGoHome()
    {
        YL_TRY_VERIFY_FOR(page<YLDesignUploadSuccessViewController>() || !page<YLDesignUploadProgressViewController>(),
                          120000);
        auto* success = page<YLDesignUploadSuccessViewController>();
        ASSERT_TRUE(success) << "the run did not end on the success page";
        QTest::mouseClick(success->findChild<QPushButton*>(u"backHomeBtnView"_s), Qt::LeftButton);
    }

    // The document with its current page's artboards, in the design window on its home page.
    QList<MSLayerPtr> showWithDocument()
    {
        // A copy: a run saves a document with unsaved changes where it lies.
        const QString folder = QDir(YLTestSupport::homePath()).filePath(u"documents"_s);
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(u"Multi.sketch"_s);
        QFile::remove(path);
        QList<MSLayerPtr> artboards;
        if (!QFile::copy(YLTestSupport::fixturePath(u"v146-render-artboard-multi.sketch"_s), path))
            return artboards;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        m_document = MSDocumentController::sharedDocumentController()->openDocument(path, true);
        if (!m_document)
            return artboards;
        for (const MSLayerPtr& layer : m_document->currentPage()->layers()) {
            if (dynamic_cast<MSLayerGroup*>(layer.get()))
                artboards.append(layer);
        }
        m_window = std::make_unique<YLDesignWindow>(*m_request);
        m_window->initWindow();
        m_window->showWindow();
        return artboards;
    }

    // The ranges by their place in the range pop-up.
    static constexpr int CurrentPage = 1;
    static constexpr int SelectedArtboards = 2;

    YLHostVersionScope m_host{u"2025.2.1"_s};
    YLLoginTestResources m_resources;
    YLFetchingBrowser m_browser;
    std::unique_ptr<YLDesignWindow> m_window;
    MSDocument* m_document = nullptr;
};

} // namespace

TEST_F(YLDesignProgressQuestionsTest, AnUnchangedArtboardGoesOnAndItsStateIsReplacedOrAdded)
{
    const QList<MSLayerPtr> artboards = showWithDocument();
    ASSERT_GE(artboards.size(), 2);

    // A first upload of one artboard asks nothing.
    upload(SelectedArtboards, artboards.first());
    ASSERT_FALSE(HasFatalFailure());
    expectSuccessAndGoHome();
    ASSERT_FALSE(HasFatalFailure());

    // The same artboard again: nothing changed, so go on; it has a state now, so replace it.
    upload(SelectedArtboards, artboards.first());
    ASSERT_FALSE(HasFatalFailure());
    answer(u"YLDesignDialogContinueViewController"_s, "continueUploadBtnView");
    YL_TRY_VERIFY_FOR(question(u"YLDesignDialogCoverViewController"_s), 60000);
    QTest::mouseClick(question(u"YLDesignDialogCoverViewController"_s)->findChild<QRadioButton*>(u"coverRadioView"_s),
                      Qt::LeftButton);
    answer(u"YLDesignDialogCoverViewController"_s, "continueUploadBtnView");
    expectSuccessAndGoHome();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(std::ranges::any_of(m_standin.received(), [](const YLStandinRequest& request) {
        return request.method == u"PATCH"_s && request.path.contains(u"/page/coverCopyInDir/"_s);
    })) << "the state was replaced";

    // Adding a state instead creates one.
    upload(SelectedArtboards, artboards.first());
    ASSERT_FALSE(HasFatalFailure());
    answer(u"YLDesignDialogContinueViewController"_s, "continueUploadBtnView");
    YL_TRY_VERIFY_FOR(question(u"YLDesignDialogCoverViewController"_s), 60000);
    QTest::mouseClick(question(u"YLDesignDialogCoverViewController"_s)->findChild<QRadioButton*>(u"createRadioView"_s),
                      Qt::LeftButton);
    answer(u"YLDesignDialogCoverViewController"_s, "continueUploadBtnView");
    expectSuccessAndGoHome();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(m_standin.receivedApi(u"PUT"_s, u"page/uploadPageCopyInDir"_s).isEmpty()) << "a state was added";
}

TEST_F(YLDesignProgressQuestionsTest, AVeryLargeArtboardGoesOnAndCloudArtboardsAreDeleted)
{
    const QList<MSLayerPtr> artboards = showWithDocument();
    ASSERT_FALSE(artboards.isEmpty());
    YL_TRY_VERIFY_FOR(readyHome(), 10000);
    const QString appID = readyHome()->viewModel()->selectedAppInfo()->_id;

    // The current page holds a very large artboard, and the cloud holds artboards gone from it: the
    // run asks to go on with the large one, then whether to delete the others.
    const MSLayerPtr big = artboards.last();
    const MSRect frame = big->frame();
    big->setFrame(QRectF(frame.x(), frame.y(), 20000, 10));
    YLDesignCache::setAutoCheckDeletedArtboard(true);
    m_standin.scriptApi(u"POST"_s, u"page/plugin/getOtherPagesCountInApp/"_s + appID, YLStandinReply::ok(2));
    upload(CurrentPage, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    answer(u"YLDesignBigArtboardViewController"_s, "continueBtnView");
    answer(u"YLDesignDialogDeleteViewController"_s, "yesBtnView");
    expectSuccessAndGoHome();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(m_standin.receivedApi(u"POST"_s, u"page/plugin/synchronous"_s).isEmpty()) << "cloud artboards synced";
    YLDesignCache::setAutoCheckDeletedArtboard(false);
}
