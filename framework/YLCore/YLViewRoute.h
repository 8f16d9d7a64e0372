#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// A navigation's parameters: a dictionary, or nothing at all.
using YLRouteParams = std::optional<QVariantMap>;

// One page of a window: reached by name or path, built from a storyboard scene.
struct YLViewRoute
{
    QString name;
    QString path;
    QString redirect;
    QString storyboardName;
    QString viewControllerID;
    QVariantMap params;
};
