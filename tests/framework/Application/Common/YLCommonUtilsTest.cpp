/*
 * Pins the results of the YLCommonUtils helpers with fixed inputs and outputs: digests and ids,
 * JSON text, URL components, and the sorting of items into pages. Apart from the case that opens
 * addresses, the tests call static helpers and compare what they return, so they do not depend on
 * each other's order. Opening an address goes through the shared YLBrowser instance, which that
 * test replaces and then resets. The group cases share one constant tree and build their items
 * with a small helper. A changed digest or key here means that ids and paths derived earlier no
 * longer match.
 */
#include "Application/Common/YLCommonUtils.h"

#include "YLCore/YLBrowser.h"

#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// --- Digests and identifiers ----------------------------------------------------------------------

TEST(YLCommonUtilsTest, DigestsAsManyUtf8BytesAsTheTextHasUtf16Units)
{
    struct Row
    {
        const char* name;
        QString text;
        const char* digest;
    };
    // The helper counts UTF-16 units but digests that many bytes of the UTF-8 form, so text beyond
    // ASCII is cut short. 中文 has two units and six bytes, and just E4 B8 reach the SHA-1; Aé has
    // two units and three bytes, and 41 C3 are used. ASCII text is digested whole, and a null
    // string gives the SHA-1 of no bytes.
    const Row rows[] = {
        {"Ascii", u"abc"_s, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"ChineseTakesTwoOfSixBytes", u"中文"_s, "d14fd5e026399bf28fec49eb4468fe0c2d36b760"},
        {"NonBmpTakesTwoOfFourBytes", u"😀"_s, "a7a0a1687c49ddb64ba33c762c8b12cd2fd99ca7"},
        {"AccentTakesTheFirstTwoBytes", u"Aé"_s, "dc808cb982dda3f39e1d04babb949f97239cecb2"},
        {"Empty", QString(), "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(YLCommonUtils::stringHashDigest(row.text), QString::fromLatin1(row.digest));
    }
}

// With the flag off the object id comes back unchanged, even for a null name. With it on the
// result is a 40-digit digest that depends on the name, so one object id under two names gives two
// ids.
TEST(YLCommonUtilsTest, ClientIdsAreTheObjectIdUnlessIdentifiedByName)
{
    EXPECT_EQ(YLCommonUtils::formartIdWithIdentify(u"Shop.sketch"_s, u"5A6B"_s, false), u"5A6B"_s);
    EXPECT_EQ(YLCommonUtils::formartIdWithIdentify(QString(), u"5A6B"_s, false), u"5A6B"_s);
    EXPECT_EQ(YLCommonUtils::formartIdWithIdentify(u"Shop.sketch"_s, u"5A6B"_s, true),
              u"80bf3b7e6e49c8c9e057d892111e091fdbb72ee2"_s);
    EXPECT_NE(YLCommonUtils::formartIdWithIdentify(u"Cart.sketch"_s, u"5A6B"_s, true),
              YLCommonUtils::formartIdWithIdentify(u"Shop.sketch"_s, u"5A6B"_s, true));
}

TEST(YLCommonUtilsTest, TheContentHashOfDataIsFixedAndFortyHexDigits)
{
    EXPECT_EQ(YLCommonUtils::computeHashForData(QByteArray()), u"9eb0c634931cbb124f70cd4018c2cd3ef0a5bd6b"_s);
    EXPECT_EQ(YLCommonUtils::computeHashForData("abc"), u"895c8f6718ceeff5851f400c032366bf834b8f27"_s);
    EXPECT_EQ(YLCommonUtils::generateOSSImageDir("abc"), u"qiro/sketch/895c8f6718ceeff5851f400c032366bf834b8f27"_s);
    const QRegularExpression shape(u"^[0-9a-f]{40}$"_s);
    EXPECT_TRUE(shape.match(YLCommonUtils::computeHashForData(QByteArray(100000, '\0'))).hasMatch());
    EXPECT_NE(YLCommonUtils::computeHashForData("abd"), YLCommonUtils::computeHashForData("abc"));
    // Large data takes the path that runs both digests at once.
    EXPECT_EQ(YLCommonUtils::computeHashForData(QByteArray(5 << 20, '\0')),
              u"0190dd21cdcd757dc30c97d7adee4af55e186fa2"_s);
    // Either side of the size from which the digests run side by side, on bytes that are not all alike.
    for (const qsizetype size : {(qsizetype(256) << 10) - 1, qsizetype(256) << 10, (qsizetype(1) << 20) + 3}) {
        QByteArray data(size, Qt::Uninitialized);
        // The product repeats after 256 bytes while the shifted index changes every 512, so one
        // 512-byte stretch is not a copy of the next.
        for (qsizetype i = 0; i < size; ++i)
            data[i] = char((i * 131) ^ (i >> 9));
        // Rebuilds the expected value step by step: the first 16 bytes of the SHA-256 as 32 hex
        // digits, then the 32 digits of the MD5, then the SHA-1 of those 64 characters. The order
        // and the cut are part of the result, so changing either gives the same data another hash.
        const QByteArray text = QCryptographicHash::hash(data, QCryptographicHash::Sha256).left(16).toHex() +
                                QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
        EXPECT_EQ(YLCommonUtils::computeHashForData(data),
                  QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex()))
            << size;
    }
}

TEST(YLCommonUtilsTest, SourceFileKeysCarryTheLocalDateAndAnUpperCaseUuid)
{
    // One minute before midnight tells a local date from a UTC one: five hours behind UTC, the
    // same moment is already 6 March in UTC, and a key built from that would name the wrong day.
    const QDateTime now(QDate(2026, 3, 5), QTime(23, 59), Qt::LocalTime);
    EXPECT_EQ(YLCommonUtils::getSourceFileSaveKey(now, u"ABC"_s), u"preview/sketchSource/2026-03-05/ABC"_s);

    const QRegularExpression uuid(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s);
    EXPECT_TRUE(uuid.match(YLCommonUtils::uuid()).hasMatch()) << YLCommonUtils::uuid().toStdString();
    const QString key = YLCommonUtils::getSourceFileSaveKey();
    EXPECT_TRUE(key.startsWith(u"preview/sketchSource/%1/"_s.arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s))))
        << key.toStdString();
    // Sections count from zero, so section 3 is what follows preview, sketchSource and the date.
    EXPECT_TRUE(uuid.match(key.section(u'/', 3)).hasMatch()) << key.toStdString();
}

TEST(YLCommonUtilsTest, PluginCodesHaveTheShapeOfAUuidAndDoNotRepeat)
{
    const QRegularExpression shape(u"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"_s);
    QSet<QString> codes;
    for (int i = 0; i < 200; ++i) {
        const QString code = YLCommonUtils::generateUUID();
        ASSERT_TRUE(shape.match(code).hasMatch()) << code.toStdString();
        // The positions count from one, hence the subtraction: the hyphens sit at indexes 8, 13,
        // 18 and 23.
        for (int position : {9, 14, 19, 24})
            EXPECT_EQ(code[position - 1], u'-');
        codes.insert(code);
    }
    // The set drops duplicates, so a size of 200 means that no code came twice.
    EXPECT_EQ(codes.size(), 200);
}

TEST(YLCommonUtilsTest, TimestampedNamesAreNotPadded)
{
    struct Row
    {
        QTime time;
        const char* name;
    };
    // Month, day, hour and minute carry no leading zeros: 09:05 becomes 95, and midnight becomes
    // 00, one digit for the hour and one for the minute.
    const Row rows[] = {{QTime(14, 30), "Shop_2026_3_5_1430.sketch"},
                        {QTime(9, 5), "Shop_2026_3_5_95.sketch"},
                        {QTime(0, 0), "Shop_2026_3_5_00.sketch"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(YLCommonUtils::genSketchNameForQiro(u"Shop"_s, QDateTime(QDate(2026, 3, 5), row.time, Qt::LocalTime)),
                  QString::fromLatin1(row.name));
    }
}

// --- JSON text ----------------------------------------------------------------------------------

TEST(YLCommonUtilsTest, WritesIndentedJsonAndReadsAnyJsonValue)
{
    const QJsonObject dictionary{{u"name"_s, u"中文"_s}, {u"list"_s, QJsonArray{1, 2}}};
    const std::optional<QString> text = YLCommonUtils::dictionaryToJSON(dictionary);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(u'\n'));
    // Parsed back instead of compared as text, so the test does not depend on the indent width or
    // the order of the keys.
    EXPECT_EQ(YLCommonUtils::jsonToObject(*text).toObject(), dictionary);
    const std::optional<QString> array = YLCommonUtils::arrayToJSON(QJsonArray{u"a"_s, true});
    ASSERT_TRUE(array.has_value());
    EXPECT_EQ(YLCommonUtils::jsonToObject(*array).toArray(), (QJsonArray{u"a"_s, true}));

    // JSON has no notation for NaN or infinity, so the writers return no text at all, even when
    // the number sits in an object nested in an array.
    EXPECT_FALSE(YLCommonUtils::dictionaryToJSON({{u"n"_s, std::nan("")}}).has_value());
    EXPECT_FALSE(YLCommonUtils::arrayToJSON(QJsonArray{QJsonObject{{u"n"_s, INFINITY}}}).has_value());

    EXPECT_EQ(YLCommonUtils::jsonToObject(u"\"text\""_s).toString(), u"text"_s);
    EXPECT_EQ(YLCommonUtils::jsonToObject(u" 42 "_s).toDouble(), 42);
    EXPECT_TRUE(YLCommonUtils::jsonToObject(u"null"_s).isNull());
    // Undefined marks text that failed to parse and stays distinct from null, which is a valid
    // value. The text 1,2 must fail too, although it would become a valid array if it were merely
    // wrapped in brackets.
    for (const QString& bad : {u""_s, u"{"_s, u"1,2"_s, u"] , ["_s, u"<html>"_s})
        EXPECT_TRUE(YLCommonUtils::jsonToObject(bad).isUndefined()) << bad.toStdString();
}

// --- URL components ----------------------------------------------------------------------------

TEST(YLCommonUtilsTest, EncodesUriComponentsKeepingTheQuerySet)
{
    struct Row
    {
        QString text;
        const char* encoded;
    };
    const Row rows[] = {
        {u"a/b?c=d&e"_s, "a/b?c=d&e"}, {u"a b"_s, "a%20b"},
        {u"#%[]"_s, "%23%25%5B%5D"},   {u"-._~!$'()*+,;:@"_s, "-._~!$'()*+,;:@"},
        {u"中"_s, "%E4%B8%AD"},        {u"\"<>"_s, "%22%3C%3E"},
    };
    // Each row is checked in both directions. The percent sign has to be escaped as %25, or
    // decoding could not tell it from the start of an escape.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.encoded);
        EXPECT_EQ(YLCommonUtils::encodeURIComponent(row.text), QString::fromLatin1(row.encoded));
        EXPECT_EQ(YLCommonUtils::decodeURIComponent(QString::fromLatin1(row.encoded)), row.text);
    }
    // A plus sign does not stand for a blank here: it passes through decoding unchanged, and %2B
    // yields one as well.
    EXPECT_EQ(YLCommonUtils::decodeURIComponent(u"a+b%2B"_s), u"a+b+"_s);
    // Decoding refuses the whole text and returns no partial result, both for an escape that is
    // cut off or not hexadecimal and for bytes that are not UTF-8. For example, %E4%B8 holds two
    // of the three bytes of 中.
    for (const QString& bad : {u"%"_s, u"%4"_s, u"%zz"_s, u"%FF"_s, u"abc%E4%B8"_s})
        EXPECT_FALSE(YLCommonUtils::decodeURIComponent(bad).has_value()) << bad.toStdString();
}

// Notes each address it is asked to open and reports success, so no real browser starts and the
// test can count what got through.
class RecordingBrowser final : public YLBrowser
{
public:
    QList<QUrl> opened;

protected:
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
};

TEST(YLCommonUtilsTest, OpensOnlyWebAddressesInTheBrowser)
{
    RecordingBrowser browser;
    YLBrowser::setInstance(&browser);

    YLCommonUtils::openUrlInBrowser(u"https://help.example/p/232#8"_s);
    YLCommonUtils::openUrlInBrowser(u"file:///etc/passwd"_s);
    YLCommonUtils::openUrlInBrowser(u"javascript:alert(1)"_s);

    // Reset before the assertions, because a failed ASSERT leaves the function at once and the
    // shared pointer would then outlive the local browser.
    YLBrowser::setInstance(nullptr);
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0], QUrl(u"https://help.example/p/232#8"_s));
}

TEST(YLCommonUtilsTest, TheMachineIsArm64OnlyByItsLiteralName)
{
    // Linux calls 64-bit ARM "aarch64", so the literal test answers false on every machine here.
    EXPECT_FALSE(YLCommonUtils::isArm64());
}

// --- Pages from groups --------------------------------------------------------------------------

QJsonObject item(const QJsonValue& pageID, const QString& pageName, const QString& artboard)
{
    QJsonObject result{{u"pageName"_s, pageName}, {u"artboard"_s, artboard}};
    // An undefined id leaves the key out altogether, which is how the items without a page are
    // made below.
    if (!pageID.isUndefined())
        result.insert(u"pageID"_s, pageID);
    return result;
}

// Holds a branch three levels deep, a node with an empty child list, and a node with a numeric id
// and no children key.
const QJsonArray groupTree{
    QJsonObject{
        {u"_id"_s, u"g-home"_s},
        {u"children"_s, QJsonArray{QJsonObject{{u"_id"_s, u"g-banner"_s},
                                               {u"children"_s, QJsonArray{QJsonObject{{u"_id"_s, u"g-deep"_s}}}}}}}},
    QJsonObject{{u"_id"_s, u"g-cart"_s}, {u"children"_s, QJsonArray()}},
    QJsonObject{{u"_id"_s, 7}},
};

TEST(YLCommonUtilsTest, FlattensGroupTreesParentsFirst)
{
    QStringList ids;
    // Goes through QVariant because toString() on a JSON number gives an empty string, and the id
    // 7 would be lost.
    for (const QJsonValue& node : YLCommonUtils::parseTreeToArray(groupTree))
        ids.append(node.toObject().value(u"_id"_s).toVariant().toString());
    EXPECT_EQ(ids, (QStringList{u"g-home"_s, u"g-banner"_s, u"g-deep"_s, u"g-cart"_s, u"7"_s}));
    EXPECT_TRUE(YLCommonUtils::parseTreeToArray(QJsonArray()).isEmpty());
}

TEST(YLCommonUtilsTest, SortsItemsIntoPagesToCoverAndPagesToCreate)
{
    // Indexes matter below: 0 and 4 share the nested group g-deep, 1 and 3 share new-1, which is
    // not in the tree, and 6 and 7 have no page id. The second new-1 is joined from two strings,
    // so grouping has to go by value.
    const QJsonArray items{
        item(u"g-deep"_s, u"Deep"_s, u"a1"_s),
        item(u"new-1"_s, u"New"_s, u"a2"_s),
        item(u"g-cart"_s, u"Cart"_s, u"a3"_s),
        item(QString(u"new-"_s + u"1"_s), u"New"_s, u"a4"_s),
        item(u"g-deep"_s, u"Deep"_s, u"a5"_s),
        item(7, u"Numbered"_s, u"a6"_s),
        item(QJsonValue::Undefined, u"Loose"_s, u"a7"_s),
        item(QJsonValue::Undefined, u"Loose"_s, u"a8"_s),
    };

    const QJsonObject pages = YLCommonUtils::formatPagesFromGroups(items, groupTree);

    const QJsonArray cover = pages.value(u"needCoverPages"_s).toArray();
    // Six of the eight items have an id, but they name just four pages. The three found in the
    // tree are covered, at whatever depth they sit and in the order in which the items first
    // mention them.
    ASSERT_EQ(cover.size(), 3);
    EXPECT_EQ(cover[0].toObject().value(u"id"_s).toString(), u"g-deep"_s);
    EXPECT_EQ(cover[0].toObject().value(u"children"_s).toArray(), (QJsonArray{items[0], items[4]}));
    EXPECT_EQ(cover[1].toObject().value(u"id"_s).toString(), u"g-cart"_s);
    EXPECT_EQ(cover[2].toObject().value(u"id"_s).toInt(), 7);
    const QJsonArray upload = pages.value(u"needUploadPages"_s).toArray();
    ASSERT_EQ(upload.size(), 3);
    EXPECT_EQ(
        upload[0].toObject(),
        (QJsonObject{{u"id"_s, u"new-1"_s}, {u"name"_s, u"New"_s}, {u"children"_s, QJsonArray{items[1], items[3]}}}));
    // Items without a page id never share an entry.
    EXPECT_FALSE(upload[1].toObject().contains(u"id"_s));
    EXPECT_EQ(upload[1].toObject().value(u"children"_s).toArray(), QJsonArray{items[6]});
    EXPECT_EQ(upload[2].toObject().value(u"children"_s).toArray(), QJsonArray{items[7]});
}

TEST(YLCommonUtilsTest, WithoutATreeEveryItemIsNewAndWithoutItemsBothListsAreEmpty)
{
    // The id g-cart counts as a page to cover when the tree is given; with an empty tree the same
    // item becomes a page to create.
    const QJsonObject allNew =
        YLCommonUtils::formatPagesFromGroups(QJsonArray{item(u"g-cart"_s, u"Cart"_s, u"a1"_s)}, QJsonArray());
    EXPECT_TRUE(allNew.value(u"needCoverPages"_s).toArray().isEmpty());
    EXPECT_EQ(allNew.value(u"needUploadPages"_s).toArray().size(), 1);

    const QJsonObject none = YLCommonUtils::formatPagesFromGroups(QJsonArray(), groupTree);
    // Both keys are present even when there is nothing to list, so a reader of the result need not
    // test for them.
    EXPECT_EQ(none, (QJsonObject{{u"needUploadPages"_s, QJsonArray()}, {u"needCoverPages"_s, QJsonArray()}}));
}

TEST(YLCommonUtilsTest, FindsTheFirstMatchingElementOfAListOnly)
{
    const auto isEven = [](const QJsonValue& value) { return value.toInt() % 2 == 0; };
    EXPECT_EQ(YLCommonUtils::arrayFind(QJsonArray{1, 4, 6}, isEven).toInt(), 4);
    EXPECT_TRUE(YLCommonUtils::arrayFind(QJsonArray{1, 3}, isEven).isUndefined());
    EXPECT_TRUE(YLCommonUtils::arrayFind(QJsonArray(), isEven).isUndefined());
    // The value 2 would satisfy the predicate, yet an object is not searched, and the answer is
    // undefined just as for a list without a match.
    EXPECT_TRUE(YLCommonUtils::arrayFind(QJsonObject{{u"a"_s, 2}}, isEven).isUndefined());
}

} // namespace
