/*
 * Fills the storyboard registry with the design window's home, progress, success and failure
 * pages. Each goes in under its class name, with a factory that builds a fresh page when called.
 */
#include "Application/Design/View/YLDesignScenes.h"

#include "Application/Design/View/YLDesignHomeViewController.h"
#include "Application/Design/View/YLDesignUploadFailureViewController.h"
#include "Application/Design/View/YLDesignUploadProgressViewController.h"
#include "Application/Design/View/YLDesignUploadSuccessViewController.h"
#include "YLCore/YLStoryboard.h"

using namespace Qt::Literals::StringLiterals;

void YLDesignScenes::registerScenes()
{
    const auto add = [](const QString& identifier, YLStoryboard::SceneFactory factory) {
        YLStoryboard::registerScene(Storyboard, identifier, std::move(factory));
    };
    // The pages are made without a parent, so a page has no owner yet when its factory returns it.
    add(u"YLDesignHomeViewController"_s, [] { return new YLDesignHomeViewController; });
    add(u"YLDesignUploadProgressViewController"_s, [] { return new YLDesignUploadProgressViewController; });
    add(u"YLDesignUploadSuccessViewController"_s, [] { return new YLDesignUploadSuccessViewController; });
    add(u"YLDesignUploadFailureViewController"_s, [] { return new YLDesignUploadFailureViewController; });
}
