/*
 * Pins down the exact bytes that YLDesignDataWriter produces, from single strings and numbers up
 * to whole artboard records. Exact bytes matter because the content hash is taken over such text,
 * so a different escape or number form would change hashes without any change in the design. The
 * early tests feed one value to a writer and take its buffer; the later ones fill records and
 * serialize them. The last one compares the direct hashed form with the slower route of cloning
 * the record without ids and writing the clone.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerHQSlice.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadHelper.h"

#include <QJsonDocument>

#include <limits>

namespace {

using Escaping = YLDesignDataWriter::Escaping;

// The result includes the surrounding quotes, which is why the expected texts below carry them
// too.
QByteArray textOf(const QString& text, Escaping escaping)
{
    YLDesignDataWriter writer(escaping);
    writer.value(text);
    return writer.take();
}

// The template keeps the argument's own type, so a float is written as a float and not first
// widened to double.
template <typename Number> QByteArray numberOf(Number number)
{
    YLDesignDataWriter writer;
    writer.value(number);
    return writer.take();
}

TEST(YLDesignDataWriterTest, EscapesTextTheSameWayEveryTime)
{
    struct Row
    {
        const char* name;
        QString text;
        const char* utf8;
        const char* ascii;
    };
    // Slashes, quotes and control characters are escaped in both modes; the modes differ only for
    // text beyond ASCII. The emoji is a surrogate pair: four bytes in UTF-8 mode, two escapes in
    // ASCII mode. A lone surrogate has no valid UTF-8 form, so it is escaped in both. In the long
    // rows the slash is at index 10, inside the second block of eight, and the accented letter at
    // index 7, the last unit of the first. The expected literal there is split because the letters
    // after the hex escape would be read as part of it.
    const QList<Row> rows{
        {"Slash", QStringLiteral("a/b\\c"), "\"a\\/b\\\\c\"", "\"a\\/b\\\\c\""},
        {"QuoteAndControls", QStringLiteral("\"\n\t\x01"), "\"\\\"\\n\\t\\u0001\"", "\"\\\"\\n\\t\\u0001\""},
        {"Chinese", QStringLiteral("底部"), "\"\xe5\xba\x95\xe9\x83\xa8\"", "\"\\u5e95\\u90e8\""},
        {"Emoji", QStringLiteral("A😀"), "\"A\xf0\x9f\x98\x80\"", "\"A\\ud83d\\ude00\""},
        {"LoneSurrogate", QString(QChar(0xD800)), "\"\\ud800\"", "\"\\ud800\""},
        // Long texts are copied eight units at a time up to the first unit that needs care.
        {"LongPlain", QStringLiteral("Artboard-Name-01"), "\"Artboard-Name-01\"", "\"Artboard-Name-01\""},
        {"LongWithSlashInSecondBlock", QStringLiteral("abcdefghij/klmnopq"), "\"abcdefghij\\/klmnopq\"",
         "\"abcdefghij\\/klmnopq\""},
        {"LongWithControlAtTheEnd", QStringLiteral("abcdefgh\x7f\x1f"), "\"abcdefgh\x7f\\u001f\"",
         "\"abcdefgh\x7f\\u001f\""},
        {"LongWithWideUnits", QStringLiteral("abcdefg\u00e9abcdefgh\u5e95"),
         "\"abcdefg\xc3\xa9"
         "abcdefgh\xe5\xba\x95\"",
         "\"abcdefg\\u00e9abcdefgh\\u5e95\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(textOf(row.text, Escaping::Utf8), QByteArray(row.utf8));
        EXPECT_EQ(textOf(row.text, Escaping::Ascii), QByteArray(row.ascii));
    }
}

TEST(YLDesignDataWriterTest, WritesNumbersInTheirShortestExactForm)
{
    EXPECT_EQ(numberOf(10.0), "10");
    EXPECT_EQ(numberOf(0.1), "0.1");
    EXPECT_EQ(numberOf(-2.5), "-2.5");
    // Shortest means the fewest digits that read back as the same double; rounding this one to
    // 10.4 would name another value.
    EXPECT_EQ(numberOf(10.399999999999977), "10.399999999999977");
    // The sign of a negative zero is dropped, so it gives the same bytes as a plain zero.
    EXPECT_EQ(numberOf(-0.0), "0");
    // Single-precision values keep their own shortest form.
    EXPECT_EQ(numberOf(0.1f), "0.1");
    // Widened to double, this value would be written as 375.29998779296875.
    EXPECT_EQ(numberOf(375.3f), "375.3");
    EXPECT_EQ(numberOf(-1), "-1");
    // Whole numbers are integers, never in the exponent form that would be shorter.
    EXPECT_EQ(numberOf(99999.0), "99999");
    EXPECT_EQ(numberOf(-99999.0), "-99999");
    // The shortest form would be 1e+05, five characters against six, so this is where the
    // whole-number rule starts to matter; 99999 above is the last value below that point.
    EXPECT_EQ(numberOf(100000.0), "100000");
    EXPECT_EQ(numberOf(-100000.0), "-100000");
    EXPECT_EQ(numberOf(120000.0), "120000");
    EXPECT_EQ(numberOf(3e9), "3000000000");
    // This is 2^53, the largest magnitude that is still written as an integer.
    EXPECT_EQ(numberOf(9007199254740992.0), "9007199254740992");
    EXPECT_EQ(numberOf(-9007199254740992.0), "-9007199254740992");
    EXPECT_EQ(numberOf(1024.0f), "1024");
    EXPECT_EQ(numberOf(1e7f), "10000000");
    // Past 2^53 a double no longer holds every whole number: its shortest form stays.
    EXPECT_EQ(numberOf(1e20), "1e+20");
    // JSON has no form for these.
    EXPECT_EQ(numberOf(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(numberOf(std::numeric_limits<double>::infinity()), "0");
}

// Covers the difference between unset and empty: content_hash and pageName are never set and do
// not appear, while the empty list of flows is written as [] and the empty slice as "".
TEST(YLDesignDataWriterTest, WritesFieldsInDeclaredOrderAndLeavesUnsetOnesOut)
{
    YLModelArtboardData data;
    data.name = QStringLiteral("Home");
    data.artboardID = QStringLiteral("A1");
    // A negative count is written like any other number and not taken as a sign for unset.
    data.slicesCount = -1;
    data.flows = QList<YLModelArtboardFlow>();
    auto root = std::make_shared<YLModelLayerData>();
    root->slice = QString();
    root->children = QList<YLModelLayerDataPtr>();
    data.layers = root;

    // The name is assigned before the id but comes after it in the text, so the order follows the
    // record and not the assignments. The flags appear although nothing set them.
    EXPECT_EQ(data.toJSONString(),
              QByteArray(R"({"artboardID":"A1","name":"Home","slicesCount":-1,"isUploadHDDesign":false,)"
                         R"("isUploadHightQuality":false,"isUploadHightQualitySlice":false,"markExtraArea":false,)"
                         R"("layers":{"slice":"","children":[]},"flows":[]})"));
    // The literal above fixes the bytes; this confirms that they also parse as JSON.
    EXPECT_FALSE(QJsonDocument::fromJson(data.toJSONString()).isNull());
}

TEST(YLDesignDataWriterTest, HighQualitySliceKeepsItsScaleLabelsInOrder)
{
    YLModelLayerHQSlice slice;
    // The labels are held as a list of pairs because their order must survive: "@2x" stays ahead
    // of "@1x", where a QJsonObject would sort its keys. Each address becomes a small object with
    // a url field.
    slice.bitmapURL = QList<QPair<QString, QString>>{{QStringLiteral("@2x"), QStringLiteral("https://cdn/a.png")},
                                                     {QStringLiteral("@1x"), QStringLiteral("https://cdn/b.png")}};
    slice.realSliceWidth = 20.5f;
    EXPECT_EQ(
        YLDesignDataWriter::toJSON(slice),
        QByteArray(
            R"({"bitmapURL":{"@2x":{"url":"https:\/\/cdn\/a.png"},"@1x":{"url":"https:\/\/cdn\/b.png"}},"realSliceWidth":20.5})"));
}

// The hashed text is written straight from the records; it must stay what the copy without ids gives,
// or every stored content hash would change.
TEST(YLDesignDataWriterTest, TheHashedFormIsWhatTheCopyWithoutIdsWrites)
{
    // Builds a layer that mixes fields the hash must ignore, such as the id and the symbol id
    // derived from it, with content that it must keep, such as the name, opacity and width.
    auto layer = [](const QString& id, const QString& name) {
        auto record = std::make_shared<YLModelLayerData>();
        record->basic = YLModelLayerBasic{};
        record->basic->id = id;
        record->basic->symbolId = id + QStringLiteral("-symbol");
        record->basic->libraryName = QStringLiteral("Library");
        record->basic->name = name;
        record->basic->opacity = 0.5;
        record->bounds = YLModelLayerBound{};
        record->bounds->width = 10.25;
        return record;
    };
    YLModelArtboardData data;
    data.content_hash = QStringLiteral("left out of the copy");
    data.artboardID = QStringLiteral("A1");
    data.pageName = QStringLiteral("第一页");
    data.name = QStringLiteral("Home/Detail");
    data.slicesCount = 2;
    data.isUploadHightQuality = true;
    data.flows = QList<YLModelArtboardFlow>();
    auto root = layer(QStringLiteral("A1"), QStringLiteral("Home"));
    // The slice and URL texts contain the artboard id, so leaving either in the hashed text would
    // trip the check for "A1" below.
    root->slice = QStringLiteral("A1_slice");
    root->URL = QStringLiteral("A1_URL");
    root->sharedStyle =
        YLModelLayerSharedStyle{QStringLiteral("S1"), QStringLiteral("Style"), QStringLiteral("LayerStyle")};
    // An empty list of children differs from an unset one in the output, so both routes have to
    // treat it alike.
    auto emptyGroup = layer(QStringLiteral("G1"), QStringLiteral("Empty"));
    emptyGroup->children = QList<YLModelLayerDataPtr>();
    // A layer without basic data still has a child, so the walk must go on below it.
    auto withoutBasic = std::make_shared<YLModelLayerData>();
    withoutBasic->children = QList<YLModelLayerDataPtr>{layer(QStringLiteral("T1"), QStringLiteral("底部 😀"))};
    // The null entry checks that both routes handle a missing child in the same way.
    root->children = QList<YLModelLayerDataPtr>{emptyGroup, withoutBasic, nullptr};
    data.layers = root;
    YLModelArtboardData withoutLayers = data;
    // Layers are set here, but to a null pointer, which is a different case from never being set.
    withoutLayers.layers = YLModelLayerDataPtr();

    const struct
    {
        const char* name;
        YLModelArtboardData data;
    } rows[] = {{"Everything", data}, {"NullLayers", withoutLayers}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The text passed in must leave no trace in the result; the exact comparison below would
        // fail if it did.
        const QByteArray hashed = row.data.toHashedJSONString(QByteArray("stale"));
        // The clone is written with ASCII escaping, as that is the form the hash is taken over.
        EXPECT_EQ(hashed, YLDesignUploadHelper::cloneArtboardData(row.data).toJSONString(Escaping::Ascii));
        EXPECT_FALSE(hashed.contains("A1"));
        // This is the escape of the first character of the page name, so the name is still part of
        // the hashed text and is escaped as ASCII.
        EXPECT_TRUE(hashed.contains("\\u7b2c"));
    }
}

} // namespace
