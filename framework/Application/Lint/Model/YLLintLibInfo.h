#pragma once

#include <QJsonObject>
#include <QString>

// One library of a team, from the team's library list. The lint stores and fetches `_id`.
struct YLLintLibInfo
{
    QString _id;
    QString name;
    QString libID;
    QString fileId;
    QString fileName;
    QString coverUrl;
    QString fileUrl;
    QString version;
    QString updateUser;
    QString updateUserName;
    QString fileUpdateTime;
    qint32 fileSize = 0;
    bool editable = false;

    static YLLintLibInfo fromJson(const QJsonObject& json);
};
