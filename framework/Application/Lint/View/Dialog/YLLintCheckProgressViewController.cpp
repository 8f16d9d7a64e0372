/*
 * Runs one check through a YLLintCheckFlow and turns its callbacks into a progress ring, a message
 * or a move to a result page. viewDidLoad builds the dialog, watches the view model, the opener
 * and the panel, and then queues startLintFlow. The check can end by finishing, by the flow's own
 * cancellation, by the cancel button or by losing something it depends on. These endings set
 * m_closed before closing, and later callbacks test it so that the dialog is not ended twice.
 */
#include "Application/Lint/View/Dialog/YLLintCheckProgressViewController.h"

#include "Application/Common/YLLog.h"
#include "Application/Lint/View/YLLintScenes.h"
#include "Application/Lint/ViewModel/YLLintCheckFlow.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/UIComponent/YLProgressView.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLintCheckProgressViewController::YLLintCheckProgressViewController(QWidget* parent) : YLViewController(parent)
{
    setObjectName(u"YLLintCheckProgressViewController"_s);
}

YLLintCheckProgressViewController::~YLLintCheckProgressViewController()
{
    // The flow holds this dialog as its delegate, so it is told to stop before the members are
    // destroyed.
    cancelLintFlow();
}

void YLLintCheckProgressViewController::viewDidLoad()
{
    setFixedSize(320, 190);
    m_progressBoxView = YLPageKit::box(this, u"progressBoxView"_s, QRect(128, 24, 64, 64));
    m_progressTitleView = YLPageKit::label(this, u"progressTitleView"_s, QRect(0, 100, 320, 22), Qt::AlignCenter, 14);
    m_lintTipsView = YLPageKit::label(this, u"lintTipsView"_s, QRect(20, 124, 280, 20), Qt::AlignCenter);
    m_cancelBtnView = YLPageKit::linkButton(this, u"cancelBtnView"_s, QRect(110, 152, 100, 26));
    connect(m_cancelBtnView, &QPushButton::clicked, this, &YLLintCheckProgressViewController::cancelCheckDesignSpec);
    YLViewController::viewDidLoad();

    m_viewModel = YLLintScenes::existingMainViewModel(this);
    // Remembered because a null m_viewModel alone can't tell "there was none from the start" from
    // "it was deleted during the check". Only the second makes lintFlowDone give up.
    m_hadViewModel = m_viewModel;
    if (m_viewModel)
        connect(m_viewModel, &QObject::destroyed, this, &YLLintCheckProgressViewController::abandon);
    if (auto* opener = qobject_cast<QWidget*>(delegate()))
        connect(opener, &QObject::destroyed, this, [this] {
            // The page below going away after the check moved it on is the normal end.
            if (!m_closed)
                abandon();
        });
    // The panel gets no signal connection here; its hide event, seen in eventFilter, is what ends
    // the check when the window goes away.
    if (YLAppWindow* shownIn = window())
        if (YLPanel* panel = shownIn->window())
            panel->installEventFilter(this);

    m_lintTipsView->setText(YLI18n::localizedString(u"lint_view_progress_tips"_s));
    m_progressTitleView->setText(YLI18n::localizedString(u"lint_view_progress_title"_s));
    m_cancelBtnView->setText(YLI18n::localizedString(u"common_view_btn_cancel"_s));
    m_progressView = new YLProgressView(m_progressBoxView);
    m_progressView->setObjectName(u"progressView"_s);
    m_progressView->setGeometry(0, 0, 64, 64);
    m_progressView->setShowText(true);
    m_progressView->setFontSize(14);
    m_progressView->setProgress(0);
    m_progressView->setLineWidth(5);
    // Started once the dialog is up, so that a check which cannot start closes a shown dialog.
    QMetaObject::invokeMethod(this, &YLLintCheckProgressViewController::startLintFlow, Qt::QueuedConnection);
}

bool YLLintCheckProgressViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The panel is looked up again for each hide event, and hides of other watched objects are
    // passed over. The event itself still goes on to the base class.
    if (event->type() == QEvent::Hide && watched == (window() ? window()->window() : nullptr))
        abandon();
    return YLViewController::eventFilter(watched, event);
}

void YLLintCheckProgressViewController::startLintFlow()
{
    // The start was queued, so the dialog may have been cancelled before this runs.
    if (m_closed)
        return;
    // A second start stops the running flow before the assignment below destroys it.
    cancelLintFlow();
    m_lintFlow = std::make_unique<YLLintCheckFlow>(request());
    m_lintFlow->setDelegate(this);
    m_lintFlow->startLintFlow(std::nullopt, std::nullopt);
}

void YLLintCheckProgressViewController::cancelLintFlow()
{
    if (m_lintFlow)
        m_lintFlow->cancelLintFlow();
}

void YLLintCheckProgressViewController::cancelCheckDesignSpec()
{
    cancelLintFlow();
    // Set before closeDialog, so that a hide or destroyed signal brought on by closing finds
    // abandon() with nothing left to do.
    m_closed = true;
    closeDialog(nullptr);
}

void YLLintCheckProgressViewController::abandon()
{
    if (m_closed)
        return;
    cancelCheckDesignSpec();
}

void YLLintCheckProgressViewController::lintFlowProgress(const QString& key, int progress)
{
    YL_LOG(u"progress %1: %2"_s.arg(key).arg(progress));
    if (!m_progressView)
        return;
    // The two stages share one scale: libraries fill the first 10 and the check the other 90. A
    // stage value of 50 shows as 5 while libraries load and as 55 during the check; other keys
    // leave the ring alone.
    if (key == LINT_CHECK_PROGRESS_LIB)
        m_progressView->updateProgrss(progress * 0.1);
    else if (key == LINT_CHECK_PROGRESS_CHECK)
        m_progressView->updateProgrss(progress * 0.9 + 10);
}

void YLLintCheckProgressViewController::lintFlowError(const QString& channel, const QString& message)
{
    Q_UNUSED(channel);
    Q_UNUSED(message); // the cancellation that follows carries the text
}

void YLLintCheckProgressViewController::lintFlowCancel(const QString& message)
{
    if (m_closed)
        return;
    // Shown on the page below, because this dialog is about to close and would take the message
    // with it.
    if (YLViewController* below = YLLintScenes::contentPage(this))
        below->message(message);
    m_closed = true;
    closeDialog(nullptr);
}

void YLLintCheckProgressViewController::lintFlowDone()
{
    if (m_closed || !m_lintFlow)
        return;
    // A view model dropped meanwhile takes the check with it.
    if (m_hadViewModel && !m_viewModel)
        return abandon();
    // Fetched once, since the same answer is both stored and used to choose the page.
    const auto classify = m_lintFlow->classifyResults();
    // With no view model from the start, nothing is stored, yet the page below still moves on.
    // Where there is one, it is filled before the navigation, so the next page can already find
    // the results in it.
    if (m_viewModel) {
        m_viewModel->setLayerResults(m_lintFlow->layerResults());
        m_viewModel->setClassifyResults(classify);
    }
    // Must come before the navigation: that may destroy the opener, and its destroyed handler
    // would otherwise abandon a check that has finished.
    m_closed = true;
    if (YLViewController* below = YLLintScenes::contentPage(this))
        below->navigatorByPath(classify.isEmpty() ? u"/lint/pass"_s : u"/lint/layer"_s, std::nullopt);
    closeDialog(nullptr);
}
