#pragma once

#include "shell/YLHostUiSteps.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

class MSDocumentWindow;
class QAction;
class QMainWindow;
class QTextStream;
class YLHostBrowser;
class YLHostPlugin;

// The desktop face of yalvo-host: document windows, the host's menu with a Plugins menu built
// from the plug-in's manifest, the plug-in loaded as a library and called as its script would,
// and the host's document events forwarded to it. Steps given on the command line (choosing
// menu items, selecting layers, screenshots) drive it without a person, for tests and the demo.
class YLHostDesktop final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLHostDesktop)

public:
    struct Options
    {
        QStringList files;
        QString pluginFolder;
        bool loadPlugin = true;
        QStringList triggers; // menu paths "Plugins>❤️ 雅沃>…" or command identifiers
        bool triggerPluginCommands = false;
        QStringList selections; // layer object ids to select in the front document
        bool selectFirstLayer = false;
        QString screenshotFolder; // windows saved after every step
        bool quitWhenDone = false;
        QStringList uiSteps; // after the triggers: "trigger:…", "click:…", "type:…=…", "wait:…", "wait-gone:…"
        bool loadBrowserPages = false;  // the pages the plug-in opens are loaded here, as a browser would
        quint16 standinStoragePort = 0; // the plug-in reaches the stand-in's storage on this loopback port
        int stepTimeoutMs = YLHostUiSteps::DefaultIdleTimeoutMs; // a step gives up after the page stood still this long
    };

    // Parses the arguments (without the program name), runs the desktop and returns the exit code.
    static int run(const QStringList& arguments);
    static QString usage();

    YLHostDesktop(Options options, QTextStream& out);
    ~YLHostDesktop() override;

    bool openDocument(const QString& path);
    void runCommand(const QString& command);
    // Every command of the plug-in's menu, in menu order.
    QList<QAction*> pluginCommandActions() const;
    QAction* findMenuAction(const QString& pathOrCommand) const;
    int exitCode() const { return m_exitCode; }

private:
    void buildMainMenu();
    void loadPlugin();
    void attachMenuBar(QMainWindow* window);
    void forward(const QString& hostAction, const QJsonObject& data);
    void startScript();
    void runStep();
    void dismissAlerts();
    void saveScreenshots(const QString& stepName);
    MSDocumentWindow* frontDocumentWindow() const;

    Options m_options;
    QTextStream& m_out;
    std::unique_ptr<YLHostPlugin> m_plugin;
    std::unique_ptr<YLHostBrowser> m_browser;
    QList<QPointer<MSDocumentWindow>> m_documents;
    QPointer<QMainWindow> m_welcome;
    QList<std::pair<QString, std::function<void()>>> m_steps;
    int m_step = 0;
    int m_alertCount = 0;
    QTimer m_alertWatch;
    int m_exitCode = 0;
};
