/*
 * Runs the design window's real pages, dialogs and guide in three languages and checks that no
 * text is cut off or runs into another. Each test loops over the languages, builds a new window
 * with showHome or showWindow, drives it by clicks or direct calls, and passes what is shown to
 * expectReadable, which waits for loading to end, takes a picture and measures the texts. The
 * window is kept in m_window and is reset at the end of each pass, so one language leaves no
 * widgets to the next. The guide test also checks where each popover sits and which colours are
 * painted.
 */
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/Model/YLDesignTeamInfo.h"
#include "Application/Design/View/Guide/YLDesignGuideStepViewController.h"
#include "Application/Design/View/Notice/YLDesignPluginUpgradeDelegate.h"
#include "Application/Design/View/Notice/YLDesignPluginUpgradeViewController.h"
#include "Application/Design/View/Select/YLDesignSelectAppViewController.h"
#include "Application/Design/View/Select/YLDesignSelectCreateViewController.h"
#include "Application/Design/View/Select/YLDesignSelectGroupViewController.h"
#include "Application/Design/View/YLDesignHomeViewController.h"
#include "Application/Design/View/YLDesignScenes.h"
#include "Application/Design/ViewModel/YLDesignTreeSelectorViewModel.h"

#include "YLDesignPagesTestSupport.h"
#include "support/YLTextFit.h"

#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A text's length changes with its language, so each test repeats its whole flow for every entry.
const QString kLanguages[] = {I18N_LANG_ZH_CN, I18N_LANG_ZH_TW, I18N_LANG_EN_US};

// The ampersand in the name brings a character that Qt can take as a mnemonic mark into the
// dialogs that show this team.
YLDesignTeamInfo team()
{
    YLDesignTeamInfo info;
    info.id = u"team-9"_s;
    info.name = u"R&D"_s;
    info.license.version = u"pro"_s;
    return info;
}

// Takes what the small upgrade page hands on.
class UpgradeOwner final : public QObject, public YLDesignPluginUpgradeDelegate
{
public:
    // Appending rather than overwriting lets the test tell a single hand-over from a repeated one.
    QList<QVariantMap> received;
    void upgradePluginNow(const QVariantMap& versionInfo) override { received.append(versionInfo); }
};

// The real pages of the design window, as a person sees them once they have settled.
class YLDesignPagesLookTest : public YLDesignDialogPagesTest
{
protected:
    // The guide is off by default so that its dialog does not lie over the pages being measured;
    // the guide test turns it on again for itself.
    void SetUp() override
    {
        YLDesignDialogPagesTest::SetUp();
        YLDesignCache::setShowGuide(false);
        YLStoryboard::registerScene(YLDesignScenes::Storyboard, u"YLDesignHomeViewController"_s,
                                    [] { return new YLDesignHomeViewController; });
    }

    // The design window on its real home page, once teams, app and groups have loaded.
    YLDesignHomeViewController* showHome(const QString& language)
    {
        // Both language settings are made before the window exists, so its pages are built in the
        // language under test.
        YLI18n::changeLanguage(language);
        YLLoginCache::setUserLang(language);
        m_window = std::make_unique<YLDesignWindow>(*m_request);
        m_window->initWindow();
        m_window->showWindow();
        auto* home = page<YLDesignHomeViewController>();
        // Google Test's ASSERT macros need a void function, so a missing home page is reported as
        // null and the caller must assert on it.
        if (!home)
            return nullptr;
        // Both conditions have to hold at once: the groups belong to the app now selected, and no
        // load is still running.
        YL_TRY_VERIFY_FOR(home->viewModel()->isGroupOfSelectedApp() && !home->viewModel()->isLoading(), 10000);
        return home;
    }

    // Waits until no loading overlay is left on the page or its parents, then photographs it and
    // finds every text that does not fit its frame or runs into another.
    void expectReadable(QWidget* shown, const QString& shot)
    {
        // A failed assertion leaves this helper only. The calling test goes on, so it has to check
        // the pointer itself before using it further.
        ASSERT_TRUE(shown) << shot.toStdString();
        // An overlay may sit on a nested page, on the page itself or on a page around it.
        // findChildren leaves out the widget it is called on, so the upward walk starts at the
        // shown widget. The list is rebuilt at each poll and so takes in pages made during the
        // wait.
        const auto overlays = [shown] {
            QList<YLViewController*> pages = shown->findChildren<YLViewController*>();
            for (QWidget* at = shown; at; at = at->parentWidget()) {
                if (auto* page = qobject_cast<YLViewController*>(at))
                    pages.append(page);
            }
            return std::ranges::any_of(pages, [](const YLViewController* page) { return page->loadingView(); });
        };
        // Once the overlays are gone, the queued events are run so that pending layout and paint
        // work is done before the picture is taken.
        YL_TRY_VERIFY(!overlays());
        QCoreApplication::processEvents();
        screenshot(shown, shot);
        const QStringList cut = YLTestSupport::cutTexts(shown);
        EXPECT_TRUE(cut.isEmpty()) << shot.toStdString() << " cuts:\n" << cut.join(u'\n').toStdString();
        const QStringList crossing = YLTestSupport::overlappingTexts(shown);
        EXPECT_TRUE(crossing.isEmpty()) << shot.toStdString() << " overlaps:\n" << crossing.join(u'\n').toStdString();
    }
};

} // namespace

// Walks through one window per language: home, app picker, create-app dialog, home again, group
// picker, create-group dialog. The document is opened once and serves every pass.
TEST_F(YLDesignPagesLookTest, TheHomePageAndItsPickersFitInEachLanguage)
{
    openFixture(u"v139-sample-file.sketch"_s);
    for (const QString& language : kLanguages) {
        SCOPED_TRACE(language.toStdString());
        YLDesignHomeViewController* home = showHome(language);
        ASSERT_TRUE(home);
        expectReadable(m_window->window(), u"design-look-home"_s);
        // The version button with its dot, as a newer plug-in shows it.
        home->updateView(DESIGN_UPDATE_VIEW_HOME_UPGRADE_PLUGIN, {});
        expectReadable(m_window->window(), u"design-look-home-upgrade"_s);

        click(child(home, "appSelectorView"));
        auto* apps = page<YLDesignSelectAppViewController>();
        ASSERT_TRUE(apps);
        // The picker page can exist before its tree is shown, so the picture waits for the tree.
        YL_TRY_VERIFY(!apps->treeView()->isHidden());
        expectReadable(m_window->window(), u"design-look-select-app"_s);
        apps->addByRoot();
        expectReadable(dialog<YLDesignSelectCreateViewController>(), u"design-look-create-app"_s);
        dialog<YLDesignSelectCreateViewController>()->closeDialog(nullptr);
        // The dialog has to be gone before the flow returns to the home page, or it would still
        // count as shown there.
        YL_TRY_VERIFY(shownDialogs() == 0);
        apps->goBackHome();

        // Going back may put a new home page in place, so the pointer is fetched again and the
        // loaded state awaited as in showHome.
        home = page<YLDesignHomeViewController>();
        ASSERT_TRUE(home);
        YL_TRY_VERIFY(home->viewModel()->isGroupOfSelectedApp() && !home->viewModel()->isLoading());
        // Taken while the home page is current, because its groups are still needed after the
        // picker has taken the page's place.
        YLDesignHomeViewModel* homeModel = home->viewModel();
        click(child(home, "groupSelectorView"));
        auto* groups = page<YLDesignSelectGroupViewController>();
        ASSERT_TRUE(groups);
        expectReadable(m_window->window(), u"design-look-select-group"_s);
        // The picker's tree rows are built from the home model's groups, and the first row gets
        // the new child. The list must not be empty, as first() requires an element.
        groups->rowAddAction(groups->viewModel()->buildTreeDataByGroup(homeModel->groupInfos(), 1).first());
        expectReadable(dialog<YLDesignSelectCreateViewController>(), u"design-look-create-group"_s);
        m_window.reset();
    }
}

// Follows the guide from its opening dialog through steps 0 to 4, checking place, opacity and
// stacking at each step, and then checks that skipping ends it too.
TEST_F(YLDesignPagesLookTest, TheGuideIsAnOpaquePopoverAtEachControlAndItsButtonsLeadOn)
{
    for (const QString& language : kLanguages) {
        SCOPED_TRACE(language.toStdString());
        // Finishing the guide stores that it is not to be shown again, so the flag is set anew for
        // each language before the window opens.
        YLDesignCache::setShowGuide(true);
        YLDesignHomeViewController* home = showHome(language);
        ASSERT_TRUE(home);
        // The loop uses the step number as index into this table, so the rows must stay in step
        // order. Only the last control has its popover above it.
        const struct
        {
            const char* anchor;
            int anchorWidth;
            bool below;
        } steps[] = {{"teamSelectorView", 50, true},
                     {"groupSelectorView", 50, true},
                     {"uploadTypeSelectorView", 50, true},
                     {"deviceTypeSelectorView", 50, true},
                     {"moreMenuBtnView", 20, false}};
        YL_TRY_VERIFY(dialog<YLViewController>());
        YLViewController* invite = nullptr;
        // findChildren returns hidden dialogs as well, so only a visible one is searched for the
        // guide's first page by object name.
        for (QDialog* sheet : m_window->window()->findChildren<QDialog*>()) {
            if (sheet->isVisible())
                invite = sheet->findChild<YLViewController*>(u"YLDesignGuideDialogViewController"_s);
        }
        expectReadable(invite, u"design-look-guide-dialog"_s);
        // Its button opens the first step.
        click(child(invite, "okBtnView"));
        for (int step = 0; step < 5; ++step) {
            SCOPED_TRACE(step);
            // Asking the home page again on each pass shows that the click ending the previous
            // pass really led to this step.
            auto* popover = qobject_cast<YLDesignGuideStepViewController*>(home->guideViewController());
            ASSERT_TRUE(popover);
            ASSERT_EQ(popover->step(), step);
            ASSERT_TRUE(popover->isVisible());
            // The arrow's tip touches the middle of the anchor rectangle's edge.
            QWidget* anchor = child(home, steps[step].anchor);
            // mapTo gives the control's corner in the home page's coordinates, so it can be
            // compared with the popover's position.
            const QRect anchorRect(anchor->mapTo(home, QPoint(0, 0)), QSize(steps[step].anchorWidth, anchor->height()));
            // QRect::bottom() is the last row inside the rectangle. A control at y 100 with height
            // 20 has bottom 119, so a popover below it must start at 120; one above must end on
            // the row just before the control's top.
            if (steps[step].below)
                EXPECT_EQ(popover->y(), anchorRect.bottom() + 1);
            else
                EXPECT_EQ(popover->geometry().bottom() + 1, anchorRect.top());
            // Opaque: the margin of the panel shows the panel's colour, not the page beneath.
            const QImage look = m_window->window()->grab().toImage();
            // The panel is moved from the popover's coordinates into the window's, because the
            // grabbed image shows the whole window.
            const QRect panel = popover->panelRect().translated(popover->mapTo(m_window->window(), QPoint(0, 0)));
            const QColor fill = popover->palette().color(QPalette::Base);
            for (const QPoint& at :
                 {QPoint(panel.left() + 4, panel.center().y()), QPoint(panel.right() - 4, panel.center().y()),
                  QPoint(panel.center().x(), panel.bottom() - 3)}) {
                // The image is in device pixels and the points are logical: at a ratio of 2 the
                // point (10, 20) is read at (20, 40).
                EXPECT_EQ(look.pixelColor(at * look.devicePixelRatio()).rgb(), fill.rgb()) << at.x() << "," << at.y();
            }
            // Qt draws siblings in the order of the parent's child list, so the last child lies on
            // top.
            EXPECT_EQ(popover->parentWidget()->children().last(), popover) << "drawn above the page";
            expectReadable(popover, u"design-look-guide-step-%1"_s.arg(step));
            screenshot(m_window->window(), u"design-look-guide-on-home-%1"_s.arg(step));
            // Steps 0 to 3 lead on through the next button; step 4 has the done button, after
            // which no guide may be left.
            click(child(popover, step < 4 ? "nextBtnView" : "doneBtnView"));
        }
        EXPECT_FALSE(home->guideViewController());
        EXPECT_FALSE(YLDesignCache::showGuide());

        // Skip on the first step ends the guide as well.
        YLDesignCache::setShowGuide(true);
        // Opens the first step directly on the same home page, without the opening dialog.
        home->nextStepGuide(0);
        click(child(home->guideViewController(), "skipBtnView"));
        EXPECT_FALSE(home->guideViewController());
        EXPECT_FALSE(YLDesignCache::showGuide());
        m_window.reset();
    }
}

// Goes through pages reached by path, then dialogs opened by scene, then the small upgrade page
// outside the window.
TEST_F(YLDesignPagesLookTest, NoticesAndDialogsFitInEachLanguage)
{
    const QVariantMap upgradeInfo{{u"version"_s, u"5.1.0"_s},
                                  {u"updateLog"_s, u"Faster uploads\nFixes"_s},
                                  {u"downloadURL"_s, u"https://d.example/p.zip"_s}};
    const QJsonArray states{
        QJsonObject{{u"_id"_s, u"state-1"_s}, {u"name"_s, u"Home v1"_s}, {u"imageURL"_s, u"/images/home-1.png"_s}},
        QJsonObject{{u"_id"_s, u"state-2"_s}, {u"name"_s, u"R&D v2"_s}, {u"imageURL"_s, u"/images/home-2.png"_s}}};
    const QVariantMap coverInfo{{u"states"_s, states.toVariantList()}, {u"artboardName"_s, u"Home"_s}};
    const QVariant teamInfo = QVariant::fromValue(team());
    // Each row is a scene and the parameter it opens with, whose type differs by scene: a map, a
    // text, a number or nothing. One scene stands twice to show two of its states.
    const struct
    {
        const char* scene;
        QVariant param;
    } dialogs[] = {
        {"YLDesignUpgradeTeamTipViewController", QVariantMap{{u"state"_s, 1}, {u"teamInfo"_s, teamInfo}}},
        {"YLDesignUpgradeTeamTipViewController", QVariantMap{{u"state"_s, 2}, {u"teamInfo"_s, teamInfo}}},
        {"YLDesignCreateAppLimitViewController", QVariantMap{{u"state"_s, 1}, {u"teamInfo"_s, teamInfo}}},
        {"YLDesignPluginUpgradeInfoViewController", upgradeInfo},
        {"YLDesignDialogContinueViewController", {}},
        {"YLDesignBigArtboardViewController", u"Banner"_s},
        {"YLDesignDialogCoverViewController", coverInfo},
        {"YLDesignDialogDeleteViewController", 4},
        {"YLDesignCoverUploadTipsViewController", {}},
        {"YLDesignDialogPreviewImageViewController", QVariantMap{{u"imageURL"_s, u"/images/none.png"_s}}},
        {"YLDesignSettingAutoDeleteTipsViewController", {}},
        {"YLDesignSettingCloseCoverTipsViewController", {}},
        {"YLDesignSettingIdentifyByNameTipsViewController", {}},
        {"YLDesignSettingMarkAreaTipsViewController", {}},
    };
    const struct
    {
        const char* path;
        QVariantMap params;
        const char* shot;
    } pages[] = {
        {"/design/noteam", {{u"userInfo"_s, QVariantMap{{u"name"_s, u"Ana & Bo"_s}}}}, "noteam"},
        {"/design/exceedLimit", {{u"state"_s, 1}, {u"teamInfo"_s, teamInfo}}, "exceed-limit"},
        {"/design/forceUpdate", {{u"downloadURL"_s, u"https://d.example/p.zip"_s}}, "force-update"},
        {"/design/settings", {}, "settings"},
    };
    for (const QString& language : kLanguages) {
        SCOPED_TRACE(language.toStdString());
        showWindow(language);
        for (const auto& row : pages) {
            m_window->navigatorByPath(QString::fromLatin1(row.path), row.params);
            expectReadable(m_window->window(), u"design-look-"_s + QString::fromLatin1(row.shot));
        }
        // The page left by the last navigation serves as the opener of all the dialogs.
        auto* opener = qobject_cast<YLViewController*>(content());
        ASSERT_TRUE(opener);
        int index = 0;
        for (const auto& row : dialogs) {
            const QString scene = QString::fromLatin1(row.scene);
            SCOPED_TRACE(row.scene);
            YLViewController* shown = opener->openDialog(u"YLDesignView"_s, scene, row.param);
            // The running number keeps pictures apart when a scene repeats: the first two rows
            // share a scene and end in 0 and 1.
            expectReadable(shown, u"design-look-%1-%2"_s.arg(scene).arg(index++));
            // After a null dialog expectReadable has recorded the failure, but the loop goes on,
            // so the pointer is checked here.
            if (shown)
                shown->closeDialog(nullptr);
            YL_TRY_VERIFY(shownDialogs() == 0);
        }

        // The small upgrade page hands what it was given to its owner.
        const YLResult<QWidget*> made =
            YLStoryboard::instantiateController(u"YLDesignView"_s, u"YLDesignPluginUpgradeViewController"_s);
        ASSERT_TRUE(made);
        // The page is made without a window around it, so the test owns it and deletes it at the
        // end of the pass.
        std::unique_ptr<YLDesignPluginUpgradeViewController> upgrade(
            qobject_cast<YLDesignPluginUpgradeViewController*>(*made));
        ASSERT_TRUE(upgrade);
        UpgradeOwner owner;
        // Delegate and parameters are in place before the view loads, so loading can already use
        // them.
        upgrade->setDelegate(&owner);
        upgrade->setViewRouterParams(upgradeInfo);
        upgrade->loadViewIfNeeded();
        upgrade->show();
        // The page is 96 wide in English and 80 in both Chinese languages.
        EXPECT_EQ(upgrade->width(), language == I18N_LANG_EN_US ? 96 : 80);
        EXPECT_EQ(child<QPushButton>(upgrade.get(), "upgradeBtnView")->text(),
                  text("design_view_upgrade_plugin_button_upgrade_now"));
        expectReadable(upgrade.get(), u"design-look-plugin-upgrade-page"_s);
        click(child(upgrade.get(), "upgradeBtnView"));
        // One click must give exactly one hand-over, carrying the same version details the page
        // was given.
        ASSERT_EQ(owner.received.size(), 1);
        EXPECT_EQ(owner.received.first(), upgradeInfo);
        m_window.reset();
    }
}
