#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The request records of the object-storage client, one per operation.
struct YLOSSRequestBase
{
    QString bucketName; // empty: the credentials' bucket
    // A lost request is sent again only while this says yes (always when empty).
    std::function<bool()> stillWanted;
};

struct YLOSSPutObjectRequest : YLOSSRequestBase
{
    QString objectKey;
    QString format; // "json", "png", "sketch", "svg", "text"
    QByteArray data;
    std::function<void(qint64 sent, qint64 total)> progress;
};

struct YLOSSGetObjectMetaRequest : YLOSSRequestBase
{
    QString objectKey;
};

struct YLOSSListObjectsRequest : YLOSSRequestBase
{
    QString prefix;
    qint64 maxKeys = 0;
};

// The inherited bucket is not used: source and target name their own.
struct YLOSSCopyObjectRequest : YLOSSRequestBase
{
    QString srcBucketName;
    QString srcObjectKey;
    QString dstBucketName;
    QString dstObjectKey;
};
