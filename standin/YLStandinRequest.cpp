/*
 * Looks up values in a received request. Headers and query items are scanned in the order sent, so
 * the first match wins when a name is repeated.
 */
#include "YLStandinRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray YLStandinRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool YLStandinRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& item : headers) {
        if (item.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString YLStandinRequest::queryValue(const QString& name) const
{
    for (const auto& [key, value] : query) {
        // Query names are case-sensitive, unlike header names. An item sent with an empty value
        // looks the same here as an absent one; hasQuery tells them apart.
        if (key == name)
            return value;
    }
    return {};
}

bool YLStandinRequest::hasQuery(const QString& name) const
{
    for (const auto& item : query) {
        if (item.first == name)
            return true;
    }
    return false;
}

const YLStandinRequest::Part* YLStandinRequest::part(const QString& name) const
{
    for (const Part& item : parts) {
        // The pointer refers into parts, so it must not outlive the request.
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

QJsonValue YLStandinRequest::json() const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // An empty body is a parse error too, and gives undefined.
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    if (document.isArray())
        return document.array();
    return document.object();
}

QString YLStandinRequest::bearerToken() const
{
    const QByteArray value = header("Authorization");
    if (!value.startsWith("Bearer "))
        return {};
    // Skips the seven characters of "Bearer ".
    return QString::fromUtf8(value.mid(7));
}
