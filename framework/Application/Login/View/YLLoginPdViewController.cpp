/*
 * Builds the address form, passes edits and button clicks to the view model, and redraws from the
 * view model's state whenever it emits changed. Submitting is asynchronous: browerLogin hands over
 * a callback, and the outcome it receives picks the dialog that opens next. The dialogs answer
 * through the delegate overrides, which finish the sign-in, show the time-out dialog or submit
 * again. viewDidLoad has to run before the button actions, since the view model does not exist
 * until then.
 */
#include "Application/Login/View/YLLoginPdViewController.h"

#include "Application/Common/YLRequest.h"
#include "Application/Login/View/YLLoginScenes.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"

#include <QDialog>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

YLLoginPdViewController::YLLoginPdViewController(QWidget* parent) : YLViewController(parent) {}

YLLoginPdViewController::~YLLoginPdViewController()
{
    // Has no effect when the page was never loaded or viewWillDisappear has already dropped the
    // connection.
    disconnect(m_textObserver);
}

void YLLoginPdViewController::buildViews()
{
    setObjectName(u"YLLoginPdViewController"_s);
    QWidget* content = YLPageKit::box(this, u"contentView"_s, QRect(0, 0, 300, 260));
    m_iconImageView = YLPageKit::logo(content, u"iconImageView"_s, QRect(118, 6, 64, 64));
    m_inputBoxView = YLPageKit::box(content, u"inputBoxView"_s, QRect(20, 96, 260, 36));
    m_urlInput = new QLineEdit(m_inputBoxView);
    m_urlInput->setObjectName(u"urlInput"_s);
    m_urlInput->setFrame(false);
    m_urlInput->setGeometry(8, 4, 216, 28);
    m_urlHelpTipBtnView = YLPageKit::linkButton(m_inputBoxView, u"urlHelpTipBtnView"_s, QRect(228, 6, 24, 24));
    m_urlHelpTipBtnView->setText(u"?"_s);
    // Two lines, for the longer English messages.
    m_inputURLErrorView =
        YLPageKit::label(content, u"inputURLErrorView"_s, QRect(20, 134, 260, 36), Qt::AlignLeft | Qt::AlignTop);
    m_inputURLErrorView->setStyleSheet(u"color: #e5484d;"_s);
    m_pdLoginBtnView = YLPageKit::primaryButton(content, u"pdLoginBtnView"_s, QRect(50, 176, 200, 36));

    m_onlineLoginBtnView = YLPageKit::linkButton(nullptr, u"onlineLoginBtnView"_s, QRect(0, 0, 80, 24));
    m_helpBtnView = YLPageKit::linkButton(nullptr, u"helpBtnView"_s, QRect(0, 0, 60, 24));
    YLPageKit::bottomBar(this, m_onlineLoginBtnView, m_helpBtnView);

    connect(m_pdLoginBtnView, &QPushButton::clicked, this, &YLLoginPdViewController::browerLogin);
    connect(m_onlineLoginBtnView, &QPushButton::clicked, this, &YLLoginPdViewController::openOnlineLogin);
    connect(m_helpBtnView, &QPushButton::clicked, this, &YLLoginPdViewController::getHelper);
    connect(m_urlHelpTipBtnView, &QPushButton::clicked, this, &YLLoginPdViewController::urlHelpTip);
}

void YLLoginPdViewController::viewDidLoad()
{
    // updateLocalizedString returns early without the widgets and copes with a missing view model,
    // so it may be called at any point of this sequence.
    buildViews();
    YLViewController::viewDidLoad();
    m_viewModel = new YLLoginViewModel(YLLoginApi(request()), this);
    YLPageKit::layOutPage(this, YLLoginScenes::windowSize(this));
    // Connected before loadAddress, whose changed signal gives the first real render. An empty
    // stored address then leaves the sign-in button disabled but shows no error, because
    // loadAddress clears the error key.
    connect(m_viewModel, &YLLoginViewModel::changed, this, &YLLoginPdViewController::render);
    m_viewModel->loadAddress();
    m_urlInput->setText(m_viewModel->address());
    // textEdited is not emitted by setText, so filling in the stored address does not count as an
    // edit by the user.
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
    // The view model is created after the widgets, so a call in between can only clear the error
    // line.
    if (m_viewModel)
        render();
    else
        updateURLErrorStateView(QString());
    const QString editionLogo = YLPageKit::editionLogoName();
    if (!editionLogo.isEmpty())
        YLPageKit::setLogoImage(m_iconImageView, editionLogo);
}

void YLLoginPdViewController::render()
{
    // The view model keeps a message key, not a text, so rendering again after a language change
    // also translates an error that is already showing.
    const QString errorKey = m_viewModel->addressErrorKey();
    updateURLErrorStateView(errorKey.isEmpty() ? QString() : YLI18n::localizedString(errorKey));
    m_pdLoginBtnView->setEnabled(m_viewModel->canSubmit());
    m_helpBtnView->setEnabled(!m_viewModel->helpProbing());
}

void YLLoginPdViewController::controlTextDidChange()
{
    m_viewModel->editAddress(m_urlInput->text());
}

void YLLoginPdViewController::updateURLErrorStateView(const QString& message)
{
    const bool hasMessage = !message.isEmpty();
    const QColor border = hasMessage ? QColor(Qt::red) : palette().color(QPalette::PlaceholderText);
    m_inputURLErrorView->setText(message);
    m_inputURLErrorView->setVisible(hasMessage);
    m_inputBoxView->setProperty("borderColor", border);
    // The selector limits the border to the box itself; without it the line edit inside would get
    // one too. name() gives the form #rrggbb, so red becomes #ff0000 and any transparency of the
    // placeholder colour is dropped.
    m_inputBoxView->setStyleSheet(u"#inputBoxView { border: 1px solid %1; border-radius: 4px; }"_s.arg(border.name()));
}

void YLLoginPdViewController::browerLogin()
{
    using Outcome = YLLoginViewModel::SubmitOutcome;
    // The callback does not run at all when the form cannot be submitted. Unreachable opens no
    // dialog, since the view model has already set the error that render shows in the page.
    m_viewModel->submitAddress([this](Outcome outcome) {
        if (outcome == Outcome::PlainHttpName)
            openDialog(YLLoginScenes::Storyboard, u"YLLoginHttpTipsViewController"_s);
        else if (outcome == Outcome::Reachable)
            openDialog(YLLoginScenes::Storyboard, u"YLLoginStateCheckViewController"_s);
        else if (outcome == Outcome::ReachableWithUserTips)
            openDialog(YLLoginScenes::Storyboard, u"YLLoginPdUserTipsViewController"_s);
    });
}

void YLLoginPdViewController::contimueLogin()
{
    // Goes straight to the state check without another submitAddress, so the server is not probed
    // a second time.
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
    // A retry takes the whole submit path, so the server is probed again before a dialog opens.
    browerLogin();
}

void YLLoginPdViewController::openOnlineLogin()
{
    // Stored before the page changes, because the view model reads the login type from the cache
    // when it builds the browser address.
    m_viewModel->chooseOnlineLogin();
    navigatorByPath(u"/login/online"_s, std::nullopt);
}

void YLLoginPdViewController::getHelper()
{
    m_viewModel->openServerHelp();
}

void YLLoginPdViewController::urlHelpTip()
{
    const auto scene =
        YLStoryboard::instantiateController(YLLoginScenes::Storyboard, u"YLLoginTooltipViewController"_s);
    if (!scene)
        return;
    // The page's window() is the app window and that window's own window() is the panel. A page
    // that is in neither becomes the parent itself.
    QWidget* sheetParent = window() && window()->window() ? static_cast<QWidget*>(window()->window()) : this;
    auto* sheet = new QDialog(sheetParent, Qt::Sheet); // deletes itself, and the tooltip, when closed
    sheet->setObjectName(u"tooltipSheet"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the tooltip to the layout makes the sheet its parent, which is what ties their
    // lifetimes together.
    layout->addWidget(*scene);
    if (auto* page = qobject_cast<YLViewController*>(*scene))
        page->loadViewIfNeeded();
    // open() returns at once and blocks input to the parent window only, so no nested event loop
    // runs here.
    sheet->open();
}

void YLLoginPdViewController::viewWillDisappear()
{
    disconnect(m_textObserver);
}

void YLLoginPdViewController::hideEvent(QHideEvent* event)
{
    YLViewController::hideEvent(event);
    // Spontaneous hide events come from the window system, for example on minimising, and must
    // leave the field observed.
    if (!event->spontaneous())
        viewWillDisappear();
}
