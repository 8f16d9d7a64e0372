#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

struct YLDesignAppInfo;
using YLDesignAppInfoPtr = std::shared_ptr<YLDesignAppInfo>;

// An app of a team, or an app set that groups apps and nested sets. Records are shared: the home
// view model's tree, its selection and the selector's nodes point at the same record.
struct YLDesignAppInfo
{
    int index = 0;
    QString _id;
    QString name;
    QString teamID;
    QString userID;
    QString desc;
    QString cover;
    QJsonArray members;
    QString appSetID;
    QJsonArray appSets;
    QJsonArray groups;
    QList<YLDesignAppInfoPtr> children;
    bool isAppSet = false;

    // The fields every build fills: "_id", "name", "teamID", "userID", "desc", "cover" and "isAppSet".
    static YLDesignAppInfoPtr fromJson(const QJsonObject& json);
};

Q_DECLARE_METATYPE(YLDesignAppInfoPtr)
