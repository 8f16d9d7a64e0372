#pragma once

#include <QString>

// The storyboard "YLAssetView": the asset window's pages and dialogs.
class YLAssetScenes
{
public:
    static inline const QString Storyboard = QStringLiteral("YLAssetView");

    // Registers every scene of the storyboard with the scene registry. Safe to call again.
    static void registerScenes();
};
