#pragma once

#include <QString>

// Registers the design window's pickers, question dialogs, settings page, guide and notices with `YLStoryboard`.
class YLDesignDialogScenes
{
public:
    static inline const QString Storyboard = QStringLiteral("YLDesignView");
    static inline const QString GuideStoryboard = QStringLiteral("YLDesignGuideView");

    static void registerScenes();
};
