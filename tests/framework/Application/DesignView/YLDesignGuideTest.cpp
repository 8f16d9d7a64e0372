/*
 * Walks the design window's guide from its invitation through the five step popovers and checks
 * when it is over for good. GuideHome is registered as the home scene, so the guide's pages report
 * to it as their delegate; it replaces the popover at each step and records which ones it showed.
 * Finishing and skipping both store the flag, while closing the window does not, so the guide is
 * offered again. openGuide() opens the invitation only while the flag allows it, which is how the
 * tests see whether it comes back.
 */
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/View/Guide/YLDesignGuideDelegate.h"
#include "Application/Design/View/Guide/YLDesignGuideDialogViewController.h"
#include "Application/Design/View/Guide/YLDesignGuideStepViewController.h"

#include "YLDesignPagesTestSupport.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The position in this list is the step number that nextStepGuide() receives, so the order is part
// of what the tests check.
const QStringList kSteps{u"YLDesignGuideTeamViewController"_s, u"YLDesignGuideGroupViewController"_s,
                         u"YLDesignGuideRangeViewController"_s, u"YLDesignGuideDeviceViewController"_s,
                         u"YLDesignGuideSettingViewController"_s};

// Takes the home page's part in the guide: it shows each step next to itself and stores the outcome.
class GuideHome final : public YLViewController, public YLDesignGuideDelegate
{
public:
    // Becomes null by itself when the popover is deleted, which the tests read as "no step is
    // showing".
    QPointer<YLViewController> popover;
    QStringList shown;

    void nextStepGuide(int step) override
    {
        // The previous step goes before the next scene is made, so two popovers never stand side
        // by side.
        dismiss();
        const auto scene = YLStoryboard::instantiateController(u"YLDesignGuideView"_s, kSteps.value(step));
        if (!scene)
            return;
        popover = qobject_cast<YLViewController*>(*scene);
        // The home page now owns the popover, so closing the window in the middle of the guide
        // removes it too. QWidget::setParent() leaves a widget hidden, hence the show() further
        // down.
        popover->setParent(this);
        popover->setDelegate(this);
        popover->setWindow(window());
        popover->loadViewIfNeeded();
        popover->move(20, 60);
        popover->show();
        shown.append(popover->objectName());
    }
    void viewGuideDone() override { finish(); }
    void skipGuide() override { finish(); }

private:
    void dismiss()
    {
        if (popover)
            delete popover.data();
    }
    void finish()
    {
        dismiss();
        YLDesignCache::setShowGuide(false);
    }
};

class YLDesignGuideTest : public YLDesignDialogPagesTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, so that nothing it registers can take the place of GuideHome.
        YLDesignDialogPagesTest::SetUp();
        YLStoryboard::registerScene(u"YLDesignView"_s, u"YLDesignHomeViewController"_s, [] { return new GuideHome; });
    }

    GuideHome* openGuide(const QString& language = I18N_LANG_ZH_CN)
    {
        showWindow(language);
        auto* home = page<GuideHome>();
        if (home && YLDesignCache::showGuide())
            home->openDialog(u"YLDesignGuideView"_s, u"YLDesignGuideDialogViewController"_s);
        return home;
    }

    // Looks for the stored key itself. showGuide() alone could not tell "never answered" from a
    // stored value that still allows the guide.
    static bool flagStored() { return YLDesignCache::getCacheStore()->contains(u"design_show_guide"_s); }
};

} // namespace

TEST_F(YLDesignGuideTest, FinishingWalksTheFiveStepsAndIsFinal)
{
    GuideHome* home = openGuide();
    ASSERT_TRUE(home);
    auto* invite = dialog<YLDesignGuideDialogViewController>();
    ASSERT_TRUE(invite);
    click(child(invite, "okBtnView"));
    YL_TRY_VERIFY(shownDialogs() == 0);
    // Steps 0 to 3 offer Next and no Done; the fifth, checked after the loop, offers Done and no
    // Skip.
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(home->popover);
        EXPECT_FALSE(child(home->popover, "doneBtnView"));
        click(child(home->popover, "nextBtnView"));
    }
    ASSERT_TRUE(home->popover);
    EXPECT_FALSE(child(home->popover, "skipBtnView"));
    // Reaching the last step is not enough: nothing is stored until Done is clicked.
    EXPECT_FALSE(YLDesignCache::getCacheStore()->contains(u"design_show_guide"_s));
    click(child(home->popover, "doneBtnView"));
    EXPECT_EQ(home->shown, kSteps);
    EXPECT_FALSE(home->popover);
    EXPECT_FALSE(YLDesignCache::showGuide());

    // Not again, also not after the plug-in's cache is cleared.
    YLDesignCache::clear();
    m_window.reset();
    openGuide();
    EXPECT_EQ(shownDialogs(), 0);
}

TEST_F(YLDesignGuideTest, SkipOnTheFirstStepEndsItAsFinally)
{
    GuideHome* home = openGuide();
    ASSERT_TRUE(home);
    click(child(dialog<YLDesignGuideDialogViewController>(), "okBtnView"));
    ASSERT_TRUE(home->popover);
    click(child(home->popover, "skipBtnView"));
    EXPECT_EQ(home->shown, QStringList{kSteps.first()});
    EXPECT_FALSE(home->popover);
    EXPECT_TRUE(flagStored());
    EXPECT_FALSE(YLDesignCache::showGuide());
    YLDesignCache::clear();
    EXPECT_FALSE(YLDesignCache::showGuide());
}

TEST_F(YLDesignGuideTest, ClosingTheWindowMidGuideLeavesItToStartAgain)
{
    GuideHome* home = openGuide();
    ASSERT_TRUE(home);
    click(child(dialog<YLDesignGuideDialogViewController>(), "okBtnView"));
    click(child(home->popover, "nextBtnView"));
    ASSERT_TRUE(home->popover);
    // Neither closing nor destroying the window calls the delegate's finish or skip, so no outcome
    // is stored.
    m_window->closeWindow();
    m_window.reset();
    EXPECT_FALSE(flagStored());
    EXPECT_TRUE(YLDesignCache::showGuide());
    // Next time it starts from the invitation.
    openGuide();
    EXPECT_TRUE(dialog<YLDesignGuideDialogViewController>());
}

TEST_F(YLDesignGuideTest, EachSceneInBothLanguages)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        GuideHome* home = openGuide(language);
        ASSERT_TRUE(home);
        auto* invite = dialog<YLDesignGuideDialogViewController>();
        ASSERT_TRUE(invite);
        EXPECT_EQ(child<QLabel>(invite, "guideTitleView")->text(), text("design_view_guide_dialog_title"));
        screenshot(invite, u"design-guide-dialog"_s);
        click(child(invite, "okBtnView"));
        for (int step = 0; step < 5; ++step) {
            ASSERT_TRUE(home->popover);
            // The longer English texts make each popover 16 points taller; a text that needs more
            // room makes it taller still.
            EXPECT_GE(home->popover->height(), language == I18N_LANG_EN_US ? 132 : 116);
            screenshot(home->popover, kSteps[step]);
            // The last step is left without Done, so the guide stays unfinished; the key is still
            // removed below so that the next language surely starts from the invitation.
            if (step < 4)
                click(child(home->popover, "nextBtnView"));
        }
        m_window.reset();
        YLDesignCache::getCacheStore()->remove(u"design_show_guide"_s);
    }
}
