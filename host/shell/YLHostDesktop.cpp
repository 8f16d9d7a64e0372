/*
 * Turns the command line into options, then into one object that lives as long as the Qt event
 * loop runs. Construction goes in a fixed order: main menu, documents, plug-in, document events,
 * and last a script that starts once the loop runs. Menu choices by hand and by script both end in
 * runCommand, which keeps the host's own commands and hands others to the plug-in. Document events
 * go through forward, which does nothing without a plug-in. Script steps are queued as named
 * functions and run one at a time by timer, with failures kept in a shared exit code that run
 * returns.
 */
#include "shell/YLHostDesktop.h"

#include "app/MSDocumentController.h"
#include "app/MSLayerArray.h"
#include "app/MSMenu.h"
#include "app/MSMenuItem.h"
#include "app/MSSketchApplication.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "shell/MSDocumentWindow.h"
#include "shell/YLHostBrowser.h"
#include "shell/YLHostMenuBar.h"
#include "shell/YLHostPlugin.h"
#include "shell/YLHostStorageNetwork.h"
#include "shell/YLHostUiSteps.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextStream>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// These identifiers tie the File menu built in buildMainMenu to the branches of runCommand. They
// are compared there before the plug-in is asked, so a plug-in command of the same name would
// never reach it.
const QString kOpenCommand = QStringLiteral("host.open");
const QString kCloseCommand = QStringLiteral("host.close");
const QString kQuitCommand = QStringLiteral("host.quit");
constexpr int kStepInterval = 300; // lets pages settle between scripted steps

// Each run of characters other than letters, digits, underscore, dot and hyphen becomes one
// underscore, so "Plugins>My Item" gives "Plugins_My_Item". Letters of other scripts stay because
// of the Unicode option. The cut at 60 characters keeps names made of several such parts at a
// usable length.
QString fileSafe(const QString& text)
{
    static const QRegularExpression unsafe(QStringLiteral("[^\\w.-]+"), QRegularExpression::UseUnicodePropertiesOption);
    QString safe = text;
    safe.replace(unsafe, QStringLiteral("_"));
    return safe.left(60);
}

// Walks submenus in place, which keeps the actions in menu order. Separators and items without a
// command string are left out, since callers identify an action by that string.
void collectCommands(QMenu* menu, QList<QAction*>& actions)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            collectCommands(action->menu(), actions);
        else if (!action->isSeparator() && !action->data().toString().isEmpty())
            actions.append(action);
    }
}

// Follows one title per menu level: for "Plugins>Export" it finds "Plugins", then searches that
// submenu for "Export". The path must have at least one part.
QAction* findByPath(const QList<QAction*>& actions, const QStringList& path)
{
    for (QAction* action : actions) {
        // A doubled ampersand is how Qt menus show a literal one, so it is folded back before
        // comparing with what the user typed. The text is a copy; the menu itself does not change.
        const QString title = action->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
        if (title != path.first())
            continue;
        // A path has to end at an item that can be chosen, so one that stops at a submenu finds
        // nothing.
        if (path.size() == 1)
            return action->menu() ? nullptr : action;
        // The first submenu with a matching title decides the result: if the rest of the path is
        // not in it, later siblings of the same title are not tried.
        if (action->menu())
            return findByPath(action->menu()->actions(), path.mid(1));
    }
    return nullptr;
}

// The first layer of that name, depth first.
MSLayerPtr findLayerNamed(const QList<MSLayerPtr>& layers, const QString& name)
{
    for (const MSLayerPtr& layer : layers) {
        // A group is compared before its children, so a group wins over a layer of the same name
        // inside it.
        if (layer->name() == name)
            return layer;
        if (const auto* group = dynamic_cast<const MSLayerGroup*>(layer.get()))
            if (MSLayerPtr found = findLayerNamed(group->layers(), name))
                return found;
    }
    return nullptr;
}

} // namespace

QString YLHostDesktop::usage()
{
    return QStringLiteral(
        "usage: yalvo-host [--plugin DIR] [--no-plugin] [--trigger MENU>PATH|COMMAND]... "
        "[--trigger-plugin-commands] [--select ID]... [--select-first-layer] "
        "[--screenshots DIR] [--step trigger:ITEM|click:NAME|type:NAME=TEXT|choose:NAME=TEXT|row:ID|press:NAME|"
        "select-layer:NAME|wait:NAME|wait-gone:NAME]... [--step-timeout SECONDS] "
        "[--load-browser-pages] [--quit] [FILE.sketch]...\n");
}

// Returns 2 for arguments it cannot use, before any window opens; otherwise the code collected
// while the desktop ran. A QApplication must already exist, because windows are created and its
// event loop is started here.
int YLHostDesktop::run(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("documents to open"));
    const QCommandLineOption plugin(QStringLiteral("plugin"), QStringLiteral("the plug-in folder"),
                                    QStringLiteral("dir"));
    const QCommandLineOption noPlugin(QStringLiteral("no-plugin"), QStringLiteral("start without the plug-in"));
    const QCommandLineOption trigger(QStringLiteral("trigger"), QStringLiteral("choose a menu item"),
                                     QStringLiteral("path"));
    const QCommandLineOption triggerAll(QStringLiteral("trigger-plugin-commands"),
                                        QStringLiteral("choose every command of the plug-in's menu"));
    const QCommandLineOption select(QStringLiteral("select"), QStringLiteral("select a layer"), QStringLiteral("id"));
    const QCommandLineOption selectFirst(QStringLiteral("select-first-layer"),
                                         QStringLiteral("select the first layer"));
    const QCommandLineOption screenshots(QStringLiteral("screenshots"), QStringLiteral("save the windows"),
                                         QStringLiteral("dir"));
    const QCommandLineOption quit(QStringLiteral("quit"), QStringLiteral("quit after the steps"));
    const QCommandLineOption step(QStringLiteral("step"), QStringLiteral("work the plug-in's windows, in order"),
                                  QStringLiteral("step"));
    const QCommandLineOption browserPages(QStringLiteral("load-browser-pages"),
                                          QStringLiteral("load the pages the plug-in opens, as a browser would"));
    const QCommandLineOption standinStorage(
        QStringLiteral("standin-storage"),
        QStringLiteral("carry the plug-in's storage requests to the service stand-in on this loopback port"),
        QStringLiteral("port"));
    const QCommandLineOption stepTimeout(
        u"step-timeout"_s, u"a step gives up once the windows have stood still this long (default 30)"_s, u"seconds"_s);
    parser.addOptions({plugin, noPlugin, trigger, triggerAll, select, selectFirst, screenshots, quit, step,
                       browserPages, standinStorage, stepTimeout});
    QTextStream out(stdout);
    // The parser takes the first entry for the program name, so one is put in front. parse() is
    // used rather than process(), which would end the program itself on an error.
    if (!parser.parse(QStringList{QStringLiteral("yalvo-host")} + arguments)) {
        QTextStream(stderr) << "yalvo-host: " << parser.errorText() << '\n' << usage();
        return 2;
    }
    Options options;
    options.files = parser.positionalArguments();
    // Without --plugin the folder is looked up relative to the executable, not to the working
    // directory.
    options.pluginFolder =
        parser.isSet(plugin)
            ? parser.value(plugin)
            : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Yalvo.sketchplugin"));
    options.loadPlugin = !parser.isSet(noPlugin);
    options.triggers = parser.values(trigger);
    options.triggerPluginCommands = parser.isSet(triggerAll);
    options.selections = parser.values(select);
    options.selectFirstLayer = parser.isSet(selectFirst);
    options.screenshotFolder = parser.value(screenshots);
    options.quitWhenDone = parser.isSet(quit);
    options.uiSteps = parser.values(step);
    options.loadBrowserPages = parser.isSet(browserPages);
    options.standinStoragePort = quint16(parser.value(standinStorage).toUInt());
    if (parser.isSet(stepTimeout)) {
        bool valid = false;
        const double seconds = parser.value(stepTimeout).toDouble(&valid);
        // Written as !(seconds > 0) so that "nan", which converts without error, is refused along
        // with zero and negatives. The limit of one day gives 86,400,000 ms, which fits the int
        // below; 0.5 becomes 500.
        if (!valid || !(seconds > 0) || seconds > 24 * 3600) {
            QTextStream(stderr) << "yalvo-host: --step-timeout takes a number of seconds, not \""
                                << parser.value(stepTimeout) << "\"\n"
                                << usage();
            return 2;
        }
        options.stepTimeoutMs = int(seconds * 1000);
    }

    // The stream is declared before the desktop, which holds a reference to it and still writes to
    // it while the loop shuts down. The value of exec() is dropped, since failed documents and
    // steps are recorded in the desktop's own exit code.
    YLHostDesktop desktop(options, out);
    QApplication::exec();
    return desktop.exitCode();
}

// The order matters: the menu must exist before a window attaches to it, and the plug-in adds its
// items to the Plugins submenu made there.
YLHostDesktop::YLHostDesktop(Options options, QTextStream& out) : m_options(std::move(options)), m_out(out)
{
    if (m_options.loadBrowserPages)
        m_browser = std::make_unique<YLHostBrowser>(m_out);
    buildMainMenu();
    // A file that cannot be opened sets the exit code, but the remaining ones are still tried.
    for (const QString& file : m_options.files)
        if (!openDocument(file))
            m_exitCode = 1;
    // Without a document there would be no window to carry the menu bar, neither for a person nor
    // for the scripted menu lookups, which fall back to this one.
    if (m_documents.isEmpty()) {
        m_welcome = new QMainWindow;
        m_welcome->setAttribute(Qt::WA_DeleteOnClose);
        m_welcome->setWindowTitle(QStringLiteral("yalvo-host"));
        auto* hint = new QLabel(QStringLiteral("Open a .sketch document with File > Open…"), m_welcome);
        hint->setAlignment(Qt::AlignCenter);
        m_welcome->setCentralWidget(hint);
        m_welcome->resize(640, 400);
        attachMenuBar(m_welcome);
        m_welcome->show();
    }
    if (m_options.loadPlugin)
        loadPlugin();
    // These documents were opened before the plug-in was loaded, so openDocument could not
    // announce them. Each is announced here instead; documents opened later are announced by
    // openDocument itself, so none is reported twice.
    for (const QPointer<MSDocumentWindow>& window : std::as_const(m_documents))
        if (window)
            forward(QStringLiteral("OpenDocument"),
                    {{QStringLiteral("document"), window->document()->fileURL().toLocalFile()}});
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { forward(QStringLiteral("Shutdown"), {}); });
    // A zero timer fires only once the event loop runs, so the script starts after run has called
    // exec() and the constructor has finished.
    QTimer::singleShot(0, this, &YLHostDesktop::startScript);
}

// Windows go before the documents they show, so that no window is left pointing at a closed
// document. Windows already closed by the user delete themselves, which clears their QPointer, and
// deleting null does nothing.
YLHostDesktop::~YLHostDesktop()
{
    for (const QPointer<MSDocumentWindow>& window : std::as_const(m_documents))
        delete window.data();
    delete m_welcome.data();
    MSDocumentController::sharedDocumentController()->closeAllDocuments();
}

// The menu belongs to the shared application object, so it is emptied first. The order is relied
// on elsewhere: File is item 0 and Plugins item 1, and loadPlugin fetches the latter by index.
void YLHostDesktop::buildMainMenu()
{
    MSMenu* main = MSSketchApplication::sketchApp()->mainMenu();
    main->removeAllItems();
    MSMenuItem* file = main->addItemWithTitle(QStringLiteral("File"));
    file->setSubmenu(new MSMenu(QStringLiteral("File")));
    file->submenu()->addItemWithTitle(QStringLiteral("Open…"), kOpenCommand);
    file->submenu()->addItemWithTitle(QStringLiteral("Close"), kCloseCommand);
    file->submenu()->addSeparatorItem();
    file->submenu()->addItemWithTitle(QStringLiteral("Quit"), kQuitCommand);
    MSMenuItem* plugins = main->addItemWithTitle(QStringLiteral("Plugins"));
    plugins->setSubmenu(new MSMenu(QStringLiteral("Plugins")));
}

void YLHostDesktop::loadPlugin()
{
    MSMenu* plugins = MSSketchApplication::sketchApp()->mainMenu()->itemAtIndex(1)->submenu();
    QString error;
    // On failure m_plugin stays null and the host goes on without a plug-in. The exit code records
    // it, and the other methods test the pointer before using it.
    m_plugin = YLHostPlugin::load(m_options.pluginFolder, &error);
    if (!m_plugin) {
        m_out << "yalvo-host: the plug-in at " << m_options.pluginFolder << " was not loaded: " << error << Qt::endl;
        m_exitCode = 1;
        return;
    }
    // The host builds the plug-in's menu from its manifest, then the plug-in starts.
    m_plugin->addMenu(plugins);
    m_out << "yalvo-host: loaded " << m_plugin->name() << ' ' << m_plugin->version() << " from "
          << QDir::cleanPath(m_options.pluginFolder) << Qt::endl;
    m_plugin->loadInit();
    if (m_options.standinStoragePort != 0)
        m_plugin->useNetworkAccessManager(new YLHostStorageNetwork(m_options.standinStoragePort, this));
    if (MSMenuItem* item = plugins->itemAtIndex(0))
        m_out << "yalvo-host: Plugins menu: " << item->title() << Qt::endl;
}

// Opens the document, gives it a window and connects its events. On failure it prints the reason
// and returns false without touching the exit code; the constructor sets that, while the Open
// dialog path does not.
bool YLHostDesktop::openDocument(const QString& path)
{
    YLHostReadError error;
    MSDocumentController* controller = MSDocumentController::sharedDocumentController();
    MSDocument* document = controller->openDocument(QFileInfo(path).absoluteFilePath(), true, &error);
    if (!document) {
        m_out << "yalvo-host: cannot open " << path << ": " << error.message << Qt::endl;
        return false;
    }
    auto* window = new MSDocumentWindow(document);
    window->setAttribute(Qt::WA_DeleteOnClose);
    attachMenuBar(window);
    // The path is read once and copied into both handlers, so selection and close events name the
    // document by the same path as its open event.
    const QString file = document->fileURL().toLocalFile();
    connect(document, &MSDocument::selectionChanged, this, [this, document, file] {
        QStringList ids;
        for (const MSLayerPtr& layer : document->selectedLayers().layers())
            ids.append(layer->objectID());
        forward(QStringLiteral("SelectionChanged.finish"),
                {{QStringLiteral("document"), file}, {QStringLiteral("selection"), QJsonArray::fromStringList(ids)}});
    });
    connect(window, &MSDocumentWindow::closed, this, [this, document, file] {
        // The plug-in hears of the closing before the controller removes the document, so the
        // document is still registered while the event is handled.
        forward(QStringLiteral("CloseDocument"), {{QStringLiteral("document"), file}});
        MSDocumentController::sharedDocumentController()->removeDocument(document);
    });
    m_documents.append(window);
    window->show();
    window->activateWindow();
    m_out << "yalvo-host: opened " << file << " (" << document->pages().size() << " pages)" << Qt::endl;
    // Null while the constructor opens the command line's files; the constructor announces those
    // after loading the plug-in.
    if (m_plugin)
        forward(QStringLiteral("OpenDocument"), {{QStringLiteral("document"), file}});
    return true;
}

// Each window gets its own bar built from the one shared menu. Chosen commands come back through
// the callback, so they act the same whichever window they were chosen in.
void YLHostDesktop::attachMenuBar(QMainWindow* window)
{
    new YLHostMenuBar(window->menuBar(), MSSketchApplication::sketchApp()->mainMenu(),
                      [this](const QString& command) { runCommand(command); });
}

// Host commands are matched first and work without a plug-in. Other identifiers go to the plug-in,
// or are ignored when none is loaded.
void YLHostDesktop::runCommand(const QString& command)
{
    if (command == kOpenCommand) {
        const QString path = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Open"), QString(),
                                                          QStringLiteral("Sketch documents (*.sketch)"));
        // The dialog returns an empty path when it is cancelled.
        if (!path.isEmpty())
            openDocument(path);
    } else if (command == kCloseCommand) {
        // Closes whatever window is active, which may be a plug-in panel rather than a document;
        // with no active window nothing happens.
        if (QWidget* front = QApplication::activeWindow())
            front->close();
    } else if (command == kQuitCommand) {
        QCoreApplication::exit(0); // the host quits even though plug-in panels refuse to close
    } else if (m_plugin) {
        m_out << "yalvo-host: menuAction " << command << " version " << m_plugin->version() << Qt::endl;
        m_plugin->runCommand(command);
    }
}

// Callers need not check for a plug-in. The log line appears only when sendAction reports success,
// so the log lists the events that were passed on.
void YLHostDesktop::forward(const QString& hostAction, const QJsonObject& data)
{
    if (m_plugin && m_plugin->sendAction(hostAction, data))
        m_out << "yalvo-host: documentAction " << m_plugin->keyForAction(hostAction) << " (" << hostAction << ")"
              << Qt::endl;
}

MSDocumentWindow* YLHostDesktop::frontDocumentWindow() const
{
    // When something else is active, such as a plug-in panel or another application, the choice
    // falls to the first document window still open, in the order they were opened. Closed windows
    // leave null entries in the list and are skipped.
    if (auto* active = qobject_cast<MSDocumentWindow*>(QApplication::activeWindow()))
        return active;
    for (const QPointer<MSDocumentWindow>& window : m_documents)
        if (window)
            return window;
    return nullptr;
}

QList<QAction*> YLHostDesktop::pluginCommandActions() const
{
    QList<QAction*> actions;
    QMainWindow* window = frontDocumentWindow() ? static_cast<QMainWindow*>(frontDocumentWindow()) : m_welcome.data();
    if (!window)
        return actions;
    // The menu is recognised by its object name rather than by its title or position.
    for (QAction* top : window->menuBar()->actions())
        if (top->menu() && top->menu()->objectName() == QLatin1String("Plugins"))
            collectCommands(top->menu(), actions);
    return actions;
}

// A ">" in the text makes it a path of titles; anything else is compared with command identifiers.
// Identifiers are searched in all top-level menus, so host commands such as "host.quit" can be
// named too, and the first match in menu order is returned.
QAction* YLHostDesktop::findMenuAction(const QString& pathOrCommand) const
{
    QMainWindow* window = frontDocumentWindow() ? static_cast<QMainWindow*>(frontDocumentWindow()) : m_welcome.data();
    if (!window)
        return nullptr;
    if (pathOrCommand.contains(u'>'))
        return findByPath(window->menuBar()->actions(), pathOrCommand.split(u'>'));
    for (QAction* top : window->menuBar()->actions()) {
        QList<QAction*> actions;
        if (top->menu())
            collectCommands(top->menu(), actions);
        for (QAction* action : actions)
            if (action->data().toString() == pathOrCommand)
                return action;
    }
    return nullptr;
}

// Builds the queue in a fixed order: selection, then the triggers, then the --step entries as
// given. Steps look up their window, layer or menu item when they run, not now, because earlier
// steps may open or close windows.
void YLHostDesktop::startScript()
{
    if (!m_options.selections.isEmpty() || m_options.selectFirstLayer) {
        m_steps.append({QStringLiteral("select"), [this] {
                            MSDocumentWindow* window = frontDocumentWindow();
                            if (!window)
                                return;
                            QStringList ids = m_options.selections;
                            const std::shared_ptr<MSPage> page = window->document()->currentPage();
                            // The topmost layer of the page, as the layer list shows it first.
                            if (m_options.selectFirstLayer && page && !page->layers().isEmpty())
                                ids.append(page->layers().last()->objectID());
                            m_out << "yalvo-host: select " << ids.join(QStringLiteral(", ")) << Qt::endl;
                            window->selectLayers(ids);
                        }});
    }
    QStringList triggers = m_options.triggers;
    // Commands are listed once, at the start, and kept as identifiers rather than action pointers,
    // so each is looked up again when its turn comes.
    if (m_options.triggerPluginCommands)
        for (QAction* action : pluginCommandActions())
            triggers.append(action->data().toString());
    for (const QString& trigger : std::as_const(triggers)) {
        m_steps.append({trigger, [this, trigger] {
                            QAction* action = findMenuAction(trigger);
                            if (!action) {
                                m_out << "yalvo-host: no menu item " << trigger << Qt::endl;
                                // A missing item marks the run as failed, but the steps after it
                                // still run.
                                m_exitCode = 1;
                                return;
                            }
                            m_out << "yalvo-host: choose menu item \"" << action->text() << "\"" << Qt::endl;
                            action->trigger();
                        }});
    }
    for (const QString& uiStep : std::as_const(m_options.uiSteps)) {
        if (uiStep.startsWith(QLatin1String("trigger:"))) {
            // 8 is the length of "trigger:". The rest, a path or an identifier, also names the
            // step's screenshots.
            const QString item = uiStep.mid(8);
            m_steps.append({item, [this, item] {
                                QAction* action = findMenuAction(item);
                                if (!action) {
                                    m_out << "yalvo-host: no menu item " << item << Qt::endl;
                                    m_exitCode = 1;
                                    return;
                                }
                                m_out << "yalvo-host: choose menu item \"" << action->text() << "\"" << Qt::endl;
                                action->trigger();
                            }});
            continue;
        }
        if (uiStep.startsWith(QLatin1String("select-layer:"))) {
            // 13 is the length of "select-layer:". The name is matched whole, so it may itself
            // contain colons.
            const QString name = uiStep.mid(13);
            m_steps.append({QStringLiteral("select-layer"), [this, name] {
                                MSDocumentWindow* window = frontDocumentWindow();
                                const std::shared_ptr<MSPage> page =
                                    window ? window->document()->currentPage() : nullptr;
                                // A missing window leaves the page null and a missing page leaves
                                // the layer null, so the one test below covers all three cases.
                                const MSLayerPtr layer = page ? findLayerNamed(page->layers(), name) : nullptr;
                                if (!layer) {
                                    m_out << "yalvo-host: no layer named " << name << Qt::endl;
                                    m_exitCode = 1;
                                    return;
                                }
                                m_out << "yalvo-host: select layer " << name << Qt::endl;
                                window->selectLayers({layer->objectID()});
                            }});
            continue;
        }
        // Steps that work the plug-in's windows are parsed now and run later. An empty function
        // means the text was not understood: the step is dropped with code 2, and the others still
        // run.
        const std::function<bool()> work = YLHostUiSteps::parse(
            uiStep, m_out, YLHostUiSteps::Waiting{.idleTimeoutMs = m_options.stepTimeoutMs, .now = {}});
        if (!work) {
            m_out << "yalvo-host: unknown step " << uiStep << Qt::endl;
            m_exitCode = 2;
            continue;
        }
        m_steps.append(
            {uiStep.section(QLatin1Char(':'), 0, 0) + u'-' + uiStep.section(QLatin1Char(':'), 1).section(u'=', 0, 0),
             [this, work] {
                 if (!work())
                     m_exitCode = 1;
             }});
    }
    // Without steps or --quit the windows are left to a person, and the alert watch stays off so
    // that it does not answer for them. With --quit alone the empty queue still takes the start
    // screenshots before leaving.
    if (m_steps.isEmpty() && !m_options.quitWhenDone)
        return;
    // A person would answer the plug-in's alerts; the scripted run answers them after saving them.
    connect(&m_alertWatch, &QTimer::timeout, this, &YLHostDesktop::dismissAlerts);
    // An alert run with exec() keeps the current step inside a nested event loop. Timers go on
    // firing there, so the watch can answer the alert and let the step return.
    m_alertWatch.start(50);
    saveScreenshots(QStringLiteral("start"));
    QTimer::singleShot(kStepInterval, this, &YLHostDesktop::runStep);
}

void YLHostDesktop::runStep()
{
    // The index moves on before the step runs, so the screenshots of the first step are numbered
    // 01 and those taken at the start 00.
    if (m_step < m_steps.size()) {
        const auto& [name, step] = m_steps.at(m_step);
        ++m_step;
        step();
        // The pause begins only after the step has returned, however long it waited, so steps
        // never overlap. The name is copied because the timer fires after this call has ended.
        QTimer::singleShot(kStepInterval, this, [this, name = name] {
            saveScreenshots(name);
            runStep();
        });
        return;
    }
    m_alertWatch.stop();
    if (m_options.quitWhenDone)
        QCoreApplication::exit(0); // the host quits even though plug-in panels refuse to close
}

// Only message boxes are answered; another modal window, such as a file dialog, is left alone.
// Called every 50 ms, so it usually finds nothing to do.
void YLHostDesktop::dismissAlerts()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    ++m_alertCount;
    m_out << "yalvo-host: alert \"" << box->text() << "\" \"" << box->informativeText() << "\"" << Qt::endl;
    if (!m_options.screenshotFolder.isEmpty()) {
        QDir().mkpath(m_options.screenshotFolder);
        box->grab().save(QDir(m_options.screenshotFolder)
                             .filePath(QStringLiteral("alert-%1.png").arg(m_alertCount, 2, 10, QLatin1Char('0'))));
    }
    // The default button is preferred, then the first one. A box without buttons is closed through
    // done(0), since otherwise it would keep blocking the step.
    QAbstractButton* button =
        box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton()) : box->buttons().value(0);
    if (button)
        button->click();
    else
        box->done(0);
}

// Saves each visible top-level window except menus. Step 1 named "Plugins>Export" with a window
// titled "My File" gives "01-Plugins_Export-1-My_File.png".
void YLHostDesktop::saveScreenshots(const QString& stepName)
{
    if (m_options.screenshotFolder.isEmpty())
        return;
    QDir folder(m_options.screenshotFolder);
    folder.mkpath(QStringLiteral("."));
    int index = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || qobject_cast<QMenu*>(widget))
            continue;
        const QString title = widget->windowTitle().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                              : widget->windowTitle();
        // The running index keeps two windows of the same title apart. fileSafe turns "%" into an
        // underscore, so a name cannot bring in a place marker that a later arg() would fill.
        const QString name = QStringLiteral("%1-%2-%3-%4.png")
                                 .arg(m_step, 2, 10, QLatin1Char('0'))
                                 .arg(fileSafe(stepName))
                                 .arg(++index)
                                 .arg(fileSafe(title));
        if (widget->grab().save(folder.filePath(name)))
            m_out << "yalvo-host: screenshot " << folder.filePath(name) << Qt::endl;
    }
}
