/*
 * Checks where the plug-in puts its settings, log and temporary files, and how it deletes
 * directory trees. The path tests compare results with the home that the test support provides.
 * The symlink tests build their own layout under TMPDIR, then check both the returned result and
 * what is left on disk.
 */
#include "Application/Common/YLPlatformPaths.h"

#include "support/YLTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

TEST(YLPlatformPathsTest, EveryTestHasItsOwnHomeAndFolders)
{
    EXPECT_TRUE(YLTestSupport::homePath().contains(QStringLiteral("yalvo-test-home-")));
    EXPECT_TRUE(YLPlatformPaths::settingsFilePath().startsWith(YLTestSupport::homePath()));
    EXPECT_TRUE(YLPlatformPaths::logFilePath().startsWith(YLTestSupport::homePath()));
    EXPECT_TRUE(
        YLPlatformPaths::logFilePath().endsWith(QStringLiteral("/yalvo-sketch-plugin/yalvo-sketch-plugin.log")));
}

TEST(YLPlatformPathsTest, TemporaryRootIsPrivateToTheUser)
{
    const auto root = YLPlatformPaths::temporaryRoot();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->endsWith(QStringLiteral("/yalvo-%1").arg(getuid())));
    // Mode 0700 leaves the masked value at 0, while 0755 would leave ReadGroup and ReadOther set.
    EXPECT_EQ(QFileInfo(*root).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
}

TEST(YLPlatformPathsTest, RefusesATemporaryRootThatIsASymlink)
{
    const QString base = qEnvironmentVariable("TMPDIR");
    const QString root = base + QStringLiteral("/yalvo-%1").arg(getuid());
    QDir(base).mkpath(QStringLiteral("elsewhere"));
    // QFile::link fails when the name is taken, so this needs a TMPDIR that has no root folder
    // yet.
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/elsewhere"), root));
    EXPECT_FALSE(YLPlatformPaths::temporaryRoot());
    EXPECT_TRUE(YLPlatformPaths::temporaryPath(QStringLiteral("yalvo-sketch-plugin")).isEmpty());
}

TEST(YLPlatformPathsTest, RemovalDoesNotFollowSymlinks)
{
    const QString base = qEnvironmentVariable("TMPDIR");
    QDir(base).mkpath(QStringLiteral("keep"));
    QFile keep(base + QStringLiteral("/keep/file"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    QDir(base).mkpath(QStringLiteral("doomed/inner"));
    // The link sits two levels down, so the removal meets it while recursing, not as its starting
    // path.
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/keep"), base + QStringLiteral("/doomed/inner/link")));

    EXPECT_TRUE(YLPlatformPaths::removeRecursively(base + QStringLiteral("/doomed")));
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/doomed")));
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("/keep/file")));
}
