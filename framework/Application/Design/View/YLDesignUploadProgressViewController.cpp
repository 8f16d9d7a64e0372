/*
 * Runs the page that shows an upload at work. viewDidLoad builds the widgets, creates the view
 * model from the route parameters, binds it and starts the run; from then on updateView copies
 * progress and texts from the model to the widgets, while a timer changes the tip. Cancelling,
 * from the page or a dialog, goes through cancelUploadFlow, which ends the run and goes home.
 * Hiding the page also ends the run, unless the hide came from the window system.
 */
#include "Application/Design/View/YLDesignUploadProgressViewController.h"

#include "Application/Design/View/YLDesignScenes.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "Application/Design/ViewModel/YLDesignUploadProgressViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLMessage.h"
#include "YLCore/UIComponent/YLMessageOption.h"
#include "YLCore/UIComponent/YLProgressView.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLTimings.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignUploadProgressViewController::YLDesignUploadProgressViewController(QWidget* parent) : YLViewController(parent)
{
}

YLDesignUploadProgressViewController::~YLDesignUploadProgressViewController()
{
    m_timer.stop();
}

void YLDesignUploadProgressViewController::viewDidLoad()
{
    setObjectName(u"YLDesignUploadProgressViewController"_s);
    resize(300, 473);
    m_progressBox = new YLKitBox(this);
    m_progressBox->setObjectName(u"progressBox"_s);
    m_progressBox->setGeometry(90, 80, 120, 120);
    m_progressTipsView = YLPageKit::label(this, u"progressTipsView"_s, QRect(20, 220, 260, 24), Qt::AlignCenter, 15);
    m_waitTipsView = YLPageKit::label(this, u"waitTipsView"_s, QRect(20, 248, 260, 36), Qt::AlignCenter, 0);
    m_abstractTextView = YLPageKit::label(this, u"abstractTextView"_s, QRect(30, 310, 240, 80), Qt::AlignCenter, 0);
    m_abstractTextView->setWordWrap(true);
    auto* cancel = YLPageKit::linkButton(this, u"cancelUploadBtnView"_s, QRect(110, 420, 80, 24));
    connect(cancel, &QPushButton::clicked, this, &YLDesignUploadProgressViewController::cancelUploadFlow);
    YLViewController::viewDidLoad();
    cancel->setText(YLI18n::localizedString(u"common_view_btn_cancel"_s));

    // Without route parameters the map is empty: isUploadSourceFile then reads as false and the
    // home view model as null.
    const QVariantMap params = viewRouterParams().value_or(QVariantMap());
    m_viewModel = new YLDesignUploadProgressViewModel(params.value(u"isUploadSourceFile"_s).toBool(), request(), this);
    m_viewModel->setViewRouterParams(params);
    m_viewModel->setHomeViewModel(qobject_cast<YLDesignHomeViewModel*>(
        params.value(YLDesignUploadProgressViewModel::HomeViewModelKey).value<QObject*>()));
    bindViewModel(m_viewModel);

    // The ring must exist before startDesignUpload below, because updateView uses it unchecked
    // once the view model is set.
    m_progressView = new YLProgressView(m_progressBox);
    m_progressView->setObjectName(u"progressView"_s);
    m_progressView->setGeometry(0, 0, 120, 120);
    m_progressView->setShowText(true);
    m_progressView->setLineWidth(8);
    m_progressView->updateProgrss(1);

    m_progressTipsView->setText(YLI18n::localizedString(u"design_view_upload_step_name_copy"_s));
    m_waitTipsView->setText(YLI18n::localizedString(u"design_view_upload_step_tips_copy"_s));
    m_viewModel->startDesignUpload();
    // The first tip is shown by hand, since the timer fires only after a full interval.
    showAbstractText();
    m_timer.setInterval(YLTimings::current().designUploadTip);
    connect(&m_timer, &QTimer::timeout, this, &YLDesignUploadProgressViewController::showAbstractText);
    m_timer.start();
}

void YLDesignUploadProgressViewController::showAbstractText()
{
    if (m_viewModel && m_abstractTextView)
        m_abstractTextView->setText(m_viewModel->getAbstractText());
}

// The value passed along is ignored: the key only says that something changed, and the current
// state is read from the view model. Other keys, and calls that come before the view model exists,
// do nothing.
void YLDesignUploadProgressViewController::updateView(const QString& key, const QVariant&)
{
    if (key != DESIGN_UPDATE_VIEW_PROGRESS || !m_viewModel)
        return;
    m_progressView->updateProgrss(double(m_viewModel->progress()));
    m_progressTipsView->setText(m_viewModel->progressTips());
    m_waitTipsView->setText(m_viewModel->waitTips());
}

// The run is cancelled before the page is left. Leaving can hide the page and so reach
// viewWillDisappear, which asks for the cancel again, so cancelDesignUploadFlow must bear a second
// call.
void YLDesignUploadProgressViewController::cancelUploadFlow()
{
    if (m_viewModel)
        m_viewModel->cancelDesignUploadFlow();
    navigatorByPath(u"/design/home"_s, std::nullopt);
}

void YLDesignUploadProgressViewController::cancelUpload(const QString&)
{
    cancelUploadFlow();
}

void YLDesignUploadProgressViewController::continueUpload(const QString& key, const QVariant& param)
{
    if (m_viewModel)
        m_viewModel->continueUpload(key, param);
}

void YLDesignUploadProgressViewController::viewWillDisappear()
{
    m_timer.stop();
    // Whether the page is left or its window closed, the run does not go on unseen.
    if (m_viewModel)
        m_viewModel->cancelDesignUploadFlow();
}

void YLDesignUploadProgressViewController::hideEvent(QHideEvent* event)
{
    YLViewController::hideEvent(event);
    // A spontaneous hide comes from the window system, for example when the window is minimised.
    // The page is still in use then, so the run and the tip timer go on.
    if (event->spontaneous())
        return;
    viewWillDisappear();
    // A closed window keeps its page until it is shown again; the run and its requests go now.
    YLAppWindow* appWindow = window();
    // Navigation waits for the next turn of the event loop, so that the page is not replaced
    // inside its own hide event. With this as context the call is dropped if the page is deleted
    // first, and the content check skips it when another page has already taken over.
    if (appWindow && appWindow->window() && !appWindow->window()->isVisible())
        QTimer::singleShot(0, this, [this] {
            if (YLAppWindow* shown = window(); shown && shown->window()->contentViewController() == this)
                navigatorByPath(u"/design/home"_s, std::nullopt);
        });
}
