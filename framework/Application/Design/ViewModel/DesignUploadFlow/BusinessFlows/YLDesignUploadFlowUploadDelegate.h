#pragma once

#include <QString>
#include <QVariantMap>

// How the publishing step reports to its upload run; every call arrives on the main thread.
class YLDesignUploadFlowUploadDelegate
{
public:
    virtual ~YLDesignUploadFlowUploadDelegate() = default;
    virtual void uploadProgress(const QString& step, int total, int count) = 0;
    virtual void uploadFailure(const QVariantMap& failure) = 0;
    virtual void uploadSuccess(const QVariantMap& success) = 0;
};
