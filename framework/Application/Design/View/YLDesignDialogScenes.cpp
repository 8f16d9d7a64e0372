/*
 * Fills the `YLStoryboard` registry with the scenes that the design window opens by name. Each
 * registration pairs a storyboard name and an identifier with a factory, so no controller is built
 * until someone asks for it. The dialogs, pickers, settings and notices go under `Storyboard`, the
 * first-run guide under `GuideStoryboard`. `registerScenes` has to run before the first lookup of
 * these names, for instance before the home page asks for a guide step.
 */
#include "Application/Design/View/YLDesignDialogScenes.h"

#include "Application/Design/View/Dialog/YLDesignBigArtboardViewController.h"
#include "Application/Design/View/Dialog/YLDesignCoverUploadTipsViewController.h"
#include "Application/Design/View/Dialog/YLDesignDialogContinueViewController.h"
#include "Application/Design/View/Dialog/YLDesignDialogCoverViewController.h"
#include "Application/Design/View/Dialog/YLDesignDialogDeleteViewController.h"
#include "Application/Design/View/Dialog/YLDesignDialogPreviewImageViewController.h"
#include "Application/Design/View/Guide/YLDesignGuideDialogViewController.h"
#include "Application/Design/View/Guide/YLDesignGuideStepViewController.h"
#include "Application/Design/View/Notice/YLDesignCreateAppLimitViewController.h"
#include "Application/Design/View/Notice/YLDesignForceUpdateViewController.h"
#include "Application/Design/View/Notice/YLDesignNoTeamViewController.h"
#include "Application/Design/View/Notice/YLDesignPluginUpgradeInfoViewController.h"
#include "Application/Design/View/Notice/YLDesignPluginUpgradeViewController.h"
#include "Application/Design/View/Notice/YLDesignUpgradeTeamTipViewController.h"
#include "Application/Design/View/Notice/YLDesignUpgradeTeamViewController.h"
#include "Application/Design/View/Select/YLDesignSelectAppViewController.h"
#include "Application/Design/View/Select/YLDesignSelectCreateViewController.h"
#include "Application/Design/View/Select/YLDesignSelectGroupViewController.h"
#include "Application/Design/View/Setting/YLDesignSettingTipsViewController.h"
#include "Application/Design/View/Setting/YLDesignSettingViewController.h"
#include "YLCore/YLStoryboard.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// `Scene` needs a constructor that can be called without arguments, because the factory passes
// none. A parent, delegate or window is set later by whoever instantiates the scene.
template <typename Scene> void add(const QString& storyboard, const QString& identifier)
{
    // The lambda captures nothing and runs `new` on each call, so every instantiation gives a
    // separate object rather than one shared dialog. Whoever asks for the scene has to give it a
    // parent or delete it.
    YLStoryboard::registerScene(storyboard, identifier, [] { return new Scene; });
}

} // namespace

// The identifiers are plain strings that the compiler can't check against the class names.
// Renaming a class means changing its string here and in each place that opens it; a mismatch only
// shows when the scene is requested.
void YLDesignDialogScenes::registerScenes()
{
    // Pickers and the create dialog.
    add<YLDesignSelectAppViewController>(Storyboard, u"YLDesignSelectAppViewController"_s);
    add<YLDesignSelectGroupViewController>(Storyboard, u"YLDesignSelectGroupViewController"_s);
    add<YLDesignSelectCreateViewController>(Storyboard, u"YLDesignSelectCreateViewController"_s);
    // The upload's questions.
    add<YLDesignDialogContinueViewController>(Storyboard, u"YLDesignDialogContinueViewController"_s);
    add<YLDesignBigArtboardViewController>(Storyboard, u"YLDesignBigArtboardViewController"_s);
    add<YLDesignDialogCoverViewController>(Storyboard, u"YLDesignDialogCoverViewController"_s);
    add<YLDesignDialogDeleteViewController>(Storyboard, u"YLDesignDialogDeleteViewController"_s);
    add<YLDesignCoverUploadTipsViewController>(Storyboard, u"YLDesignCoverUploadTipsViewController"_s);
    add<YLDesignDialogPreviewImageViewController>(Storyboard, u"YLDesignDialogPreviewImageViewController"_s);
    // Settings.
    add<YLDesignSettingViewController>(Storyboard, u"YLDesignSettingViewController"_s);
    // This and the next three are separate scenes, one for each setting's explanation, so each
    // needs its own identifier although they sit together as tips.
    add<YLDesignSettingAutoDeleteTipsViewController>(Storyboard, u"YLDesignSettingAutoDeleteTipsViewController"_s);
    add<YLDesignSettingCloseCoverTipsViewController>(Storyboard, u"YLDesignSettingCloseCoverTipsViewController"_s);
    add<YLDesignSettingIdentifyByNameTipsViewController>(Storyboard,
                                                         u"YLDesignSettingIdentifyByNameTipsViewController"_s);
    add<YLDesignSettingMarkAreaTipsViewController>(Storyboard, u"YLDesignSettingMarkAreaTipsViewController"_s);
    // Notices.
    add<YLDesignNoTeamViewController>(Storyboard, u"YLDesignNoTeamViewController"_s);
    add<YLDesignUpgradeTeamViewController>(Storyboard, u"YLDesignUpgradeTeamViewController"_s);
    add<YLDesignUpgradeTeamTipViewController>(Storyboard, u"YLDesignUpgradeTeamTipViewController"_s);
    add<YLDesignCreateAppLimitViewController>(Storyboard, u"YLDesignCreateAppLimitViewController"_s);
    add<YLDesignForceUpdateViewController>(Storyboard, u"YLDesignForceUpdateViewController"_s);
    // The home page's `updatePlugin` opens this identifier and hands over the version details as
    // the dialog's parameters.
    add<YLDesignPluginUpgradeInfoViewController>(Storyboard, u"YLDesignPluginUpgradeInfoViewController"_s);
    add<YLDesignPluginUpgradeViewController>(Storyboard, u"YLDesignPluginUpgradeViewController"_s);
    // The first-run guide.
    add<YLDesignGuideDialogViewController>(GuideStoryboard, u"YLDesignGuideDialogViewController"_s);
    // This and the four below are the guide's steps 0 to 4, listed in the order of the step table
    // in the home page's `nextStepGuide`. That table finds them by these exact strings.
    add<YLDesignGuideTeamViewController>(GuideStoryboard, u"YLDesignGuideTeamViewController"_s);
    add<YLDesignGuideGroupViewController>(GuideStoryboard, u"YLDesignGuideGroupViewController"_s);
    add<YLDesignGuideRangeViewController>(GuideStoryboard, u"YLDesignGuideRangeViewController"_s);
    add<YLDesignGuideDeviceViewController>(GuideStoryboard, u"YLDesignGuideDeviceViewController"_s);
    add<YLDesignGuideSettingViewController>(GuideStoryboard, u"YLDesignGuideSettingViewController"_s);
}
