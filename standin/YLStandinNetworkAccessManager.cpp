/*
 * Counts each request and rewrites the URL of those meant for storage before the base class sends
 * them, using the loopback port fixed at construction.
 */
#include "YLStandinNetworkAccessManager.h"

#include "YLStandinServer.h"

#include <QNetworkRequest>

YLStandinNetworkAccessManager::YLStandinNetworkAccessManager(quint16 standinPort, QObject* parent)
    : QNetworkAccessManager(parent), m_port(standinPort)
{
}

QNetworkReply* YLStandinNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                            QIODevice* data)
{
    ++m_requestsMade;
    const QUrl url = request.url();
    const QString suffix = QLatin1Char('.') + YLStandinServer::storageEndpoint();
    // The size check demands a bucket name before the dot; plain http requests are not redirected
    // either.
    if (url.scheme() != QLatin1String("https") || !url.host().endsWith(suffix) || url.host().size() == suffix.size())
        return QNetworkAccessManager::createRequest(operation, request, data);
    QUrl destination = url;
    destination.setScheme(QStringLiteral("http"));
    destination.setHost(QStringLiteral("127.0.0.1"));
    destination.setPort(m_port);
    QNetworkRequest redirected = request;
    redirected.setUrl(destination);
    // Without this the Host would name the loopback address, and the bucket could no longer be
    // read from it.
    redirected.setRawHeader("Host", url.host().toUtf8());
    return QNetworkAccessManager::createRequest(operation, redirected, data);
}
