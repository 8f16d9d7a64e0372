/*
 * Takes over the opening of http and https addresses from QDesktopServices while the object lives.
 * Each address is fetched with a GET request, with one line written to the stream at the start and
 * another at the end.
 */
#include "shell/YLHostBrowser.h"

#include <QDesktopServices>
#include <QNetworkReply>
#include <QTextStream>

namespace {

// Addresses are reported without their query, which may carry a sign-in code.
QString shown(const QUrl& url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo) + (url.hasQuery() ? QStringLiteral("?…") : QString());
}

} // namespace

YLHostBrowser::YLHostBrowser(QTextStream& out, QObject* parent) : QObject(parent), m_out(out)
{
    // The slot is given by name and looked up at run time, so renaming openUrl breaks this without
    // a compile error.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
}

YLHostBrowser::~YLHostBrowser()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void YLHostBrowser::openUrl(const QUrl& url)
{
    m_out << "yalvo-host: browser opens " << shown(url) << Qt::endl;
    QNetworkRequest request(url);
    // Without a limit, a silent server could leave the request unfinished and its end unreported.
    request.setTransferTimeout(15000);
    QNetworkReply* reply = m_network.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The status is 0 when no HTTP answer came. A 404 also sets an error, but it has a status
        // and so counts as loaded.
        if (reply->error() != QNetworkReply::NoError && status == 0)
            m_out << "yalvo-host: browser could not load " << shown(url) << ": " << reply->errorString() << Qt::endl;
        else
            m_out << "yalvo-host: browser loaded " << shown(url) << " (" << status << ")" << Qt::endl;
    });
}
