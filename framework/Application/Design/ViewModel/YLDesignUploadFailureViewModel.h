#pragma once

#include <QVariantMap>

// What the failure page knows of a failed upload: the failure record ("type", "title", "desc").
class YLDesignUploadFailureViewModel
{
public:
    QVariantMap failureInfo;

    // A stop the user can act on shows the warning image; every other failure the error image.
    bool isWarning() const;
    void contactYalvo() const;
};
