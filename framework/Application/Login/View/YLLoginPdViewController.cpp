#include "Application/Login/View/YLLoginPdViewController.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/View/YLLoginScenes.h"
#include "Application/Login/View/YLLoginViewKit.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"

#include <QDialog>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

YLLoginPdViewController::YLLoginPdViewController(QWidget* parent) : YLViewController(parent) {}

YLLoginPdViewController::~YLLoginPdViewController()
{
    disconnect(m_textObserver);
}

void YLLoginPdViewController::buildViews()
{
    setObjectName(u"YLLoginPdViewController"_s);
    QWidget* content = YLLoginViewKit::box(this, u"contentView"_s, QRect(0, 0, 300, 260));
    m_iconImageView = YLLoginViewKit::logo(content, u"iconImageView"_s, QRect(118, 6, 64, 64));
    m_inputBoxView = YLLoginViewKit::box(content, u"inputBoxView"_s, QRect(20, 96, 260, 36));
    m_urlInput = new QLineEdit(m_inputBoxView);
    m_urlInput->setObjectName(u"urlInput"_s);
    m_urlInput->setFrame(false);
    m_urlInput->setGeometry(8, 4, 216, 28);
    m_urlHelpTipBtnView = YLLoginViewKit::linkButton(m_inputBoxView, u"urlHelpTipBtnView"_s, QRect(228, 6, 24, 24));
    m_urlHelpTipBtnView->setText(u"?"_s);
    // Two lines, for the longer English messages.
    m_inputURLErrorView =
        YLLoginViewKit::label(content, u"inputURLErrorView"_s, QRect(20, 134, 260, 36), Qt::AlignLeft | Qt::AlignTop);
    m_inputURLErrorView->setStyleSheet(u"color: #e5484d;"_s);
    m_pdLoginBtnView = YLLoginViewKit::primaryButton(content, u"pdLoginBtnView"_s, QRect(50, 176, 200, 36));

    QWidget* bar = YLLoginViewKit::box(this, u"bottomBarView"_s, QRect(0, 0, 300, 40));
    QWidget* row = YLLoginViewKit::box(bar, u"bottomBarRowView"_s, QRect(0, 0, 300, 40));
    auto* line = new QFrame(row);
    line->setObjectName(u"bottomBarLineView"_s);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setGeometry(0, 0, 300, 1);
    m_onlineLoginBtnView = YLLoginViewKit::linkButton(row, u"onlineLoginBtnView"_s, QRect(12, 8, 80, 24));
    m_helpBtnView = YLLoginViewKit::linkButton(row, u"helpBtnView"_s, QRect(226, 8, 60, 24));

    connect(m_pdLoginBtnView, &QPushButton::clicked, this, &YLLoginPdViewController::browerLogin);
    connect(m_onlineLoginBtnView, &QPushButton::clicked, this, &YLLoginPdViewController::openOnlineLogin);
    connect(m_helpBtnView, &QPushButton::clicked, this, &YLLoginPdViewController::getHelper);
    connect(m_urlHelpTipBtnView, &QPushButton::clicked, this, &YLLoginPdViewController::urlHelpTip);
}

void YLLoginPdViewController::viewDidLoad()
{
    buildViews();
    YLViewController::viewDidLoad();
    m_viewModel = new YLLoginViewModel(this);
    const bool english = YLI18n::language() == I18N_LANG_EN_US;
    const QSize size = YLLoginScenes::windowSize(this);
    YLLoginViewKit::layOutPage(this, size, size.width() - 300 + 226 - (english ? 10 : 0));
    if (const auto domain = YLLoginCache::userDomain())
        m_urlInput->setText(*domain);
    m_inputURLErrorView->setVisible(false);
    // No message before the first edit, but an empty or scheme-less address is never probed.
    m_pdLoginBtnView->setEnabled(formErrorKey(m_urlInput->text()).isEmpty());
    m_textObserver = connect(m_urlInput, &QLineEdit::textEdited, this, &YLLoginPdViewController::controlTextDidChange);
}

void YLLoginPdViewController::updateLocalizedString()
{
    if (!m_urlInput)
        return;
    m_urlInput->setPlaceholderText(YLI18n::localizedString(u"login_view_pd_input_placeholder"_s));
    m_pdLoginBtnView->setText(YLI18n::localizedString(u"login_view_pd_browser_login"_s));
    m_onlineLoginBtnView->setText(YLI18n::localizedString(u"login_view_pd_online_login"_s));
    m_helpBtnView->setText(YLI18n::localizedString(u"login_view_pd_view_help"_s));
    updateURLErrorStateView(QString());
    if (YLI18n::language() == I18N_LANG_EN_US)
        YLLoginViewKit::setWidth(m_onlineLoginBtnView, 92);
    const QString editionLogo = YLLoginViewKit::editionLogoName();
    if (!editionLogo.isEmpty())
        YLLoginViewKit::setLogoImage(m_iconImageView, editionLogo);
}

QString YLLoginPdViewController::formErrorKey(const QString& text)
{
    if (text.isEmpty())
        return u"login_view_pd_input_url_empty"_s;
    if (!text.startsWith(u"http://"_s) && !text.startsWith(u"https://"_s))
        return u"login_view_pd_input_url_http"_s;
    return QString();
}

void YLLoginPdViewController::controlTextDidChange()
{
    const QString errorKey = formErrorKey(m_urlInput->text());
    m_pdLoginBtnView->setEnabled(errorKey.isEmpty());
    updateURLErrorStateView(errorKey.isEmpty() ? QString() : YLI18n::localizedString(errorKey));
}

void YLLoginPdViewController::updateURLErrorStateView(const QString& message)
{
    const bool hasMessage = !message.isEmpty();
    const QColor border = hasMessage ? QColor(Qt::red) : palette().color(QPalette::PlaceholderText);
    m_inputURLErrorView->setText(message);
    m_inputURLErrorView->setVisible(hasMessage);
    m_inputBoxView->setProperty("borderColor", border);
    m_inputBoxView->setStyleSheet(u"#inputBoxView { border: 1px solid %1; border-radius: 4px; }"_s.arg(border.name()));
}

void YLLoginPdViewController::browerLogin()
{
    m_pdLoginBtnView->setEnabled(false);
    const QString address = m_urlInput->text();
    if (YLLoginViewModel::isHttpDomainAddress(address)) {
        // The button stays disabled until the address is edited.
        openDialog(YLLoginScenes::Storyboard, u"YLLoginHttpTipsViewController"_s);
        return;
    }
    m_viewModel->validDomain(address, [this](bool reachable) {
        if (!reachable)
            updateURLErrorStateView(YLI18n::localizedString(u"login_view_pd_input_url_error"_s));
        else if (YLPluginConfigs::isPd())
            openDialog(YLLoginScenes::Storyboard, u"YLLoginStateCheckViewController"_s);
        else
            openDialog(YLLoginScenes::Storyboard, u"YLLoginPdUserTipsViewController"_s);
        m_pdLoginBtnView->setEnabled(true);
    });
}

void YLLoginPdViewController::contimueLogin()
{
    openDialog(YLLoginScenes::Storyboard, u"YLLoginStateCheckViewController"_s);
}

void YLLoginPdViewController::loginSuccess()
{
    YLLoginScenes::completeSignIn(this);
}

void YLLoginPdViewController::loginTimeout()
{
    openDialog(YLLoginScenes::Storyboard, u"YLLoginTimeoutViewController"_s);
}

void YLLoginPdViewController::retryLogin()
{
    browerLogin();
}

void YLLoginPdViewController::openOnlineLogin()
{
    YLLoginCache::setLoginType(LOGIN_TYPE_ONLINE);
    navigatorByPath(u"/login/online"_s, std::nullopt);
}

void YLLoginPdViewController::getHelper()
{
    m_helpBtnView->setEnabled(false);
    QString address = m_urlInput->text();
    if (address.endsWith(u'/'))
        address.chop(1);
    m_viewModel->validDomain(address, [this, address](bool reachable) {
        if (reachable)
            YLCommonUtils::openUrlInBrowser(address + u"/help"_s);
        m_helpBtnView->setEnabled(true);
    });
}

void YLLoginPdViewController::urlHelpTip()
{
    const auto scene =
        YLStoryboard::instantiateController(YLLoginScenes::Storyboard, u"YLLoginTooltipViewController"_s);
    if (!scene)
        return;
    QWidget* sheetParent = window() && window()->window() ? static_cast<QWidget*>(window()->window()) : this;
    auto* sheet = new QDialog(sheetParent, Qt::Sheet); // deletes itself, and the tooltip, when closed
    sheet->setObjectName(u"tooltipSheet"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(*scene);
    if (auto* page = qobject_cast<YLViewController*>(*scene))
        page->loadViewIfNeeded();
    sheet->open();
}

void YLLoginPdViewController::viewWillDisappear()
{
    disconnect(m_textObserver);
}

void YLLoginPdViewController::hideEvent(QHideEvent* event)
{
    YLViewController::hideEvent(event);
    if (!event->spontaneous())
        viewWillDisappear();
}
