#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// What the stand-in answers to one request: a service envelope, a raw reply, or a failure on
// purpose (a dropped connection, a slow reply).
struct YLStandinReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    // Sends the status line and headers, then closes the connection before the body.
    bool dropConnection = false;
    // Sends the body in chunks without announcing its length.
    bool chunked = false;
    // The route does not answer this request; the next matching route does.
    bool passOn = false;

    // A service answer: HTTP 200 with {"code", "message", "payload"}.
    static YLStandinReply envelope(int code, const QString& message, const QJsonValue& payload = QJsonObject());
    static YLStandinReply ok(const QJsonValue& payload = QJsonObject());
    static YLStandinReply raw(int status, const QByteArray& body, const QByteArray& contentType = "text/plain");
    static YLStandinReply redirect(int status, const QString& location);
    static YLStandinReply dropped();
    // From a route: the next matching route answers. As a script: the regular answer, as late as `delayed` says.
    static YLStandinReply notAnswered();

    YLStandinReply& delayed(int milliseconds);
    YLStandinReply& withHeader(const QByteArray& name, const QByteArray& value);
};
