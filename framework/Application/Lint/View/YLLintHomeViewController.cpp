/*
 * Builds the start page and leads its three buttons to two dialogs and to the tutorial in the
 * browser. Loading has an order: widgets first, then the base class, then the main view model, the
 * header and the version line. Texts and the wider English button geometry are applied in
 * updateLocalizedString, which does nothing until the widgets exist.
 */
#include "Application/Lint/View/YLLintHomeViewController.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Lint/View/CheckResult/YLLintResultHeaderView.h"
#include "Application/Lint/View/YLLintScenes.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLintHomeViewController::YLLintHomeViewController(QWidget* parent) : YLViewController(parent)
{
    setObjectName(u"YLLintHomeViewController"_s);
}

YLLintHomeViewController::~YLLintHomeViewController() = default;

void YLLintHomeViewController::buildViews()
{
    resize(400, 600);
    m_welcomeTitleView = YLPageKit::label(this, u"welcomeTitleView"_s, QRect(0, 170, 400, 32), Qt::AlignCenter, 20);
    m_welcomeTextView = YLPageKit::label(this, u"welcomeTextView"_s, QRect(40, 210, 320, 44), Qt::AlignCenter);
    m_selectRefLibBtnView = YLPageKit::linkButton(this, u"selectRefLibBtnView"_s, QRect(125, 290, 150, 28));
    m_checkDesignBtnView = YLPageKit::primaryButton(this, u"checkDesignBtnView"_s, QRect(125, 330, 150, 36));
    m_pluginVersionView =
        YLPageKit::label(this, u"pluginVersionView"_s, QRect(16, 568, 280, 20), Qt::AlignLeft | Qt::AlignVCenter);
    m_lookTutorialBtnView = YLPageKit::linkButton(this, u"lookTutorialBtnView"_s, QRect(330, 568, 50, 20));
    connect(m_selectRefLibBtnView, &QPushButton::clicked, this, &YLLintHomeViewController::selectReferLib);
    connect(m_checkDesignBtnView, &QPushButton::clicked, this, &YLLintHomeViewController::checkDesignSpec);
    connect(m_lookTutorialBtnView, &QPushButton::clicked, this, &YLLintHomeViewController::viewLintTutorial);
}

void YLLintHomeViewController::viewDidLoad()
{
    // The widgets must be there before the later steps, which end by writing into the version
    // label.
    buildViews();
    YLViewController::viewDidLoad();
    // Inside a lint window this is the view model the window keeps, so it outlives the page;
    // elsewhere the page gets its own.
    m_viewModel = YLLintScenes::mainViewModel(this);
    bindViewModel(m_viewModel);
    m_headerView = new YLLintResultHeaderView(YLLintResultHeaderView::TypeHome, this);
    m_headerView->setViewController(this);
    m_viewModel->getPluginLastVersion();
    // With no known version the line is the plug-in name followed by a space.
    m_pluginVersionView->setText(u"%1 %2"_s.arg(YLI18n::localizedString(u"lint_view_home_plugin_name"_s),
                                                YLPluginConfigs::pluginVersion().value_or(QString())));
}

void YLLintHomeViewController::updateLocalizedString()
{
    // The title label is the first widget buildViews makes, so without it there is nothing to fill
    // yet.
    if (!m_welcomeTitleView)
        return;
    m_welcomeTitleView->setText(YLI18n::localizedString(u"lint_view_home_welcome_title"_s));
    m_welcomeTextView->setText(YLI18n::localizedString(u"lint_view_home_welcome_tips"_s));
    m_selectRefLibBtnView->setText(YLI18n::localizedString(u"lint_view_home_button_select_lib"_s));
    m_checkDesignBtnView->setText(YLI18n::localizedString(u"lint_view_home_button_check_design"_s));
    m_lookTutorialBtnView->setText(YLI18n::localizedString(u"lint_view_home_button_look_toturial"_s));
    // English gets wider buttons. The check button stays centred in the 400-wide page: 125 + 150 /
    // 2 and 108 + 184 / 2 are both 200.
    if (YLI18n::language() == I18N_LANG_EN_US) {
        YLPageKit::setX(m_selectRefLibBtnView, 112);
        YLPageKit::setWidth(m_selectRefLibBtnView, 182);
        YLPageKit::setX(m_checkDesignBtnView, 108);
        YLPageKit::setWidth(m_checkDesignBtnView, 184);
        YLPageKit::setX(m_lookTutorialBtnView, 325);
        YLPageKit::setWidth(m_lookTutorialBtnView, 60);
    }
}

void YLLintHomeViewController::selectReferLib()
{
    // The identifier must match one added by YLLintScenes::registerScenes. No parameters are
    // passed, as the dialog reads the stored choice itself.
    openDialog(YLLintScenes::Storyboard, u"YLLintReferLibSelectViewController"_s, QVariantMap());
}

void YLLintHomeViewController::checkDesignSpec()
{
    // The page opens the progress dialog and starts no check itself.
    openDialog(YLLintScenes::Storyboard, u"YLLintCheckProgressViewController"_s, QVariantMap());
}

void YLLintHomeViewController::viewLintTutorial()
{
    YLCommonUtils::openUrlInBrowser(YLLintScenes::storedUrl(u"lintTutorial"_s));
}
