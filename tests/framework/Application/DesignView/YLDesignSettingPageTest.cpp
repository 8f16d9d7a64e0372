/*
 * Opens the design settings page in a real window and checks it against the YLDesignCache store. A
 * table ties each checkbox to its store key and its getter, and the page tests loop over that
 * table to compare what is shown, what is read and what is stored. Further tests go through the
 * tips dialogs in two languages and call the view model without any window. The window must be
 * shown before navigating, which showSettings takes care of.
 */
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/View/Setting/YLDesignSettingTipsViewController.h"
#include "Application/Design/View/Setting/YLDesignSettingViewController.h"
#include "Application/Design/ViewModel/YLDesignSettingViewModel.h"
#include "Application/Common/YLURLConfig.h"
#include "YLCore/UIComponent/YLBoxView.h"
#include "YLCore/UIComponent/YLCheckbox.h"

#include "YLDesignPagesTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

// Ties together the widget's object name, its key in the store and the static getter. The getter
// is called anew at each check, so it reports the current state.
struct Option
{
    const char* checkbox;
    const char* key;
    bool (*read)();
};

// The columns cannot be derived from one another: uploadArtboardNumber lacks the "View" ending,
// and its key reads "auto_uploaded". A wrong name makes the lookup fail. The loops cover just what
// is listed, so a new setting needs a row here.
const QList<Option> kOptions{
    {"isUploadHQDesignView", "design_upload_hq_design", &YLDesignCache::isUploadHQDesign},
    {"isUploadHDSliceView", "design_upload_hd_slice", &YLDesignCache::isUploadHDSlice},
    {"isUploadSymbolArtboardView", "design_upload_symbol_artboard", &YLDesignCache::isUploadSymbolArtboard},
    {"isAutoCheckDeletedArtboardView", "design_auto_check_deleted_artboard",
     &YLDesignCache::isAutoCheckDeletedArtboard},
    {"uploadArtboardNumber", "design_auto_uploaded_artboard_number", &YLDesignCache::uploadArtboardNumber},
    {"alwaysCoverOldStateView", "design_always_cover_old_state", &YLDesignCache::alwaysCoverOldState},
    {"identifyByNameView", "design_identify_by_name", &YLDesignCache::identifyByName},
    {"syncPagesOrderView", "design_sync_pages_order", &YLDesignCache::syncPagesOrder},
    {"isMarkVisibleAreaView", "design_mark_visible_area", &YLDesignCache::isMarkVisibleArea},
};

class YLDesignSettingPageTest : public YLDesignDialogPagesTest
{
protected:
    // Shows a window on each call, so a page pointer from an earlier call should be replaced by
    // the one returned here.
    YLDesignSettingViewController* showSettings(const QString& language = I18N_LANG_ZH_CN)
    {
        showWindow(language);
        m_window->navigatorByPath(u"/design/settings"_s, std::nullopt);
        return page<YLDesignSettingViewController>();
    }

    static YLCheckbox* checkbox(QWidget* page, const char* name) { return child<YLCheckbox>(page, name); }

    // ASSERT_TRUE needs a void function, and its failure leaves only this helper; the calling test
    // goes on.
    static void toggle(YLCheckbox* box)
    {
        ASSERT_TRUE(box);
        QTest::mouseClick(box->checkboxWrapView(), Qt::LeftButton, {}, QPoint(8, 8));
    }

    // Tells a stored "off" from a key that was never written, which the getters cannot do because
    // both may read as false.
    static bool stored(const char* key) { return YLDesignCache::getCacheStore()->contains(QString::fromLatin1(key)); }
};

} // namespace

TEST_F(YLDesignSettingPageTest, AFreshStoreShowsOnlyThePageOrderOnAndWritesIt)
{
    // The key must be absent beforehand, otherwise finding it later would not prove that opening
    // the page wrote it.
    ASSERT_FALSE(stored("design_sync_pages_order"));
    YLDesignSettingViewController* settings = showSettings();
    ASSERT_TRUE(settings);
    for (const Option& option : kOptions) {
        SCOPED_TRACE(option.checkbox);
        YLCheckbox* box = checkbox(settings, option.checkbox);
        ASSERT_TRUE(box);
        // The page order is the one option that starts on, and the same flag also predicts which
        // key is stored after opening.
        const bool expectedOn = std::string(option.checkbox) == "syncPagesOrderView";
        EXPECT_EQ(box->checked(), expectedOn);
        EXPECT_EQ(box->checkboxIconView()->isChecked(), expectedOn);
        // The expected title comes from the widget's own titleKey property, so the check holds in
        // whichever language is active.
        EXPECT_EQ(box->checkboxTitle(),
                  YLI18n::localizedString(settings->findChild<YLCheckbox*>(QString::fromLatin1(option.checkbox))
                                              ->property("titleKey")
                                              .toString()));
        // Only the page order is written by opening the page.
        EXPECT_EQ(stored(option.key), expectedOn);
    }
    EXPECT_TRUE(YLDesignCache::syncPagesOrder());
    screenshot(settings, u"design-settings"_s);
}

TEST_F(YLDesignSettingPageTest, EachClickIsStoredAtOnceAndOffStaysStored)
{
    YLDesignSettingViewController* settings = showSettings();
    ASSERT_TRUE(settings);
    for (const Option& option : kOptions) {
        SCOPED_TRACE(option.checkbox);
        YLCheckbox* box = checkbox(settings, option.checkbox);
        // The start value differs, on for the page order and off for the others in a fresh store,
        // so the checks compare with it instead of a fixed value.
        const bool before = option.read();
        toggle(box);
        EXPECT_EQ(option.read(), !before);
        toggle(box);
        EXPECT_EQ(option.read(), before);
        // Turned back, the key is there with its value, not removed.
        EXPECT_TRUE(stored(option.key));
    }
    // Leaving by the back button and coming back shows what was stored.
    toggle(checkbox(settings, "identifyByNameView"));
    click(child(settings, "backBtnView"));
    YL_TRY_VERIFY(isHome());
    settings = showSettings();
    EXPECT_TRUE(checkbox(settings, "identifyByNameView")->checked());
    EXPECT_TRUE(YLDesignCache::identifyByName());
}

TEST_F(YLDesignSettingPageTest, TipsDialogsExplainAndTheDetailPageLeavesTheDialogOpen)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        // Visits are counted per language; without clearing, the second round would start at one.
        m_browser.visits.clear();
        YLDesignSettingViewController* settings = showSettings(language);
        ASSERT_TRUE(settings);
        screenshot(settings, u"design-settings"_s);
        struct Tips
        {
            const char* button;
            const char* scene;
            const char* textKey;
        };
        // All four buttons open the same controller class, so the object name is what tells the
        // dialogs apart.
        for (const Tips& tips : {Tips{"autoDeleteTipsBtnView", "YLDesignSettingAutoDeleteTipsViewController",
                                      "design_view_settings_tips_auto_check_deleted_artboard"},
                                 Tips{"closeCoverTipsBtnView", "YLDesignSettingCloseCoverTipsViewController",
                                      "design_view_settings_tips_auto_always_cover_old_state"},
                                 Tips{"identifyByNameTipsBtnView", "YLDesignSettingIdentifyByNameTipsViewController",
                                      "design_view_settings_tips_auto_identify_by_name"},
                                 Tips{"markAreaTipsBtnView", "YLDesignSettingMarkAreaTipsViewController",
                                      "design_view_settings_tips_auto_mark_visible_area"}}) {
            SCOPED_TRACE(tips.scene);
            click(child(settings, tips.button));
            auto* shown = dialog<YLDesignSettingTipsViewController>();
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->objectName(), QString::fromLatin1(tips.scene));
            EXPECT_EQ(child<QLabel>(shown, "tipsTextView")->text(), text(tips.textKey));
            screenshot(shown, QString::fromLatin1(tips.scene));
            // The button is optional within the loop. The count of one visit after the loop proves
            // that exactly one of the four dialogs offers it.
            if (auto* detail = child<QPushButton>(shown, "viewDetailBtnView")) {
                click(detail);
                ASSERT_EQ(m_browser.visits.size(), 1);
                // The expected address is built from the current login state, so it follows the
                // language, domain and login type in use.
                const YLURLSet urls =
                    YLURLConfig::getURLs(YLLoginCache::userLang().value_or(QString()), YLLoginCache::userDomain(),
                                         YLLoginCache::loginType() == LOGIN_TYPE_PD);
                EXPECT_EQ(m_browser.visits.first().url, QUrl(urls.value(u"identifyByNameHelper"_s)));
                // The same pointer must come back: following the link neither closes nor replaces
                // the dialog.
                EXPECT_EQ(dialog<YLDesignSettingTipsViewController>(), shown);
            }
            click(child(shown, "okBtnView"));
            // The dialog must be gone before the next round, or the lookup by type could return
            // the old one.
            YL_TRY_VERIFY(shownDialogs() == 0);
        }
        EXPECT_EQ(m_browser.visits.size(), 1);
        m_window.reset();
    }
}

// Settings are named by view model property here, such as isUploadHDSlice, and not by store key.
// An unknown name leaves no entry in the store, while a known one updates both the view model and
// the cache.
TEST(YLDesignSettingViewModelTest, AnUnknownSettingChangesNothing)
{
    YLDesignSettingViewModel viewModel;
    viewModel.getCacheSettings();
    viewModel.changeSetting(u"isUploadEverything"_s, true);
    EXPECT_FALSE(YLDesignCache::getCacheStore()->contains(u"isUploadEverything"_s));
    viewModel.changeSetting(u"isUploadHDSlice"_s, true);
    EXPECT_TRUE(viewModel.isUploadHDSlice);
    EXPECT_TRUE(YLDesignCache::isUploadHDSlice());
}
