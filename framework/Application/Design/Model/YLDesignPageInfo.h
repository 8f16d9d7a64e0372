#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// A published page as the service describes it. Declared for completeness; nothing fills it yet.
struct YLDesignPageInfo
{
    QString appID;
    QString clientHash;
    QString clientID;
    QString device;
    QJsonObject fileRes;
    QJsonArray flows;
    QString message;
    QString name;
    QString pageID;
    QString pageName;
    double positionX = 0;
    double positionY = 0;
    QJsonObject size;
    QString source;
    QString version;
};
