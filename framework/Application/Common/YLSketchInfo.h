#pragma once

#include <QJsonObject>

// The host's version as a JSON record {"version": number}. Declared for the service's data;
// nothing in the plug-in makes one.
struct YLSketchInfo
{
    double version = 0;

    static YLSketchInfo fromJson(const QJsonObject& json) { return {json.value(QStringLiteral("version")).toDouble()}; }
    QJsonObject toJson() const { return {{QStringLiteral("version"), version}}; }
};
