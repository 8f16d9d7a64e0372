/*
 * Builds the upload settings page, a fixed column of checkboxes in three titled sections, some
 * with a button that opens an explaining sheet. Each checkbox carries its setting name and title
 * key as dynamic properties, so one change handler and one labelling loop serve them all. State
 * starts in the view model, is copied into the checkboxes while the page is built, and goes back
 * through checkStateChange on a change. The view model must therefore exist and have read its
 * cached settings before the first checkbox is added.
 */
#include "Application/Design/View/Setting/YLDesignSettingViewController.h"

#include "Application/Design/ViewModel/YLDesignSettingViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/UIComponent/YLCheckbox.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Written in addCheckbox and read back later: the setting name in checkStateChange, the title key
// in updateLocalizedString. Both sides must use these constants, since a misspelt property name
// just reads back as an invalid QVariant.
const char* const SettingNameProperty = "settingName";
const char* const TitleKeyProperty = "titleKey";

// Maps a setting name to the key of its checkbox title. The table is built on the first call and
// kept. A name that is not listed gives an empty key, so a new option needs an entry here as well
// as an addCheckbox call.
QString titleKeyFor(const QString& settingName)
{
    static const QHash<QString, QString> keys{
        {u"isUploadHQDesign"_s, u"design_view_settings_checkbox_upload_hq_design"_s},
        {u"isUploadHDSlice"_s, u"design_view_settings_checkbox_upload_hd_slice"_s},
        {u"isUploadSymbolArtboard"_s, u"design_view_settings_checkbox_upload_symbol_artboard"_s},
        {u"isAutoCheckDeletedArtboard"_s, u"design_view_settings_checkbox_auto_check_deleted_artboard"_s},
        {u"uploadArtboardNumber"_s, u"design_view_settings_checkbox_upload_artboard_number"_s},
        {u"alwaysCoverOldState"_s, u"design_view_settings_checkbox_always_cover_old_state"_s},
        {u"identifyByName"_s, u"design_view_settings_checkbox_identify_by_name"_s},
        {u"syncPagesOrder"_s, u"design_view_settings_checkbox_sync_pages_order"_s},
        {u"isMarkVisibleArea"_s, u"design_view_settings_checkbox_mark_visible_area"_s},
    };
    return keys.value(settingName);
}

} // namespace

YLDesignSettingViewController::YLDesignSettingViewController(QWidget* parent) : YLViewController(parent) {}

YLDesignSettingViewController::~YLDesignSettingViewController() = default;

YLDesignSettingViewModel* YLDesignSettingViewController::viewModel() const
{
    return m_viewModel;
}

// Creates one row and ties it to a setting. The setting name must match the one the view model
// uses, because it serves both to read the first state here and to store later changes. The label
// is left unset until updateLocalizedString.
YLCheckbox* YLDesignSettingViewController::addCheckbox(const QString& objectName, const QString& settingName, int y)
{
    auto* checkbox = new YLCheckbox(this);
    checkbox->setObjectName(objectName);
    checkbox->setGeometry(16, y, 268, 22);
    checkbox->setProperty(SettingNameProperty, settingName);
    checkbox->setProperty(TitleKeyProperty, titleKeyFor(settingName));
    checkbox->setDelegate(this);
    // The value is read once and given to both calls, so they cannot disagree.
    const bool on = m_viewModel->setting(settingName);
    checkbox->setChecked(on);
    checkbox->changeCheckState(on);
    return checkbox;
}

// The button is 18 high and starts 2 below the row's top, which centres it on a checkbox 22 high:
// for y = 160 it covers 162 to 180 inside 160 to 182.
QPushButton* YLDesignSettingViewController::addTipsButton(const QString& objectName, int x, int y)
{
    QPushButton* button = YLPageKit::linkButton(this, objectName, QRect(x, y + 2, 18, 18));
    button->setText(u"ⓘ"_s);
    return button;
}

void YLDesignSettingViewController::viewDidLoad()
{
    setObjectName(u"YLDesignSettingViewController"_s);
    resize(300, 473);
    m_viewModel = new YLDesignSettingViewModel(this);
    // The cached settings are read before any addCheckbox call, since each checkbox takes its
    // first state from the view model.
    m_viewModel->getCacheSettings();

    m_backBtnView = YLPageKit::linkButton(this, u"backBtnView"_s, QRect(8, 10, 24, 24));
    m_backBtnView->setText(u"‹"_s);
    m_settingsTitleView = YLPageKit::label(this, u"settingsTitleView"_s, QRect(40, 10, 220, 24), Qt::AlignCenter, 14);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    m_uploadTitleView = YLPageKit::label(this, u"uploadTitleView"_s, QRect(16, 50, 268, 20), left);
    // Rows within a section are 28 apart, so a checkbox 22 high leaves a gap of 6. A row added in
    // the middle means moving everything below it by hand.
    m_isUploadHQDesignView = addCheckbox(u"isUploadHQDesignView"_s, u"isUploadHQDesign"_s, 76);
    m_isUploadHDSliceView = addCheckbox(u"isUploadHDSliceView"_s, u"isUploadHDSlice"_s, 104);
    m_isUploadSymbolArtboardView = addCheckbox(u"isUploadSymbolArtboardView"_s, u"isUploadSymbolArtboard"_s, 132);
    m_isAutoCheckDeletedArtboardView =
        addCheckbox(u"isAutoCheckDeletedArtboardView"_s, u"isAutoCheckDeletedArtboard"_s, 160);
    // Tips buttons start at 168, just past a checkbox narrowed to 150, which ends at 16 + 150 =
    // 166. They take the same y as their checkbox.
    m_autoDeleteTipsBtnView = addTipsButton(u"autoDeleteTipsBtnView"_s, 168, 160);
    m_coverTitleView = YLPageKit::label(this, u"coverTitleView"_s, QRect(16, 200, 268, 20), left);
    m_uploadArtboardNumber = addCheckbox(u"uploadArtboardNumber"_s, u"uploadArtboardNumber"_s, 226);
    m_alwaysCoverOldStateView = addCheckbox(u"alwaysCoverOldStateView"_s, u"alwaysCoverOldState"_s, 254);
    m_closeCoverTipsBtnView = addTipsButton(u"closeCoverTipsBtnView"_s, 168, 254);
    m_otherTitleView = YLPageKit::label(this, u"otherTitleView"_s, QRect(16, 294, 268, 20), left);
    m_identifyByNameView = addCheckbox(u"identifyByNameView"_s, u"identifyByName"_s, 320);
    m_identifyByNameTipsBtnView = addTipsButton(u"identifyByNameTipsBtnView"_s, 168, 320);
    m_syncPagesOrderView = addCheckbox(u"syncPagesOrderView"_s, u"syncPagesOrder"_s, 348);
    m_isMarkVisibleAreaView = addCheckbox(u"isMarkVisibleAreaView"_s, u"isMarkVisibleArea"_s, 376);
    m_markAreaTipsBtnView = addTipsButton(u"markAreaTipsBtnView"_s, 168, 376);

    // A checkbox with a tips button leaves it the room after itself.
    for (YLCheckbox* checkbox : {m_isAutoCheckDeletedArtboardView.data(), m_alwaysCoverOldStateView.data(),
                                 m_identifyByNameView.data(), m_isMarkVisibleAreaView.data()})
        YLPageKit::setWidth(checkbox, 150);

    // Only buttons are connected here; the checkboxes report through the delegate set in
    // addCheckbox.
    connect(m_backBtnView, &QPushButton::clicked, this, &YLDesignSettingViewController::goBackHome);
    connect(m_autoDeleteTipsBtnView, &QPushButton::clicked, this, &YLDesignSettingViewController::openAutoDeleteTips);
    connect(m_closeCoverTipsBtnView, &QPushButton::clicked, this, &YLDesignSettingViewController::openCloseCoverTips);
    connect(m_identifyByNameTipsBtnView, &QPushButton::clicked, this,
            &YLDesignSettingViewController::openIdentifyByNameTips);
    connect(m_markAreaTipsBtnView, &QPushButton::clicked, this, &YLDesignSettingViewController::openMarkAreaTips);
    YLViewController::viewDidLoad();
}

// Sets the section titles, adjusts the frames for English, then labels the checkboxes. Labels are
// found by walking the direct YLCheckbox children and reading their title key, so a checkbox made
// by addCheckbox is included without being named here.
void YLDesignSettingViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // Before viewDidLoad there are no controls, and the calls below would go through null
    // pointers.
    if (!m_settingsTitleView)
        return;
    m_settingsTitleView->setText(YLI18n::localizedString(u"design_view_settings_title"_s));
    m_uploadTitleView->setText(YLI18n::localizedString(u"design_view_settings_upload_title"_s));
    m_coverTitleView->setText(YLI18n::localizedString(u"design_view_settings_cover_title"_s));
    m_otherTitleView->setText(YLI18n::localizedString(u"design_view_settings_other_title"_s));
    // English titles differ in length, so each checkbox gets its own width in place of the shared
    // 268 or 150.
    if (YLI18n::language() == I18N_LANG_EN_US) {
        const std::pair<YLCheckbox*, int> widths[] = {
            {m_isUploadHQDesignView, 183},       {m_isUploadHDSliceView, 176},
            {m_isUploadSymbolArtboardView, 168}, {m_isAutoCheckDeletedArtboardView, 154},
            {m_uploadArtboardNumber, 274},       {m_alwaysCoverOldStateView, 198},
            {m_identifyByNameView, 215},         {m_syncPagesOrderView, 208},
            {m_isMarkVisibleAreaView, 196},
        };
        for (const auto& [checkbox, width] : widths)
            YLPageKit::setWidth(checkbox, width);
        // The tips buttons move along with the new widths. For identifyByName the checkbox ends at
        // 16 + 215 = 231, which is where its button now starts. Change a width above and the
        // matching x here together.
        YLPageKit::setX(m_autoDeleteTipsBtnView, 170);
        YLPageKit::setX(m_closeCoverTipsBtnView, 212);
        YLPageKit::setX(m_identifyByNameTipsBtnView, 231);
        YLPageKit::setX(m_markAreaTipsBtnView, 212);
    }
    // A checkbox sizes its label to its width when the label is set, so the widths come first.
    for (YLCheckbox* checkbox : findChildren<YLCheckbox*>(Qt::FindDirectChildrenOnly))
        checkbox->setLabel(YLI18n::localizedString(checkbox->property(TitleKeyProperty).toString()));
}

// Called by a checkbox through the delegate interface. The setting to change is read from the
// checkbox itself, so no comparison with the nine members is needed; a null sender is ignored.
void YLDesignSettingViewController::checkStateChange(YLCheckbox* checkbox)
{
    if (!checkbox)
        return;
    m_viewModel->changeSetting(checkbox->property(SettingNameProperty).toString(), checkbox->checked());
}

// Has nothing to save on the way out, since each change has already gone to the view model.
void YLDesignSettingViewController::goBackHome()
{
    navigatorByPath(u"/design/home"_s, std::nullopt);
}

// The sheet is named by a string, as in the three methods below. Renaming one of the sheet classes
// gives no compile error here, so the string has to be changed with it.
void YLDesignSettingViewController::openAutoDeleteTips()
{
    openDialog(u"YLDesignView"_s, u"YLDesignSettingAutoDeleteTipsViewController"_s);
}

void YLDesignSettingViewController::openCloseCoverTips()
{
    openDialog(u"YLDesignView"_s, u"YLDesignSettingCloseCoverTipsViewController"_s);
}

// This sheet has a second button that leads on to a web page.
void YLDesignSettingViewController::openIdentifyByNameTips()
{
    openDialog(u"YLDesignView"_s, u"YLDesignSettingIdentifyByNameTipsViewController"_s);
}

void YLDesignSettingViewController::openMarkAreaTips()
{
    openDialog(u"YLDesignView"_s, u"YLDesignSettingMarkAreaTipsViewController"_s);
}
