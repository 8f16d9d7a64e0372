#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

struct YLDesignGroupInfo;
using YLDesignGroupInfoPtr = std::shared_ptr<YLDesignGroupInfo>;

// The id of the synthetic top group: the top level of an app's design module, sent as no group.
inline const QString DESIGN_GROUP_ROOT_ID = QStringLiteral("root");

// A page group of an app's design module. Records are shared like the app records.
struct YLDesignGroupInfo
{
    QString _id;
    QString name;
    QString teamID;
    QString appID;
    QString appName;
    QString parentID;
    double annotationNum = 0;
    QJsonArray pages;
    QList<YLDesignGroupInfoPtr> children;
    QString type;
    QString pinyinName;
    bool isCreate = false;
    bool hidden = false;

    // The group tree of a "pages" list: only entries whose "isGroup" is true, everything below a
    // plain page dropped, reply order kept.
    static QList<YLDesignGroupInfoPtr> buildGroupTreeData(const QJsonArray& list);
    // The synthetic top group holding the given groups, named by the current language.
    static YLDesignGroupInfoPtr makeRoot(const QList<YLDesignGroupInfoPtr>& children);
};

Q_DECLARE_METATYPE(YLDesignGroupInfoPtr)
