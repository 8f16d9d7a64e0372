#pragma once

#include <QString>

class YLLintMainViewModel;
class YLViewController;

// The storyboard "YLLintView": the lint window's pages and dialogs.
class YLLintScenes
{
public:
    static inline const QString Storyboard = QStringLiteral("YLLintView");

    // Registers every scene of the storyboard with the scene registry. Safe to call again.
    static void registerScenes();

    // The lint window's kept view model, made and kept there when missing; a page shown outside a
    // lint window gets one of its own.
    static YLLintMainViewModel* mainViewModel(YLViewController* page);
    // The kept view model as it is, or none.
    static YLLintMainViewModel* existingMainViewModel(const YLViewController* page);
    // Signs the user out of the window: the stored flag only, the kept view model dropped, the sign-in page shown.
    static void changeUser(YLViewController* page);
    // The page the lint window shows under its dialogs.
    static YLViewController* contentPage(const YLViewController* page);
    // An address of the URL set of the stored language, server address and login type.
    static QString storedUrl(const QString& key);
};
