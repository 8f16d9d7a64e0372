/*
 * Tests the asset libraries that the host keeps: adding files to a list, storing the list as JSON,
 * noticing changed files, and offering their swatches, styles and symbols to a document. The
 * controller tests mostly build a controller on a list file of their own, and a second controller
 * on the same path shows what was stored. The collector tests work on AppController's shared
 * controller instead and so have to remove what they add. Library files are copies of fixtures,
 * which lets a test replace or delete them.
 */
#include "app/MSAssetLibraryController.h"

#include "app/AppController.h"
#include "app/MSAssetLibrary.h"
#include "app/MSForeignObjectCollector.h"
#include "app/MSForeignSymbolProvider.h"
#include "app/MSSharedLayerStyleProvider.h"
#include "app/MSSharedTextStyleProvider.h"
#include "app/MSSwatchProvider.h"
#include "model/YLHostException.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSSymbolMaster.h"

#include "support/YLTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

// Copies a fixture to the given file name and returns the new path. The name matters, because the
// tests see it without its suffix as the library's name.
QString libraryFile(const QString& fixture, const QString& as)
{
    const QString folder = QDir(YLTestSupport::homePath()).filePath(u"libs"_s);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(as);
    // QFile::copy does not overwrite, and names such as Colours.sketch are used by more than one
    // test, so an older copy has to go first.
    QFile::remove(path);
    QFile::copy(YLTestSupport::fixturePath(fixture), path);
    // A copy takes over the permissions of its source, so this makes it writable even when the
    // fixture is read-only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// One list per test, so that the suite also runs in one process.
QString listPath()
{
    // There is a current test only while one runs, so this must not be called from static
    // initialisation.
    const QString test = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
    return QDir(YLTestSupport::homePath()).filePath(u"support/"_s + test + u"/libraries.json"_s);
}

// Keeps the order of the list, so comparisons also check which library comes first.
QStringList namesOf(const QList<MSAssetLibrary*>& libraries)
{
    QStringList names;
    for (const MSAssetLibrary* library : libraries)
        names.append(library->name());
    return names;
}

TEST(MSAssetLibraryControllerTest, AddedLibrariesComeFirstAndAreRemembered)
{
    const QString colours = libraryFile(u"lint-swatch-fills.sketch"_s, u"Colours.sketch"_s);
    const QString styles = libraryFile(u"v139-sample-file.sketch"_s, u"Styles.sketch"_s);
    {
        // Destroyed at the end of this block, before the list is read again, so the next
        // controller can know only what the file holds.
        MSAssetLibraryController controller(listPath());
        QSignalSpy changed(&controller, &MSAssetLibraryController::librariesChanged);
        EXPECT_EQ(controller.addAssetLibraryAtURL(QUrl::fromLocalFile(colours)), 0);
        EXPECT_EQ(controller.addAssetLibraryAtURL(QUrl::fromLocalFile(styles)), 0);
        // One signal for each successful add. The newest library goes to the front, so Styles,
        // added second, stands before Colours.
        EXPECT_EQ(changed.count(), 2);
        EXPECT_EQ(namesOf(controller.userLibraries()), (QStringList{u"Styles"_s, u"Colours"_s}));

        MSAssetLibrary* first = controller.userLibraries().first();
        EXPECT_EQ(first->libraryType(), MSAssetLibrary::LocalUser);
        EXPECT_TRUE(first->enabled());
        EXPECT_TRUE(first->valid());
        // A library takes its ID from the document inside the file, which is what lets a document
        // and a library be matched.
        EXPECT_EQ(first->libraryID(), MSDocument::readFromFile(styles)->documentData()->objectID());
        EXPECT_EQ(first->locationOnDisk().toLocalFile(), styles);
        EXPECT_EQ(first->dateLastModified(), QFileInfo(styles).lastModified().toUTC());
        // Switched off so that the controller that rereads the list can show that the flag was
        // stored with its entry.
        first->setEnabled(false);

        // Adding a listed file again brings it to the front, switched on.
        EXPECT_EQ(controller.addAssetLibraryAtURL(QUrl::fromLocalFile(colours)), 0);
        // Still two entries: the add moved the one for this file instead of listing it twice.
        EXPECT_EQ(namesOf(controller.userLibraries()), (QStringList{u"Colours"_s, u"Styles"_s}));
    }
    MSAssetLibraryController reread(listPath());
    EXPECT_EQ(namesOf(reread.userLibraries()), (QStringList{u"Colours"_s, u"Styles"_s}));
    EXPECT_TRUE(reread.userLibraries()[0]->enabled());
    EXPECT_FALSE(reread.userLibraries()[1]->enabled());
    // The lookup returns the controller's own object and not a copy, so the pointers can be
    // compared.
    EXPECT_EQ(reread.libraryForURL(QUrl::fromLocalFile(styles)), reread.userLibraries()[1]);

    MSAssetLibrary* removed = reread.userLibraries()[1];
    reread.removeAssetLibrary(removed);
    EXPECT_EQ(namesOf(reread.libraries()), QStringList{u"Colours"_s});
    // Removal takes the entry off the list and leaves the user's file on disk.
    EXPECT_TRUE(QFile::exists(styles));
    // A third controller shows that the removal was stored too. The temporary lives until the end
    // of the statement, long enough for the names to be read from its libraries.
    EXPECT_EQ(namesOf(MSAssetLibraryController(listPath()).userLibraries()), QStringList{u"Colours"_s});
}

TEST(MSAssetLibraryControllerTest, RefusesWhatIsNotALibraryFile)
{
    // Has the suffix of a library but not its contents, so the refusal has to come from reading
    // the file and not from its name.
    QFile text(QDir(YLTestSupport::homePath()).filePath(u"notes.sketch"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text");
    text.close();
    MSAssetLibraryController controller(listPath());
    // In these cases 1 answers a URL that is not a local file, and 2 a local file that is missing
    // or cannot be read as a document; success is 0.
    EXPECT_EQ(controller.addAssetLibraryAtURL(QUrl(u"https://example.com/lib.sketch"_s)), 1);
    EXPECT_EQ(controller.addAssetLibraryAtURL(
                  QUrl::fromLocalFile(QDir(YLTestSupport::homePath()).filePath(u"missing.sketch"_s))),
              2);
    EXPECT_EQ(controller.addAssetLibraryAtURL(QUrl::fromLocalFile(text.fileName())), 2);
    EXPECT_TRUE(controller.userLibraries().isEmpty());
    // A refused file must not cause the list to be written, not even as an empty one.
    EXPECT_FALSE(QFile::exists(listPath()));
}

TEST(MSAssetLibraryControllerTest, DamagedListRaisesUntilItIsWrittenAgain)
{
    // No controller has made the folder yet, so the test does it before it plants a list that
    // breaks off in the middle of its JSON.
    QDir().mkpath(QFileInfo(listPath()).absolutePath());
    QFile list(listPath());
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("{\"libraries\": [");
    list.close();

    MSAssetLibraryController controller(listPath());
    const QString internal = libraryFile(u"lint-text-styles.sketch"_s, u"Internal.sketch"_s);
    // An application library does not come from the list file, so appLibraries() still works while
    // libraries(), which needs the user's list as well, throws.
    controller.addApplicationLibrary(QUrl::fromLocalFile(internal));
    EXPECT_THROW(controller.libraries(), YLHostException);
    EXPECT_EQ(namesOf(controller.appLibraries()), QStringList{u"Internal"_s});

    // Adding works in spite of the damaged list and writes a new one, after which libraries()
    // answers again, with application libraries before the user's.
    EXPECT_EQ(controller.addAssetLibraryAtURL(
                  QUrl::fromLocalFile(libraryFile(u"lint-swatch-fills.sketch"_s, u"Colours.sketch"_s))),
              0);
    EXPECT_EQ(namesOf(controller.libraries()), (QStringList{u"Internal"_s, u"Colours"_s}));
}

TEST(MSAssetLibraryControllerTest, ReplacedFileIsReadAgain)
{
    const QString path = libraryFile(u"lint-swatch-fills.sketch"_s, u"Lib.sketch"_s);
    MSAssetLibraryController controller(listPath());
    ASSERT_EQ(controller.addAssetLibraryAtURL(QUrl::fromLocalFile(path)), 0);
    // This one object is used to the end and never fetched again, so the new values below have to
    // come from the library noticing its changed file.
    MSAssetLibrary* library = controller.userLibraries().first();
    const QString before = library->libraryID();
    ASSERT_EQ(library->document()->allSwatches().size(), 2);

    QFile::remove(path);
    QFile::copy(YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s), path);
    QFile replaced(path);
    ASSERT_TRUE(replaced.open(QIODevice::ReadWrite));
    // Both copies could be made so quickly that their file times are equal. A time 60 seconds
    // ahead makes the difference certain; setFileTime needs the file to be open.
    ASSERT_TRUE(replaced.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    replaced.close();
    EXPECT_NE(library->libraryID(), before);
    // The counts tell the two fixtures apart: the first has 2 swatches, the second has none but 3
    // layer styles.
    EXPECT_EQ(library->document()->allSwatches().size(), 0);
    EXPECT_EQ(library->document()->layerStyles().size(), 3);

    QFile::remove(path);
    // A deleted file is noticed as well: the library turns invalid and gives no document instead
    // of the one it read before.
    EXPECT_FALSE(library->valid());
    EXPECT_EQ(library->document(), nullptr);
}

TEST(MSAssetLibraryControllerTest, LibrariesFolderIsInTheHostSupportFolder)
{
    // The expected path is built from the variable, so the test relies on it being set; without
    // it, the expectation would shrink to /yalvo-host.
    EXPECT_EQ(AppController::applicationSupportFolder(), qEnvironmentVariable("XDG_DATA_HOME") + u"/yalvo-host"_s);
    EXPECT_EQ(AppController::librariesFolder(), qEnvironmentVariable("XDG_DATA_HOME") + u"/yalvo-host/Libraries"_s);
    EXPECT_EQ(AppController::sharedInstance()->librariesController()->listPath(),
              AppController::applicationSupportFolder() + u"/libraries.json"_s);
}

class MSForeignObjectCollectorTest : public testing::Test
{
protected:
    // The collectors below are given a provider and no controller, so the libraries reach them
    // through this shared one.
    MSAssetLibraryController* libraries = AppController::sharedInstance()->librariesController();
    // The shared controller outlives the test, and a library left in it would show up in the next
    // test's collection, where the number of entries is checked.
    void TearDown() override
    {
        for (MSAssetLibrary* library : libraries->userLibraries())
            libraries->removeAssetLibrary(library);
    }
    static QStringList objectNames(const QList<MSShareableObjectReference>& objects)
    {
        QStringList names;
        for (const MSShareableObjectReference& object : objects)
            names.append(object.name());
        return names;
    }
};

TEST_F(MSForeignObjectCollectorTest, OneEntryPerSwitchedOnLibraryThatOffersTheKind)
{
    ASSERT_EQ(libraries->addAssetLibraryAtURL(
                  QUrl::fromLocalFile(libraryFile(u"v139-sample-file.sketch"_s, u"Styles.sketch"_s))),
              0);
    ASSERT_EQ(libraries->addAssetLibraryAtURL(
                  QUrl::fromLocalFile(libraryFile(u"lint-swatch-fills.sketch"_s, u"Colours.sketch"_s))),
              0);
    ASSERT_EQ(
        libraries->addAssetLibraryAtURL(QUrl::fromLocalFile(libraryFile(u"v146-render-bo.sketch"_s, u"Off.sketch"_s))),
        0);
    // The library added last stands first, so this is Off. Once switched off it must not appear in
    // any of the collections below.
    libraries->userLibraries().first()->setEnabled(false);
    // Has to outlive the providers, which are given a bare pointer to it.
    auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v105-constructor-test.sketch"_s));

    const QList<MSForeignObjectCollectionEntry> swatches =
        MSForeignObjectCollector(std::make_shared<MSSwatchProvider>(document.get())).buildCollectionWithFilter();
    // Styles is switched on but has no swatches, and a library without the wanted kind gets no
    // entry at all rather than an empty one. That leaves Colours with its 2 swatches.
    ASSERT_EQ(swatches.size(), 1);
    EXPECT_EQ(swatches[0].library->name(), u"Colours"_s);
    EXPECT_EQ(swatches[0].objectRefs.size(), 2);
    EXPECT_EQ(swatches[0].objectRefs[0].kind(), MSShareableObjectReference::Kind::Swatch);
    // A reference carries the ID of its library, so it can be traced back to its source.
    EXPECT_EQ(swatches[0].objectRefs[0].libraryID(), swatches[0].library->libraryID());
    EXPECT_TRUE(swatches[0].objectRefs[0].swatch().isValid());

    const QList<MSForeignObjectCollectionEntry> styles =
        MSForeignObjectCollector(std::make_shared<MSSharedLayerStyleProvider>(document.get()))
            .buildCollectionWithFilter();
    // Now it is the other way round: the three layer styles come from the sample file, and Colours
    // gets no entry.
    ASSERT_EQ(styles.size(), 1);
    EXPECT_EQ(objectNames(styles[0].objectRefs), (QStringList{u"Orange Fill"_s, u"Blue Fill"_s, u"Green Fill"_s}));
    const QList<MSForeignObjectCollectionEntry> filtered =
        MSForeignObjectCollector(std::make_shared<MSSharedLayerStyleProvider>(document.get()))
            .buildCollectionWithFilter(
                [](const MSShareableObjectReference& object) { return object.name().startsWith(u"Blue"); });
    // The filter is asked about single objects, not libraries: 1 of the 3 styles passes, and the
    // entry stays with just that one.
    ASSERT_EQ(filtered.size(), 1);
    EXPECT_EQ(objectNames(filtered[0].objectRefs), QStringList{u"Blue Fill"_s});

    // The provider decides which kind is collected, so each kind needs a collector of its own
    // while the libraries stay the same.
    const QList<MSForeignObjectCollectionEntry> symbols =
        MSForeignObjectCollector(std::make_shared<MSForeignSymbolProvider>(document.get())).buildCollectionWithFilter();
    ASSERT_EQ(symbols.size(), 1);
    ASSERT_EQ(symbols[0].objectRefs.size(), 1);
    EXPECT_EQ(symbols[0].objectRefs[0].symbolMaster()->symbolID(), u"937F3EB7-12D0-45C0-BEE9-8E2F6982E661"_s);

    const QList<MSForeignObjectCollectionEntry> textStyles =
        MSForeignObjectCollector(std::make_shared<MSSharedTextStyleProvider>(document.get()))
            .buildCollectionWithFilter();
    ASSERT_EQ(textStyles.size(), 1);
    EXPECT_EQ(textStyles[0].objectRefs.size(), 3);
    EXPECT_EQ(textStyles[0].objectRefs[0].kind(), MSShareableObjectReference::Kind::TextStyle);
}

TEST_F(MSForeignObjectCollectorTest, ADocumentSeesItsOwnLibraryEntry)
{
    const QString path = libraryFile(u"lint-swatch-fills.sketch"_s, u"Own.sketch"_s);
    ASSERT_EQ(libraries->addAssetLibraryAtURL(QUrl::fromLocalFile(path)), 0);
    // Read from the same file as the library, so both carry the same ID. The collector must still
    // list the library and not leave it out as the document's own.
    auto document = MSDocument::readFromFile(path);
    const auto collection =
        MSForeignObjectCollector(std::make_shared<MSSwatchProvider>(document.get())).buildCollectionWithFilter();
    ASSERT_EQ(collection.size(), 1);
    EXPECT_EQ(collection[0].library->libraryID(), document->documentData()->objectID());
}

} // namespace
