#pragma once

// Registers every storyboard scene of the framework with `YLStoryboard`. Safe to call again.
class YLScenes
{
public:
    static void registerScenes();
};
