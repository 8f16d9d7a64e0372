#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// A modal alert: message text, informative text and its buttons (none given: the single default button).
struct YLAlert
{
    QString messageText;
    QString informativeText;
    QStringList buttons;
};

// Shows modal alerts. The shell asks through this interface so that tests answer with a fake
// instead of a blocking dialog.
class YLAlertPresenter
{
public:
    virtual ~YLAlertPresenter() = default;
    // Shows the alert and returns the index of the button that closed it.
    virtual int runModal(const YLAlert& alert) = 0;

    // The process's presenter: a message box unless one was installed.
    static YLAlertPresenter& instance();
    // Installs a presenter (nothing restores the message box); the caller keeps it alive while installed.
    static void setInstance(YLAlertPresenter* presenter);
};
