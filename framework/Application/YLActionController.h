#pragma once

#include <QString>
#include <QVariant>

class MSMenuItem;
class YLAppWindow;

// The plug-in's commands: one window per kind for the whole process, document events fanned out
// to the module windows, cache clearing, and the plug-in's titles in the host kept in the
// current language (windows, the host's menu, the manifest).
class YLActionController
{
public:
    enum Slot : unsigned { Design = 0, Library = 1, Asset = 2, Lint = 3, About = 4, SlotCount = 5 };

    // Builds the slot's window on first use, then shows it; slots from 5 up are ignored.
    static void openWindow(unsigned slot);
    // Passes a document event, without its data, to every module window that exists.
    static void documentAction(unsigned eventNumber, const QVariant& data);
    // Removes the stored state and temporary files, resets the language and sends the module
    // windows to the sign-in page, then tells the user.
    static void clearCache();

    static void windowTitleI18n();
    static void pluginMenuI18n();
    // Has every language change re-title the windows, then the plug-in's menu; once per process.
    static void registerLanguageListeners();
    // Rewrites the menu and command titles of the plug-in's manifest in the current language.
    static void modifyPluginMenu();
    static void clearWindow(qint64 windowNumber);
    static void switchToolbar() {}

    // The slot's window, or null while it has not been built.
    static YLAppWindow* window(unsigned slot);
    // The plug-in's manifest next to the framework folder; empty outside a bundle.
    static QString manifestPath();
    // The plug-in's item in the host's menu, or null when the host has none.
    static MSMenuItem* pluginMenuItem();
    // The temporary paths that clearing removes.
    static QStringList temporaryPaths();

    static void resetForTesting();
};
