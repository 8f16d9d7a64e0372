#pragma once

#include "YLCore/YLViewRoute.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

class YLRequest;

// A toast a view model asks its page to show.
struct YLPageToast
{
    QString text;
    std::optional<QString> msgID;
    std::optional<double> delay; // seconds; 0 or less keeps it until closed by id; nothing: the default
    bool single = false;         // a toast whose id is already shown is not shown twice
};
Q_DECLARE_METATYPE(YLPageToast)

// The base of the modules' page view models: the request layer they were made with, and the one set of
// signals through which they ask their page to refresh, show the loading overlay, navigate, open a dialog
// and show or close a toast. A page binds its view model once (`YLViewController::bindViewModel`); the page
// bound last is the one that hears it.
class YLPageViewModel : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLPageViewModel)

public:
    explicit YLPageViewModel(YLRequest& request, QObject* parent = nullptr);
    ~YLPageViewModel() override;

    YLRequest& request() const { return m_request; }
    // Whether a load asked for the overlay and has not yet taken it away.
    bool isLoading() const { return m_isLoading; }

signals:
    // The page re-reads what the key names.
    void updateView(const QString& key, const QVariant& param);
    void loadingChanged(bool isLoading);
    void navigateByPath(const QString& path, const YLRouteParams& params);
    void navigateByName(const QString& name, const YLRouteParams& params);
    void openDialog(const QString& storyboardName, const QString& viewControllerID, const QVariant& param);
    void toastRequested(const YLPageToast& toast);
    void toastCloseRequested(const QString& msgID);

protected:
    // Tells the page when the overlay goes on or off; a repeat of the current state is sent again.
    void setLoading(bool loading);
    // A plain toast, and one shown once per id.
    void toast(const QString& text);
    void singleToast(const QString& text, const QString& msgID);

private:
    friend class YLViewController;

    YLRequest& m_request;
    bool m_isLoading = false;
    // The connections to the page bound last; binding another page drops them.
    QList<QMetaObject::Connection> m_binding;
};
