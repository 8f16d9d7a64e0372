/*
 * Checks the library, foreign symbol, file and image functions of YLCommonUtils, and the weight
 * lookups of YLAppleFontHelper. Library files are written or copied below the test home folder and
 * added to the controller held by the shared AppController; lookups then go through that list, so
 * each library test starts from an empty one and removes what it added. The damaged list test
 * needs its broken file on disk before the list is first read, and skips itself if that has
 * already happened. The font tests are plain tables of names and expected weights.
 */
#include "Application/Common/YLCommonUtils.h"

#include "Application/Common/YLAppleFontHelper.h"

#include "app/AppController.h"
#include "app/MSAssetLibrary.h"
#include "app/MSAssetLibraryController.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"

#include "support/YLSketchFileBuilder.h"
#include "support/YLTestSketchDocument.h"
#include "support/YLTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Gives a test its own copy of a fixture under a name it chooses. The name matters, because a
// library is called after its file: the copy "Colours.sketch" shows up as "Colours".
QString copyTo(const QString& fixture, const QString& relative)
{
    const QString path = QDir(YLTestSupport::homePath()).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy does not overwrite, so a file left from an earlier run would otherwise stay in
    // place and be used instead of the fixture.
    QFile::remove(path);
    QFile::copy(YLTestSupport::fixturePath(fixture), path);
    // The copy takes over the permissions of the fixture, which may be read-only; this makes it
    // writable, so a later run can replace it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// A library document with the given swatches and foreign symbols; every such document has the same id.
QByteArray libraryBytes(const QStringList& swatchNames, const QJsonArray& foreignSymbols = {})
{
    // Each swatch gets an id made from its name, so "New" becomes "SW-New" and distinct names
    // never share an id. The colour is the same for all, as the tests compare names only.
    QJsonArray swatches;
    for (const QString& name : swatchNames) {
        swatches.append(QJsonObject{
            {u"_class"_s, u"swatch"_s},
            {u"do_objectID"_s, u"SW-"_s + name},
            {u"name"_s, name},
            {u"value"_s,
             QJsonObject{{u"_class"_s, u"color"_s}, {u"red"_s, 1}, {u"green"_s, 0}, {u"blue"_s, 0}, {u"alpha"_s, 1}}}});
    }
    // The builder is used twice: its first result is read back only to obtain a valid
    // document.json, and the second contains the changed one.
    YLSketchFileBuilder builder = YLSketchFileBuilder::minimalDocument(139, {});
    const auto base = MSDocument::readFromData(builder.build());
    // Starting from the existing entry keeps its other keys, including the document id, so that
    // only the swatches and foreign symbols differ between two libraries.
    QJsonObject document = QJsonDocument::fromJson(base->documentData()->dataForEntry(u"document.json"_s)).object();
    document[u"sharedSwatches"] = QJsonObject{{u"_class"_s, u"swatchContainer"_s}, {u"objects"_s, swatches}};
    document[u"foreignSymbols"] = foreignSymbols;
    builder.addJson(u"document.json"_s, document);
    return builder.build();
}

// Opening for writing empties an existing file, and the QFile closes when the function returns, so
// the caller finds the complete bytes at the path.
QString writeLibrary(const QString& relative, const QByteArray& bytes)
{
    const QString path = QDir(YLTestSupport::homePath()).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A missing result and an empty list both become an empty list of names. Tests that need to tell
// them apart check the optional itself.
QStringList namesOf(const std::optional<QList<MSShareableObjectReference>>& objects)
{
    QStringList names;
    for (const MSShareableObjectReference& object : objects.value_or(QList<MSShareableObjectReference>()))
        names.append(object.name());
    return names;
}

class YLCommonUtilsLibraryTest : public testing::Test
{
protected:
    MSAssetLibraryController* libraries = AppController::sharedInstance()->librariesController();
    void TearDown() override
    {
        // The controller is shared, so a library left here would show up in the next test;
        // AllLibrariesOfTheList, for one, expects an empty list at its start.
        for (MSAssetLibrary* library : libraries->userLibraries())
            libraries->removeAssetLibrary(library);
    }
};

TEST_F(YLCommonUtilsLibraryTest, ImportableReferencesByTypeOfTheSameLibrary)
{
    const QString styles = copyTo(u"v139-sample-file.sketch"_s, u"libs/Styles.sketch"_s);
    // Zero is the result for a library that was added; the tests stop on anything else, since
    // first() on an empty list would not be valid.
    ASSERT_EQ(libraries->addAssetLibraryAtURL(QUrl::fromLocalFile(styles)), 0);
    MSAssetLibrary* library = libraries->userLibraries().first();
    // The document is read from the very file that was added as a library, so the styles and
    // symbols expected below are those of one known fixture.
    auto document = MSDocument::readFromFile(styles);

    EXPECT_EQ(namesOf(YLCommonUtils::getImportableReferencesForDocument(document.get(), library, u"LayerStyle"_s)),
              (QStringList{u"Orange Fill"_s, u"Blue Fill"_s, u"Green Fill"_s}));
    EXPECT_EQ(namesOf(YLCommonUtils::getImportableReferencesForDocument(document.get(), library, u"Symbol"_s)),
              QStringList{u"Oval"_s});
    EXPECT_EQ(YLCommonUtils::getImportableReferencesForDocument(document.get(), library, u"TextStyle"_s)->size(), 3);
    // No swatches: the library offers none, so there is no entry for it.
    EXPECT_FALSE(YLCommonUtils::getImportableReferencesForDocument(document.get(), library, u"Swatch"_s));
    // An unknown type name and a null library give no value rather than an error, the same answer
    // as for a type the library has nothing of.
    EXPECT_FALSE(YLCommonUtils::getImportableReferencesForDocument(document.get(), library, u"Color"_s));
    EXPECT_FALSE(YLCommonUtils::getImportableReferencesForDocument(document.get(), nullptr, u"Symbol"_s));

    // Disabling must take effect on a library that was just shown to offer three layer styles, so
    // the missing entry can only come from the flag.
    library->setEnabled(false);
    EXPECT_FALSE(YLCommonUtils::getImportableReferencesForDocument(document.get(), library, u"LayerStyle"_s));
}

TEST_F(YLCommonUtilsLibraryTest, LibraryMatchesByIdAndNameAndTheLastOneWins)
{
    // Two listed files of one library under one name, and a third under another name.
    const QString first = writeLibrary(u"a/Brand.sketch"_s, libraryBytes({u"Old"_s}));
    // The number and names of the swatches differ per file, so the result shows which of the files
    // answered.
    const QString second = writeLibrary(u"b/Brand.sketch"_s, libraryBytes({u"New"_s, u"Newer"_s}));
    const QString renamed = writeLibrary(u"c/Other.sketch"_s, libraryBytes({u"Other"_s}));
    // b/Brand is added before a/Brand on purpose: with the newest first it ends up last in the
    // list.
    ASSERT_EQ(libraries->addAssetLibraryAtURL(QUrl::fromLocalFile(second)), 0);
    ASSERT_EQ(libraries->addAssetLibraryAtURL(QUrl::fromLocalFile(first)), 0);
    // The list is newest first: a/Brand, then b/Brand.
    MSAssetLibrary* asked = libraries->userLibraries().first();
    ASSERT_EQ(asked->locationOnDisk().toLocalFile(), first);

    auto document = MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(139, {}).build());
    // The library asked for is a/Brand, which holds "Old", yet the swatches come from b/Brand.
    // Both match by id and name, and the later entry in the list replaces the earlier one.
    EXPECT_EQ(namesOf(YLCommonUtils::getImportableReferencesForDocument(document.get(), asked, u"Swatch"_s)),
              (QStringList{u"New"_s, u"Newer"_s}));

    // Same id, another name: not the same library.
    MSAssetLibraryController elsewhere(QDir(YLTestSupport::homePath()).filePath(u"other-list.json"_s));
    ASSERT_EQ(elsewhere.addAssetLibraryAtURL(QUrl::fromLocalFile(renamed)), 0);
    MSAssetLibrary* other = elsewhere.userLibraries().first();
    // Confirms that the ids are equal, which leaves the name as the reason why the next lookup
    // finds nothing.
    EXPECT_EQ(other->libraryID(), asked->libraryID());
    EXPECT_FALSE(YLCommonUtils::getImportableReferencesForDocument(document.get(), other, u"Swatch"_s));
}

TEST_F(YLCommonUtilsLibraryTest, AllLibrariesOfTheList)
{
    EXPECT_TRUE(YLCommonUtils::getLocalAllLibraries().isEmpty());
    ASSERT_EQ(libraries->addAssetLibraryAtURL(
                  QUrl::fromLocalFile(copyTo(u"lint-swatch-fills.sketch"_s, u"libs/Colours.sketch"_s))),
              0);
    ASSERT_EQ(YLCommonUtils::getLocalAllLibraries().size(), 1);
    EXPECT_EQ(YLCommonUtils::getLocalAllLibraries().first()->name(), u"Colours"_s);
}

TEST(YLCommonUtilsDamagedLibraryListTest, ApplicationLibrariesWhenTheListCannotBeRead)
{
    // The host reads its list when it starts: damage it first.
    const QString listPath = QDir(AppController::applicationSupportFolder()).filePath(u"libraries.json"_s);
    // Opening a file for writing does not create missing folders, so the folder has to exist
    // first.
    QDir().mkpath(AppController::applicationSupportFolder());
    QFile list(listPath);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("not a list");
    // Closing writes the buffered text to disk; the controller must find the broken content when
    // it reads the list.
    list.close();
    MSAssetLibraryController* libraries = AppController::sharedInstance()->librariesController();
    // Reading the damaged list is expected to throw. If it returns, the list was loaded before the
    // file was damaged and the rest would prove nothing, so the test is skipped.
    try {
        libraries->libraries();
        GTEST_SKIP() << "the host's library list was read before this test; run it in a process of its own";
    } catch (const std::exception&) {
    }
    // An application library can still be added while the user's list is unreadable, and
    // getLocalAllLibraries() then returns just this one instead of passing the exception on.
    const MSAssetLibrary* internal = libraries->addApplicationLibrary(
        QUrl::fromLocalFile(copyTo(u"lint-text-styles.sketch"_s, u"app/Internal.sketch"_s)));
    EXPECT_EQ(YLCommonUtils::getLocalAllLibraries(), QList<MSAssetLibrary*>{const_cast<MSAssetLibrary*>(internal)});
}

TEST(YLCommonUtilsForeignSymbolTest, LibrarySymbolsBecomeLocalWithTheirOrigin)
{
    auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v121-travel-app.sketch"_s));
    ASSERT_TRUE(document);
    // Taken before the call, so the results are compared with the foreign symbols as they were
    // read, whatever the call does to the document.
    const QList<MSForeignSymbol> foreign = document->documentData()->foreignSymbols();
    QStringList ids;
    QHash<QString, YLForeignSymbolInfo> infos;
    YLCommonUtils::foreignSymbolsLocal(document.get(), &ids, &infos);
    ASSERT_EQ(ids.size(), foreign.size());
    // The ids come in the order of the foreign symbols, and the same id is the key into infos. It
    // is the master's object id, and the symbolID field holds that as well.
    for (int i = 0; i < foreign.size(); ++i) {
        const QString id = foreign[i].symbolMaster()->objectID();
        EXPECT_EQ(ids[i], id);
        EXPECT_EQ(infos.value(id).symbolID, id);
        EXPECT_EQ(infos.value(id).libraryID, foreign[i].libraryID());
        EXPECT_EQ(infos.value(id).libraryName, foreign[i].sourceLibraryName());
        EXPECT_TRUE(document->documentData()->layerWithID(id)) << "not on a page";
    }
}

TEST(YLCommonUtilsForeignSymbolTest, RepeatedMasterIsListedTwiceAndKeepsTheFirstLibrary)
{
    // Two entries made this way differ in library id and library name but carry the same master
    // "M", as when one symbol is listed for two libraries.
    auto master = [](const QString& library) {
        return QJsonObject{{u"_class"_s, u"MSImmutableForeignSymbol"_s},
                           {u"do_objectID"_s, u"F-"_s + library},
                           {u"libraryID"_s, library},
                           {u"sourceLibraryName"_s, u"Library "_s + library},
                           {u"symbolMaster"_s, QJsonObject{{u"_class"_s, u"symbolMaster"_s},
                                                           {u"do_objectID"_s, u"M"_s},
                                                           {u"symbolID"_s, u"S"_s},
                                                           {u"name"_s, u"M"_s},
                                                           {u"layers"_s, QJsonArray()}}}};
    };
    auto document = MSDocument::readFromData(libraryBytes({}, {master(u"L1"_s), master(u"L2"_s)}));
    ASSERT_TRUE(document);
    QStringList ids;
    QHash<QString, YLForeignSymbolInfo> infos;
    YLCommonUtils::foreignSymbolsLocal(document.get(), &ids, &infos);
    // The list keeps one entry per foreign symbol, repeats included, while the hash has one per
    // master. L1 comes first and L2 does not overwrite it, so ids.size() can be larger than
    // infos.size().
    EXPECT_EQ(ids, (QStringList{u"M"_s, u"M"_s}));
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos.value(u"M"_s).libraryID, u"L1"_s);
    EXPECT_EQ(infos.value(u"M"_s).libraryName, u"Library L1"_s);
    // A null document leaves the output untouched: the two ids from the call before are still
    // there, so the lists are not cleared.
    YLCommonUtils::foreignSymbolsLocal(nullptr, &ids, &infos);
    EXPECT_EQ(ids.size(), 2);
}

TEST(YLCommonUtilsFileTest, FileSizeAndLocalModificationTime)
{
    const QString path = QDir(YLTestSupport::homePath()).filePath(u"f.bin"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1234, 'x'));
    // The data has to reach the disk before the time is set, because a write after that would
    // replace the stamp with the current time.
    file.flush();
    // Without a time zone this is local time, and the expected text is local too, so the test
    // gives the same result in each zone. The single-digit month, day and second check the padding
    // with zeros.
    const QDateTime stamp(QDate(2026, 3, 5), QTime(14, 30, 7));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();

    const std::optional<YLFileInfo> info = YLCommonUtils::getFileInfo(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->fileSize, 1234);
    EXPECT_EQ(info->fileUpdateTime, u"2026/03/05 14:30:07"_s);
    EXPECT_FALSE(YLCommonUtils::getFileInfo(path + u".missing"_s));
    EXPECT_FALSE(YLCommonUtils::getFileInfo(QString()));
}

TEST(YLCommonUtilsImageTest, NamedImageThenTheResourcesFile)
{
    // When neither source has the name, the result is a null image, which callers can test with
    // isNull().
    EXPECT_TRUE(YLCommonUtils::loadImage(u"no_such_image_anywhere"_s).isNull());
}

TEST(YLAppleFontHelperTest, OneWeightPerFace)
{
    for (const YLTestSketchDocument::FontFace& face : YLTestSketchDocument::fontFaces) {
        SCOPED_TRACE(face.postScriptName);
        EXPECT_EQ(YLAppleFontHelper::weightOfFont(QString::fromLatin1(face.postScriptName)), face.weight);
    }
    // Slant words do not change the weight: "DemiBoldItalic" is 7, and "Oblique" alone counts as
    // regular, 5. An empty suffix, as in "Inter-", is regular as well.
    const struct
    {
        const char* postScriptName;
        int weight;
    } more[] = {{"PingFangSC-Semibold", 8},
                {"AvenirNext-DemiBoldItalic", 7},
                {"Helvetica-Oblique", 5},
                {"Arial-ItalicMT", 5},
                {"Inter-", 5}};
    for (const auto& row : more) {
        SCOPED_TRACE(row.postScriptName);
        EXPECT_EQ(YLAppleFontHelper::weightOfFont(QString::fromLatin1(row.postScriptName)), row.weight);
    }
    // Values outside the scale do not fail: -1 and 16 both give "Black", while 0 is still
    // "Ultralight". The lower end therefore does not clamp to the lightest name.
    const struct
    {
        qint64 weight;
        const char* name;
    } names[] = {{-1, "Black"},  {0, "Ultralight"}, {3, "Thin"},   {4, "Light"},
                 {5, "Regular"}, {9, "Bold"},       {15, "Black"}, {16, "Black"}};
    for (const auto& row : names)
        EXPECT_EQ(YLAppleFontHelper::weightName(row.weight), QString::fromLatin1(row.name)) << row.weight;
}

TEST(YLAppleFontHelperTest, WeightOfTheNameSuffix)
{
    struct Row
    {
        const char* font;
        std::optional<YLAppleFontWeight> expected;
    };
    // This lookup is stricter than weightOfFont: "BoldOblique" and an empty suffix give no value,
    // while a name without a hyphen is regular. Level and CSS value are separate scales:
    // "DemiBold" is named Medium at level 7 with 600, "Medium" is level 6 with 500. "Demi-Bold" is
    // read like "DemiBold", so the suffix begins at the first hyphen.
    const Row rows[] = {
        {"PingFangSC-SemiBold", YLAppleFontWeight{8, u"Semibold"_s, 600}},
        {"Helvetica", YLAppleFontWeight{5, u"Regular"_s, 400}},
        {"Helvetica-BoldOblique", std::nullopt},
        {"SF-Demi-Bold", YLAppleFontWeight{7, u"Medium"_s, 600}},
        {"X-DemiBold", YLAppleFontWeight{7, u"Medium"_s, 600}},
        {"X-Medium", YLAppleFontWeight{6, u"Medium"_s, 500}},
        {"X-ExtraBlack", YLAppleFontWeight{14, u"Black"_s, 900}},
        {"X-Thin", YLAppleFontWeight{2, u"Thin"_s, 100}},
        {"X-", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.font);
        const std::optional<YLAppleFontWeight> weight =
            YLAppleFontHelper::fontNameAttributeToCSSFont(QString::fromLatin1(row.font));
        // Both sides must agree on whether there is a weight; only then is it enough to test one
        // of them before reading the fields of both.
        ASSERT_EQ(weight.has_value(), row.expected.has_value());
        if (!weight)
            continue;
        EXPECT_EQ(weight->level, row.expected->level);
        EXPECT_EQ(weight->name, row.expected->name);
        EXPECT_EQ(weight->value, row.expected->value);
    }
}

} // namespace
