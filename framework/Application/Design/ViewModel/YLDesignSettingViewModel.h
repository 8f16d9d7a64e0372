#pragma once

#include <QObject>
#include <QString>

// The nine upload options of the settings page, read from the design settings store and written
// back at once on each change.
class YLDesignSettingViewModel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignSettingViewModel)

public:
    using QObject::QObject;

    bool isUploadHQDesign = false;
    bool isUploadHDSlice = false;
    bool isUploadSymbolArtboard = false;
    bool isAutoCheckDeletedArtboard = false;
    bool uploadArtboardNumber = false;
    bool alwaysCoverOldState = false;
    bool identifyByName = false;
    bool syncPagesOrder = true;
    bool isMarkVisibleArea = false;

    void getCacheSettings();
    // Sets the option of that name and stores it; an unknown name changes nothing.
    void changeSetting(const QString& name, bool value);
    // The option of that name; false for an unknown name.
    bool setting(const QString& name) const;
};
