/*
 * Rewrites https requests for hosts under the storage suffix into plain http to the given port on
 * loopback.
 */
#include "shell/YLHostStorageNetwork.h"

#include <QNetworkRequest>

namespace {

const QLatin1String StorageSuffix(".oss.standin.test");

} // namespace

YLHostStorageNetwork::YLHostStorageNetwork(quint16 standinPort, QObject* parent)
    : QNetworkAccessManager(parent), m_port(standinPort)
{
}

QNetworkReply* YLHostStorageNetwork::createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data)
{
    const QUrl url = request.url();
    // The size test sends a host that is nothing but the suffix out unchanged, as it has no bucket
    // in front.
    if (url.scheme() != QLatin1String("https") || !url.host().endsWith(StorageSuffix) ||
        url.host().size() == StorageSuffix.size())
        return QNetworkAccessManager::createRequest(operation, request, data);
    QUrl destination = url;
    destination.setScheme(QStringLiteral("http"));
    destination.setHost(QStringLiteral("127.0.0.1"));
    destination.setPort(m_port);
    QNetworkRequest redirected = request;
    redirected.setUrl(destination);
    // Set by hand, since Qt would otherwise derive it from the loopback address.
    redirected.setRawHeader("Host", url.host().toUtf8());
    return QNetworkAccessManager::createRequest(operation, redirected, data);
}
