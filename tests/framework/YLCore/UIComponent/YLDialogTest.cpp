/*
 * Opens dialogs from a page in a test window and checks what they receive, where they appear and
 * when they are released. The fixture registers scenes, starts the window and navigates to a home
 * page, which acts as the opener. The recording page notes what it had when its view loaded, so
 * the order of setup can be checked afterwards. Closing is checked by waiting for a guarded
 * pointer to become null.
 */
#include "YLCore/UIComponent/YLDialog.h"

#include "YLCore/UIComponent/YLMessage.h"
#include "framework/YLCore/YLTestPages.h"
#include "support/YLLogCapture.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class YLDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The scenes have to be registered before the navigation below, which looks its page up
        // among them.
        registerTestScenes();
        m_window.initWindow();
        m_window.navigatorByPath(u"/test/home"_s, std::nullopt);
        m_opener = currentPage(m_window);
        ASSERT_TRUE(m_opener);
    }
    void TearDown() override
    {
        // Messages and registered scenes are shared beyond this fixture, so both are cleared to
        // keep them out of the next test. The window, a member, is destroyed after this.
        YLMessage::resetForTesting();
        YLStoryboard::clearForTesting();
    }

    YLTestWindow m_window;
    YLRecordingPage* m_opener = nullptr;
};

TEST_F(YLDialogTest, TheDialogGetsItsParameterOpenerAndWindowBeforeItLoads)
{
    auto* dialog = dynamic_cast<YLRecordingPage*>(
        YLDialog::openDialog(m_opener, u"YLTestView"_s, u"YLTestDialogViewController"_s, u"team-7"_s));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->seen.wasDialog) << "marked as a dialog before its view loads";
    EXPECT_TRUE(dialog->seen.hadDelegate);
    EXPECT_TRUE(dialog->seen.hadWindow);
    ASSERT_TRUE(dialog->seen.params.has_value());
    // The bare value arrives wrapped in a map under the key dialogParam.
    EXPECT_EQ(*dialog->seen.params, (QVariantMap{{u"dialogParam"_s, u"team-7"_s}}));
    EXPECT_EQ(dialog->delegate(), m_opener);
    EXPECT_EQ(dialog->window(), &m_window);
    auto* sheet = qobject_cast<QDialog*>(dialog->parentWidget());
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), m_window.window());

    dialog->successMsg(u"shown in the opener's window"_s);
    ASSERT_EQ(YLMessage::shownItems().size(), 1);
    // The message goes to the box of the opener's window, not to the sheet.
    EXPECT_EQ(YLMessage::shownItems().first().itemBoxView->parentWidget(), m_window.messageBoxView());
    YLTestSupport::saveScreenshot(sheet, u"YLDialog-sheet"_s);
}

TEST_F(YLDialogTest, WithoutAParameterTheDialogHasNoParametersAtAll)
{
    auto* dialog =
        dynamic_cast<YLRecordingPage*>(m_opener->openDialog(u"YLTestView"_s, u"YLTestDialogViewController"_s));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->seen.params.has_value());
}

TEST_F(YLDialogTest, ADialogClosesItselfAndIsReleased)
{
    QPointer<YLViewController> dialog = m_opener->openDialog(u"YLTestView"_s, u"YLTestDialogViewController"_s);
    ASSERT_TRUE(dialog);
    dialog->closeDialog(nullptr);
    // QPointer turns null when the object is destroyed. The check waits, since the release need
    // not happen within the close call.
    YL_TRY_VERIFY(dialog.isNull());
}

TEST_F(YLDialogTest, TheOpenerClosesItsDialog)
{
    QPointer<YLViewController> dialog = m_opener->openDialog(u"YLTestView"_s, u"YLTestDialogViewController"_s);
    m_opener->closeDialog(dialog);
    YL_TRY_VERIFY(dialog.isNull());
}

TEST_F(YLDialogTest, ADialogThatOutlivesItsOpenerReportsToNothing)
{
    QPointer<YLViewController> dialog = m_opener->openDialog(u"YLTestView"_s, u"YLTestDialogViewController"_s);
    m_window.navigatorByPath(u"/test/other"_s, std::nullopt);
    // Leaving the page removes the opener. The dialog must still exist and its delegate must read
    // as null, not as a stale pointer.
    YL_TRY_VERIFY(dialog && dialog->delegate() == nullptr);
}

TEST_F(YLDialogTest, AMissingSceneOpensNothingAndSaysWhichPartIsMissing)
{
    YLLogCapture log;
    EXPECT_EQ(m_opener->openDialog(u"YLTestView"_s, u"YLNoSuchDialog"_s), nullptr);
    EXPECT_TRUE(log.contains(u"view controller is not found!"_s));
    EXPECT_EQ(m_opener->openDialog(u"YLNoSuchView"_s, u"YLTestDialogViewController"_s), nullptr);
    EXPECT_TRUE(log.contains(u"storyboard is not found!"_s));
    // A failed lookup must not leave an empty sheet behind under the window.
    EXPECT_TRUE(m_window.window()->findChildren<QDialog*>().isEmpty());
}

} // namespace
