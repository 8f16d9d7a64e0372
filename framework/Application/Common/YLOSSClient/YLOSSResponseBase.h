#pragma once

#include "Application/Common/YLOSSClient/YLOSSObjectMeta.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The response records of the object-storage client, one per operation.
struct YLOSSResponseBase
{
    QString statusCode = QStringLiteral("200"); // every response the client builds reads "200"
    QVariantMap headers;
    QString requestID;
};

struct YLOSSPutObjectResponse : YLOSSResponseBase
{
};

struct YLOSSGetObjectMetaResponse : YLOSSResponseBase
{
    YLOSSObjectMeta objectMeta;
};

struct YLOSSListObjectsResponse : YLOSSResponseBase
{
    QList<YLOSSObjectMeta> contentsList; // in listing order
};

struct YLOSSCopyObjectResponse : YLOSSResponseBase
{
    YLOSSObjectMeta objectMeta;
};
