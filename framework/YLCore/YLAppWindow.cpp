/*
 * Runs a floating panel that hides instead of closing, places it on a screen and passes document
 * events to registered targets. initWindow() has to come first: setUpPanel() and
 * presentAssetsScene() use the panel without checking for it. Placement is computed in lower-left
 * coordinates and converted back just before the panel moves. A focus change in the process leads,
 * after a short deferral, to a DocumentWindowBecameMain event if the panel is visible and a
 * document window is then active.
 */
#include "YLCore/YLAppWindow.h"

#include "Application/Common/YLLog.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLTimings.h"
#include "YLCore/YLViewRouter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

// Frames with a lower-left origin, as the platform measures them, against Qt's top-left origin.
double primaryScreenHeight()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0.0;
}

QRectF toLowerLeft(const QRectF& frame)
{
    // The primary screen's height is the flip axis for frames on other screens too. With a height
    // of 1080, a frame at y 100 that is 200 high gets y 780, and the same formula turns 780 back
    // into 100.
    return {frame.x(), primaryScreenHeight() - frame.y() - frame.height(), frame.width(), frame.height()};
}

QRectF toTopLeft(const QRectF& frame)
{
    return {frame.x(), primaryScreenHeight() - frame.y() - frame.height(), frame.width(), frame.height()};
}

} // namespace

YLAppWindow::YLAppWindow(YLRequest& request, QObject* parent) : QObject(parent), m_request(&request) {}

YLAppWindow::YLAppWindow(QObject* parent) : QObject(parent) {}

YLRequest& YLAppWindow::request() const
{
    // qFatal() ends the process, so the dereference below never sees null.
    if (!m_request)
        qFatal("YLAppWindow: a window without a request layer was asked for one");
    return *m_request;
}

YLAppWindow::~YLAppWindow()
{
    // Members are destroyed after this body but before QObject drops its connections;
    // disconnecting here keeps a focus change during that time from reaching a half-destroyed
    // window.
    disconnect(m_mainWindowObserver);
}

YLViewRouter* YLAppWindow::viewRouter() const
{
    return m_viewRouter;
}

YLAppWindow* YLAppWindow::initWindow()
{
    m_window = std::make_unique<YLPanel>();
    m_window->setWindowTitle(u"Yalvo"_s);
    m_window->setShouldClose([this] { return windowShouldClose(); });
    connect(m_window.get(), &YLPanel::willClose, this, &YLAppWindow::windowWillClose);
    m_viewRouter = new YLViewRouter(this, this);
    m_messageBoxView = createMessageBoxView();
    // setParent() hides a widget, so show() has to follow it; without a parent the box would open
    // as a window of its own.
    m_messageBoxView->setParent(m_window.get());
    m_messageBoxView->show();
    // Every window of the process becoming active counts, not only this panel.
    m_mainWindowObserver = connect(qApp, &QGuiApplication::focusWindowChanged, this,
                                   [this](QWindow* window) { window ? becomeMainWindow() : resignMainWindow(); });
    return this;
}

QWidget* YLAppWindow::createMessageBoxView()
{
    auto* box = new QWidget;
    box->setObjectName(u"messageBoxView"_s);
    box->setGeometry(0, 0, 0, 0);
    box->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach the page under the toasts
    box->setAttribute(Qt::WA_NoSystemBackground);
    box->setContentsMargins(0, 0, 0, 0);
    return box;
}

void YLAppWindow::setUpPanel(const QString& titleKey, const QSize& size)
{
    m_titleKey = titleKey;
    updateTitle();
    m_window->setLevel(YLPanel::FloatingLevel);
    m_window->setStyleMask(YLPanel::StyleTitled | YLPanel::StyleClosable);
    m_window->setFrame(QRect(QPoint(0, 0), size));
    // Passing false forces centring, because the position (0, 0) set above is only a placeholder.
    // m_frame is read afterwards so that it holds the placed frame, title bar included.
    setWindowFrame(m_window.get(), mainWindowScreen(), false);
    m_frame = m_window->frameGeometry();
}

void YLAppWindow::presentAssetsScene()
{
    // The registry scene comes first: it fills the images and colours the pages use.
    const auto assets = YLStoryboard::instantiateController(u"CommonAssets"_s, u"YLAssetsViewController"_s);
    // A failed load is only logged; the panel is still shown, without this scene.
    if (assets)
        m_window->setContentViewController(*assets);
    else
        YL_LOG(u"assets scene is not found: %1"_s.arg(assets.error().message));
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void YLAppWindow::updateTitle()
{
    if (m_window && !m_titleKey.isEmpty())
        m_window->setWindowTitle(YLI18n::localizedString(m_titleKey));
}

void YLAppWindow::showWindow()
{
    if (!m_window)
        return;
    m_window->show();
    // Passing true leaves the panel where the user moved it, as long as its lower-left corner is
    // still inside the active window's screen.
    setWindowFrame(m_window.get(), mainWindowScreen(), true);
}

void YLAppWindow::hideWindow()
{
    if (!m_window)
        return;
    m_window->hide();
    // The content is taken out as well, so showWindow() of this class brings back a panel without
    // a page.
    m_window->setContentViewController(nullptr);
}

void YLAppWindow::closeWindow()
{
    if (m_window)
        m_window->closePanel();
}

bool YLAppWindow::windowShouldClose()
{
    YL_LOG(u"是否关闭窗口"_s);
    m_window->hide();
    hideWindow();
    return false;
}

void YLAppWindow::windowWillClose()
{
    YL_LOG(u"即将关闭窗口"_s);
    disconnect(m_mainWindowObserver);
}

void YLAppWindow::becomeMainWindow()
{
    if (!m_window || !m_window->isVisible())
        return;
    // The check runs when the timer fires, so it judges the window active at that moment. With
    // `this` as context, a pending call is dropped if the window is destroyed first.
    QTimer::singleShot(YLTimings::current().deferral, this, [this] {
        if (mainWindowIsDocumentWindow())
            handleDocumentAction(DocumentWindowBecameMain, {});
    });
}

void YLAppWindow::navigatorByName(const QString& name, const YLRouteParams& params)
{
    if (m_viewRouter)
        m_viewRouter->navigatorByName(name, params);
}

void YLAppWindow::navigatorByPath(const QString& path, const YLRouteParams& params)
{
    if (m_viewRouter)
        m_viewRouter->navigatorByPath(path, params);
}

void YLAppWindow::addDocumntAction(unsigned actionType, QObject* target, std::function<void(const QVariant&)> selector)
{
    QList<YLDocumntAction> actions = m_documentActions;
    // Serials start at 1 and only grow, which lets handleDocumentAction() tell registrations made
    // during an event from earlier ones.
    actions.append(YLDocumntAction{actionType, target, std::move(selector), ++m_nextSerial});
    m_documentActions = actions;
}

void YLAppWindow::handleDocumentAction(unsigned actionType, const QVariant& param)
{
    // Handlers may register more actions while this runs, so the loop walks a snapshot. If serials
    // 1 to 3 exist and a handler adds 4, then 4 is not called for this event, but the second loop
    // keeps it because 4 > 3.
    const QList<YLDocumntAction> visiting = m_documentActions;
    const quint64 lastSerialBefore = m_nextSerial;
    QList<YLDocumntAction> kept;
    for (const YLDocumntAction& action : visiting) {
        // An entry whose target is gone is not copied to `kept`, so an event of any type removes
        // it.
        if (!action.target)
            continue;
        if (action.actionType == actionType && action.selector)
            action.selector(param);
        kept.append(action);
    }
    // Pages that registered while the event ran (a handler that navigated) keep their registration.
    for (const YLDocumntAction& action : std::as_const(m_documentActions))
        if (action.serial > lastSerialBefore && action.target)
            kept.append(action);
    m_documentActions = kept;
}

QRectF YLAppWindow::placedFrame(const QRectF& panel, const QRectF& screen, bool update)
{
    // The comparisons are strict, so a corner exactly on the screen's edge counts as outside and
    // the panel is centred again.
    if (update && screen.x() < panel.x() && panel.x() < screen.x() + screen.width() && screen.y() < panel.y() &&
        panel.y() < screen.y() + screen.height())
        return panel;
    // A 400 x 300 panel on a 1920 x 1080 screen at the origin lands at (760, 390). An axis on
    // which the panel is larger than the screen starts at the screen's own edge instead.
    const double x = screen.width() < panel.width() ? screen.x() : screen.x() + (screen.width() - panel.width()) / 2;
    const double y =
        screen.height() < panel.height() ? screen.y() : screen.y() + (screen.height() - panel.height()) / 2;
    return {x, y, panel.width(), panel.height()};
}

void YLAppWindow::setWindowFrame(QWidget* panel, QScreen* screen, bool update)
{
    if (!panel)
        return;
    // The frame includes the title bar, as the platform's frames do.
    const QRectF current = toLowerLeft(QRectF(panel->frameGeometry()));
    // Without a screen the zero rectangle is smaller than any real panel, so placedFrame() returns
    // (0, 0), the lower-left corner of the primary screen.
    const QRectF screenFrame = screen ? toLowerLeft(QRectF(screen->geometry())) : QRectF();
    const QRectF placed = toTopLeft(placedFrame(current, screenFrame, update));
    // For a top-level widget pos() includes the window frame, so it can be compared with a
    // position derived from frameGeometry().
    if (placed.topLeft().toPoint() != panel->pos())
        panel->move(placed.topLeft().toPoint());
    panel->update();
}

QScreen* YLAppWindow::mainWindowScreen()
{
    QWidget* main = QApplication::activeWindow();
    return main ? main->screen() : nullptr;
}

bool YLAppWindow::mainWindowIsDocumentWindow()
{
    const QWidget* main = QApplication::activeWindow();
    // The exact class name is compared, so a subclass with its own meta-object does not match.
    return main && qstrcmp(main->metaObject()->className(), "MSDocumentWindow") == 0;
}

void YLAppWindow::keepViewModel(QPointer<QObject>& slot, QObject* viewModel)
{
    // Keeping the same view model again must stop here, or the code below would schedule the
    // object still in use for deletion. A null view model releases the previous one and empties
    // the slot.
    if (viewModel == slot)
        return;
    if (slot)
        slot->deleteLater();
    slot = viewModel;
    if (viewModel)
        viewModel->setParent(this);
}
