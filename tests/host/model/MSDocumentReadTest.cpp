/*
 * Gives the reader damaged archives and checks the error code of each refusal, then covers input
 * that opens with a warning, and finally saving. Most archives start as a valid minimal document
 * from YLSketchFileBuilder with one entry changed, so the result can be traced to that change. The
 * fallback tests write the archive to disk, read it, save it and read it again, because a value
 * the model can't interpret still has to survive the round trip. The saving tests at the end work
 * from real fixtures instead.
 */
#include "support/YLSketchFileBuilder.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSTextLayer.h"
#include "model/YLHostVersion.h"

#include "support/YLTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// The ID doubles as the name, so a test can recognise a layer by either.
QJsonObject layerJson(const QString& fileClass, const QString& id, const QJsonObject& extra = {})
{
    QJsonObject layer{
        {u"_class"_s, fileClass},
        {u"do_objectID"_s, id},
        {u"name"_s, id},
        {u"frame"_s,
         QJsonObject{{u"_class"_s, u"rect"_s}, {u"x"_s, 10}, {u"y"_s, 20}, {u"width"_s, 30}, {u"height"_s, 40}}}};
    // insert() replaces the value of a key that is already there, so extra can override a default
    // such as the name as well as add new fields.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        layer.insert(it.key(), it.value());
    return layer;
}

QByteArray fixtureBytes(const QString& name)
{
    QFile file(YLTestSupport::fixturePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct BadInputRow
{
    const char* name;
    // A function rather than ready bytes, so an archive is built when its own test runs. Otherwise
    // the inputs of many megabytes would all be built and held while the table is set up.
    std::function<QByteArray()> bytes;
    YLHostReadError::Code expected;
    // Last and with a default, so that rows which need no special limits can leave it out.
    YLHostReadOptions options = {};
    // GoogleTest looks for this function when it prints a parameter. Without it a failure would
    // show the raw bytes of the struct instead of the row's name.
    friend void PrintTo(const BadInputRow& row, std::ostream* os) { *os << row.name; }
};

class MSDocumentBadInputTest : public testing::TestWithParam<BadInputRow>
{
protected:
    void SetUp() override { YLHostVersion::setCurrent(QString::fromLatin1(YLHostVersion::kDefault)); }
};

TEST_P(MSDocumentBadInputTest, IsRefusedWithAClearError)
{
    YLHostReadError error;
    const auto document = MSDocument::readFromData(GetParam().bytes(), &error, GetParam().options);
    EXPECT_FALSE(document);
    // The code tells which check stopped the input. A null result alone would also pass if the
    // reader gave up for some unrelated reason.
    EXPECT_EQ(error.code, GetParam().expected) << error.message.toStdString();
    EXPECT_FALSE(error.message.isEmpty());
}

// Each caller sets the limit it doesn't test high enough to stay out of the way: three entries
// with a total of 1 GiB tests the count, a hundred entries with 16 MiB tests the total.
YLHostReadOptions withLimits(qint64 entries, qint64 total)
{
    YLHostReadOptions options;
    options.maxEntryCount = entries;
    options.maxTotalUncompressedSize = total;
    return options;
}

// The count and the total keep their defaults, so a row that uses this is stopped by the size of a
// single entry.
YLHostReadOptions withEntryCap(qint64 size)
{
    YLHostReadOptions options;
    options.maxEntrySize = size;
    return options;
}

// At namespace scope, so the lambdas below can use it without a capture.
const QJsonArray kOneRectangle{layerJson(u"rectangle"_s, u"R1"_s)};

// The rows go from bytes that are no archive, through broken or oversized archives, to sound
// archives with unusable contents. The expected code follows that order of checks: NotADocument,
// then CorruptArchive or TooLarge, then MalformedJson or MissingEntry.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MSDocumentBadInputTest,
    testing::Values(
        BadInputRow{"SQLiteDocument", [] { return QByteArray("SQLite format 3\0\0\0\0", 19) + QByteArray(200, 'x'); },
                    YLHostReadError::Code::SQLiteDocument},
        BadInputRow{"PlainText", [] { return QByteArray("not a document at all"); },
                    YLHostReadError::Code::NotADocument},
        BadInputRow{"Empty", [] { return QByteArray(); }, YLHostReadError::Code::NotADocument},
        BadInputRow{"TruncatedZip",
                    [] {
                        // A ZIP archive keeps its directory at the end, so the first half has lost
                        // it. With no directory to read, this is refused as no document rather
                        // than as a corrupt one.
                        const QByteArray whole = fixtureBytes(u"v139-sample-file.sketch"_s);
                        return whole.left(whole.size() / 2);
                    },
                    YLHostReadError::Code::NotADocument},
        BadInputRow{"TruncatedEntryData",
                    [] {
                        // The directory survives but points past the end of a cut-short entry.
                        QByteArray bytes = YLSketchFileBuilder::minimalDocument(146, kOneRectangle).build();
                        // Keeps the fixed 30-byte ZIP header of the first entry with 10 bytes
                        // after it, and the last 400 bytes, where the directory ends. The offsets
                        // in the directory still describe the whole archive. This needs an archive
                        // longer than 440 bytes, or nothing would be cut out.
                        return bytes.left(40) + bytes.mid(bytes.size() - 400);
                    },
                    YLHostReadError::Code::CorruptArchive},
        BadInputRow{"TooManyEntries", [] { return YLSketchFileBuilder::minimalDocument(146, kOneRectangle).build(); },
                    YLHostReadError::Code::TooLarge, withLimits(3, qint64(1) << 30)},
        BadInputRow{"DeflateBomb",
                    [] {
                        // 64 MB of spaces deflate to about 64 KB: over the 16 MB total allowed here.
                        return YLSketchFileBuilder::minimalDocument(146, kOneRectangle)
                            .add(u"images/bomb"_s, QByteArray(64 << 20, ' '))
                            .build();
                    },
                    YLHostReadError::Code::TooLarge, withLimits(100, 16 << 20)},
        BadInputRow{
            "JsonEntryOverItsCapBeforeInflating",
            [] {
                // A bomb is refused by its declared size, before a byte is inflated.
                YLSketchFileBuilder builder = YLSketchFileBuilder::minimalDocument(146, kOneRectangle);
                // The fourth value is the size the entry claims: 192 MiB and one byte, for JSON of
                // a few dozen bytes. The row passes no options, so the default limits have to
                // refuse it.
                builder.add({u"document.json"_s, R"({"_class":"document","pages":[]})", true, (qint64(192) << 20) + 1});
                return builder.build();
            },
            YLHostReadError::Code::TooLarge},
        BadInputRow{"PageOverItsCap",
                    [] {
                        // Spaces after the closing brace are valid JSON, so the page would parse.
                        // With 2 MiB of them against a cap of 1 MiB, size is the one reason to
                        // refuse it.
                        return YLSketchFileBuilder::minimalDocument(146, kOneRectangle)
                            .add(u"pages/"_s + YLSketchFileBuilder::pageId() + u".json"_s,
                                 R"({"_class":"page","layers":[]})" + QByteArray(2 << 20, ' '))
                            .build();
                    },
                    YLHostReadError::Code::TooLarge, withEntryCap(1 << 20)},
        BadInputRow{
            "SizeClaimBeyondDeflateRatio",
            [] {
                YLSketchFileBuilder builder = YLSketchFileBuilder::minimalDocument(146, kOneRectangle);
                // 100 MiB is below the size refused as TooLarge above, so another check has to
                // catch this claim. Deflate can't expand by more than about 1032 to 1, so 100 MiB
                // needs some 100 KB of compressed data, far more than this short JSON takes up.
                builder.add({u"document.json"_s, R"({"_class":"document","pages":[]})", true, qint64(100) << 20});
                return builder.build();
            },
            YLHostReadError::Code::CorruptArchive},
        BadInputRow{"StoredSizeMismatch",
                    [] {
                        YLSketchFileBuilder builder = YLSketchFileBuilder::minimalDocument(146, kOneRectangle);
                        // Stored without compression, an entry must have the same size packed and
                        // unpacked. It claims 10 bytes while the JSON is longer, so the two sizes
                        // contradict each other.
                        builder.add({u"document.json"_s, R"({"_class":"document","pages":[]})", false, 10});
                        return builder.build();
                    },
                    YLHostReadError::Code::CorruptArchive},
        BadInputRow{"WrongChecksum",
                    [] {
                        YLSketchFileBuilder builder = YLSketchFileBuilder::minimalDocument(146, kOneRectangle);
                        // With -1 there is no false claim about the size, which leaves the
                        // checksum as the one thing that is wrong. The data inflates to good JSON,
                        // so just a comparison of checksums can find it.
                        builder.add({u"document.json"_s, R"({"_class":"document","pages":[]})", true, -1, true});
                        return builder.build();
                    },
                    YLHostReadError::Code::CorruptArchive},
        BadInputRow{"MalformedDocumentJson",
                    [] {
                        // The archive is sound here and the text stops after a comma, so the code
                        // changes from CorruptArchive to MalformedJson.
                        return YLSketchFileBuilder::minimalDocument(146, kOneRectangle)
                            .add(u"document.json"_s, R"({"_class":"document",)")
                            .build();
                    },
                    YLHostReadError::Code::MalformedJson},
        BadInputRow{"MalformedPageJson",
                    [] {
                        // The array is closed by a brace. One broken page refuses the whole
                        // document, rather than opening it with that page left out.
                        return YLSketchFileBuilder::minimalDocument(146, kOneRectangle)
                            .add(u"pages/"_s + YLSketchFileBuilder::pageId() + u".json"_s,
                                 "{\"_class\":\"page\",\"layers\":[}")
                            .build();
                    },
                    YLHostReadError::Code::MalformedJson},
        BadInputRow{"LargePageOfZeros",
                    [] {
                        // Refused from its first bytes, before it is inflated whole.
                        return YLSketchFileBuilder::minimalDocument(146, kOneRectangle)
                            .add(u"pages/"_s + YLSketchFileBuilder::pageId() + u".json"_s, QByteArray(4 << 20, '\0'))
                            .build();
                    },
                    YLHostReadError::Code::MalformedJson},
        BadInputRow{"DocumentNotAnObject",
                    [] {
                        // This parses without an error, but the top value is an array. Valid JSON
                        // is not enough, the entry must hold an object.
                        return YLSketchFileBuilder::minimalDocument(146, kOneRectangle)
                            .add(u"document.json"_s, "[1,2]")
                            .build();
                    },
                    YLHostReadError::Code::MalformedJson},
        BadInputRow{"PageFileNotAPage",
                    [] {
                        // An unknown class is tolerated for a layer, but the entry a page
                        // reference points to has to be a page.
                        return YLSketchFileBuilder::minimalDocument(146, kOneRectangle)
                            .add(u"pages/"_s + YLSketchFileBuilder::pageId() + u".json"_s,
                                 R"({"_class":"group","layers":[]})")
                            .build();
                    },
                    YLHostReadError::Code::MalformedJson},
        BadInputRow{"NestedTooDeeply",
                    [] {
                        // A broken user.json alone doesn't refuse a document, as a later test
                        // shows, so the 5000 levels in document.json are what must be refused. The
                        // 200000 levels in user.json check that such depth doesn't exhaust the
                        // stack on the way.
                        return YLSketchFileBuilder::minimalDocument(146, kOneRectangle)
                            .add(u"user.json"_s, QByteArray(200000, '[') + QByteArray(200000, ']'))
                            .add(u"document.json"_s, "{\"_class\":\"document\",\"x\":" + QByteArray(5000, '[') +
                                                         QByteArray(5000, ']') + "}")
                            .build();
                    },
                    YLHostReadError::Code::MalformedJson},
        BadInputRow{"MissingPageFile",
                    [] {
                        // document.json still refers to the page, so the reference leads nowhere.
                        // That is an error, not a document with one page fewer.
                        return YLSketchFileBuilder::minimalDocument(146, kOneRectangle)
                            .remove(u"pages/"_s + YLSketchFileBuilder::pageId() + u".json"_s)
                            .build();
                    },
                    YLHostReadError::Code::MissingEntry},
        BadInputRow{
            "MissingDocumentJson",
            [] { return YLSketchFileBuilder::minimalDocument(146, kOneRectangle).remove(u"document.json"_s).build(); },
            YLHostReadError::Code::MissingEntry}),
    [](const testing::TestParamInfo<BadInputRow>& row) { return std::string(row.param.name); });

TEST(MSDocumentReadTest, MissingFileCannotBeOpened)
{
    YLHostReadError error;
    EXPECT_FALSE(MSDocument::readFromFile(QDir(YLTestSupport::homePath()).filePath(u"absent.sketch"_s), &error));
    // A path that can't be opened has a code of its own, so a caller can tell it from a file with
    // the wrong contents.
    EXPECT_EQ(error.code, YLHostReadError::Code::CannotOpen);
}

TEST(MSDocumentReadTest, SQLiteFileIsRefusedAsTooOld)
{
    const QString path = QDir(YLTestSupport::homePath()).filePath(u"old.sketch"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length 16 includes the zero byte that ends the signature; without a length the text
    // would stop before it. With the padding the file has 16 + 4080 = 4096 bytes.
    file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'));
    // Closing writes out what QFile still holds in its buffer. Without it the reader could find an
    // empty file and give a different code.
    file.close();
    YLHostReadError error;
    EXPECT_FALSE(MSDocument::readFromFile(path, &error));
    EXPECT_EQ(error.code, YLHostReadError::Code::SQLiteDocument);
    EXPECT_TRUE(error.message.contains(u"43"_s)) << error.message.toStdString();
}

// Fallbacks: the document opens, says what it did, and saves without losing what it kept.
class MSDocumentFallbackTest : public testing::Test
{
protected:
    void SetUp() override { YLHostVersion::setCurrent(QString::fromLatin1(YLHostVersion::kDefault)); }

    std::unique_ptr<MSDocument> read(const YLSketchFileBuilder& builder)
    {
        YLHostReadError error;
        // Goes through a real file, so these tests cover opening by path as well as the parsing.
        auto document = MSDocument::readFromFile(builder.writeTo(u"input.sketch"_s), &error);
        EXPECT_TRUE(document) << error.message.toStdString();
        return document;
    }

    // The name is fixed, so a second save in the same test replaces the first. A failed read shows
    // up as null, which the caller has to check.
    std::unique_ptr<MSDocument> saveAndRead(const MSDocument& document)
    {
        const QString path = QDir(YLTestSupport::homePath()).filePath(u"saved.sketch"_s);
        QString error;
        EXPECT_TRUE(document.writeToFile(path, &error)) << error.toStdString();
        return MSDocument::readFromFile(path);
    }
};

TEST_F(MSDocumentFallbackTest, UnknownLayerClassIsKeptAsAnOpaqueLayer)
{
    // A class the model doesn't know, with a value nested two levels down, to show that the whole
    // object is kept and not just its top keys.
    const QJsonObject future = layerJson(u"hologram"_s, u"H1"_s, {{u"beam"_s, QJsonObject{{u"power"_s, 9.75}}}});
    const auto document = read(YLSketchFileBuilder::minimalDocument(146, {future, layerJson(u"oval"_s, u"O1"_s)}));
    ASSERT_TRUE(document);
    const auto layers = document->pages().first()->layers();
    ASSERT_EQ(layers.size(), 2);
    EXPECT_EQ(layers[0]->className(), u"MSLayer"_s);
    EXPECT_FALSE(layers[0]->isKindOfClass(u"MSStyledLayer"_s));
    // The class name from the file is kept next to the model's class, since saving has to write it
    // back.
    EXPECT_EQ(layers[0]->fileClass(), u"hologram"_s);
    EXPECT_EQ(layers[1]->className(), u"MSOvalShape"_s);
    EXPECT_TRUE(document->warnings().join(u'\n').contains(u"hologram"_s));

    const auto saved = saveAndRead(*document);
    ASSERT_TRUE(saved);
    // 9.75 has an exact binary form, so a difference here would be a lost value and not rounding.
    EXPECT_DOUBLE_EQ(saved->pages().first()->layers()[0]->json()["beam"]["power"].toDouble(), 9.75);
}

TEST_F(MSDocumentFallbackTest, UnsafePageReferenceIsSavedUnderASafeName)
{
    YLSketchFileBuilder builder = YLSketchFileBuilder::minimalDocument(146, {layerJson(u"rectangle"_s, u"R1"_s)});
    // The same page, referenced through a path that climbs out of the archive's folder.
    const QString evil = u"pages/../../evil"_s;
    QJsonObject document{
        {u"_class"_s, u"document"_s},
        {u"do_objectID"_s, u"D1"_s},
        {u"pages"_s, QJsonArray{QJsonObject{{u"_class"_s, u"MSJSONFileReference"_s}, {u"_ref"_s, evil}}}}};
    builder.addJson(u"document.json"_s, document);
    // The page is stored under the very name the reference uses, so it can be found by comparing
    // names, without resolving the dots.
    builder.addJson(evil + u".json"_s, QJsonObject{{u"_class"_s, u"page"_s},
                                                   {u"do_objectID"_s, u"P1"_s},
                                                   {u"name"_s, u"Evil"_s},
                                                   {u"layers"_s, QJsonArray()}});
    builder.add(u"../outside.png"_s, "png");
    const auto opened = read(builder);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->pages().first()->name(), u"Evil"_s);
    // Left out of the entries, so that saving doesn't copy the name into the new archive.
    EXPECT_FALSE(opened->documentData()->otherEntries().contains(u"../outside.png"_s));
    // Two separate things are wrong, the page reference and the image entry, hence at least two
    // warnings.
    EXPECT_GE(opened->warnings().size(), 2);

    const auto saved = saveAndRead(*opened);
    ASSERT_TRUE(saved);
    const QString ref = saved->documentData()->json()["pages"].at(0)["_ref"].toString();
    // The dots are gone and the last part of the path stays: "pages/../../evil" becomes
    // "pages/evil".
    EXPECT_EQ(ref, u"pages/evil"_s);
    EXPECT_EQ(saved->pages().first()->name(), u"Evil"_s);
    // No warnings on the second read means that the saved copy needs no more repair.
    EXPECT_TRUE(saved->warnings().isEmpty()) << saved->warnings().join(u'\n').toStdString();
}

TEST_F(MSDocumentFallbackTest, ArchivedTextOfOldHostsIsMarkedUnreadable)
{
    const QJsonObject archived{
        {u"_class"_s, u"MSAttributedString"_s},
        {u"archivedAttributedString"_s, QJsonObject{{u"_archive"_s, u"YnBsaXN0MDDUAQIDBAUGBwpYJHZlcnNpb24="_s}}}};
    const auto document = read(
        YLSketchFileBuilder::minimalDocument(93, {layerJson(u"text"_s, u"T1"_s, {{u"attributedString"_s, archived}})}));
    ASSERT_TRUE(document);
    // The lists returned here are temporary, but the document keeps the layer alive, so the raw
    // pointer stays good as long as document does.
    auto* text = dynamic_cast<MSTextLayer*>(document->pages().first()->layers().first().get());
    ASSERT_TRUE(text);
    // The string below is empty as well, so this flag is what separates text that couldn't be read
    // from a layer without text.
    EXPECT_TRUE(text->isTextUnreadable());
    EXPECT_EQ(text->stringValue(), QString());
    EXPECT_TRUE(document->warnings().join(u'\n').contains(u"text layer"_s));
    // The archived text is still saved as it was.
    const auto saved = saveAndRead(*document);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pages().first()->layers().first()->json()["attributedString"].toJsonValue(), QJsonValue(archived));
}

TEST_F(MSDocumentFallbackTest, LoneSurrogateEscapesReadAsTheReplacementCharacter)
{
    // Pairs the escape as it stands in the JSON with the name the model should give.
    struct Row
    {
        const char* escaped; // as written in the page's JSON
        QString name;
    };
    const QString replacement(QChar(0xFFFD));
    // A surrogate without its partner becomes U+FFFD, one for each. A proper pair is left alone:
    // d83d and de00 give 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. In the row with two backslashes
    // the first escapes the second, so the rest is plain text and must not change. The last row
    // checks that the escape after a lone surrogate is still read.
    const Row rows[] = {
        {R"(\ud800)", replacement},
        {R"(a\ud83d)", u"a"_s + replacement},
        {R"(\udc00b)", replacement + u"b"_s},
        {R"(\uD800\uD800)", replacement + replacement},
        {R"(\ud83d\ude00)", u"\U0001F600"_s},
        {R"(\\ud800)", uR"(\ud800)"_s},
        {R"(\ud800\n)", replacement + u"\n"_s},
    };
    QByteArray layers;
    for (int i = 0; i < int(std::size(rows)); ++i) {
        // Built by hand as bytes, because the escapes must reach the reader exactly as written and
        // a JSON writer would choose its own form. The R before the closing parenthesis belongs to
        // the ID, so the layers are R0 to R6.
        layers += (i ? "," : "") + QByteArray(R"({"_class":"rectangle","do_objectID":"R)") + QByteArray::number(i) +
                  R"(","name":")" + rows[i].escaped + R"("})";
    }
    const QByteArray page = R"({"_class":"page","do_objectID":")" + YLSketchFileBuilder::pageId().toUtf8() +
                            R"(","name":"P","layers":[)" + layers + "]}";
    const auto document = read(YLSketchFileBuilder::minimalDocument(146, {}).add(
        u"pages/"_s + YLSketchFileBuilder::pageId() + u".json"_s, page));
    ASSERT_TRUE(document);
    const auto read = document->pages().first()->layers();
    ASSERT_EQ(read.size(), qsizetype(std::size(rows)));
    for (int i = 0; i < int(std::size(rows)); ++i)
        EXPECT_EQ(read[i]->name(), rows[i].name) << rows[i].escaped;
}

TEST_F(MSDocumentFallbackTest, MalformedUserSettingsAreKeptAsTheyWere)
{
    const auto document = read(YLSketchFileBuilder::minimalDocument(146, {}).add(u"user.json"_s, "{broken"));
    ASSERT_TRUE(document);
    // Unlike document.json, user.json isn't needed to build the pages, so damage there is a
    // warning and not a refusal.
    EXPECT_TRUE(document->warnings().join(u'\n').contains(u"user.json"_s));
    const auto saved = saveAndRead(*document);
    ASSERT_TRUE(saved);
    // Compared as bytes, since text that doesn't parse can't be written out again from parsed
    // values.
    EXPECT_EQ(saved->documentData()->dataForEntry(u"user.json"_s), QByteArray("{broken"));
}

} // namespace

namespace {

TEST(MSDocumentSaveTest, SavingOverItsOwnFileKeepsTheOtherEntries)
{
    const QString path = QDir(YLTestSupport::homePath()).filePath(u"own.sketch"_s);
    ASSERT_TRUE(QFile::copy(YLTestSupport::fixturePath(u"v121-travel-app.sketch"_s), path));
    // QFile::copy also copies the permissions, so a read-only fixture would give a copy that can't
    // be saved over.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const auto document = MSDocument::readFromFile(path);
    ASSERT_TRUE(document);
    const QStringList entries = document->documentData()->otherEntries();
    // Without other entries the loop at the end would check nothing and the test would pass for no
    // reason.
    ASSERT_FALSE(entries.isEmpty());
    // Read before the save, because afterwards the path holds the new file and there is nothing
    // left to compare with.
    QList<QByteArray> before;
    for (const QString& entry : entries)
        before.append(document->documentData()->dataForEntry(entry));
    // The change proves that the file was really written again, and not just left as it was.
    document->pages().first()->layerAtIndex(0)->setName(u"Saved in place"_s);

    QString error;
    // Source and destination are the same file, so the entries to be copied must be read before
    // the old contents are gone.
    ASSERT_TRUE(document->writeToFile(path, &error)) << error.toStdString();
    const auto reread = MSDocument::readFromFile(path);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->pages().first()->layerAtIndex(0)->name(), u"Saved in place"_s);
    for (int i = 0; i < entries.size(); ++i)
        EXPECT_EQ(reread->documentData()->dataForEntry(entries[i]), before[i]) << entries[i].toStdString();
}

TEST(MSDocumentSaveTest, UnwritableDestinationIsAnError)
{
    const auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s));
    ASSERT_TRUE(document);
    QString error;
    // The folder doesn't exist, and the save must report that rather than create it.
    EXPECT_FALSE(
        document->writeToFile(QDir(YLTestSupport::homePath()).filePath(u"missing-folder/out.sketch"_s), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
