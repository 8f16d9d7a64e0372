#pragma once

#include <QString>
#include <QVariantMap>

// How the parse step reports to its upload run; every call arrives on the main thread.
class YLDesignUploadFlowParseDelegate
{
public:
    virtual ~YLDesignUploadFlowParseDelegate() = default;
    // An artboard has a side of 20000 or more: the run asks the user whether to go on.
    virtual void bigArtboardContinueUpload(const QString& artboardName) = 0;
    // Progress of the step ("parse", total, count).
    virtual void uploadProgress(const QString& step, int total, int count) = 0;
    // The run must stop: {"type", "title", "desc", optional "error"}.
    virtual void uploadFailure(const QVariantMap& failure) = 0;
};
