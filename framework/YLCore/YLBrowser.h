#pragma once

#include <QUrl>

// Opens addresses in the user's browser. Only http and https addresses are opened; tests install
// a fake that records what would have been opened.
class YLBrowser
{
public:
    virtual ~YLBrowser() = default;
    // False, with a log line, for an address that is not http or https or that the system refused.
    bool openUrl(const QUrl& url);

    // The process's browser: the desktop's unless one was installed.
    static YLBrowser& instance();
    // Installs a browser; the caller keeps it alive while installed. Null restores the desktop's.
    static void setInstance(YLBrowser* browser);

protected:
    virtual bool open(const QUrl& url) = 0;
};
