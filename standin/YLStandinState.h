#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>

// One stored file or object.
struct YLStandinStoredObject
{
    QByteArray data;
    QString contentType;
    QDateTime lastModified;

    // The quoted MD5 hex of the bytes, as storage services give it.
    QByteArray etag() const;
};

// Storage credentials the stand-in issued, to check request signatures with.
struct YLStandinCredential
{
    QString accessKeyId;
    QString accessKeySecret;
    QString securityToken;
    QString userID;
};

// Everything the stand-in keeps: the seed (users, teams, apps, libraries) with the changes requests
// made, the service's own file store, the object storage, and the credentials it issued.
struct YLStandinState
{
    QJsonObject data;
    QMap<QString, YLStandinStoredObject> files;                  // by key
    QMap<QString, QMap<QString, YLStandinStoredObject>> buckets; // bucket, then key
    QMap<QString, YLStandinCredential> credentials;              // by access key id
    int issuedCredentials = 0;
};
