/*
 * Settings and language tables must come from the bundle's resources, and not from the source tree
 * or the working directory when there is no bundle. The tests redirect the static framework and
 * resource paths and then read through the ordinary functions.
 */
#include "YLCore/YLBundle.h"
#include "YLBuildPaths.h"

#include "Application/Common/YLPluginConfigs.h"
#include "YLCore/YLI18n.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The redirected paths are static, so they are put back after each test: no framework, and the
// resources of the source tree.
class YLBundleTest : public testing::Test
{
protected:
    void TearDown() override
    {
        YLBundle::setFrameworkPathForTesting({});
        YLBundle::setResourcesPathForTesting(QStringLiteral(YL_RESOURCES_SOURCE_DIR));
    }
    QTemporaryDir m_plugin;
};

TEST_F(YLBundleTest, TheSettingsFileComesFromTheBundleOnly)
{
    // Outside a bundle nothing is read, not even the copy in the tree the library was built from.
    YLBundle::setResourcesPathForTesting({});
    EXPECT_TRUE(YLBundle::resourcesPath().isEmpty());
    EXPECT_TRUE(YLPluginConfigs::configsFilePath().isEmpty());
    EXPECT_FALSE(YLPluginConfigs::getConfigs().has_value());

    const QString framework = m_plugin.filePath(u"Yalvo.framework"_s);
    ASSERT_TRUE(QDir().mkpath(framework + u"/Resources"_s));
    QFile plist(framework + u"/Resources/plugin_configs.plist"_s);
    ASSERT_TRUE(plist.open(QIODevice::WriteOnly));
    plist.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>pluginVersion</key><string>9.9.9</string></dict></plist>
)");
    // Closing flushes the text to disk, so that getConfigs reads a complete file.
    plist.close();
    YLBundle::setFrameworkPathForTesting(framework);
    EXPECT_EQ(YLPluginConfigs::configsFilePath(), plist.fileName());
    const auto configs = YLPluginConfigs::getConfigs();
    ASSERT_TRUE(configs.has_value());
    EXPECT_EQ(configs->value(u"pluginVersion"_s).toString(), u"9.9.9"_s);
}

TEST_F(YLBundleTest, OutsideABundleNoLocalisationTableIsReadFromTheWorkingDirectory)
{
    QTemporaryDir working;
    QFile table(working.filePath(u"strings.json"_s));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(R"({"login_view_online_welcome_title": "from the working directory"})");
    table.close();
    const QString previous = QDir::currentPath();
    // Qt takes an empty directory path as the current directory, so a table lying there could be
    // picked up by mistake.
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    YLBundle::setResourcesPathForTesting({});
    const QHash<QString, QString> read = YLI18n::table(u"en-us"_s);
    // The working directory belongs to the whole process. It is restored before the check, and
    // before the temporary folder is deleted.
    QDir::setCurrent(previous);
    EXPECT_TRUE(read.isEmpty());
}

} // namespace
