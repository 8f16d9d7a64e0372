#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The settings of one design upload run, filled before it starts; only the JSON folder (at the start)
// and the cover answer (pageID, stateName, stateMethod) change afterwards.
struct YLDesignUploadParam
{
    // Object ids of the artboards of the upload range, in the order the design window collected them.
    QStringList artboards;
    QString appID;
    QString teamID;
    // "" for the top level of the app.
    QString groupID;
    // The chosen device size's value ("ios1x", "mdpi", ...); unset when the device table lacks it.
    std::optional<QString> device;
    QString loginType;
    QString userLang;
    QString uploadType;
    double sliceScale = 1;
    double artboardScale = 1;
    QString libraryID;
    bool isUploadHQDesign = false;
    bool isUploadHDSlice = false;
    bool isUploadSymbolArtboard = false;
    bool isAutoCheckDeletedArtboard = false;
    bool uploadArtboardNumber = false;
    bool alwaysCoverOldState = false;
    bool identifyByName = false;
    bool syncPagesOrder = false;
    bool isMarkVisibleArea = false;
    bool isUploadSourceFile = false;
    bool isSyncLocalToCloud = false;
    QString pageID;
    QString stateName;
    QString stateMethod;
    bool isCheck = false;
    bool isArm64 = false;
    QString pluginVersion;
    QString updateRemark;
    QString pluginPath;
    // "yalvo-design-data/jsons/" in the temporary folder, set by the run when it starts.
    QString jsonFileDirPath;
    QStringList autoSyncAppIDs;
};
