#pragma once

#include "YLCore/YLAlertPresenter.h"

#include <QString>
#include <QVariant>

#include <optional>

// Keys the plug-in's script sends; the dispatch compares the incoming key with these texts.
inline const QString YALV_MENU_ACION_TOOLBAR = QStringLiteral("yalvo_menu_action_toolbar");
inline const QString YALV_MENU_ACION_DESIGN = QStringLiteral("yalvo_menu_action_design");
inline const QString YALV_MENU_ACION_LIBRARY = QStringLiteral("yalvo_menu_action_library");
inline const QString YALV_MENU_ACION_ASSET = QStringLiteral("yalvo_menu_action_asset");
inline const QString YALV_MENU_ACION_LINT = QStringLiteral("yalvo_menu_action_lint");
inline const QString YALV_MENU_ACION_CLEAR = QStringLiteral("yalvo_menu_action_clear");
inline const QString YALV_MENU_ACION_ABOUT = QStringLiteral("yalvo_menu_action_about");
inline const QString YALV_DOCUMENT_ACION_SHUTDOWN = QStringLiteral("yalvo_document_action_shutdown");
inline const QString YALV_DOCUMENT_ACION_DOCUMENT_CHANGED = QStringLiteral("yalvo_menu_action_document_changed");
inline const QString YALV_DOCUMENT_ACION_SELECTION_CHANGED = QStringLiteral("yalvo_menu_action_selection_changed");
inline const QString YALV_DOCUMENT_ACION_CLOSE_DOCUMENT = QStringLiteral("yalvo_menu_action_close_document");
inline const QString YALV_DOCUMENT_ACION_CHANGE_FONT = QStringLiteral("yalvo_menu_action_change_font");
inline const QString YALV_DOCUMENT_ACION_REPLACE_FONTS = QStringLiteral("yalvo_menu_action_replace_fonts");
inline const QString YALV_DOCUMENT_ACION_REPLACE_COLOR = QStringLiteral("yalvo_menu_action_replace_color");
inline const QString YALV_PLUGIN_TYPE_DESIGN = QStringLiteral("yalvo_plugin_design");
inline const QString YALV_PLUGIN_TYPE_LIBRARY = QStringLiteral("yalvo_plugin_library");
inline const QString YALV_PLUGIN_TYPE_LINT = QStringLiteral("yalvo_plugin_lint");
inline const QString YALV_PLUGIN_TYPE_ASSET = QStringLiteral("yalvo_plugin_asset");

// The framework's entry class: the three operations the plug-in's script calls on the host's
// main thread (start-up, menu commands, document events), the check of the script's version
// against the plug-in's own, and the start-up steps.
class YLApplication
{
public:
    // Runs start-up; a second call repeats it (the registry of existing windows is kept).
    static void loadInit();
    // Runs start-up when it has not run, then the version gate, then the command of the key.
    static void menuAction(const QString& key, const std::optional<QString>& version);
    // Queues the event; later it passes the version gate and reaches the module windows.
    static void documentAction(const QString& key, const std::optional<QString>& version, const QVariant& data);

    // Whether the script's version equals the plug-in's own (both present, exact text).
    static bool pluginVersionValid(const std::optional<QString>& version);
    // Empties the log file and sends the process's standard error into it.
    static void redirectNSLogToDocumentFolder();
    // Logs the operating system, machine, processor and memory, read from the system's files.
    static void printSystemInfo();

    static bool isInit();

    // The notice to restart the host, chosen by which versions end with "beta".
    static YLAlert restartAlert(const std::optional<QString>& pluginVersion,
                                const std::optional<QString>& scriptVersion);
    // The notice of a command still in development, in English only for "en-us".
    static YLAlert developingNotice(const QString& language);
    // The document event number of a script key: 1 for a selection change, 0 for every other key.
    static unsigned documentEventNumber(const QString& key);

    // The system's files the information log reads.
    struct SystemInfoSources
    {
        QString osRelease = QStringLiteral("/etc/os-release");
        QString cpuInfo = QStringLiteral("/proc/cpuinfo");
        QString memInfo = QStringLiteral("/proc/meminfo");
    };
    // The information log's lines: none when a source is unreadable, else each line whose value the
    // sources give.
    static QStringList systemInfoLines(const SystemInfoSources& sources);

    static void resetForTesting();
};

// The entry operations as the host loads them from the plug-in library.
extern "C" {
void YLApplication_loadInit(void);
void YLApplication_menuAction(const char* key, const char* version);
void YLApplication_documentAction(const char* key, const char* version, const char* dataJson);
// For a host that must carry the plug-in's requests itself (a QNetworkAccessManager it keeps alive).
void YLApplication_useNetworkAccessManager(void* network);
}
