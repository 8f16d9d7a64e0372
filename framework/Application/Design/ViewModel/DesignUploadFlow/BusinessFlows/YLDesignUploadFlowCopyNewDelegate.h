#pragma once

#include <QString>
#include <QVariantMap>

// How the artboard-by-artboard copy step reports; every call arrives on the main thread.
class YLDesignUploadFlowCopyNewDelegate
{
public:
    virtual ~YLDesignUploadFlowCopyNewDelegate() = default;
    virtual void uploadProgress(const QString& step, int total, int count) = 0;
    virtual void uploadFailure(const QVariantMap& failure) = 0;
};
