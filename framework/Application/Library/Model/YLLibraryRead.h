#pragma once

#include <QJsonObject>
#include <QString>

// Readers for the service's library and team records: a missing or mistyped key gives an empty value.
namespace YLLibraryRead {
QString text(const QJsonObject& entry, const QString& key);
double number(const QJsonObject& entry, const QString& key);
// Whole numbers in 32 bits; outside that range 0.
qint32 integer(const QJsonObject& entry, const QString& key);
bool boolean(const QJsonObject& entry, const QString& key);
} // namespace YLLibraryRead
