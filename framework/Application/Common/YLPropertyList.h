#pragma once

#include "Application/Common/YLResult.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// Reads and writes XML property lists. Values map to QVariant: dict → QVariantMap, array →
// QVariantList, string → QString, integer → qint64, real → double, true/false → bool,
// date → QDateTime (UTC), data → QByteArray.
class YLPropertyList
{
public:
    // Fails with a message naming the line and column of the first fault.
    static YLResult<QVariant> parse(const QByteArray& xml);
    static YLResult<QVariant> readFile(const QString& path);

    // Fails when the value holds a type a property list cannot carry.
    static YLResult<QByteArray> serialize(const QVariant& root);
    // Replaces the file atomically: a failed write leaves the previous file as it was.
    static YLResult<void> writeFile(const QString& path, const QVariant& root);
};
