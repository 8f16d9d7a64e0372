#pragma once

#include <QString>

// The sheet dialogs of the asset window's storyboard "YLAssetView": groups, resources, the colour
// chooser, the overwrite and the shared-style tips.
class YLAssetDialogScenes
{
public:
    static inline const QString Storyboard = QStringLiteral("YLAssetView");

    // Registers the dialogs with the scene registry. Safe to call again.
    static void registerScenes();
};
