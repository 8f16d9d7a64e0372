#pragma once

#include <QNetworkAccessManager>
#include <QString>

// A network manager that sends requests for the stand-in's storage hosts
// ("https://<bucket>.<storage endpoint>/...") to the stand-in on loopback, changing only where they
// go: path, query, headers and body stay, and the Host header keeps the storage host name.
// Every other request goes out unchanged.
class YLStandinNetworkAccessManager final : public QNetworkAccessManager
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLStandinNetworkAccessManager)

public:
    YLStandinNetworkAccessManager(quint16 standinPort, QObject* parent = nullptr);

    // Requests made through it so far, wherever they went; a test compares it with the replies finished.
    int requestsMade() const { return m_requestsMade; }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override;

private:
    quint16 m_port;
    int m_requestsMade = 0;
};
