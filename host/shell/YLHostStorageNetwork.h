#pragma once

#include <QNetworkAccessManager>

// The network the host lends its plug-in when the service is the stand-in: requests for the
// stand-in's storage host names ("<bucket>.oss.standin.test" over https) go to the stand-in on
// loopback with their Host header kept; every other request goes out unchanged.
class YLHostStorageNetwork final : public QNetworkAccessManager
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLHostStorageNetwork)

public:
    YLHostStorageNetwork(quint16 standinPort, QObject* parent = nullptr);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override;

private:
    quint16 m_port;
};
