#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

class QTextStream;

// The system's web browser for a host that runs without a person: every http or https address
// the desktop is asked to open is loaded, as the user's browser would load it, and reported.
class YLHostBrowser final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLHostBrowser)

public:
    // Becomes the desktop's handler of http and https addresses while it lives.
    explicit YLHostBrowser(QTextStream& out, QObject* parent = nullptr);
    ~YLHostBrowser() override;

public slots:
    void openUrl(const QUrl& url);

private:
    QTextStream& m_out;
    QNetworkAccessManager m_network;
};
