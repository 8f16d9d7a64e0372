#pragma once

#include <QVariantMap>

// Where the override walker reports failures; calls arrive on the main thread.
class YLDesignUploadParseOverrideDelegate
{
public:
    virtual ~YLDesignUploadParseOverrideDelegate() = default;
    virtual void uploadFailure(const QVariantMap& failure) = 0;
};
