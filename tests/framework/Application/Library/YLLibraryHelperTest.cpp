/*
 * Checks YLLibraryHelper on real files and on the host's library list. Sample documents are copied
 * to where the helper expects downloads, listed through the shared MSAssetLibraryController, and
 * then enabled, described or deleted by name. Being on disk and being listed are separate states,
 * and several tests depend on the difference. Both outlive a single test, so the fixture clears
 * the list and the folder after each one. Version, date and type name helpers are tested without
 * the fixture.
 */
#include "Application/Library/Model/YLLibraryHelper.h"

#include "app/AppController.h"
#include "app/MSAssetLibrary.h"
#include "app/MSAssetLibraryController.h"

#include "support/YLTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A library file placed where the plug-in downloads the cloud library of that name.
QString placeDownloaded(const QString& name, const QString& updateAt = {})
{
    // The path comes from the helper itself, so the files follow its layout. The file is only
    // placed on disk; listing it with the host is left to the caller.
    const QString path = YLLibraryHelper::libraryFilePath(name);
    EXPECT_FALSE(path.isEmpty());
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy refuses to overwrite, so a file left at this path would make the copy fail.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s), path));
    // The copy takes over the permissions of its source, so they are set here to let the owner
    // write.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (!updateAt.isEmpty()) {
        // The stamp lies beside the library file, and the records test reads it back as updateAt.
        // The file object closes at the end of this block, which flushes the text to disk.
        QFile stamp(QFileInfo(path).dir().filePath(u".updateAt"_s));
        stamp.open(QIODevice::WriteOnly);
        stamp.write(updateAt.toUtf8());
    }
    return path;
}

class YLLibraryHelperTest : public testing::Test
{
protected:
    // One controller is shared by the whole process, so libraries listed by one test would still
    // be there in the next.
    MSAssetLibraryController* libraries = AppController::sharedInstance()->librariesController();
    void TearDown() override
    {
        for (MSAssetLibrary* library : libraries->userLibraries())
            libraries->removeAssetLibrary(library);
        QDir(YLLibraryHelper::librariesFolder()).removeRecursively();
    }
    // Gives null when the host does not list the file, which the tests use as the check for "not
    // listed".
    MSAssetLibrary* listed(const QString& path) const { return libraries->libraryForURL(QUrl::fromLocalFile(path)); }
};

} // namespace

// Parts are compared as numbers, so 2.9.3 becomes 2.10.3. The third part is kept, a fourth is
// dropped, and missing parts count as 0, so "2" gives 2.1.0. A middle part that is no number also
// counts as 0, which turns 1.x.3 into 1.1.3. No version and an empty one both start at 1.0.0.
TEST(YLLibraryHelperVersionTest, nextVersionRaisesTheMiddleNumber)
{
    const struct
    {
        std::optional<QString> version;
        QString next;
    } cases[] = {
        {std::nullopt, u"1.0.0"_s}, {u"1.0.0"_s, u"1.1.0"_s}, {u"2.9.3"_s, u"2.10.3"_s},
        {u"3.0.0"_s, u"3.1.0"_s},   {u"1.x.3"_s, u"1.1.3"_s}, {u"1.9.3.7"_s, u"1.10.3"_s},
        {u"2"_s, u"2.1.0"_s},       {u"2.4"_s, u"2.5.0"_s},   {u""_s, u"1.0.0"_s},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.version.value_or(u"(none)"_s).toStdString());
        EXPECT_EQ(YLLibraryHelper::addLibraryVersion(entry.version), entry.next);
    }
}

TEST(YLLibraryHelperVersionTest, datesAndTypeNames)
{
    const QDateTime iso = YLLibraryHelper::dateByISOString(u"2025-01-20T10:00:00.123Z"_s);
    ASSERT_TRUE(iso.isValid());
    EXPECT_EQ(iso.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(iso.time(), QTime(10, 0, 0, 123));
    // The host's own date text is not accepted as ISO, although hostDateText writes exactly this
    // form; the two formats are not interchangeable.
    EXPECT_FALSE(YLLibraryHelper::dateByISOString(u"2024-01-05 10:11:12 +0000"_s).isValid());
    EXPECT_EQ(YLLibraryHelper::hostDateText(QDateTime(QDate(2024, 1, 5), QTime(10, 11, 12), Qt::UTC)),
              u"2024-01-05 10:11:12 +0000"_s);
    EXPECT_EQ(YLLibraryHelper::stringFromDate(iso, std::nullopt), u"2025-01-20 10:00:00"_s);
    EXPECT_EQ(YLLibraryHelper::libraryTypeName(1), u"LocalUser"_s);
    EXPECT_EQ(YLLibraryHelper::libraryTypeName(4), u"RemoteThirdParty"_s);
    // A type number without a name falls back to its digits.
    EXPECT_EQ(YLLibraryHelper::libraryTypeName(7), u"7"_s);
}

TEST_F(YLLibraryHelperTest, serviceNamesStayInsideTheFolder)
{
    const QString root = YLLibraryHelper::librariesFolder();
    EXPECT_TRUE(root.endsWith(u"/Libraries/Yalvo_sketch_libraries"_s));
    EXPECT_EQ(YLLibraryHelper::libraryFilePath(u"Brand Kit"_s), root + u"/yalvo_Brand Kit/Brand Kit.sketch"_s);
    // Separators, parent steps and a line break in a name must not add or leave a level: the
    // folder sits directly under the root and the file directly in that folder.
    for (const QString& name : {u"a/b"_s, u".."_s, u"../../etc"_s, u"x\n/../y"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = YLLibraryHelper::libraryFolder(name);
        const QString file = YLLibraryHelper::libraryFilePath(name);
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_EQ(QFileInfo(folder).absolutePath(), root);
        EXPECT_EQ(QFileInfo(file).absolutePath(), folder);
    }
}

TEST_F(YLLibraryHelperTest, enablingAListedAndAnUnlistedFile)
{
    const QString listedPath = placeDownloaded(u"Listed"_s);
    // The host reports success as 0.
    ASSERT_EQ(libraries->addAssetLibraryAtURL(QUrl::fromLocalFile(listedPath)), 0);
    ASSERT_TRUE(YLLibraryHelper::changeLibraryEnable(u"Listed"_s, false));
    EXPECT_FALSE(listed(listedPath)->enabled());
    // Switching a library that is already listed must not add a second entry.
    EXPECT_EQ(libraries->userLibraries().size(), 1);

    // Not listed yet: the file is added and then switched.
    const QString unlistedPath = placeDownloaded(u"Unlisted"_s);
    ASSERT_TRUE(YLLibraryHelper::changeLibraryEnable(u"Unlisted"_s, false));
    ASSERT_TRUE(listed(unlistedPath));
    EXPECT_FALSE(listed(unlistedPath)->enabled());
    // Adding and switching the second library leaves the first one listed and still off.
    EXPECT_TRUE(listed(listedPath) && !listed(listedPath)->enabled());

    // The host refuses a missing file.
    EXPECT_FALSE(YLLibraryHelper::changeLibraryEnable(u"Missing"_s, true));
}

TEST_F(YLLibraryHelperTest, recordsOfTheHostsLibraries)
{
    const QString path = placeDownloaded(u"Stamped"_s, u"2025-01-20T10:00:00.000Z"_s);
    ASSERT_EQ(libraries->addAssetLibraryAtURL(QUrl::fromLocalFile(path)), 0);
    // This library lies outside the plug-in's folder and has no stamp, so its updateAt is expected
    // to equal the modification time.
    const QString plain = QDir(YLTestSupport::homePath()).filePath(u"plain/Plain.sketch"_s);
    QDir().mkpath(QFileInfo(plain).absolutePath());
    QFile::copy(YLTestSupport::fixturePath(u"lint-swatch-fills.sketch"_s), plain);
    ASSERT_EQ(libraries->addAssetLibraryAtURL(QUrl::fromLocalFile(plain)), 0);

    const QList<YLLocalLibraryInfo> infos = YLLibraryHelper::getLocalAllLibraryInfos();
    ASSERT_EQ(infos.size(), 2);
    // Plain was added second but comes first, so the records do not follow the order of adding.
    EXPECT_EQ(infos[0].name, u"Plain"_s);
    EXPECT_EQ(infos[0].updateAt, infos[0].lastModifiedAt);
    EXPECT_TRUE(infos[0].lastModifiedAt.endsWith(u" +0000"_s));
    EXPECT_EQ(infos[1].name, u"Stamped"_s);
    // The stamp's text is passed on unchanged, not converted to the host's date form.
    EXPECT_EQ(infos[1].updateAt, u"2025-01-20T10:00:00.000Z"_s);
    EXPECT_EQ(infos[1].libraryType, u"LocalUser"_s);
    EXPECT_EQ(infos[1].type, u"Library"_s);
    EXPECT_TRUE(infos[1].valid);
    EXPECT_TRUE(infos[1].enabled);
    EXPECT_FALSE(infos[1]._id.isEmpty());
}

TEST_F(YLLibraryHelperTest, deletingBesideAHandAddedNamesake)
{
    // The user added a library of the same name by hand; the plug-in also has its own folder.
    const QString handAdded = QDir(YLTestSupport::homePath()).filePath(u"mine/Brand.sketch"_s);
    QDir().mkpath(QFileInfo(handAdded).absolutePath());
    QFile::copy(YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s), handAdded);
    const QString downloaded = placeDownloaded(u"Brand"_s, u"2025-01-20T10:00:00.000Z"_s);
    // Only the hand-added file is listed; the downloaded one merely exists on disk.
    ASSERT_EQ(libraries->addAssetLibraryAtURL(QUrl::fromLocalFile(handAdded)), 0);

    // The name decides: the listed namesake is taken off the list but its file stays, while the
    // plug-in's own folder for that name is deleted.
    YLLibraryHelper::deleteLibraryFile(u"Brand"_s);
    EXPECT_FALSE(listed(handAdded));
    EXPECT_TRUE(QFile::exists(handAdded));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(downloaded).absolutePath()));

    // Nothing listed under the name: nothing at all changes.
    const QString kept = placeDownloaded(u"Kept"_s);
    YLLibraryHelper::deleteLibraryFile(u"Kept"_s);
    EXPECT_TRUE(QFile::exists(kept));
}

TEST_F(YLLibraryHelperTest, removalNeverFollowsASymlink)
{
    const QString outside = QDir(YLTestSupport::homePath()).filePath(u"outside"_s);
    QDir().mkpath(outside);
    QFile precious(outside + u"/precious.txt"_s);
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.close();
    const QString downloaded = placeDownloaded(u"Linked"_s);
    // The link sits inside the folder to be deleted and points out of it. Deletion has to remove
    // the link itself and leave the target's content alone.
    ASSERT_TRUE(QFile::link(outside, QFileInfo(downloaded).absolutePath() + u"/link"_s));
    // Without this listing the delete call would change nothing, as the Kept case shows, and the
    // link would never be reached.
    ASSERT_EQ(libraries->addAssetLibraryAtURL(QUrl::fromLocalFile(downloaded)), 0);

    YLLibraryHelper::deleteLibraryFile(u"Linked"_s);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(downloaded).absolutePath()));
    EXPECT_TRUE(QFile::exists(outside + u"/precious.txt"_s));
}
