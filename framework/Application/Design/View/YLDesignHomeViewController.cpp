/*
 * Runs the design window's home page, where the user picks a team, app, group, upload type and
 * device size and then starts an upload. The view model holds the choices: widget signals pass
 * them down to it, and `updateView` redraws one part of the page for each key it receives. The
 * window keeps the view model between visits, so a returning page redraws from it instead of
 * loading again. An upload pressed before the app's groups have arrived is remembered and resumed
 * when loading ends. The page also places the first-run guide's popovers beside its own widgets.
 */
#include "Application/Design/View/YLDesignHomeViewController.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/View/Guide/YLDesignGuideStepViewController.h"
#include "Application/Design/View/YLDesignScenes.h"
#include "Application/Design/View/YLDesignWindow.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/UIComponent/YLCheckbox.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLMessage.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPlainText.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLTimings.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"

#include <QScopeGuard>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

// Looks the key up on each call and stores nothing, so calling it again after a language change
// gives the new text.
QString text(const QString& key)
{
    return YLI18n::localizedString(key);
}

// Makes a button that looks like a field: its text starts at the left with 8 pixels of padding. It
// opens a picker page, unlike the combo boxes from `popUp`, which hold their own entries.
QPushButton* selectorButton(QWidget* parent, const QString& name, const QRect& frame)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(frame);
    button->setStyleSheet(u"QPushButton { text-align: left; padding-left: 8px; }"_s);
    return button;
}

QComboBox* popUp(QWidget* parent, const QString& name, const QRect& frame)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(frame);
    return box;
}

} // namespace

YLDesignHomeViewController::YLDesignHomeViewController(QWidget* parent) : YLViewController(parent) {}

// The view model is not deleted here, since the window may own it and hand it to the next home
// page. Only the guide popover is taken down.
YLDesignHomeViewController::~YLDesignHomeViewController()
{
    dismissGuide();
}

// Numbers the teams from 1 and pads with zeros so that all the titles share one number width. The
// list's length decides the width: eight names start with "1.", nine with "01.", and ninety-nine
// with "001.".
QStringList YLDesignHomeViewController::teamTitles(const QStringList& names)
{
    const int digits = names.size() >= 99 ? 3 : names.size() >= 9 ? 2 : 1;
    QStringList titles;
    for (qsizetype i = 0; i < names.size(); ++i)
        titles.append(u"%1.%2"_s.arg(int(i + 1), digits, 10, QLatin1Char('0')).arg(names.at(i)));
    return titles;
}

// Creates every widget as a child of the page, so Qt deletes them with it. The texts are left to
// `updateLocalizedString` and `viewDidLoad`; only the two symbol buttons get theirs here.
void YLDesignHomeViewController::buildViews()
{
    setObjectName(u"YLDesignHomeViewController"_s);
    resize(YLDesignWindow::PanelSize);
    m_teamSelectorView = popUp(this, u"teamSelectorView"_s, QRect(16, 12, 196, 28));
    m_refreshBtnView = YLPageKit::linkButton(this, u"refreshBtnView"_s, QRect(218, 14, 24, 24));
    m_refreshBtnView->setText(u"↻"_s);
    m_userAvatarView = new QPushButton(this);
    m_userAvatarView->setObjectName(u"userAvatarView"_s);
    m_userAvatarView->setGeometry(256, 12, 28, 28);
    m_userAvatarView->setIconSize(QSize(24, 24));
    m_userAvatarView->setStyleSheet(u"QPushButton { border: none; border-radius: 10px; }"_s);

    m_appLabelView =
        YLPageKit::label(this, u"appLabelView"_s, QRect(16, 56, 268, 18), Qt::AlignLeft | Qt::AlignVCenter, 0);
    m_appSelectorView = selectorButton(this, u"appSelectorView"_s, QRect(16, 78, 268, 30));
    m_groupSelectorView = selectorButton(this, u"groupSelectorView"_s, QRect(16, 114, 268, 30));
    m_uploadTypeLabelView =
        YLPageKit::label(this, u"uploadTypeLabelView"_s, QRect(16, 158, 268, 18), Qt::AlignLeft | Qt::AlignVCenter, 0);
    m_uploadTypeSelectorView = popUp(this, u"uploadTypeSelectorView"_s, QRect(16, 180, 268, 28));
    m_deviceSizeLabelView =
        YLPageKit::label(this, u"deviceSizeLabelView"_s, QRect(16, 222, 268, 18), Qt::AlignLeft | Qt::AlignVCenter, 0);
    m_deviceTypeSelectorView = popUp(this, u"deviceTypeSelectorView"_s, QRect(16, 244, 203, 28));
    // At x 118 this box starts inside the type box, which is 203 wide from x 16.
    // `updateDeviceSizes` resolves that by either hiding this box or narrowing the other one.
    m_deviceSizeSelectorView = popUp(this, u"deviceSizeSelectorView"_s, QRect(118, 244, 166, 28));

    m_uploadSourceFileView = new YLCheckbox(this);
    m_uploadSourceFileView->setObjectName(u"uploadSourceFileView"_s);
    m_uploadSourceFileView->setGeometry(86, 360, 130, 20);
    // Ticks reach the page through the delegate call `checkStateChange`, not through a signal
    // connection like the other controls.
    m_uploadSourceFileView->setDelegate(this);
    m_appHomeBtnView = YLPageKit::linkButton(this, u"appHomeBtnView"_s, QRect(214, 360, 70, 20));
    m_uploadBtnView = YLPageKit::primaryButton(this, u"uploadBtnView"_s, QRect(16, 390, 268, 34));

    m_pluginVersionTextView = YLPageKit::label(this, u"pluginVersionTextView"_s, QRect(16, 440, 120, 20),
                                               Qt::AlignLeft | Qt::AlignVCenter, 0);
    m_pluginVersionTextView->setWordWrap(false);
    // Has the same frame as the version label, so only one of the two may be visible.
    // `showVersion` starts with the label, and the upgrade key in `updateView` swaps in the button
    // and the dot.
    m_pluginVersionBtnView = YLPageKit::linkButton(this, u"pluginVersionBtnView"_s, QRect(16, 440, 120, 20));
    m_pluginVersionDotView = new YLKitBox(this);
    m_pluginVersionDotView->setObjectName(u"pluginVersionDotView"_s);
    m_pluginVersionDotView->setGeometry(160, 442, 6, 6);
    m_pluginVersionDotView->setCornerRadius(3);
    m_pluginVersionDotView->setFillColor(QColor(0xf5, 0x3f, 0x3f));
    m_feedbackBtnView = YLPageKit::linkButton(this, u"feedbackBtnView"_s, QRect(176, 440, 76, 20));
    m_moreMenuBtnView = YLPageKit::linkButton(this, u"moreMenuBtnView"_s, QRect(256, 436, 28, 28));
    m_moreMenuBtnView->setText(u"⋯"_s);

    // `activated` fires only when the user picks an entry, not when code changes the index. The
    // handlers check `m_filling` as well, so a refill can't be taken for a choice.
    connect(m_teamSelectorView, &QComboBox::activated, this, &YLDesignHomeViewController::changeTeam);
    connect(m_uploadTypeSelectorView, &QComboBox::activated, this, &YLDesignHomeViewController::changeUploadType);
    connect(m_deviceTypeSelectorView, &QComboBox::activated, this, &YLDesignHomeViewController::changeDeviceType);
    connect(m_deviceSizeSelectorView, &QComboBox::activated, this, &YLDesignHomeViewController::changeDeviceSize);
    connect(m_userAvatarView, &QPushButton::clicked, this, &YLDesignHomeViewController::viewUserInfo);
    connect(m_refreshBtnView, &QPushButton::clicked, this, &YLDesignHomeViewController::refresh);
    connect(m_appSelectorView, &QPushButton::clicked, this, &YLDesignHomeViewController::selectApp);
    connect(m_groupSelectorView, &QPushButton::clicked, this, &YLDesignHomeViewController::selectGroup);
    connect(m_appHomeBtnView, &QPushButton::clicked, this, &YLDesignHomeViewController::goDesignHome);
    connect(m_uploadBtnView, &QPushButton::clicked, this, &YLDesignHomeViewController::designUpload);
    connect(m_moreMenuBtnView, &QPushButton::clicked, this, &YLDesignHomeViewController::showMoreMenu);
    connect(m_feedbackBtnView, &QPushButton::clicked, this, &YLDesignHomeViewController::viewFeedback);
    connect(m_pluginVersionBtnView, &QPushButton::clicked, this, &YLDesignHomeViewController::updatePlugin);
}

void YLDesignHomeViewController::viewDidLoad()
{
    // The widgets have to exist before any text is set, because `updateLocalizedString` leaves
    // early while the upload button is null.
    buildViews();
    YLViewController::viewDidLoad();

    // The placeholders stay until real data arrives. `updateTeams` keeps the team placeholder as
    // long as the team list is empty.
    m_teamSelectorView->clear();
    m_teamSelectorView->addItem(text(u"design_view_home_team_placeholder_text"_s));
    m_appSelectorView->setText(text(u"design_view_home_app_placeholder_text"_s));
    m_groupSelectorView->setText(text(u"design_view_home_group_placeholder_text"_s));
    m_uploadTypeSelectorView->clear();
    m_feedbackBtnView->hide();

    // The page may sit in a window that is not a `YLDesignWindow`. Both casts then lead to null,
    // and the page makes and keeps a view model of its own.
    auto* designWindow = qobject_cast<YLDesignWindow*>(window());
    auto* kept = designWindow ? qobject_cast<YLDesignHomeViewModel*>(designWindow->homeViewModel()) : nullptr;
    if (kept) {
        // A kept view model already holds the avatar, teams, apps and groups, so nothing is
        // loaded. The document may have changed since the last visit, so app and group are matched
        // to it before the four redraws read them.
        attachViewModel(kept);
        m_viewModel->updateAppAndGroupByDocument();
        updateView(DESIGN_UPDATE_VIEW_HOME_USERAVATAR, {});
        updateView(DESIGN_UPDATE_VIEW_HOME_TEAMS, {});
        updateView(DESIGN_UPDATE_VIEW_HOME_APPS, {});
        updateView(DESIGN_UPDATE_VIEW_HOME_GROUPS, {});
    } else {
        // Parented to this page until the window takes it over.
        attachViewModel(new YLDesignHomeViewModel(request(), this));
        // The loads start after `attachViewModel`, so the page is already listening when their
        // results or the end of loading are announced.
        m_viewModel->loadUserAvatar();
        m_viewModel->getTeamsAndDefaultTeam();
        if (designWindow) {
            // The page drops its parenthood before the window takes the view model. Otherwise Qt
            // would delete it with this page, and the window would have nothing to give the next
            // one.
            m_viewModel->setParent(nullptr);
            designWindow->setHomeViewModel(m_viewModel);
        }
    }

    // Fresh tables, so titles follow the current language.
    m_viewModel->setUploadTypes(YLDesignConfigData::getUploadTypes());
    // Both tables have to be set before the three redraws below, which build the combo boxes from
    // them. The sizes come last because they depend on the chosen device type.
    m_viewModel->setDeviceTypes(YLDesignConfigData::getDeviceTypes());
    updateView(DESIGN_UPDATE_VIEW_HOME_UPLOAD_TYPES, {});
    updateView(DESIGN_UPDATE_VIEW_HOME_DEVICE_TYPES, {});
    updateView(DESIGN_UPDATE_VIEW_HOME_DEVICE_SIZES, {});

    // The view model may come from an earlier visit, so the box takes its state from there rather
    // than starting unticked.
    const bool sourceFile = m_viewModel->isUploadSourceFile();
    m_uploadSourceFileView->setChecked(sourceFile);
    m_uploadSourceFileView->changeCheckState(sourceFile);

    // The artboards are gathered before the device size is matched. The two document handlers
    // further down keep the same order.
    m_viewModel->getSelectedArtboards();
    m_viewModel->handleAutoMatchDeviceSize();
    if (YLAppWindow* appWindow = window()) {
        appWindow->addDocumntAction(YLAppWindow::DocumentWindowBecameMain, this,
                                    &YLDesignHomeViewController::handleSelectedDocument);
        appWindow->addDocumntAction(YLAppWindow::SelectionChanged, this,
                                    &YLDesignHomeViewController::handleSelectionChanged);
    }
    createMenuView();
    m_viewModel->getPluginLastVersion();
    showVersion();
}

// Passing the page as the connection's context ends the connection when the page is destroyed.
// That matters because the view model can outlive the page, and the lambda uses `this`.
void YLDesignHomeViewController::attachViewModel(YLDesignHomeViewModel* viewModel)
{
    m_viewModel = viewModel;
    bindViewModel(viewModel);
    // After the overlay goes, the page moves on with what the load brought (the guide, a waiting upload).
    connect(viewModel, &YLDesignHomeViewModel::loadingChanged, this, [this](bool loading) {
        if (!loading)
            loadingEnded();
    });
}

// Shows the version as plain text and sizes the label and the button alike, so that swapping them
// later moves nothing. A missing version becomes an empty string, and the `isPd` variant puts its
// own plugin name in front.
void YLDesignHomeViewController::showVersion()
{
    QString version = YLPluginConfigs::pluginVersion().value_or(QString());
    if (YLPluginConfigs::isPd())
        version = u"%1 %2"_s.arg(text(u"common_view_pd_plugin_name"_s), version);
    m_pluginVersionTextView->setText(version);
    m_pluginVersionBtnView->setText(version);
    m_pluginVersionBtnView->hide();
    m_pluginVersionDotView->hide();
    QFont font = m_pluginVersionTextView->font();
    font.setPointSize(13);
    m_pluginVersionTextView->setFont(font);
    m_pluginVersionBtnView->setFont(font);
    // Measured with the font just set, since the width depends on it. The 2 extra pixels leave a
    // little room at the end of the text.
    const int width = QFontMetrics(font).horizontalAdvance(version) + 2;
    YLPageKit::setWidth(m_pluginVersionTextView, width);
    YLPageKit::setWidth(m_pluginVersionBtnView, width);
    // As tall as a line of the 13-point font, around the same middle.
    const int lineHeight = QFontMetrics(font).height() + 4;
    // 450 is the middle of the frame built at y 440 with height 20. A line height of 24 gives y
    // 438, so the text grows evenly up and down.
    for (QWidget* view :
         {static_cast<QWidget*>(m_pluginVersionTextView), static_cast<QWidget*>(m_pluginVersionBtnView)})
        view->setGeometry(view->x(), 450 - lineHeight / 2, view->width(), lineHeight);
    // The text starts at x 16, so the dot stands 24 pixels after its end: a width of 60 ends at 76
    // and puts the dot at 100.
    YLPageKit::setX(m_pluginVersionDotView, width + 40);
}

// Builds both menus once; the buttons only pop them up. It needs the view model, because the
// account line is read from the user's details at this moment.
void YLDesignHomeViewController::createMenuView()
{
    m_userMenu = new QMenu(this);
    m_userMenu->setObjectName(u"userMenu"_s);
    const YLUserInfo& user = m_viewModel->userInfo();
    QAction* account = m_userMenu->addAction(YLPlainText::buttonText(user.email.isEmpty() ? user.phone : user.email));
    // This entry only tells who is signed in, so it can't be chosen. It shows the email, or the
    // phone number when the email is empty.
    account->setEnabled(false);
    QAction* change = m_userMenu->addAction(text(u"design_view_home_menu_change_user"_s));
    change->setObjectName(u"changeUserItem"_s);
    connect(change, &QAction::triggered, this, &YLDesignHomeViewController::changeUser);

    m_moreMenu = new QMenu(this);
    m_moreMenu->setObjectName(u"moreMenu"_s);
    QAction* settings = m_moreMenu->addAction(text(u"design_view_home_menu_setting"_s));
    settings->setObjectName(u"settingItem"_s);
    connect(settings, &QAction::triggered, this, &YLDesignHomeViewController::setting);
    QAction* tutorial = m_moreMenu->addAction(text(u"design_view_home_menu_view_tutorial"_s));
    tutorial->setObjectName(u"viewTutorialItem"_s);
    connect(tutorial, &QAction::triggered, this, &YLDesignHomeViewController::viewTutorial);
}

// The scope guard runs on every way out, including the early return below, and after the English
// frames are set. Texts are therefore fitted to the final positions.
void YLDesignHomeViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    if (!m_uploadBtnView)
        return;
    m_appLabelView->setText(text(u"design_view_home_app_label"_s));
    m_uploadTypeLabelView->setText(text(u"design_view_home_upload_type_label"_s));
    m_deviceSizeLabelView->setText(text(u"design_view_home_device_size_label"_s));
    m_uploadBtnView->setText(text(u"design_view_home_upload_btn_text"_s));
    m_uploadSourceFileView->setLabel(text(u"design_view_home_upload_source_file_label"_s));
    m_appHomeBtnView->setText(text(u"design_view_home_open_app_home"_s));
    m_feedbackBtnView->setText(text(u"design_view_home_feedback"_s));
    // English gets its own frames: the checkbox starts at 66 instead of 86 and is 169 wide instead
    // of 130, and the link beside it moves from 214 to 218.
    if (YLI18n::language() == I18N_LANG_EN_US) {
        YLPageKit::setX(m_uploadSourceFileView, 66);
        YLPageKit::setWidth(m_uploadSourceFileView, 169);
        YLPageKit::setX(m_appHomeBtnView, 218);
        YLPageKit::setWidth(m_appHomeBtnView, 70);
        m_uploadSourceFileView->setLabel(text(u"design_view_home_upload_source_file_label"_s));
    }
}

// Redraws the part of the page named by the key. The value that comes with it is ignored, because
// each branch reads the current state from the view model. Unknown keys do nothing, and
// `viewDidLoad` calls this directly for a first drawing.
void YLDesignHomeViewController::updateView(const QString& key, const QVariant&)
{
    if (!m_viewModel)
        return;
    if (key == DESIGN_UPDATE_VIEW_HOME_USERAVATAR) {
        // A null image leaves the present icon alone, so a reload without a picture does not blank
        // the avatar.
        if (!m_viewModel->userAvatar().isNull())
            m_userAvatarView->setIcon(QIcon(QPixmap::fromImage(m_viewModel->userAvatar())));
    } else if (key == DESIGN_UPDATE_VIEW_HOME_TEAMS) {
        updateTeams();
    } else if (key == DESIGN_UPDATE_VIEW_HOME_APPS) {
        const YLDesignAppInfoPtr app = m_viewModel->selectedAppInfo();
        YLPlainText::setButtonText(m_appSelectorView,
                                   app ? app->name : text(u"design_view_home_app_placeholder_text"_s));
    } else if (key == DESIGN_UPDATE_VIEW_HOME_GROUPS) {
        const YLDesignGroupInfoPtr group = m_viewModel->selectedGroupInfo();
        YLPlainText::setButtonText(m_groupSelectorView, group ? m_viewModel->findPathByGroups(group->_id)
                                                              : text(u"design_view_home_group_placeholder_text"_s));
    } else if (key == DESIGN_UPDATE_VIEW_HOME_UPLOAD_TYPES) {
        updateUploadTypes();
    } else if (key == DESIGN_UPDATE_VIEW_HOME_DEVICE_TYPES) {
        updateDeviceTypes();
    } else if (key == DESIGN_UPDATE_VIEW_HOME_DEVICE_SIZES) {
        updateDeviceSizes();
    } else if (key == DESIGN_UPDATE_VIEW_HOME_UPGRADE_PLUGIN) {
        m_pluginVersionTextView->hide();
        m_pluginVersionBtnView->show();
        m_pluginVersionDotView->show();
    } else if (key == DESIGN_UPDATE_VIEW_HOME_SHOW_GUIDE) {
        // The stored flag decides whether the guide opens at all. Finishing or skipping the guide
        // clears it.
        if (!YLDesignCache::showGuide())
            return;
        // The timer is tied to the page, so the dialog does not open if the page is destroyed
        // during the delay.
        QTimer::singleShot(YLTimings::current().deferral, this, [this] {
            openDialog(YLDesignScenes::GuideStoryboard, u"YLDesignGuideDialogViewController"_s);
        });
    }
}

void YLDesignHomeViewController::updateTeams()
{
    QStringList names;
    int selected = 0;
    const auto& current = m_viewModel->selectedTeamInfo();
    for (const YLDesignTeamInfo& team : m_viewModel->teamInfos()) {
        // `names.size()` is read before the append, so it is this team's own index: with two names
        // already in the list, a match here selects index 2. Without a match the first team is
        // shown.
        if (current && team.id == current->id)
            selected = int(names.size());
        names.append(team.name);
    }
    if (names.isEmpty())
        return;
    // While this is true the change handlers return at once, so clearing and refilling the box is
    // not passed on as a new team.
    m_filling = true;
    m_teamSelectorView->clear();
    m_teamSelectorView->addItems(teamTitles(names));
    m_teamSelectorView->setCurrentIndex(selected);
    m_filling = false;
}

void YLDesignHomeViewController::updateUploadTypes()
{
    m_filling = true;
    m_uploadTypeSelectorView->clear();
    int selected = 0;
    const QList<YLDesignUploadTypeEntry>& types = m_viewModel->uploadTypes();
    for (qsizetype i = 0; i < types.size(); ++i) {
        // The count follows the title in brackets, so a type titled "Pages" with value 12 reads
        // "Pages(12)". The handlers pass the row index on, so rows must stay in the view model's
        // order.
        m_uploadTypeSelectorView->addItem(u"%1(%2)"_s.arg(types.at(i).title).arg(types.at(i).value));
        if (types.at(i).name == m_viewModel->uploadType())
            selected = int(i);
    }
    // An empty table gets -1, meaning no selection. Otherwise the current type is selected, or the
    // first row if none matched.
    m_uploadTypeSelectorView->setCurrentIndex(types.isEmpty() ? -1 : selected);
    m_filling = false;
}

void YLDesignHomeViewController::updateDeviceTypes()
{
    m_filling = true;
    m_deviceTypeSelectorView->clear();
    int selected = 0;
    const QList<YLDesignDeviceTypeEntry>& types = m_viewModel->deviceTypes();
    for (qsizetype i = 0; i < types.size(); ++i) {
        m_deviceTypeSelectorView->addItem(types.at(i).title);
        if (types.at(i).title == m_viewModel->deviceType())
            selected = int(i);
    }
    m_deviceTypeSelectorView->setCurrentIndex(types.isEmpty() ? -1 : selected);
    m_filling = false;
}

// Fills the size box for the current device type. When the stored size is not among that type's
// sizes, it also writes a matched size back to the view model, so this redraw can change state.
void YLDesignHomeViewController::updateDeviceSizes()
{
    const YLDesignDeviceTypeEntry* entry = nullptr;
    for (const YLDesignDeviceTypeEntry& type : m_viewModel->deviceTypes()) {
        if (type.platform == m_viewModel->deviceType()) {
            entry = &type;
            break;
        }
    }
    // A type without sizes needs no second box, so the type box takes the wide frame. The stored
    // size is left as it is.
    if (!entry || entry->sizes.isEmpty()) {
        m_deviceSizeSelectorView->hide();
        YLPageKit::setWidth(m_deviceTypeSelectorView, 203);
        return;
    }
    // From here on only these copies are used, not the pointer. Both types are implicitly shared
    // in Qt, so copying them costs little.
    const QString platform = entry->platform;
    const QList<YLDesignDeviceSizeEntry> sizes = entry->sizes;
    m_deviceSizeSelectorView->show();
    // From x 16 a width of 96 ends at 112, which leaves 6 pixels before the size box at 118.
    YLPageKit::setWidth(m_deviceTypeSelectorView, 96);
    m_filling = true;
    m_deviceSizeSelectorView->clear();
    int selected = -1;
    const QString stored = m_viewModel->deviceSize().value_or(QString());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        m_deviceSizeSelectorView->addItem(sizes.at(i).title);
        // The stored text may be either an entry's name or its value. The check for a stored size
        // comes first, so an unset size can't match an entry that has an empty name or value.
        if (m_viewModel->deviceSize() && (sizes.at(i).name == stored || sizes.at(i).value == stored))
            selected = int(i);
    }
    m_filling = false;
    if (selected < 0) {
        // The stored size belongs to another platform (or is the automatic one): take the matched size.
        selected = m_viewModel->autoMatchDeviceSizeByType(platform);
        // This is the view model's method, not the page's handler of the same name, so `m_filling`
        // does not hold it back. Storing the index keeps the upload in line with what the box
        // shows.
        m_viewModel->changeDeviceSize(selected);
    }
    m_filling = true;
    m_deviceSizeSelectorView->setCurrentIndex(selected);
    m_filling = false;
}

// The source file option does not carry over to another team. It is switched off, and ticking it
// again runs the permission check again.
void YLDesignHomeViewController::changeTeam(int index)
{
    if (m_filling || !m_viewModel)
        return;
    m_viewModel->changeTeam(index);
    cancelUploadSourceFile();
}

void YLDesignHomeViewController::viewUserInfo()
{
    m_userMenu->popup(m_userAvatarView->mapToGlobal(QPoint(0, m_userAvatarView->height())));
}

// Signs out first, then makes the window drop its view model. If it were kept, the next home page
// would find it and show the previous user's teams and apps without loading.
void YLDesignHomeViewController::changeUser()
{
    YLLoginCache::signOut(request());
    if (auto* designWindow = qobject_cast<YLDesignWindow*>(window()))
        designWindow->setHomeViewModel(nullptr);
    navigatorByPath(u"/login/online"_s, std::nullopt);
}

// Switches the source file option off even before a new app is picked, so leaving the picker
// without a choice also clears it. Choosing a group leaves the option alone.
void YLDesignHomeViewController::selectApp()
{
    cancelUploadSourceFile();
    navigatorByPath(u"/design/select/app"_s, std::nullopt);
}

void YLDesignHomeViewController::selectGroup()
{
    navigatorByPath(u"/design/select/group"_s, std::nullopt);
}

void YLDesignHomeViewController::changeUploadType(int index)
{
    if (!m_filling && m_viewModel)
        m_viewModel->changeUploadType(index);
}

void YLDesignHomeViewController::changeDeviceType(int index)
{
    if (!m_filling && m_viewModel)
        m_viewModel->changeDeviceType(index);
}

void YLDesignHomeViewController::changeDeviceSize(int index)
{
    if (!m_filling && m_viewModel)
        m_viewModel->changeDeviceSize(index);
}

// The comparison makes sure that only this page's own checkbox starts the permission check.
void YLDesignHomeViewController::checkStateChange(YLCheckbox* checkbox)
{
    if (checkbox == m_uploadSourceFileView)
        changeUploadFile(checkbox->checked());
}

// Switching off takes effect at once, while switching on has to wait for permission. The box is
// disabled meanwhile so that the user can't toggle it again before the answer.
void YLDesignHomeViewController::changeUploadFile(bool on)
{
    m_uploadSourceFileView->setEnabled(false);
    if (!on) {
        m_viewModel->changeUploadSourceFile(false);
        m_uploadSourceFileView->setEnabled(true);
        return;
    }
    // The answer may come after the page is gone. The `QPointer` turns null then, and the callback
    // returns before touching any widget.
    QPointer<YLDesignHomeViewController> self(this);
    m_viewModel->uploadSourceFileAuth([self](bool allowed) {
        if (!self)
            return;
        // Stores the answer itself, so a refusal leaves the option off in the view model. The box
        // is then unticked to match.
        self->m_viewModel->changeUploadSourceFile(allowed);
        if (!allowed) {
            self->m_uploadSourceFileView->setChecked(false);
            self->m_uploadSourceFileView->changeCheckState(false);
        }
        self->m_uploadSourceFileView->setEnabled(true);
    });
}

// Clears the option in the view model and in the box together, so the two can't disagree. It also
// enables the box, which a permission check may have disabled.
void YLDesignHomeViewController::cancelUploadSourceFile()
{
    if (m_viewModel)
        m_viewModel->changeUploadSourceFile(false);
    m_uploadSourceFileView->setChecked(false);
    m_uploadSourceFileView->changeCheckState(false);
    m_uploadSourceFileView->setEnabled(true);
}

void YLDesignHomeViewController::goDesignHome()
{
    m_viewModel->goDesignHome();
}

void YLDesignHomeViewController::showMoreMenu()
{
    m_moreMenu->popup(m_moreMenuBtnView->mapToGlobal(QPoint(0, 0)));
}

void YLDesignHomeViewController::setting()
{
    navigatorByPath(u"/design/settings"_s, std::nullopt);
}

void YLDesignHomeViewController::viewTutorial()
{
    m_viewModel->getHelp();
}

// Loads the avatar and teams again through the same two calls as a first visit, then clears the
// source file option because the selection may change.
void YLDesignHomeViewController::refresh()
{
    m_viewModel->loadUserAvatar();
    m_viewModel->getTeamsAndDefaultTeam();
    cancelUploadSourceFile();
}

// Checks in order that there is something to upload, that an app is chosen and that the groups
// belong to that app. The first failed check stops the upload; only when all pass does `handOver`
// run.
void YLDesignHomeViewController::designUpload()
{
    const QString uploadType = m_viewModel->uploadType();
    for (const YLDesignUploadTypeEntry& type : m_viewModel->uploadTypes()) {
        if (type.name != uploadType)
            continue;
        // The type's value is its count, the same number the combo box shows in brackets. Zero
        // means there is nothing to send.
        if (type.value == 0) {
            YLMessage::singleMessage(text(u"design_tips_artboard_no_null"_s), window(), u"artboard_no_null"_s);
            return;
        }
        break;
    }
    if (!m_viewModel->selectedAppInfo()) {
        YLMessage::singleMessage(text(u"design_view_home_app_placeholder_text"_s), window(), u"app_null"_s);
        return;
    }
    if (!m_viewModel->isGroupOfSelectedApp()) {
        // The chosen app's groups are not here yet: the upload goes once they are, never with
        // another app's group.
        m_uploadAfterGroups = true;
        // A load already under way is left to finish, and its end triggers the waiting upload just
        // the same. Only when nothing is loading are the groups requested here.
        if (!m_viewModel->isLoading())
            m_viewModel->getGroupsAndDefaultGroup();
        return;
    }
    handOver();
}

// Runs each time loading ends, but acts only if an upload is waiting. Most of its work is done by
// calling `designUpload` again, so the counts and the app are checked afresh in case they changed
// meanwhile.
void YLDesignHomeViewController::loadingEnded()
{
    if (!m_uploadAfterGroups)
        return;
    // Cleared before going on, so one press leads to one upload. If the groups still don't fit the
    // app, the user gets a message instead of another round of loading.
    m_uploadAfterGroups = false;
    if (m_viewModel->isGroupOfSelectedApp())
        designUpload();
    else
        YLMessage::singleMessage(text(u"design_view_home_group_placeholder_text"_s), window(), u"group_null"_s);
}

// Packs the choices into the parameters of the next page. Team, app and group IDs are added only
// when they are set, so the receiver has to cope with missing keys.
void YLDesignHomeViewController::handOver()
{
    const QString uploadType = m_viewModel->uploadType();
    QVariantMap params{{u"homeViewModel"_s, QVariant::fromValue<QObject*>(m_viewModel.data())},
                       {u"uploadType"_s, uploadType},
                       {u"isUploadSourceFile"_s, m_viewModel->isUploadSourceFile()}};
    if (const auto& team = m_viewModel->selectedTeamInfo())
        params.insert(u"teamID"_s, team->id);
    if (const YLDesignAppInfoPtr app = m_viewModel->selectedAppInfo())
        params.insert(u"appID"_s, app->_id);
    if (const YLDesignGroupInfoPtr group = m_viewModel->selectedGroupInfo())
        params.insert(u"groupID"_s, group->_id);
    // The upload type decides which list goes under the single key `artboards`. For a type other
    // than these three, the key is absent.
    if (uploadType == "allPages"_L1)
        params.insert(u"artboards"_s, m_viewModel->allPages());
    else if (uploadType == "allArtboards"_L1)
        params.insert(u"artboards"_s, m_viewModel->allArtboards());
    else if (uploadType == "selectedArtboards"_L1)
        params.insert(u"artboards"_s, m_viewModel->selectedArtboards());
    // With `isTarsel` the upload goes by way of the lint page; otherwise it goes straight to the
    // progress page. Both get the same parameters.
    navigatorByPath(YLPluginConfigs::isTarsel() ? u"/design/lint/main"_s : u"/design/upload/progress"_s, params);
    // Comes after the parameters are built, so they carry the user's choice of source file while
    // the page's own option is reset for the next upload.
    cancelUploadSourceFile();
}

void YLDesignHomeViewController::viewFeedback()
{
    m_viewModel->viewFeedback();
}

// Until a newer version is known there is nothing to offer, so a call without one does nothing.
void YLDesignHomeViewController::updatePlugin()
{
    if (m_viewModel->pluginLastVersion().isEmpty())
        return;
    openDialog(YLDesignScenes::Storyboard, u"YLDesignPluginUpgradeInfoViewController"_s,
               m_viewModel->pluginVersionInfo().toVariantMap());
}

void YLDesignHomeViewController::upgradePluginNow(const QVariantMap&)
{
    // The offer shown is the one this page's view model holds.
    updatePlugin();
}

// Another document may belong to another app and group, so these are matched first. The artboards
// and the device size then follow from the new document.
void YLDesignHomeViewController::handleSelectedDocument(const QVariant&)
{
    m_viewModel->updateAppAndGroupByDocument();
    m_viewModel->getSelectedArtboards();
    m_viewModel->handleAutoMatchDeviceSize();
}

void YLDesignHomeViewController::handleSelectionChanged(const QVariant&)
{
    MSDocument* document = YLCommonUtils::getSelectedDocument();
    const QString documentID = document && document->documentData() ? document->documentData()->objectID() : QString();
    // Selections change often, so app and group are matched again only when the document's ID
    // differs from the cached one. With no document the ID is empty. Artboards and device size are
    // refreshed either way.
    if (documentID != YLDesignCache::documentID())
        m_viewModel->updateAppAndGroupByDocument();
    m_viewModel->getSelectedArtboards();
    m_viewModel->handleAutoMatchDeviceSize();
}

// Shows the guide popover for a step, counted from 0, next to the widget that it explains. Numbers
// outside 0 to 4 are ignored and leave the present popover standing.
void YLDesignHomeViewController::nextStepGuide(int step)
{
    struct Step
    {
        QWidget* anchor;
        const char* scene;
        bool below;
        int anchorWidth;
    };
    // Each row gives the anchor widget, the scene, the side and the anchor's width. A width of 50
    // keeps the arrow near the left end of a wide selector. The last step opens upwards, because
    // its button is at the bottom of the page.
    const Step steps[] = {{m_teamSelectorView, "YLDesignGuideTeamViewController", true, 50},
                          {m_groupSelectorView, "YLDesignGuideGroupViewController", true, 50},
                          {m_uploadTypeSelectorView, "YLDesignGuideRangeViewController", true, 50},
                          {m_deviceTypeSelectorView, "YLDesignGuideDeviceViewController", true, 50},
                          {m_moreMenuBtnView, "YLDesignGuideSettingViewController", false, 20}};
    if (step < 0 || step >= int(std::size(steps)))
        return;
    // The old popover goes before the new one is made, so at most one is up. If making the new one
    // fails, none is shown.
    dismissGuide();
    const Step& chosen = steps[step];
    const YLResult<QWidget*> made =
        YLStoryboard::instantiateController(YLDesignScenes::GuideStoryboard, QString::fromLatin1(chosen.scene));
    if (!made || !chosen.anchor)
        return;
    auto* scene = qobject_cast<YLViewController*>(*made);
    if (!scene) {
        // The new object has no parent yet, so it has to be deleted here or it would leak.
        delete *made;
        return;
    }
    // A popover that stays until this page dismisses it.
    scene->setDelegate(this);
    // Delegate, window and parent are set before the view loads, so they are in place for its
    // loading code. The panel's width and height are read only after that.
    scene->setWindow(window());
    scene->setParent(this);
    scene->setIsDialogView(true);
    scene->loadViewIfNeeded();
    // The arrow points at the anchor rectangle's middle, from below it or from above it.
    const QRect anchor(chosen.anchor->mapTo(this, QPoint(0, 0)), QSize(chosen.anchorWidth, chosen.anchor->height()));
    auto* popover = qobject_cast<YLDesignGuideStepViewController*>(scene);
    const int panelWidth = scene->width();
    // Centres the panel on the anchor and keeps it inside the page. An anchor middle at 40 and a
    // panel 200 wide give -60, which becomes 0. The `std::max` keeps the upper limit from going
    // below 0, which `std::clamp` does not allow.
    const int x = std::clamp(anchor.center().x() - panelWidth / 2, 0, std::max(0, width() - panelWidth));
    // The arrow's offset is measured from the panel's left edge, so it makes up for any shift by
    // the clamp: with x moved to 0, a middle at 40 gives offset 40.
    if (popover)
        popover->setArrow(chosen.below ? Qt::TopEdge : Qt::BottomEdge, anchor.center().x() - x);
    // `QRect::bottom()` is the last row inside the rectangle, hence the 1: an anchor at y 12 with
    // height 28 has bottom 39, and the panel starts at 40.
    const int y = chosen.below ? anchor.bottom() + 1 : anchor.top() - scene->height();
    scene->move(x, std::clamp(y, 0, std::max(0, height() - scene->height())));
    scene->show();
    scene->raise();
    m_guideViewController = scene;
}

// Can be called with no popover up. `deleteLater` waits for the event loop, so a popover whose own
// button led here is not destroyed while its code still runs; hiding it makes it vanish at once.
void YLDesignHomeViewController::dismissGuide()
{
    if (m_guideViewController) {
        m_guideViewController->hide();
        m_guideViewController->deleteLater();
    }
    m_guideViewController = nullptr;
}

// Besides closing the popover, this stores that the guide has been seen, so the guide key in
// `updateView` no longer opens it.
void YLDesignHomeViewController::viewGuideDone()
{
    dismissGuide();
    YLDesignCache::setShowGuide(false);
}

// Skipping counts as having seen the guide, so it leaves the same stored state as finishing it.
void YLDesignHomeViewController::skipGuide()
{
    dismissGuide();
    YLDesignCache::setShowGuide(false);
}
