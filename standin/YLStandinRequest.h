#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// One request as the stand-in received it, kept for tests to assert on.
struct YLStandinRequest
{
    struct Part
    {
        QString name;
        QString fileName;
        QString contentType;
        QByteArray content;
        qint64 size = 0;   // of the content as received
        QByteArray sha256; // hex digest, set in a record that no longer keeps a large content
    };

    QString method;                               // "GET", "HEAD", "POST", ...
    QString path;                                 // decoded, without the query
    QByteArray target;                            // the request target exactly as sent
    QList<QPair<QString, QString>> query;         // decoded query items in the order sent
    QList<QPair<QByteArray, QByteArray>> headers; // as sent
    QByteArray body;                              // empty for multipart forms: see parts
    qint64 bodySize = 0;                          // of the body as received (set in records)
    QByteArray bodySha256;                        // hex digest, set in a record that no longer keeps a large body
    QList<Part> parts;                            // multipart form fields and files
    QString apiRoot;                              // "/v1", "/api/v1" or "/apiforapp/v1" when under one
    QMap<QString, QString> pathParams;            // ":name" segments of the matched route

    // The first header of that name (case-insensitive); empty when missing.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    QString queryValue(const QString& name) const;
    bool hasQuery(const QString& name) const;
    // The form part of that name, or nullptr.
    const Part* part(const QString& name) const;
    // The body parsed as JSON; undefined when it is not JSON.
    QJsonValue json() const;
    // The bearer token of the Authorization header; empty when there is none.
    QString bearerToken() const;
};
