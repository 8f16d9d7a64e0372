/*
 * Drives the application's entry points as a host script would and checks what becomes visible:
 * alerts shown, windows opened, log lines and the request configuration. A menu command runs
 * start-up if needed, then the version gate, then its command, while a document event passes the
 * gate and is queued without ever causing start-up. The application, the window slots, the secure
 * store and the resources path are process-wide, so the application fixture replaces or resets
 * them around its tests. A second fixture feeds small hand-written system files to the function
 * that builds the machine description for the log.
 */
#include "Application/YLApplication.h"

#include "YLBuildPaths.h"
#include "support/YLTestWait.h"

#include "Application/Common/YLMemorySecureStore.h"
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLPropertyList.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLRequest.h"
#include "Application/Common/YLSketchVersionHelper.h"
#include "Application/Common/YLURLConfig.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/YLActionController.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/YLBundle.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLPanel.h"
#include "framework/Application/YLShellFakes.h"
#include "support/YLLogCapture.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps a missing version (null, giving nullopt) apart from an empty one, so the tables below can
// write nullptr for a script that passes no version.
std::optional<QString> text(const char* value)
{
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

// The framework's resources, copied so that a test can change the settings file.
class CopiedResources
{
public:
    // Copies the tree file by file under the same relative paths, and points the bundle at the
    // copy after the last file is in place.
    CopiedResources()
    {
        const QDir source(QStringLiteral(YL_RESOURCES_SOURCE_DIR));
        QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = m_dir.filePath(source.relativeFilePath(from));
            // QFile::copy does not create folders, so without this the files in subfolders would
            // be missing from the copy.
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(from, to);
        }
        YLBundle::setResourcesPathForTesting(m_dir.path());
    }
    // The body runs before m_dir is destroyed, so the bundle is back on the source folder by the
    // time the copy is deleted.
    ~CopiedResources() { YLBundle::setResourcesPathForTesting(QStringLiteral(YL_RESOURCES_SOURCE_DIR)); }

    // Changes settings of the settings file; an invalid value removes the key.
    void setConfig(const QString& key, const QVariant& value)
    {
        // Reads the whole map, changes one key and writes it back, so the other settings survive.
        // A file that cannot be read counts as an empty map, and the written file then holds no
        // more than the given key.
        const QString path = m_dir.filePath(u"plugin_configs.plist"_s);
        auto configs = YLPropertyList::readFile(path);
        QVariantMap map = configs ? configs->toMap() : QVariantMap();
        if (value.isValid())
            map.insert(key, value);
        else
            map.remove(key);
        YLPropertyList::writeFile(path, map);
    }

private:
    QTemporaryDir m_dir;
};

// The members are built before SetUp runs, so the log folder and the copied settings exist before
// any application code is called.
class YLApplicationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A new in-memory store for each test: a token, language or sign-in type stored by one
        // test is not seen by the next.
        YLSecureStore::setShared(std::make_shared<YLMemorySecureStore>());
        YLPlatformPaths::setLogFilePathForTesting(m_logFolder.filePath(u"yalvo-sketch-plugin.log"_s));
    }
    void TearDown() override
    {
        // Windows and the started state would otherwise outlive the test. Tests that begin with
        // isInit() false, such as the one for the first menu command, depend on this reset.
        YLActionController::resetForTesting();
        YLApplication::resetForTesting();
    }

    QString logText() const
    {
        // Flushed first so that lines still buffered in stderr are not missing from the file read
        // below. A log that cannot be opened reads as empty text, so a search for a line in it
        // fails.
        std::fflush(stderr);
        QFile file(m_logFolder.filePath(u"yalvo-sketch-plugin.log"_s));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    // Declared first and therefore destroyed last, after the resources and the alerts.
    QTemporaryDir m_logFolder;
    CopiedResources m_resources;
    YLFakeAlerts m_alerts;
};

// A null plug-in version removes the key from the settings file, and a null script version is
// passed as nullopt.
struct GateRow
{
    const char* name;
    const char* pluginVersion;
    const char* scriptVersion;
    bool valid;
};

// The gate compares the two texts exactly, without trimming, case folding or ordering of versions.
// Two missing versions do not count as equal: the "neither" row must be refused.
TEST_F(YLApplicationTest, TheVersionGateWantsTheSameTextOnBothSides)
{
    const GateRow rows[] = {
        {"equal", "5.0.0", "5.0.0", true},
        {"other patch", "5.0.0", "5.0.1", false},
        {"trailing space", "5.0.0", "5.0.0 ", false},
        {"case matters", "5.0.0beta", "5.0.0Beta", false},
        {"both beta", "5.0.0beta", "5.0.0beta", true},
        {"no plug-in version", nullptr, "5.0.0", false},
        {"no script version", "5.0.0", nullptr, false},
        {"neither", nullptr, nullptr, false},
    };
    for (const GateRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Written for each row, also when the version is missing, so that the previous row's value
        // does not stay in the file. The rows can pass only if the gate sees the changed file on
        // its next call.
        m_resources.setConfig(u"pluginVersion"_s,
                              row.pluginVersion ? QVariant(QString::fromUtf8(row.pluginVersion)) : QVariant());
        // A new capture for each row, so that a line logged for an earlier row cannot satisfy the
        // checks.
        YLLogCapture log;
        EXPECT_EQ(YLApplication::pluginVersionValid(text(row.scriptVersion)), row.valid);
        // Both inputs and the result are logged even when the gate refuses, with "(null)" for a
        // missing version. The row "no plug-in version" gives "ocVersion: (null)", "jsVersion:
        // 5.0.0" and "version isEqual: false".
        EXPECT_TRUE(log.contains(u"ocVersion: "_s + text(row.pluginVersion).value_or(u"(null)"_s)));
        EXPECT_TRUE(log.contains(u"jsVersion: "_s + text(row.scriptVersion).value_or(u"(null)"_s)));
        EXPECT_TRUE(log.contains(u"version isEqual: "_s + (row.valid ? u"true"_s : u"false"_s)));
    }
}

struct RestartRow
{
    const char* name;
    const char* pluginVersion;
    const char* scriptVersion;
    const char* message;
    const char* information;
};

// The text depends on which side carries lower-case "beta", not on which version is higher. With
// settings 5.1.0beta and script 5.0.0 the running side is called the beta; swapped, it is called
// the release. If both or neither are beta, the alert speaks of an update. A missing settings
// version counts as not beta.
TEST_F(YLApplicationTest, AVersionMismatchShowsOnlyTheRestartAlertForWhichSideIsBeta)
{
    const RestartRow rows[] = {
        {"plug-in beta", "5.1.0beta", "5.0.0", "正在运行Yalvo插件体验版",
         "当前正在运行Yalvo插件体验版，如果想要运行Yalvo插件正式版，必须重启Sketch后再运行！"},
        {"script beta", "5.0.0", "5.1.0beta", "正在运行Yalvo插件正式版",
         "当前正在运行Yalvo插件正式版，如果想要运行Yalvo插件体验版，必须重启Sketch后再运行！"},
        {"both beta", "5.1.0beta", "5.0.0beta", "Yalvo插件体验版更新", "Yalvo插件体验版更新，需要重启Sketch！"},
        {"neither beta", "5.1.0", "5.0.0", "Yalvo插件正式版更新", "Yalvo插件正式版更新，需要重启Sketch！"},
        {"no settings version, script beta", nullptr, "5.0.0beta", "正在运行Yalvo插件正式版",
         "当前正在运行Yalvo插件正式版，如果想要运行Yalvo插件体验版，必须重启Sketch后再运行！"},
        {"no settings version", nullptr, "5.0.0", "Yalvo插件正式版更新", "Yalvo插件正式版更新，需要重启Sketch！"},
        {"upper-case beta is not beta", "5.1.0BETA", "5.0.0", "Yalvo插件正式版更新",
         "Yalvo插件正式版更新，需要重启Sketch！"},
    };
    for (const RestartRow& row : rows) {
        SCOPED_TRACE(row.name);
        m_resources.setConfig(u"pluginVersion"_s,
                              row.pluginVersion ? QVariant(QString::fromUtf8(row.pluginVersion)) : QVariant());
        // Emptied for each row so that first() below is the alert of this row.
        m_alerts.shown.clear();
        YLApplication::menuAction(YALV_MENU_ACION_DESIGN, text(row.scriptVersion));
        // Stops the test here when no alert was shown, since first() on an empty list is invalid.
        ASSERT_EQ(m_alerts.shown.size(), 1);
        EXPECT_EQ(m_alerts.shown.first().messageText, QString::fromUtf8(row.message));
        EXPECT_EQ(m_alerts.shown.first().informativeText, QString::fromUtf8(row.information));
        EXPECT_TRUE(m_alerts.shown.first().buttons.isEmpty()) << "the alert's single default button";
        // The refused command must end at the gate: the alert is shown and the design window is
        // not made.
        EXPECT_EQ(YLActionController::window(YLActionController::Design), nullptr);
    }
    EXPECT_TRUE(YLApplication::isInit()) << "start-up ran all the same";
}

TEST_F(YLApplicationTest, AFirstMenuCommandRunsStartUpThenTheGateThenTheCommand)
{
    // Puts a line in the log before start-up, so that its absence later proves the file was
    // emptied and not merely appended to.
    QFile stale(m_logFolder.filePath(u"yalvo-sketch-plugin.log"_s));
    stale.open(QIODevice::WriteOnly);
    stale.write("a line from the last run\n");
    stale.close();
    // The precondition of the test: the menu command below has to be the one that starts the
    // application.
    ASSERT_FALSE(YLApplication::isInit());

    YLApplication::menuAction(YALV_MENU_ACION_DESIGN, u"5.0.0"_s);
    EXPECT_TRUE(YLApplication::isInit());
    // Has to hold before the optional is dereferenced in the next check.
    ASSERT_TRUE(YLSketchVersionHelper::instance().currentVersion().has_value()) << "the host's version is recorded";
    EXPECT_EQ(*YLSketchVersionHelper::instance().currentVersion(), YLCommonUtils::getSketchVersion());
    ASSERT_NE(YLActionController::window(YLActionController::Design), nullptr);
    const QString log = logText();
    EXPECT_FALSE(log.contains(u"a line from the last run"_s)) << "start-up empties the log";
    // indexOf gives -1 for a missing line. With clicked at 0 or more and gate beyond it, both
    // lines are present and the click was logged before the gate ran.
    const qsizetype clicked = log.indexOf(u"点击的菜单: yalvo_menu_action_design"_s);
    const qsizetype gate = log.indexOf(u"version isEqual: true"_s);
    EXPECT_GE(clicked, 0);
    EXPECT_GT(gate, clicked);
    EXPECT_TRUE(log.contains(u"menuAction[YLApplication.cpp:"_s)) << "lines in the common form";
    // In Qt's permission flags 0x0070 covers the group and 0x0007 all others, so a result of 0
    // means that neither can read, write or execute the log.
    EXPECT_EQ(QFileInfo(m_logFolder.filePath(u"yalvo-sketch-plugin.log"_s)).permissions() & 0x0077, 0)
        << "readable by the user only";
    EXPECT_EQ(YLI18n::language(), u"zh-cn"_s) << "the stored language, from the settings' default";
}

TEST_F(YLApplicationTest, EveryMenuKeyDoesItsCommandAndOthersNothing)
{
    // Start-up is done beforehand, so each row shows the effect of its command alone.
    YLApplication::loadInit();
    struct Row
    {
        QString key;
        int slot;      // the window it opens, or -1
        QString alert; // the alert it shows, or none
    };
    // The last two rows are keys that menuAction has no command for: an unknown one, and a
    // document event sent through the wrong entry. Neither may open a window or show an alert.
    const Row rows[] = {
        {YALV_MENU_ACION_TOOLBAR, -1, u"开发中"_s},
        {YALV_MENU_ACION_DESIGN, YLActionController::Design, {}},
        {YALV_MENU_ACION_LIBRARY, YLActionController::Library, {}},
        {YALV_MENU_ACION_ASSET, YLActionController::Asset, {}},
        {YALV_MENU_ACION_LINT, YLActionController::Lint, {}},
        {YALV_MENU_ACION_ABOUT, YLActionController::About, {}},
        {YALV_MENU_ACION_CLEAR, -1, u"缓存已清除"_s},
        {u"yalvo_menu_action_unknown"_s, -1, {}},
        {YALV_DOCUMENT_ACION_SELECTION_CHANGED, -1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        // Drops the windows of the previous row; otherwise its slot would still be filled and the
        // check of all slots would fail.
        YLActionController::resetForTesting();
        m_alerts.shown.clear();
        YLApplication::menuAction(row.key, u"5.0.0"_s);
        // Looks at all slots, so a command that opens a second window fails too. A row with slot
        // -1 matches no index and therefore demands that every slot is empty.
        for (unsigned slot = 0; slot < YLActionController::SlotCount; ++slot)
            EXPECT_EQ(YLActionController::window(slot) != nullptr, int(slot) == row.slot) << slot;
        ASSERT_EQ(m_alerts.shown.size(), row.alert.isEmpty() ? 0 : 1);
        if (!row.alert.isEmpty())
            EXPECT_EQ(m_alerts.shown.first().messageText, row.alert);
    }
    // An unknown key does nothing, but it still leaves its trace in the log.
    EXPECT_TRUE(logText().contains(u"点击的菜单: yalvo_menu_action_unknown"_s));
}

TEST_F(YLApplicationTest, TheDevelopmentNoticeIsEnglishOnlyForEnglish)
{
    const YLAlert english = YLApplication::developingNotice(u"en-us"_s);
    EXPECT_EQ(english.messageText, u"Developing"_s);
    EXPECT_EQ(english.informativeText, u"The function is developing, please stay tuned!"_s);
    EXPECT_EQ(english.buttons, QStringList{u"Ok"_s});
    // Traditional Chinese has no text of its own here: both languages get the same simplified one.
    for (const QString& language : {u"zh-cn"_s, u"zh-tw"_s}) {
        const YLAlert chinese = YLApplication::developingNotice(language);
        EXPECT_EQ(chinese.messageText, u"开发中"_s);
        EXPECT_EQ(chinese.informativeText, u"功能正在开发，敬请期待！"_s);
        EXPECT_EQ(chinese.buttons, QStringList{u"好的"_s});
    }
    // Stored before the first menu command, because that command runs start-up, which takes the
    // language from the store. The toolbar command then has to show the English notice.
    YLLoginCache::setUserLang(u"en-us"_s);
    YLApplication::menuAction(YALV_MENU_ACION_TOOLBAR, u"5.0.0"_s);
    ASSERT_EQ(m_alerts.shown.size(), 1);
    EXPECT_EQ(m_alerts.shown.first().messageText, u"Developing"_s);
}

// Notes for each call whether the event carried data: "data" for a valid value, "-" for an invalid
// one.
class YLRecordingPage final : public YLViewController
{
public:
    void record(const QVariant& data) { received.append(data.isValid() ? u"data"_s : u"-"_s); }
    QStringList received;
};

// A key is turned into an event number, and window pages subscribe by that number. Selection
// changes are 1; the other keys, unknown ones included, are 0.
TEST_F(YLApplicationTest, DocumentEventsAreQueuedGatedAndNumberedByKey)
{
    struct Row
    {
        QString key;
        unsigned event;
    };
    const Row rows[] = {
        {YALV_DOCUMENT_ACION_SELECTION_CHANGED, 1}, {YALV_DOCUMENT_ACION_DOCUMENT_CHANGED, 0},
        {YALV_DOCUMENT_ACION_SHUTDOWN, 0},          {YALV_DOCUMENT_ACION_CLOSE_DOCUMENT, 0},
        {YALV_DOCUMENT_ACION_CHANGE_FONT, 0},       {YALV_DOCUMENT_ACION_REPLACE_FONTS, 0},
        {YALV_DOCUMENT_ACION_REPLACE_COLOR, 0},     {u"yalvo_menu_action_whatever"_s, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(YLApplication::documentEventNumber(row.key), row.event) << row.key.toStdString();

    // The design window must exist before a page can subscribe to it, and the menu command also
    // does the start-up that a document event would not.
    YLApplication::menuAction(YALV_MENU_ACION_DESIGN, u"5.0.0"_s);
    YLRecordingPage changed, selection;
    YLAppWindow* design = YLActionController::window(YLActionController::Design);
    // One page for each number, so an event delivered under the wrong number shows up in the wrong
    // list.
    design->addDocumntAction(0, &changed, &YLRecordingPage::record);
    design->addDocumntAction(1, &selection, &YLRecordingPage::record);

    // The map is given to the call, yet the page is expected to record "-": the event reaches
    // subscribers without its data.
    YLApplication::documentAction(YALV_DOCUMENT_ACION_SELECTION_CHANGED, u"5.0.0"_s, QVariantMap{{u"a"_s, 1}});
    EXPECT_TRUE(selection.received.isEmpty()) << "the call returns before the event runs";
    YL_TRY_COMPARE(selection.received, QStringList{u"-"_s});
    // The unknown key becomes number 0, so the page subscribed to document changes is the one that
    // hears it.
    YLApplication::documentAction(u"yalvo_menu_action_whatever"_s, u"5.0.0"_s, {});
    YL_TRY_COMPARE(changed.received, QStringList{u"-"_s});

    // A script of another version: dropped without a word to the user.
    YLApplication::documentAction(YALV_DOCUMENT_ACION_SELECTION_CHANGED, u"4.9.0"_s, {});
    // Nothing can be waited for when an event is dropped, so the loop runs for 50 ms to give a
    // wrongly queued one time to arrive. The selection page must still hold its single earlier
    // entry.
    QTest::qWait(50);
    EXPECT_EQ(selection.received.size(), 1);
    EXPECT_TRUE(m_alerts.shown.isEmpty());
    EXPECT_TRUE(logText().contains(u"处理Document事件: yalvo_menu_action_selection_changed"_s));
}

TEST_F(YLApplicationTest, ADocumentEventNeverRunsStartUp)
{
    // The version equals the one in the settings, so a refusal by the gate cannot be what keeps
    // start-up from running.
    YLApplication::documentAction(YALV_DOCUMENT_ACION_DOCUMENT_CHANGED, u"5.0.0"_s, {});
    QTest::qWait(50);
    EXPECT_FALSE(YLApplication::isInit());
}

TEST_F(YLApplicationTest, StartUpHandsTheStoredSignInToTheRequestLayer)
{
    // The store is filled before loadInit, because start-up is the step that copies it into the
    // request configuration.
    YLLoginCache::setLoginType(LOGIN_TYPE_ONLINE);
    YLLoginCache::setUserLang(u"en-us"_s);
    YLLoginCache::setUserToken(u"token-1"_s);
    YLApplication::loadInit();
    const YLRequestConfig config = YLRequest::instance().config();
    // An online sign-in with English as its language gets the international address. The version
    // comes from the settings file rather than from the store.
    EXPECT_EQ(config.domain, YLURLConfig::internationalURLs().value(u"prefix"_s));
    EXPECT_EQ(config.token, u"token-1"_s);
    EXPECT_EQ(config.version, u"5.0.0"_s);
    EXPECT_EQ(config.platform, u"linux"_s);
    EXPECT_EQ(YLI18n::language(), u"en-us"_s);
}

TEST_F(YLApplicationTest, ADebugBuildSendsRequestsToItsTestAddress)
{
    // Both settings have to be in the file before loadInit reads them. The sign-in stored below
    // has a domain of its own, so the test shows that the debug address wins over it.
    m_resources.setConfig(u"isDebug"_s, true);
    m_resources.setConfig(u"testApi"_s, u"http://127.0.0.1:9000"_s);
    YLLoginCache::setLoginType(LOGIN_TYPE_PD);
    YLLoginCache::setUserDomain(u"https://design.example.test"_s);
    YLApplication::loadInit();
    EXPECT_EQ(YLRequest::instance().config().domain, u"http://127.0.0.1:9000"_s);
}

TEST_F(YLApplicationTest, ASecondStartUpKeepsTheImagesAndColoursOfExistingWindows)
{
    YLApplication::menuAction(YALV_MENU_ACION_ABOUT, u"5.0.0"_s);
    // Proves that the colour was available after the first start-up, so the checks after the
    // second one can reveal a loss.
    ASSERT_TRUE(YLAssets::loadColor(u"yl-color-bgPop"_s).isValid());
    YLApplication::loadInit();
    EXPECT_TRUE(YLAssets::loadColor(u"yl-color-bgPop"_s).isValid());
    EXPECT_FALSE(YLAssets::loadImage(u"yl_icon_folder"_s).isNull());
}

TEST_F(YLApplicationTest, TheEntryFunctionsTakeMissingTextsAndBadData)
{
    YLApplication_loadInit();
    // The gate runs before the key is looked at, so a null key with a null version ends in the
    // restart alert just as a known key does. That makes two alerts after the next call.
    YLApplication_menuAction(nullptr, nullptr);
    YLApplication_menuAction("yalvo_menu_action_design", nullptr);
    EXPECT_EQ(m_alerts.shown.size(), 2) << "a script without a version gets the restart alert, whatever the key";
    // Data that is not JSON does not stop the event: with a matching version it is still handled
    // and logged.
    YLApplication_documentAction("yalvo_menu_action_selection_changed", "5.0.0", "{not json");
    // With everything null the call must simply return and leave the process running.
    YLApplication_documentAction(nullptr, nullptr, nullptr);
    QTest::qWait(50);
    EXPECT_TRUE(logText().contains(u"处理Document事件: yalvo_menu_action_selection_changed"_s));
}

class YLSystemInfoTest : public testing::Test
{
protected:
    // Returns the full path, ready to be used as a source. The local QFile is closed on return, so
    // the bytes are on disk before the caller reads them. A second write to the same name replaces
    // the content.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    QTemporaryDir m_dir;
};

// Each value is cut out of its file and brought into a fixed form, and the five lines come in a
// fixed order.
TEST_F(YLSystemInfoTest, LogsFiveLabelledLinesFromTheSystemsFiles)
{
    YLApplication::SystemInfoSources sources;
    sources.osRelease =
        write(u"os-release"_s, "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    // Two processors with different values: the first one's must be used. Its 2300.000 MHz becomes
    // "2.30 GHz", where the second would give 0.80.
    sources.cpuInfo = write(u"cpuinfo"_s, "processor\t: 0\nmodel name\t: Example CPU @ 2.30GHz\ncpu MHz\t\t: 2300.000\n"
                                          "processor\t: 1\nmodel name\t: Second CPU\ncpu MHz\t\t: 800.000\n");
    // 16318480 kB divided by 1048576 is about 15.56, which is logged as a whole 16 GB.
    sources.memInfo = write(u"meminfo"_s, "MemTotal:       16318480 kB\nMemFree:  1 kB\n");
    const QStringList lines = YLApplication::systemInfoLines(sources);
    ASSERT_EQ(lines.size(), 5);
    // Only the label is compared, since the value depends on the machine that runs the test.
    EXPECT_TRUE(lines[0].startsWith(u"Machine Name: "_s));
    // The quotes around PRETTY_NAME are removed, and NAME on the line above it must not be taken
    // instead. The label says MacOS although the value is that of a Linux system.
    EXPECT_EQ(lines[1], u"MacOS Version: Debian GNU/Linux 12 (bookworm)"_s);
    EXPECT_EQ(lines[2], u"CPU Type: Example CPU @ 2.30GHz"_s);
    EXPECT_EQ(lines[3], u"CPU Speed: 2.30 GHz"_s);
    EXPECT_EQ(lines[4], u"Physical Memory: 16 GB"_s);
    EXPECT_FALSE(lines.join(u'\n').contains(QSysInfo::machineHostName())) << "nothing that names this machine";
}

// All or nothing for files: if one of the three cannot be read, even the lines that the other two
// could supply are left out.
TEST_F(YLSystemInfoTest, AMissingSourceLogsNoneOfTheLines)
{
    const QString os = write(u"os-release"_s, "PRETTY_NAME=Linux\n");
    const QString cpu = write(u"cpuinfo"_s, "model name: CPU\ncpu MHz: 1000\n");
    const QString memory = write(u"meminfo"_s, "MemTotal: 1024 kB\n");
    const QString nowhere = m_dir.filePath(u"missing"_s);
    const std::array<YLApplication::SystemInfoSources, 3> rows = {{
        {nowhere, cpu, memory},
        {os, nowhere, memory},
        {os, cpu, nowhere},
    }};
    for (const auto& sources : rows)
        EXPECT_TRUE(YLApplication::systemInfoLines(sources).isEmpty());
    // The counter-check: the same three files together give all five lines, so in the rows above
    // the missing file alone is the cause.
    EXPECT_EQ(YLApplication::systemInfoLines({os, cpu, memory}).size(), 5);
}

// A readable file without a usable value costs just the line for that value, unlike a missing
// file, which costs them all.
TEST_F(YLSystemInfoTest, LogsTheLinesWhoseValuesTheSourcesGive)
{
    const QString os = write(u"os-release"_s, "PRETTY_NAME=Linux\n");
    const QString memory = write(u"meminfo"_s, "MemTotal: 1048576 kB\n");
    // Serves as processor file and as memory file. The keys are there but "lots" and "fast" are
    // not numbers, so neither the memory line nor the speed line may appear.
    const QString broken = write(u"broken"_s, "MemTotal: lots\ncpu MHz: fast\n");
    // What an ARM kernel gives: no "model name" or "cpu MHz".
    const QString arm = write(u"arm"_s, "processor\t: 0\nBogoMIPS\t: 48.00\nCPU implementer\t: 0x41\n"
                                        "Hardware\t: Example Board\n");
    // Here the model stands under "Processor" with a capital P. The lower-case "processor" of the
    // ARM sample holds an index, 0, and must not be taken for the type.
    const QString older = write(u"older"_s, "Processor\t: ARMv7 rev 4 (v7l)\n");
    struct Row
    {
        QString cpu, memory;
        QStringList expected;
    };
    // The expected lists leave out the machine name, which is taken off before the comparison.
    // 1048576 kB is exactly 1 GB.
    const std::array<Row, 4> rows = {{
        {arm, memory, {u"MacOS Version: Linux"_s, u"CPU Type: Example Board"_s, u"Physical Memory: 1 GB"_s}},
        {older, memory, {u"MacOS Version: Linux"_s, u"CPU Type: ARMv7 rev 4 (v7l)"_s, u"Physical Memory: 1 GB"_s}},
        {broken, memory, {u"MacOS Version: Linux"_s, u"Physical Memory: 1 GB"_s}},
        {arm, broken, {u"MacOS Version: Linux"_s, u"CPU Type: Example Board"_s}},
    }};
    for (const Row& row : rows) {
        QStringList lines = YLApplication::systemInfoLines({os, row.cpu, row.memory});
        // takeFirst needs at least one element, so an empty result has to end the test here.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.takeFirst().startsWith(u"Machine Name: "_s));
        EXPECT_EQ(lines, row.expected) << row.cpu.toStdString();
    }
}

TEST_F(YLSystemInfoTest, ReadsThisMachinesOwnFiles)
{
    // The kernel's files report a size of 0: they must be read to their end all the same.
    const QStringList lines = YLApplication::systemInfoLines(YLApplication::SystemInfoSources());
    // Three lines are the least to expect: machine name, system and memory. Type and speed depend
    // on what the kernel of this processor reports.
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines.filter(u"Physical Memory: "_s).size() == 1) << lines.join(u'\n').toStdString();
    QFile cpuInfo(u"/proc/cpuinfo"_s);
    ASSERT_TRUE(cpuInfo.open(QIODevice::ReadOnly));
    // Demands the type line where the kernel gives "model name", so the test also holds on
    // machines without it.
    if (cpuInfo.readAll().contains("model name"))
        EXPECT_EQ(lines.filter(u"CPU Type: "_s).size(), 1);
}

} // namespace
