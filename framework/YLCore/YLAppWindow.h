#pragma once

#include "YLCore/YLDocumntAction.h"
#include "YLCore/YLViewRoute.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>

class QScreen;
class YLPanel;
class YLRequest;
class YLViewRouter;

// The base of the plug-in's windows: it owns a floating panel (closing only hides it), the
// window's router, the toast area, and the pages' registrations for document events.
class YLAppWindow : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAppWindow)

public:
    static constexpr unsigned DocumentChanged = 0;
    static constexpr unsigned SelectionChanged = 1;
    static constexpr unsigned DocumentWindowBecameMain = 2;

    // A window of service pages is made with the request layer its pages and view models use;
    // a window without them (about, tests of the kit) has none.
    explicit YLAppWindow(YLRequest& request, QObject* parent = nullptr);
    explicit YLAppWindow(QObject* parent = nullptr);
    ~YLAppWindow() override;

    bool hasRequest() const { return m_request != nullptr; }
    // The window's request layer; asking a window made without one is a programming error.
    YLRequest& request() const;

    // Builds the panel, router and toast area; concrete windows call it first from their own.
    virtual YLAppWindow* initWindow();
    virtual void showWindow();
    void hideWindow();
    void closeWindow();

    void navigatorByName(const QString& name, const YLRouteParams& params);
    void navigatorByPath(const QString& path, const YLRouteParams& params);

    void addDocumntAction(unsigned actionType, QObject* target, std::function<void(const QVariant&)> selector);
    template <typename Target>
    void addDocumntAction(unsigned actionType, Target* target, void (Target::*method)(const QVariant&))
    {
        addDocumntAction(actionType, target, [target, method](const QVariant& param) { (target->*method)(param); });
    }
    void handleDocumentAction(unsigned actionType, const QVariant& param);
    const QList<YLDocumntAction>& documentActions() const { return m_documentActions; }

    YLPanel* window() const { return m_window.get(); }
    QWidget* messageBoxView() const { return m_messageBoxView; }
    YLViewRouter* viewRouter() const;
    QRectF frame() const { return m_frame; }
    qint64 windowNumber() const { return m_windowNumber; }
    // The localisation key of the panel's title; empty for the base.
    QString titleKey() const { return m_titleKey; }
    // Sets the panel's title from its key in the current language.
    void updateTitle();

    // Places the panel on the screen (the zero rectangle when there is none): centred, or kept
    // where it is when `update` is set and its lower-left corner lies inside the screen.
    static void setWindowFrame(QWidget* panel, QScreen* screen, bool update);
    // The same rule on frames with a lower-left origin, as the platform measures them.
    static QRectF placedFrame(const QRectF& panel, const QRectF& screen, bool update);
    // The screen of the application's main window, or none.
    static QScreen* mainWindowScreen();
    // Whether the application's main window is a host document window (class name "MSDocumentWindow").
    static bool mainWindowIsDocumentWindow();

protected:
    // What concrete windows do after the base is built: title, level, size, style and placement.
    void setUpPanel(const QString& titleKey, const QSize& size);
    // The registry scene "CommonAssets" as the panel's first content, then the panel to the front as key.
    void presentAssetsScene();
    QWidget* createMessageBoxView();
    void setFrame(const QRectF& frame) { m_frame = frame; }
    // Keeps a view model that outlives its pages in `slot`, owned by this window; the previous one is
    // released once control is back in the event loop, since its page may still be running.
    void keepViewModel(QPointer<QObject>& slot, QObject* viewModel);

    bool windowShouldClose();
    void windowWillClose();
    void becomeMainWindow();
    void resignMainWindow() {}

private:
    YLRequest* m_request = nullptr;
    std::unique_ptr<YLPanel> m_window;
    QPointer<QWidget> m_messageBoxView;
    QPointer<YLViewRouter> m_viewRouter;
    QList<YLDocumntAction> m_documentActions;
    qint64 m_windowNumber = 0;
    QRectF m_frame;
    QString m_titleKey;
    QMetaObject::Connection m_mainWindowObserver;
    quint64 m_nextSerial = 0;
};
