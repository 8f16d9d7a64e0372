#pragma once

#include "Application/Common/YLResult.h"

#include <QMap>
#include <QString>

// The "Authorization" value of an object-storage request: "ZRS <access key id>:<signature>".
class YLNVZRSSignature
{
public:
    YLNVZRSSignature() = delete;

    // The headers that are signed, in this order, when present with a value.
    static const QStringList& signedHeaders();

    // Signs the request's headers, bucket, key and verb with the secret. Fails when the key id or
    // the secret is missing.
    static YLResult<QString> generatorAuthorization(const QMap<QString, QString>& headers, const QString& bucketName,
                                                    const QString& objectKey, const QString& accessKeyId,
                                                    const QString& accessKeySecret, const QString& method);
    // The canonical text that the signature covers.
    static QString stringToSign(const QMap<QString, QString>& headers, const QString& bucketName,
                                const QString& objectKey, const QString& method);
};
