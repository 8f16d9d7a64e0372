#pragma once

#include <QString>
#include <QVariantMap>

// How the copy step reports to its upload run; every call arrives on the main thread.
class YLDesignUploadFlowCopyDelegate
{
public:
    virtual ~YLDesignUploadFlowCopyDelegate() = default;
    virtual void uploadProgress(const QString& step, int total, int count) = 0;
    virtual void uploadFailure(const QVariantMap& failure) = 0;
};
