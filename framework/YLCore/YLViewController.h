#pragma once

#include "YLCore/YLViewRoute.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

class YLAppWindow;
class YLLoadingView;
class YLMessageOption;
class YLPageViewModel;
class YLRequest;
struct YLPageToast;
class YLViewRouter;

// The base of every page and dialog: the references its router hands over, its texts, the
// refresh call of its view model, navigation, toasts, sheet dialogs and the loading overlay.
class YLViewController : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLViewController)

public:
    explicit YLViewController(QWidget* parent = nullptr);
    ~YLViewController() override;

    // Runs `viewDidLoad` once, when the page is first installed or presented.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_viewLoaded; }

    // Sets the page's texts from localisation keys; the base has none.
    virtual void updateLocalizedString() {}
    // A view model asks its page to refresh what the key names; the base does nothing.
    virtual void updateView(const QString& key, const QVariant& param) {}
    // Makes this page the one that hears the view model: its refresh keys, loading overlay, navigation,
    // dialogs and toasts.
    void bindViewModel(YLPageViewModel* viewModel);
    // Where a bound view model's navigation by path goes; a page that shows another route in its place
    // overrides it.
    virtual void navigateFromViewModel(const QString& path, const YLRouteParams& params)
    {
        navigatorByPath(path, params);
    }

    void navigatorByName(const QString& name, const YLRouteParams& params);
    void navigatorByPath(const QString& path, const YLRouteParams& params);

    void popMessage(const YLMessageOption& option);
    void message(const QString& text);
    void successMsg(const QString& text);
    void warningMsg(const QString& text);
    void errorMsg(const QString& text);
    void closeMsg(const QString& msgID);
    void showToast(const YLPageToast& toast);

    // Presents a scene as a sheet over this page, which becomes its delegate; null when the scene is missing.
    YLViewController* openDialog(const QString& storyboardName, const QString& viewControllerID,
                                 const QVariant& param = {});
    // Dismisses the given dialog, or this page itself when given none.
    void closeDialog(YLViewController* controller);

    void showLoading();
    void hideLoading();
    YLLoadingView* loadingView() const;

    bool isDialogView() const { return m_isDialogView; }
    void setIsDialogView(bool isDialogView) { m_isDialogView = isDialogView; }
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    YLAppWindow* window() const;
    void setWindow(YLAppWindow* window);
    // The request layer of the page's window, which its view models are made with.
    YLRequest& request() const;
    YLViewRouter* viewRouter() const;
    void setViewRouter(YLViewRouter* router);
    YLViewController* rootViewController() const { return m_rootViewController; }
    const YLRouteParams& viewRouterParams() const { return m_viewRouterParams; }
    void setViewRouterParams(const YLRouteParams& params) { m_viewRouterParams = params; }

protected:
    // The page builds its widgets here; the base clears `isDialogView` and sets the texts.
    virtual void viewDidLoad();

private:
    YLViewRouter* routerForNavigation() const;

    bool m_viewLoaded = false;
    bool m_isDialogView = false;
    QPointer<QObject> m_delegate;
    QPointer<YLAppWindow> m_window;
    QPointer<YLViewRouter> m_viewRouter;
    QPointer<YLViewController> m_rootViewController;
    YLRouteParams m_viewRouterParams;
    QPointer<YLLoadingView> m_loadingView;
    quint64 m_loadingGeneration = 0; // a later showLoading cancels a pending removal
};
