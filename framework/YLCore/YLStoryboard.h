#pragma once

#include "Application/Common/YLResult.h"

#include <QString>

#include <functional>

class QWidget;

// The framework's storyboards: scene factories keyed by storyboard name and scene identifier.
// Filled by an explicit `YLScenes::registerScenes()` call, never by static self-registration.
class YLStoryboard
{
public:
    using SceneFactory = std::function<QWidget*()>;

    // Failure codes of `instantiateController`.
    static constexpr int StoryboardMissing = 1;
    static constexpr int SceneMissing = 2;

    // A later registration of the same scene replaces the earlier one.
    static void registerScene(const QString& storyboard, const QString& identifier, SceneFactory factory);
    static bool hasStoryboard(const QString& storyboard);
    // A new controller of the scene, owned by the caller.
    static YLResult<QWidget*> instantiateController(const QString& storyboard, const QString& identifier);

    static void clearForTesting();
};
