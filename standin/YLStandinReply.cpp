/*
 * Builds the replies that route handlers return. The static functions start from a default reply,
 * with status 200 and a JSON content type, and set just the fields their case needs. delayed and
 * withHeader change an existing reply and return it, so calls can be chained.
 */
#include "YLStandinReply.h"

#include <QJsonDocument>

// The code goes into the JSON body and the HTTP status stays 200, even for an error such as 401.
YLStandinReply YLStandinReply::envelope(int code, const QString& message, const QJsonValue& payload)
{
    QJsonObject object{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
    object.insert(QStringLiteral("payload"), payload);
    YLStandinReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

YLStandinReply YLStandinReply::ok(const QJsonValue& payload)
{
    return envelope(0, QStringLiteral("ok"), payload);
}

YLStandinReply YLStandinReply::raw(int status, const QByteArray& body, const QByteArray& contentType)
{
    YLStandinReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

YLStandinReply YLStandinReply::redirect(int status, const QString& location)
{
    YLStandinReply reply = raw(status, {});
    reply.headers.append({"Location", location.toUtf8()});
    return reply;
}

YLStandinReply YLStandinReply::dropped()
{
    YLStandinReply reply;
    reply.dropConnection = true;
    return reply;
}

YLStandinReply& YLStandinReply::delayed(int milliseconds)
{
    delayMs = milliseconds;
    return *this;
}

YLStandinReply& YLStandinReply::withHeader(const QByteArray& name, const QByteArray& value)
{
    // Appends without looking for the same name, so a repeated call adds a second header.
    headers.append({name, value});
    return *this;
}

YLStandinReply YLStandinReply::notAnswered()
{
    YLStandinReply reply;
    reply.passOn = true;
    return reply;
}
