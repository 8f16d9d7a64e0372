/*
 * Passes only valid http and https addresses on to the desktop's or an installed browser, and logs
 * each failure with the address run through YLLog::redactedUrl().
 */
#include "YLCore/YLBrowser.h"

#include "Application/Common/YLLog.h"

#include <QDesktopServices>

using namespace Qt::Literals::StringLiterals;

namespace {

class DesktopBrowser final : public YLBrowser
{
protected:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

YLBrowser* s_installed = nullptr;

} // namespace

bool YLBrowser::openUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // An address without a scheme, such as a relative path, is refused here too, before open() is
    // called.
    if (!url.isValid() || (scheme != "http"_L1 && scheme != "https"_L1)) {
        YL_LOG(u"refusing to open a non-web address: %1"_s.arg(YLLog::redactedUrl(url.toString())));
        return false;
    }
    if (!open(url)) {
        YL_LOG(u"the browser did not open %1"_s.arg(YLLog::redactedUrl(url.toString())));
        return false;
    }
    return true;
}

YLBrowser& YLBrowser::instance()
{
    static DesktopBrowser desktop;
    return s_installed ? *s_installed : desktop;
}

void YLBrowser::setInstance(YLBrowser* browser)
{
    s_installed = browser;
}
