#pragma once

#include <QJsonObject>
#include <QList>

// What one reference library specifies, as flat lists of the service's item dictionaries.
struct YLLintSpecInfo
{
    QList<QJsonObject> color;      // "value": "#rrggbbaa"
    QList<QJsonObject> fontStyle;  // "fontFamily", "fontWeight" (0-15), "fontSize", "lineHeight"
    QList<QJsonObject> layerStyle; // "sharedStyleID"
    QList<QJsonObject> component;  // "symbolMasterId"
};
