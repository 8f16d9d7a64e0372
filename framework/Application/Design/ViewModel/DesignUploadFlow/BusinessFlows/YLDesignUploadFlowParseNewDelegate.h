#pragma once

#include <QString>
#include <QVariantMap>

// How the level-by-level parse step reports to its run; every call arrives on the main thread.
class YLDesignUploadFlowParseNewDelegate
{
public:
    virtual ~YLDesignUploadFlowParseNewDelegate() = default;
    virtual void uploadProgress(const QString& step, int total, int count) = 0;
    virtual void uploadFailure(const QVariantMap& failure) = 0;
};
