#pragma once

#include <QString>
#include <QVariant>

class YLViewController;

// Presents a storyboard scene as a sheet over a page. The page becomes the dialog's delegate;
// the optional parameter reaches the dialog as the route parameter "dialogParam".
class YLDialog
{
public:
    // The dialog's controller, or null (logged) when the storyboard or the scene does not exist.
    static YLViewController* openDialog(YLViewController* opener, const QString& storyboardName,
                                        const QString& viewControllerID, const QVariant& param = {});
    // Dismisses a presented dialog; the presentation releases it.
    static void closeDialog(YLViewController* controller);
};
