#pragma once

#include <QJsonArray>

// What the cloud library being replaced already holds: per type, copies of its resource entries,
// each with its "fullPath" (group names and its own name joined by ",").
struct YLLibraryCloudData
{
    QJsonArray color;
    QJsonArray fontStyle;
    QJsonArray layerStyle;
    QJsonArray component;
};
