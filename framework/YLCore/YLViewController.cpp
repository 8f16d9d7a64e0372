/*
 * Ties a page to its window, its router and its view model. The window and the router arrive
 * through setters after construction and are held as guarded pointers, so the toast and navigation
 * methods test them before use. Once a view model is bound, its signals come in here and become
 * refreshes, navigation, dialogs, toasts or the loading overlay. The overlay is put up at once but
 * taken down by a timer, and a generation counter decides whether a pending removal still applies.
 */
#include "YLCore/YLViewController.h"

#include "Application/Common/YLLog.h"
#include "YLCore/UIComponent/YLDialog.h"
#include "YLCore/UIComponent/YLLoadingView.h"
#include "YLCore/UIComponent/YLMessage.h"
#include "YLCore/UIComponent/YLMessageOption.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLPageViewModel.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLTimings.h"
#include "YLCore/YLViewRouter.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

YLViewController::YLViewController(QWidget* parent) : QWidget(parent) {}

YLViewController::~YLViewController() = default;

YLLoadingView* YLViewController::loadingView() const
{
    return m_loadingView;
}

YLAppWindow* YLViewController::window() const
{
    return m_window;
}

YLRequest& YLViewController::request() const
{
    // The result is a reference, so there is nothing to return without a window: the process ends
    // here. Call this only after setWindow.
    if (!m_window)
        qFatal("YLViewController: a page outside a window was asked for its request layer");
    return m_window->request();
}

void YLViewController::setWindow(YLAppWindow* window)
{
    m_window = window;
}

YLViewRouter* YLViewController::viewRouter() const
{
    return m_viewRouter;
}

void YLViewController::setViewRouter(YLViewRouter* router)
{
    m_viewRouter = router;
}

void YLViewController::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    // Set before viewDidLoad runs, so an override that reaches this method again returns at once
    // instead of building its widgets twice.
    m_viewLoaded = true;
    viewDidLoad();
}

void YLViewController::viewDidLoad()
{
    // A dialog flag set before loading is lost here, so set it after loadViewIfNeeded. The text
    // update below is virtual: an override of viewDidLoad that calls this base first has its
    // updateLocalizedString run before its own widgets exist.
    m_isDialogView = false;
    updateLocalizedString();
}

// Looks one step further at most. The shown page's router field is read directly, because calling
// this method on it would recurse without end when that page is this one and has no router.
YLViewRouter* YLViewController::routerForNavigation() const
{
    if (m_viewRouter)
        return m_viewRouter;
    // A dialog has no router: it navigates with the router of the page its window shows.
    if (m_window && m_window->window())
        if (auto* page = qobject_cast<YLViewController*>(m_window->window()->contentViewController()))
            return page->m_viewRouter;
    return nullptr;
}

void YLViewController::navigatorByName(const QString& name, const YLRouteParams& params)
{
    if (YLViewRouter* router = routerForNavigation())
        router->navigatorByName(name, params);
    else
        YL_LOG(u"router is not found!"_s);
}

void YLViewController::navigatorByPath(const QString& path, const YLRouteParams& params)
{
    if (YLViewRouter* router = routerForNavigation())
        router->navigatorByPath(path, params);
    else
        YL_LOG(u"router is not found!"_s);
}

void YLViewController::bindViewModel(YLPageViewModel* viewModel)
{
    if (!viewModel)
        return;
    // One page hears a view model: binding this page drops the one bound before, and binding again does not
    // connect twice.
    for (const QMetaObject::Connection& connection : std::as_const(viewModel->m_binding))
        disconnect(connection);
    // The connections are stored in the view model, not the page, so the next page to bind it can
    // find and cut them. With this page as receiver or context, Qt also drops them when the page
    // is destroyed. Navigation by path passes through the virtual navigateFromViewModel, while
    // navigation by name goes straight to the router.
    viewModel->m_binding = {
        connect(viewModel, &YLPageViewModel::updateView, this, &YLViewController::updateView),
        connect(viewModel, &YLPageViewModel::loadingChanged, this,
                [this](bool isLoading) { isLoading ? showLoading() : hideLoading(); }),
        connect(viewModel, &YLPageViewModel::navigateByPath, this, &YLViewController::navigateFromViewModel),
        connect(viewModel, &YLPageViewModel::navigateByName, this, &YLViewController::navigatorByName),
        connect(viewModel, &YLPageViewModel::openDialog, this,
                [this](const QString& storyboardName, const QString& viewControllerID, const QVariant& param) {
                    openDialog(storyboardName, viewControllerID, param);
                }),
        connect(viewModel, &YLPageViewModel::toastRequested, this, &YLViewController::showToast),
        connect(viewModel, &YLPageViewModel::toastCloseRequested, this, &YLViewController::closeMsg),
    };
}

// As in the other toast calls, a page without a window drops the message and logs nothing.
void YLViewController::popMessage(const YLMessageOption& option)
{
    if (m_window)
        YLMessage::popMessage(option, m_window);
}

void YLViewController::message(const QString& text)
{
    if (m_window)
        YLMessage::message(text, m_window);
}

void YLViewController::successMsg(const QString& text)
{
    if (m_window)
        YLMessage::success(text, m_window);
}

void YLViewController::warningMsg(const QString& text)
{
    if (m_window)
        YLMessage::warning(text, m_window);
}

void YLViewController::errorMsg(const QString& text)
{
    if (m_window)
        YLMessage::error(text, m_window);
}

void YLViewController::showToast(const YLPageToast& toast)
{
    YLMessageOption option;
    option.message = toast.text;
    option.msgID = toast.msgID;
    option.delay = toast.delay;
    option.single = toast.single;
    popMessage(option);
}

void YLViewController::closeMsg(const QString& msgID)
{
    if (m_window)
        YLMessage::close(msgID, m_window);
}

YLViewController* YLViewController::openDialog(const QString& storyboardName, const QString& viewControllerID,
                                               const QVariant& param)
{
    return YLDialog::openDialog(this, storyboardName, viewControllerID, param);
}

void YLViewController::closeDialog(YLViewController* controller)
{
    YLDialog::closeDialog(controller ? controller : this);
}

void YLViewController::showLoading()
{
    // Counted even when the overlay is already up, so that an older removal no longer matches.
    // Show (1), hide (captures 1), show (2) within the delay: the timer compares 1 with 2 and
    // leaves the overlay standing.
    ++m_loadingGeneration;
    if (m_loadingView)
        return;
    auto* overlay = new YLLoadingView(rect(), this); // the page's view holds it
    overlay->raise();
    overlay->show();
    m_loadingView = overlay;
}

void YLViewController::hideLoading()
{
    const quint64 generation = m_loadingGeneration;
    // The page is the timer's context, so the callback does not run once the page is gone.
    QTimer::singleShot(YLTimings::current().loadingRemoval, this, [this, generation] {
        // Two hides in a row capture the same generation; the first callback removes the overlay
        // and the second stops at the null pointer.
        if (generation != m_loadingGeneration || !m_loadingView)
            return;
        m_loadingView->stopAnimation();
        m_loadingView->hide();
        m_loadingView->deleteLater();
        // Cleared now because deleteLater destroys the overlay only later; otherwise a showLoading
        // in between would take the dying overlay for a live one.
        m_loadingView = nullptr;
    });
}
