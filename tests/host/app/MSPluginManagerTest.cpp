/*
 * Loads plug-ins from folders written on the spot, then checks how the manager stores them by
 * identifier, reports switching and replaces or removes entries. A last test checks that the
 * application controller hands out the same manager each time.
 */
#include "app/MSPluginManager.h"

#include "app/AppController.h"
#include "app/MSPluginBundle.h"

#include "support/YLTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

// A null manifest writes no file at all, while an empty one would create an empty file; the
// "missing" case depends on that difference.
QString pluginFolder(const QString& name, const QByteArray& manifest)
{
    const QString folder = QDir(YLTestSupport::homePath()).filePath(name + u".sketchplugin"_s);
    QDir().mkpath(folder + u"/Contents/Sketch"_s);
    if (!manifest.isNull()) {
        QFile file(folder + u"/Contents/Sketch/manifest.json"_s);
        file.open(QIODevice::WriteOnly);
        file.write(manifest);
    }
    return folder;
}

TEST(MSPluginManagerTest, LoadsPluginsFromTheirManifest)
{
    MSPluginManager manager;
    QString error;
    MSPluginBundle* plugin =
        manager.loadPluginAtPath(pluginFolder(u"One"_s, R"({"identifier": "com.example.one", "name": "One"})"), &error);
    ASSERT_TRUE(plugin) << error.toStdString();
    EXPECT_EQ(plugin->identifier(), u"com.example.one"_s);
    EXPECT_EQ(plugin->name(), u"One"_s);
    EXPECT_TRUE(plugin->isEnabled());
    EXPECT_TRUE(plugin->sketchFolder().endsWith(u"One.sketchplugin/Contents/Sketch"_s));
    EXPECT_EQ(manager.plugins().keys(), QStringList{u"com.example.one"_s});

    struct Case
    {
        const char* name;
        QByteArray manifest;
    };
    // Each row breaks one step: no manifest, text that does not parse, and valid JSON without an
    // identifier. All must give null and a message.
    for (const Case& c :
         {Case{"missing", QByteArray()}, Case{"not json", "{"}, Case{"no identifier", R"({"name": "X"})"}}) {
        SCOPED_TRACE(c.name);
        error.clear();
        EXPECT_EQ(
            manager.loadPluginAtPath(pluginFolder(QString::fromLatin1(c.name).replace(u' ', u'_'), c.manifest), &error),
            nullptr);
        EXPECT_FALSE(error.isEmpty());
    }
    // Only the first plug-in remains; failed loads add nothing.
    EXPECT_EQ(manager.plugins().size(), 1);
}

TEST(MSPluginManagerTest, SwitchingOffAndOnIsReported)
{
    MSPluginManager manager;
    MSPluginBundle* other = manager.addPlugin(new MSPluginBundle(u"com.example.other"_s, u"Other"_s));
    QSignalSpy changed(&manager, &MSPluginManager::pluginsChanged);
    other->setEnabled(false);
    // Setting the same state again must not be reported, so false, false, true makes two signals,
    // not three.
    other->setEnabled(false);
    EXPECT_FALSE(manager.pluginWithIdentifier(u"com.example.other"_s)->isEnabled());
    other->setEnabled(true);
    EXPECT_EQ(changed.count(), 2);

    // A plug-in installed again under the same identifier replaces the old one.
    MSPluginBundle* replacement = manager.addPlugin(new MSPluginBundle(u"com.example.other"_s, u"Other 2"_s));
    // The identifier is the key, so the second plug-in takes the entry of the first instead of
    // adding one.
    EXPECT_EQ(manager.plugins().size(), 1);
    EXPECT_EQ(manager.pluginWithIdentifier(u"com.example.other"_s), replacement);
    manager.removePlugin(u"com.example.other"_s);
    EXPECT_TRUE(manager.plugins().isEmpty());
}

TEST(MSPluginManagerTest, HostHasOnePluginManager)
{
    EXPECT_EQ(AppController::sharedInstance()->pluginManager(), AppController::sharedInstance()->pluginManager());
    EXPECT_NE(AppController::sharedInstance()->pluginManager(), nullptr);
}

} // namespace
