/*
 * Shows the progress of one browser sign-in attempt and passes its end to the opener. The view
 * model runs the attempt and emits changed; render then maps its state to one of three rows of
 * views, or reports success or time-out and closes. m_reported is the shared latch: it is set by
 * the first report, by the close button and by hiding, and after that the opener is not called.
 */
#include "Application/Login/View/Dialog/YLLoginStateCheckViewController.h"

#include "Application/Common/YLRequest.h"
#include "Application/Login/View/Dialog/YLLoginStateCheckDelegate.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QSize DialogSize{260, 170};

} // namespace

YLLoginStateCheckViewController::YLLoginStateCheckViewController(YLLoginViewModel* viewModel, QWidget* parent)
    : YLViewController(parent), m_viewModel(viewModel)
{
    // The sheet becomes the owner of a view model handed in, so the caller must not delete it or
    // expect it to outlive the sheet.
    if (m_viewModel)
        m_viewModel->setParent(this);
}

YLLoginStateCheckViewController::~YLLoginStateCheckViewController() = default;

void YLLoginStateCheckViewController::buildViews()
{
    setObjectName(u"YLLoginStateCheckViewController"_s);
    setFixedSize(DialogSize);
    m_closeBtnView = YLPageKit::closeButton(this, u"closeBtnView"_s, QRect(232, 6, 22, 22));
    m_browserLoginTitleView =
        YLPageKit::label(this, u"browserLoginTitleView"_s, QRect(10, 40, 240, 44), Qt::AlignCenter, 14);
    m_loginDoneTipsView =
        YLPageKit::label(this, u"loginDoneTipsView"_s, QRect(45, 102, 110, 26), Qt::AlignRight | Qt::AlignVCenter);
    m_checkLoginBtnView = YLPageKit::linkButton(this, u"checkLoginBtnView"_s, QRect(155, 102, 70, 26));
    // This text lies over the same strip as the "done" and "error" rows (96 to 136 against 102 to
    // 128), so just one of the three may be visible at a time; updateCheckState sees to that.
    m_noLoginTipsView = YLPageKit::label(this, u"noLoginTipsView"_s, QRect(10, 96, 240, 40));
    m_loginErrorTipsView =
        YLPageKit::label(this, u"loginErrorTipsView"_s, QRect(41, 102, 130, 26), Qt::AlignRight | Qt::AlignVCenter);
    m_getSupportBtnView = YLPageKit::linkButton(this, u"getSupportBtnView"_s, QRect(171, 102, 56, 26));
    m_loginErrorTipsView->setStyleSheet(u"color: #e5484d;"_s);

    connect(m_closeBtnView, &QPushButton::clicked, this, &YLLoginStateCheckViewController::closeDialog);
    connect(m_checkLoginBtnView, &QPushButton::clicked, this, &YLLoginStateCheckViewController::checkLoginState);
    connect(m_getSupportBtnView, &QPushButton::clicked, this, &YLLoginStateCheckViewController::getSupport);
}

void YLLoginStateCheckViewController::viewDidLoad()
{
    buildViews();
    YLViewController::viewDidLoad();
    // Picks the first row before the attempt starts, since the freshly built rows overlap.
    updateCheckState(CheckState);
    if (!m_viewModel)
        m_viewModel = new YLLoginViewModel(YLLoginApi(request()), this);
    // Connected before startAttempt, so that a change emitted during the start already reaches
    // render.
    connect(m_viewModel, &YLLoginViewModel::changed, this, &YLLoginStateCheckViewController::render);
    m_viewModel->startAttempt();
}

void YLLoginStateCheckViewController::updateLocalizedString()
{
    if (!m_browserLoginTitleView)
        return;
    m_browserLoginTitleView->setText(YLI18n::localizedString(u"login_view_browser_login_title"_s));
    m_loginDoneTipsView->setText(YLI18n::localizedString(u"login_view_browser_login_done_tips"_s));
    m_checkLoginBtnView->setText(YLI18n::localizedString(u"login_view_browser_login_btn_check"_s));
    m_noLoginTipsView->setText(YLI18n::localizedString(u"login_view_browser_login_no_login"_s));
    m_loginErrorTipsView->setText(YLI18n::localizedString(u"login_view_browser_login_error_tips"_s));
    m_getSupportBtnView->setText(YLI18n::localizedString(u"login_view_browser_login_btn_support"_s));
    if (YLI18n::language() == I18N_LANG_EN_US) {
        // These are absolute positions, so running this again gives the same layout. The label
        // ends at 159 and the button starts at 163; in the error row the edges are 171 and 175.
        YLPageKit::setX(m_loginDoneTipsView, 35);
        YLPageKit::setWidth(m_loginDoneTipsView, 124);
        YLPageKit::setX(m_checkLoginBtnView, 163);
        YLPageKit::setWidth(m_checkLoginBtnView, 76);
        YLPageKit::setX(m_loginErrorTipsView, 31);
        YLPageKit::setWidth(m_loginErrorTipsView, 140);
        YLPageKit::setX(m_getSupportBtnView, 175);
        YLPageKit::setWidth(m_getSupportBtnView, 66);
    }
}

// The outcome is not returned here: it arrives through changed and render. The view model must
// exist, so this is for use after viewDidLoad.
void YLLoginStateCheckViewController::checkLoginState()
{
    m_viewModel->checkNow();
}

void YLLoginStateCheckViewController::render()
{
    using State = YLLoginViewModel::AttemptState;
    switch (m_viewModel->attemptState()) {
    case State::Checking:
        updateCheckState(CheckState);
        break;
    case State::NoLogin:
        updateCheckState(NoLoginState);
        break;
    case State::CheckFailure:
        updateCheckState(CheckFailureState);
        break;
    case State::SignedIn:
    case State::TimedOut: {
        // A changed signal may come again after the end was reported or the sheet was closed; the
        // opener must not hear of it twice.
        if (m_reported)
            return;
        // Set before the opener is called, because the opener or the closing below can lead back
        // into render or hideEvent.
        m_reported = true;
        const bool success = m_viewModel->attemptState() == State::SignedIn;
        // The opener may destroy this sheet from its callback, for example by replacing the page,
        // so the sheet is closed only if it still exists.
        QPointer<YLLoginStateCheckViewController> self(this);
        if (auto* opener = dynamic_cast<YLLoginStateCheckDelegate*>(delegate()))
            success ? opener->loginSuccess() : opener->loginTimeout();
        if (self)
            YLViewController::closeDialog(nullptr);
        return;
    }
    case State::Idle:
    case State::Closed:
        return;
    }
    // Reached only in the three states that show a row. The button is off while a manual check is
    // running, so clicks cannot stack up further checks.
    m_checkLoginBtnView->setEnabled(!m_viewModel->manualCheckInFlight());
}

// Works out the visible row first and returns on an unknown key before anything is touched, so
// m_checkState and the views stay in step.
void YLLoginStateCheckViewController::updateCheckState(const QString& state)
{
    bool done = false;
    bool noLogin = false;
    bool failure = false;
    if (state == CheckState)
        done = true;
    else if (state == NoLoginState)
        noLogin = true;
    else if (state == CheckFailureState)
        failure = true;
    else
        return;
    m_checkState = state;
    m_loginDoneTipsView->setVisible(done);
    m_checkLoginBtnView->setVisible(done);
    m_noLoginTipsView->setVisible(noLogin);
    m_loginErrorTipsView->setVisible(failure);
    m_getSupportBtnView->setVisible(failure);
}

void YLLoginStateCheckViewController::closeDialog()
{
    // Comes before closeAttempt, so that a change emitted while the attempt ends is not reported
    // to the opener.
    m_reported = true;
    if (m_viewModel)
        m_viewModel->closeAttempt();
    YLViewController::closeDialog(nullptr);
}

void YLLoginStateCheckViewController::getSupport()
{
    m_viewModel->openSupport();
}

void YLLoginStateCheckViewController::hideEvent(QHideEvent* event)
{
    YLViewController::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimising the window; the user may
    // still be signing in in the browser, so the attempt goes on.
    if (event->spontaneous())
        return;
    // Dismissed some other way than its buttons (the sheet's own close): the attempt is over too.
    m_reported = true;
    // The view model is missing if the sheet is hidden before viewDidLoad made one.
    if (m_viewModel)
        m_viewModel->closeAttempt();
}
