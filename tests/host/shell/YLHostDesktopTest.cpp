/*
 * Runs yalvo-host with a private copy of the plug-in and checks the result from outside, through
 * the host's transcript and exit code, the plug-in's log and the names of the screenshots. SetUp
 * makes the copy and empties the screenshot folder; a test may then change the manifest, the
 * settings or the document, and runHost starts the host on them. Such changes have to be on disk
 * before runHost, because the host is another process. The transcript shows what the host did, the
 * log what reached the plug-in's script.
 */
#include "YLBuildPaths.h"
#include "support/YLTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs yalvo-host as a person's desktop would, offscreen, with the plug-in copied into this
// test's home so that its manifest can be changed and rewritten freely.
class YLHostDesktopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString build = QStringLiteral(YL_BUILD_DIR);
        m_host = build + u"/bin/yalvo-host"_s;
        ASSERT_TRUE(QFileInfo(m_host).isExecutable());
        copyFolder(build + u"/Yalvo.sketchplugin"_s, m_plugin.filePath(u"Yalvo.sketchplugin"_s));
        // Named after the running test, so tests do not mix their images, and outside the
        // temporary folder, so the images outlast the run.
        m_screenshots = build + u"/screenshots/yalvo-host/"_s +
                        QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        // Images of an earlier run would otherwise be found and counted with the new ones.
        QDir(m_screenshots).removeRecursively();
    }

    // Recreates the tree file by file. Folders are made only for files, so empty ones are left
    // out. QFile::copy does not overwrite, which is enough here as the target starts out empty.
    static void copyFolder(const QString& from, const QString& to)
    {
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = to + u'/' + QDir(from).relativeFilePath(source);
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(source, target);
        }
    }

    QString pluginFolder() const { return m_plugin.filePath(u"Yalvo.sketchplugin"_s); }
    QString manifestPath() const { return pluginFolder() + u"/Contents/Sketch/manifest.json"_s; }
    // Reads the copy as it is now, so after runHost it shows what a run wrote there. A file that
    // cannot be parsed gives an empty object.
    QJsonObject manifest() const
    {
        QFile file(manifestPath());
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    void writeManifest(const QByteArray& bytes) const
    {
        QFile file(manifestPath());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }
    // The log lies in the test's home and not beside the plug-in; a missing one reads as empty
    // text.
    static QString pluginLog()
    {
        QFile file(YLTestSupport::homePath() + u"/.local/state/yalvo-sketch-plugin/yalvo-sketch-plugin.log"_s);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    // The host's transcript of what it did; its exit code in `exitCode`.
    QString runHost(const QStringList& arguments)
    {
        QProcess host;
        host.setProcessChannelMode(QProcess::SeparateChannels);
        host.start(m_host, QStringList{u"--plugin"_s, pluginFolder(), u"--screenshots"_s, m_screenshots, u"--quit"_s} +
                               arguments);
        // The host has to end by itself within 100 seconds; a timeout is recorded, and the
        // transcript so far is still returned.
        EXPECT_TRUE(host.waitForFinished(100000)) << "yalvo-host did not finish";
        exitCode = host.exitCode();
        return QString::fromUtf8(host.readAllStandardOutput());
    }

    QStringList screenshots() const { return QDir(m_screenshots).entryList({u"*.png"_s}, QDir::Files, QDir::Name); }

    QString m_host;
    QTemporaryDir m_plugin;
    QString m_screenshots;
    int exitCode = -1;
};

TEST_F(YLHostDesktopTest, EveryPluginCommandOfTheRealMenuOpensItsWindowAndIsPhotographed)
{
    const QString transcript =
        runHost({u"--trigger-plugin-commands"_s, YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s)});
    EXPECT_EQ(exitCode, 0) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains(u"loaded Yalvo 5.0.0"_s));
    const QStringList commands = {u"yalvo_menu_action_toolbar"_s, u"yalvo_menu_action_design"_s,
                                  u"yalvo_menu_action_library"_s, u"yalvo_menu_action_asset"_s,
                                  u"yalvo_menu_action_lint"_s,    u"yalvo_menu_action_clear"_s,
                                  u"yalvo_menu_action_about"_s};
    // Every command is checked on both sides: the host reports sending it, and the plug-in logs
    // receiving it.
    for (const QString& command : commands) {
        SCOPED_TRACE(command.toStdString());
        EXPECT_TRUE(transcript.contains(u"menuAction "_s + command + u" version 5.0.0"_s));
        EXPECT_TRUE(pluginLog().contains(u"点击的菜单: "_s + command));
    }
    EXPECT_FALSE(pluginLog().contains(u"version isEqual: false"_s));
    EXPECT_TRUE(transcript.contains(u"alert \"开发中\""_s));
    EXPECT_TRUE(transcript.contains(u"alert \"缓存已清除\""_s));
    EXPECT_TRUE(pluginLog().contains(u"documentAction"_s) || pluginLog().contains(u"处理Document事件"_s));

    // After each command its window is among the screenshots, under its title.
    const QStringList shots = screenshots();
    // Five of the seven commands are expected to open a window; toolbar and clear are not among
    // them.
    const QList<std::pair<QString, QString>> windows = {{u"yalvo_menu_action_design"_s, u"设计稿上传"_s},
                                                        {u"yalvo_menu_action_library"_s, u"设计系统"_s},
                                                        {u"yalvo_menu_action_asset"_s, u"设计资产"_s},
                                                        {u"yalvo_menu_action_lint"_s, u"设计规范检查"_s},
                                                        {u"yalvo_menu_action_about"_s, u"关于"_s}};
    for (const auto& [command, title] : windows) {
        SCOPED_TRACE(command.toStdString());
        // The filters are chained, so one file name must hold both the command and the title.
        EXPECT_FALSE(shots.filter(command).filter(title).isEmpty()) << shots.join(u'\n').toStdString();
    }
    EXPECT_EQ(shots.filter(u"alert-"_s).size(), 2);
}

TEST_F(YLHostDesktopTest, SelectingALayerReachesThePluginAsASelectionEvent)
{
    const QString transcript = runHost({u"--select-first-layer"_s, u"--trigger"_s, u"yalvo_menu_action_design"_s,
                                        YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s)});
    EXPECT_EQ(exitCode, 0) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains(u"documentAction yalvo_menu_action_document_changed (OpenDocument)"_s));
    EXPECT_TRUE(transcript.contains(u"documentAction yalvo_menu_action_selection_changed (SelectionChanged.finish)"_s));
    EXPECT_TRUE(pluginLog().contains(u"处理Document事件: yalvo_menu_action_selection_changed"_s));
}

TEST_F(YLHostDesktopTest, AScriptOfAnotherVersionOnlyGetsTheRestartAlert)
{
    // Only the manifest's version changes; insert replaces the old value, and the script in the
    // copy stays as it was.
    QJsonObject changed = manifest();
    changed.insert(u"version"_s, u"5.0.1beta"_s);
    writeManifest(QJsonDocument(changed).toJson());
    const QString transcript = runHost(
        {u"--trigger"_s, u"yalvo_menu_action_design"_s, YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s)});
    EXPECT_TRUE(transcript.contains(
        u"alert \"正在运行Yalvo插件正式版\" \"当前正在运行Yalvo插件正式版，如果想要运行Yalvo插件体验版，必须重启Sketch后再运行！\""_s))
        << transcript.toStdString();
    EXPECT_TRUE(pluginLog().contains(u"version isEqual: false"_s));
    EXPECT_TRUE(screenshots().filter(u"设计稿上传"_s).isEmpty()) << "no window opened";
}

TEST_F(YLHostDesktopTest, StartUpReTitlesTheHostsMenuAndTheManifestInTheStoredLanguage)
{
    QSettings suite(YLTestSupport::homePath() + u"/.config/sketch_plugin_yalvo_5.0.0.ini"_s, QSettings::IniFormat);
    suite.setValue(u"user_lang"_s, u"en-us"_s);
    // sync writes the file now; suite is still alive during the run, and the host could otherwise
    // start without the setting.
    suite.sync();
    // This trigger is a menu path instead of an identifier, and it ends in the English title, yet
    // the transcript must name yalvo_menu_action_about.
    const QString transcript = runHost(
        {u"--trigger"_s, u"Plugins>❤️ Yalvo>About"_s, YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s)});
    EXPECT_EQ(exitCode, 0) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains(u"Plugins menu: ❤️ Yalvo"_s));
    EXPECT_TRUE(transcript.contains(u"menuAction yalvo_menu_action_about"_s));
    const QJsonObject rewritten = manifest();
    EXPECT_EQ(rewritten.value(u"menu"_s).toObject().value(u"title"_s).toString(), u"❤️ Yalvo"_s);
    // Index 2 is the third command; a missing key or index gives an empty string, so the check
    // fails without a crash.
    EXPECT_EQ(rewritten.value(u"commands"_s).toArray().at(2).toObject().value(u"name"_s).toString(),
              u"Upload Designs"_s);
}

TEST_F(YLHostDesktopTest, ABrokenManifestLeavesTheHostWithoutThePlugin)
{
    writeManifest("{\"menu\": ");
    const QString transcript = runHost({YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s)});
    // A plug-in that fails to load makes the exit code 1, though the document is still opened.
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(transcript.contains(u"was not loaded: the manifest"_s)) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains(u"opened "_s));
    QFile file(manifestPath());
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(), QByteArray("{\"menu\": ")) << "left as it was";
}

TEST_F(YLHostDesktopTest, ADocumentTheHostCannotReadIsReportedAndTheRestGoesOn)
{
    QTemporaryDir folder;
    QFile bad(folder.filePath(u"broken.sketch"_s));
    bad.open(QIODevice::WriteOnly);
    bad.write("not a zip archive");
    bad.close();
    const QString transcript = runHost({u"--trigger"_s, u"yalvo_menu_action_about"_s, bad.fileName()});
    // One unreadable document is enough for exit code 1, even though the triggered command still
    // runs.
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(transcript.contains(u"cannot open "_s + bad.fileName()));
    EXPECT_TRUE(transcript.contains(u"menuAction yalvo_menu_action_about"_s)) << "the plug-in still runs";
}

} // namespace
