/*
 * Loads a plug-in in a fixed order: manifest, framework name, library, entry functions. A failure
 * at any step discards the half-built object, so whoever holds one can call the required entries
 * without checking them. Afterwards the manifest answers the questions about names, menus and
 * listened-to actions, while commands and actions go through the resolved function pointers as
 * UTF-8 C strings.
 */
#include "shell/YLHostPlugin.h"

#include "app/MSMenu.h"
#include "app/MSMenuItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace {

// addMenu() starts at depth 1, so groups met at depths 1 to 3 open submenus and a group met at
// depth 4 is dropped; this also bounds the recursion.
constexpr int kMenuDepth = 4;

// Falls back to the identifier when no command has it or the command has no text name, so the menu
// item still gets a title.
QString commandName(const QJsonObject& manifest, const QString& identifier)
{
    for (const QJsonValue& command : manifest.value(QLatin1String("commands")).toArray()) {
        const QJsonObject object = command.toObject();
        if (object.value(QLatin1String("identifier")).toString() == identifier)
            return object.value(QLatin1String("name")).toString(identifier);
    }
    return identifier;
}

void addItems(const QJsonObject& manifest, const QJsonArray& items, MSMenu* menu, int depth)
{
    for (const QJsonValue& entry : items) {
        if (entry.isString()) {
            const QString identifier = entry.toString();
            // A lone "-" is a separator; other strings are command identifiers, kept as the item's
            // command while the title is looked up.
            if (identifier == QLatin1String("-"))
                menu->addSeparatorItem();
            else
                menu->addItemWithTitle(commandName(manifest, identifier), identifier);
        } else if (entry.isObject() && depth < kMenuDepth) {
            const QJsonObject group = entry.toObject();
            MSMenuItem* item = menu->addItemWithTitle(group.value(QLatin1String("title")).toString());
            auto* submenu = new MSMenu(item->title());
            item->setSubmenu(submenu);
            addItems(manifest, group.value(QLatin1String("items")).toArray(), submenu, depth + 1);
        }
    }
}

} // namespace

// `error` must not be null: it is written without a check, and only on failure.
QJsonObject YLHostPlugin::readManifest(const QString& pluginFolder, QString* error)
{
    QFile file(QDir(pluginFolder).filePath(QStringLiteral("Contents/Sketch/manifest.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no manifest at %1").arg(file.fileName());
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // This catches both broken JSON, which gives a null document, and valid JSON of another kind
    // such as an array; only the first has a parser message to report.
    if (!document.isObject()) {
        *error = QStringLiteral("the manifest %1 is not a JSON object: %2")
                     .arg(file.fileName(), parseError.error ? parseError.errorString() : QStringLiteral("wrong shape"));
        return {};
    }
    return document.object();
}

std::unique_ptr<YLHostPlugin> YLHostPlugin::load(const QString& pluginFolder, QString* error)
{
    std::unique_ptr<YLHostPlugin> plugin(new YLHostPlugin);
    plugin->m_manifest = readManifest(pluginFolder, error);
    if (plugin->m_manifest.isEmpty())
        return nullptr;
    // The framework sits next to the manifest; its name comes from the manifest, never a path.
    QString framework =
        plugin->m_manifest.value(QLatin1String("framework")).toString(QStringLiteral("Yalvo.framework"));
    if (framework.contains(u'/') || framework == QLatin1String("..") ||
        !framework.endsWith(QLatin1String(".framework"))) {
        *error = QStringLiteral("the manifest names an unusable framework \"%1\"").arg(framework);
        return nullptr;
    }
    // "Yalvo.framework" gives "Contents/Sketch/Yalvo.framework/Yalvo": the binary has the
    // framework's name without its last suffix.
    const QString binary =
        QDir(pluginFolder)
            .filePath(QStringLiteral("Contents/Sketch/") + framework + u'/' + QFileInfo(framework).completeBaseName());
    plugin->m_library.setFileName(binary);
    if (!plugin->m_library.load()) {
        *error = plugin->m_library.errorString();
        return nullptr;
    }
    // resolve() gives null for a missing symbol, so the results are checked together below.
    plugin->m_loadInit = reinterpret_cast<void (*)()>(plugin->m_library.resolve("YLApplication_loadInit"));
    plugin->m_menuAction =
        reinterpret_cast<void (*)(const char*, const char*)>(plugin->m_library.resolve("YLApplication_menuAction"));
    plugin->m_documentAction = reinterpret_cast<void (*)(const char*, const char*, const char*)>(
        plugin->m_library.resolve("YLApplication_documentAction"));
    plugin->m_useNetworkAccessManager =
        reinterpret_cast<void (*)(void*)>(plugin->m_library.resolve("YLApplication_useNetworkAccessManager"));
    // The network entry is missing from this test because it is optional;
    // useNetworkAccessManager() checks it at the call.
    if (!plugin->m_loadInit || !plugin->m_menuAction || !plugin->m_documentAction) {
        *error = QStringLiteral("%1 lacks the plug-in entry operations").arg(binary);
        return nullptr;
    }
    return plugin;
}

void YLHostPlugin::loadInit()
{
    m_loadInit();
}

void YLHostPlugin::useNetworkAccessManager(QNetworkAccessManager* network)
{
    if (m_useNetworkAccessManager)
        m_useNetworkAccessManager(network);
}

YLHostPlugin::~YLHostPlugin() = default; // the library stays loaded until the process ends, as a host keeps it

QString YLHostPlugin::version() const
{
    return m_manifest.value(QLatin1String("version")).toString();
}

QString YLHostPlugin::name() const
{
    return m_manifest.value(QLatin1String("name")).toString();
}

void YLHostPlugin::runCommand(const QString& identifier)
{
    // Named arrays keep the bytes alive during the call; constData() of a temporary would dangle.
    // A manifest without "version" passes null, which the callee can tell from an empty version.
    const QByteArray key = identifier.toUtf8();
    const QByteArray scriptVersion = version().toUtf8();
    m_menuAction(key.constData(), m_manifest.contains(QLatin1String("version")) ? scriptVersion.constData() : nullptr);
}

QString YLHostPlugin::keyForAction(const QString& hostAction) const
{
    // Missing or wrongly typed levels turn into empty objects, so the chain needs no checks. The
    // first command with a text key for the action wins.
    for (const QJsonValue& command : m_manifest.value(QLatin1String("commands")).toArray()) {
        const QJsonValue key = command.toObject()
                                   .value(QLatin1String("handlers"))
                                   .toObject()
                                   .value(QLatin1String("actions"))
                                   .toObject()
                                   .value(hostAction);
        if (key.isString())
            return key.toString();
    }
    return {};
}

// True means the action was handed over, not that the plug-in did something with it: the entry
// returns nothing.
bool YLHostPlugin::sendAction(const QString& hostAction, const QJsonObject& data)
{
    const QString key = keyForAction(hostAction);
    if (key.isEmpty())
        return false;
    const QByteArray keyText = key.toUtf8();
    const QByteArray scriptVersion = version().toUtf8();
    const QByteArray json = QJsonDocument(data).toJson(QJsonDocument::Compact);
    m_documentAction(keyText.constData(),
                     m_manifest.contains(QLatin1String("version")) ? scriptVersion.constData() : nullptr,
                     json.constData());
    return true;
}

// The title falls back to the plug-in's name; a manifest without a menu still adds an item with an
// empty submenu.
void YLHostPlugin::addMenu(MSMenu* pluginsMenu) const
{
    const QJsonObject menu = m_manifest.value(QLatin1String("menu")).toObject();
    MSMenuItem* item = pluginsMenu->addItemWithTitle(menu.value(QLatin1String("title")).toString(name()));
    auto* submenu = new MSMenu(item->title());
    item->setSubmenu(submenu);
    addItems(m_manifest, menu.value(QLatin1String("items")).toArray(), submenu, 1);
}
