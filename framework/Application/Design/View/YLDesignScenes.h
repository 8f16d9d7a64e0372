#pragma once

#include <QString>

// The scenes of the design window's storyboards.
class YLDesignScenes
{
public:
    static inline const QString Storyboard = QStringLiteral("YLDesignView");
    static inline const QString GuideStoryboard = QStringLiteral("YLDesignGuideView");

    static void registerScenes();
};
