#pragma once

#include <QString>

// Temporary object-storage credentials handed out by the service.
struct YLOSSClientConfig
{
    QString accessKeyId;
    QString accessKeySecret;
    QString securityToken; // sent with every request
    QString bucketName;    // the default bucket
    QString endpoint;      // the storage host name, without scheme
    QString cdn;           // the public address prefix of stored objects
};
