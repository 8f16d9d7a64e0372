#pragma once

#include <QSize>
#include <QString>

class YLViewController;

// The storyboard "YLLoginView": the sign-in pages and dialogs that every module window carries.
class YLLoginScenes
{
public:
    static inline const QString Storyboard = QStringLiteral("YLLoginView");

    // Registers every scene of the storyboard with the scene registry. Safe to call again.
    static void registerScenes();

    // The size of the window a page is shown in (the page's own size when it has none).
    static QSize windowSize(const YLViewController* page);
    // What a page does once the browser sign-in succeeded: the signed-in flag, the window's request
    // layer refreshed from the stored state, and the window's route named "home".
    static void completeSignIn(YLViewController* page);
};
