/*
 * Builds controllers by name through a two-level table, storyboard first and scene second. Scenes
 * must be registered before they are asked for; a failed lookup returns an error that tells which
 * level was missing.
 */
#include "YLCore/YLStoryboard.h"

#include <QHash>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

QHash<QString, QHash<QString, YLStoryboard::SceneFactory>>& storyboards()
{
    // Built at the first call and shared by all the methods.
    static QHash<QString, QHash<QString, YLStoryboard::SceneFactory>> table;
    return table;
}

} // namespace

void YLStoryboard::registerScene(const QString& storyboard, const QString& identifier, SceneFactory factory)
{
    // The storyboard's entry is created by its first scene.
    storyboards()[storyboard].insert(identifier, std::move(factory));
}

bool YLStoryboard::hasStoryboard(const QString& storyboard)
{
    return storyboards().contains(storyboard);
}

YLResult<QWidget*> YLStoryboard::instantiateController(const QString& storyboard, const QString& identifier)
{
    const auto board = storyboards().constFind(storyboard);
    if (board == storyboards().constEnd())
        return YLError{StoryboardMissing, u"storyboard \"%1\" is not found"_s.arg(storyboard)};
    const auto scene = board->constFind(identifier);
    // An empty factory counts as a missing scene, since calling it would throw
    // std::bad_function_call.
    if (scene == board->constEnd() || !*scene)
        return YLError{SceneMissing, u"scene \"%1\" is not found in \"%2\""_s.arg(identifier, storyboard)};
    QWidget* controller = (*scene)();
    if (!controller)
        return YLError{SceneMissing, u"scene \"%1\" of \"%2\" built nothing"_s.arg(identifier, storyboard)};
    return controller;
}

void YLStoryboard::clearForTesting()
{
    storyboards().clear();
}
