#include "Application/Login/View/Dialog/YLLoginStateCheckViewController.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Login/View/Dialog/YLLoginStateCheckDelegate.h"
#include "Application/Login/View/YLLoginViewKit.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLTimings.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QSize DialogSize{260, 170};

QString yesNo(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

} // namespace

YLLoginStateCheckViewController::YLLoginStateCheckViewController(YLLoginViewModel* viewModel, QWidget* parent)
    : YLViewController(parent), m_viewModel(viewModel)
{
    if (m_viewModel)
        m_viewModel->setParent(this);
    m_loginCheckTimer.setSingleShot(true);
    m_checkTimeoutTimer.setSingleShot(true);
    m_noLoginReturnTimer.setSingleShot(true);
    // Coarse timers may fire up to 5% early; a poll must wait its whole interval, and the time-out must
    // keep its order with the polls.
    for (QTimer* timer : {&m_loginCheckTimer, &m_checkTimeoutTimer, &m_noLoginReturnTimer})
        timer->setTimerType(Qt::PreciseTimer);
    connect(&m_loginCheckTimer, &QTimer::timeout, this, &YLLoginStateCheckViewController::checkLoginStateTask);
    connect(&m_checkTimeoutTimer, &QTimer::timeout, this, [this] {
        m_checkTimeout = true;
        // The time-out ends the attempt itself, whether or not a poll is still out.
        endAttempt(Outcome::Timeout);
    });
    connect(&m_noLoginReturnTimer, &QTimer::timeout, this, [this] {
        if (m_checkState == NoLoginState)
            updateCheckState(CheckState);
    });
}

YLLoginStateCheckViewController::~YLLoginStateCheckViewController() = default;

void YLLoginStateCheckViewController::buildViews()
{
    setObjectName(u"YLLoginStateCheckViewController"_s);
    setFixedSize(DialogSize);
    m_closeBtnView = YLLoginViewKit::closeButton(this, u"closeBtnView"_s, QRect(232, 6, 22, 22));
    m_browserLoginTitleView =
        YLLoginViewKit::label(this, u"browserLoginTitleView"_s, QRect(10, 40, 240, 44), Qt::AlignCenter, 14);
    m_loginDoneTipsView =
        YLLoginViewKit::label(this, u"loginDoneTipsView"_s, QRect(45, 102, 110, 26), Qt::AlignRight | Qt::AlignVCenter);
    m_checkLoginBtnView = YLLoginViewKit::linkButton(this, u"checkLoginBtnView"_s, QRect(155, 102, 70, 26));
    m_noLoginTipsView = YLLoginViewKit::label(this, u"noLoginTipsView"_s, QRect(10, 96, 240, 40));
    m_loginErrorTipsView = YLLoginViewKit::label(this, u"loginErrorTipsView"_s, QRect(41, 102, 130, 26),
                                                 Qt::AlignRight | Qt::AlignVCenter);
    m_getSupportBtnView = YLLoginViewKit::linkButton(this, u"getSupportBtnView"_s, QRect(171, 102, 56, 26));
    m_loginErrorTipsView->setStyleSheet(u"color: #e5484d;"_s);

    connect(m_closeBtnView, &QPushButton::clicked, this, &YLLoginStateCheckViewController::closeDialog);
    connect(m_checkLoginBtnView, &QPushButton::clicked, this, &YLLoginStateCheckViewController::checkLoginState);
    connect(m_getSupportBtnView, &QPushButton::clicked, this, &YLLoginStateCheckViewController::getSupport);
}

void YLLoginStateCheckViewController::viewDidLoad()
{
    buildViews();
    YLViewController::viewDidLoad();
    updateCheckState(CheckState);
    m_cancelLogin = false;
    m_loginChecking = false;
    m_checkTimeout = false;
    m_manualCheckNumber = 0;
    if (!m_viewModel)
        m_viewModel = new YLLoginViewModel(this);
    m_viewModel->openBrwoserLogin();
    checkTimeoutTask();
    scheduleNextPoll();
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
        YLLoginViewKit::setX(m_loginDoneTipsView, 35);
        YLLoginViewKit::setWidth(m_loginDoneTipsView, 124);
        YLLoginViewKit::setX(m_checkLoginBtnView, 163);
        YLLoginViewKit::setWidth(m_checkLoginBtnView, 76);
        YLLoginViewKit::setX(m_loginErrorTipsView, 31);
        YLLoginViewKit::setWidth(m_loginErrorTipsView, 140);
        YLLoginViewKit::setX(m_getSupportBtnView, 175);
        YLLoginViewKit::setWidth(m_getSupportBtnView, 66);
    }
}

void YLLoginStateCheckViewController::checkTimeoutTask()
{
    m_checkTimeoutTimer.start(YLTimings::current().loginTimeout);
}

void YLLoginStateCheckViewController::scheduleNextPoll()
{
    m_loginCheckTimer.start(YLTimings::current().loginPoll);
}

void YLLoginStateCheckViewController::checkLoginStateTask()
{
    if (m_loginChecking || m_checkTimeout || m_cancelLogin)
        return;
    m_loginChecking = true;
    m_viewModel->checkLoginState([this](bool signedIn) {
        // Every answer clears the in-flight mark, also one that arrives after the attempt ended.
        m_loginChecking = false;
        if (m_cancelLogin)
            return;
        YL_LOG(u"auto check result: %1"_s.arg(yesNo(signedIn)));
        if (signedIn)
            endAttempt(Outcome::Success);
        else if (m_checkTimeout)
            endAttempt(Outcome::Timeout);
        else
            scheduleNextPoll();
    });
}

void YLLoginStateCheckViewController::checkLoginState()
{
    if (m_cancelLogin)
        return;
    ++m_manualCheckNumber;
    m_checkLoginBtnView->setEnabled(false);
    m_viewModel->checkLoginState([this](bool signedIn) {
        if (m_cancelLogin)
            return;
        YL_LOG(u"manual check result: %1"_s.arg(yesNo(signedIn)));
        if (signedIn) {
            endAttempt(Outcome::Success);
            return;
        }
        if (m_checkTimeout) {
            endAttempt(Outcome::Timeout);
            return;
        }
        if (m_manualCheckNumber >= MaxManualChecks) {
            // The user can still close, ask for support or wait for the time-out.
            m_cancelLogin = true;
            abandonPolls();
            updateCheckState(CheckFailureState);
            m_loginCheckTimer.stop();
        } else {
            updateCheckState(NoLoginState);
        }
        m_checkLoginBtnView->setEnabled(true);
    });
}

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
    if (noLogin)
        m_noLoginReturnTimer.start(YLTimings::current().loginNoLoginReturn);
}

void YLLoginStateCheckViewController::closeDialog()
{
    endAttempt(Outcome::Closed);
}

void YLLoginStateCheckViewController::getSupport()
{
    YLCommonUtils::openUrlInBrowser(YLLoginViewModel::storedUrl(u"support"_s));
}

void YLLoginStateCheckViewController::viewWillDisappear()
{
    m_loginCheckTimer.stop();
    m_checkTimeoutTimer.stop();
    m_noLoginReturnTimer.stop();
}

void YLLoginStateCheckViewController::hideEvent(QHideEvent* event)
{
    YLViewController::hideEvent(event);
    if (event->spontaneous())
        return;
    viewWillDisappear();
    // Dismissed some other way than its buttons (the sheet's own close): the attempt is over too.
    if (!m_cancelLogin) {
        m_cancelLogin = true;
        abandonPolls();
    }
}

void YLLoginStateCheckViewController::abandonPolls()
{
    // Polls still out will not answer: nothing they carry is stored.
    if (m_viewModel)
        m_viewModel->cancelChecks();
    m_loginChecking = false;
}

void YLLoginStateCheckViewController::endAttempt(Outcome outcome)
{
    m_cancelLogin = true;
    abandonPolls();
    viewWillDisappear();
    QPointer<YLLoginStateCheckViewController> self(this);
    auto* opener = dynamic_cast<YLLoginStateCheckDelegate*>(delegate());
    if (opener && outcome == Outcome::Success)
        opener->loginSuccess();
    else if (opener && outcome == Outcome::Timeout)
        opener->loginTimeout();
    if (self)
        YLViewController::closeDialog(nullptr);
}
