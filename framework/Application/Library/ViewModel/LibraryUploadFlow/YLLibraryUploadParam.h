#pragma once

#include <QString>

#include <optional>

// The parameters of one library upload, shared by the flow and the dialogs.
struct YLLibraryUploadParam
{
    QString fileId;
    QString fileName;
    std::optional<qint64> fileSize;
    QString fileUpdateTime;
    QString libID;
    QString version;
    QString fileUrl;
    QString coverUrl;
    QString uploadType = QStringLiteral("create");
    QString loginType;
    QString userLang;
    QString teamID;
    bool createUploadAuth = true;
    bool coverUploadAuth = false;
    bool isArm64 = false;
};
