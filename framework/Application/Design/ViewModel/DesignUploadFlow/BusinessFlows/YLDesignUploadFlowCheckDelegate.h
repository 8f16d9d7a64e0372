#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// How the check steps (service checks, change detection, questions) report to their upload run; every
// call arrives on the main thread.
class YLDesignUploadFlowCheckDelegate
{
public:
    virtual ~YLDesignUploadFlowCheckDelegate() = default;
    virtual void uploadArtboardNumber(int addNumber, int coverNumber) = 0;
    virtual void artboardExceedLimit(const std::optional<QString>& message) = 0;
    virtual void whetherContinueUpload() = 0;
    virtual void chooseUploadCover(const QVariantMap& info) = 0;
    virtual void whetherSyncDeleteArtboards(int count) = 0;
    virtual void uploadFailure(const QVariantMap& failure) = 0;
};
