#pragma once

#include <QString>

// The storyboard "YLLibraryView": the library window's pages and dialogs.
class YLLibraryScenes
{
public:
    static inline const QString Storyboard = QStringLiteral("YLLibraryView");

    // Registers every scene of the storyboard with the scene registry. Safe to call again.
    static void registerScenes();
};
