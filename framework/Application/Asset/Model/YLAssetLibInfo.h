#pragma once

#include "Application/Library/Model/YLLibraryTeamInfo.h"

#include <QJsonObject>
#include <QString>

// The asset window reads teams exactly as the library window does.
using YLAssetTeamInfo = YLLibraryTeamInfo;
using YLAssetTeamLicenseInfo = YLLibraryTeamLicenseInfo;

// One asset library of a team. Each field is read from the list element's key of the same name;
// missing keys leave the field empty.
struct YLAssetLibInfo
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

    static YLAssetLibInfo fromJson(const QJsonObject& entry);
};
