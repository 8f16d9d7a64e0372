#pragma once

#include <QString>
#include <QVariant>

// How a question dialog of an upload answers the page that opened it. The key names the question
// ("continue", "big_artboard", "cover", "delete").
class YLDesignUploadDialogDelegate
{
public:
    virtual ~YLDesignUploadDialogDelegate() = default;
    // The user goes on; the cover and delete questions give a value.
    virtual void continueUpload(const QString& key, const QVariant& param) = 0;
    // The user stops the upload.
    virtual void cancelUpload(const QString& key) = 0;
};
