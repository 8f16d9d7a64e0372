#pragma once

#include <QJsonObject>
#include <QString>

// Local status of a cloud library in the host.
inline const QString LIBRARY_ITEM_STATUS_IMPORT = QStringLiteral("library_item_status_import");
inline const QString LIBRARY_ITEM_STATUS_UPDATE = QStringLiteral("library_item_status_update");
inline const QString LIBRARY_ITEM_STATUS_ENABLE = QStringLiteral("library_item_status_enable");
inline const QString LIBRARY_ITEM_STATUS_ENABLED = QStringLiteral("library_item_status_enabled");

// One cloud library of a service team, with its status in the host. Each field is read from the
// list element's key of the same name; missing keys leave the field empty.
struct YLLibraryInfo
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
    QString status;
    QString filePath;

    static YLLibraryInfo fromJson(const QJsonObject& entry);
};
