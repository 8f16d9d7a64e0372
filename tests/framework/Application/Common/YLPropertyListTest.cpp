/*
 * Checks the property list reader and writer, both in memory and on disk. Values are serialized
 * and parsed back to show that content and type survive, and hand-written XML shows which foreign
 * layouts are accepted. A table of faulty inputs ties each one to a part of its error message. The
 * remaining tests cover the nesting limit and the file functions, including what is left on disk
 * when a write is refused.
 */
#include "Application/Common/YLPropertyList.h"

#include "support/YLTestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

TEST(YLPropertyListTest, EveryValueTypeSurvivesAWriteAndARead)
{
    // Values are chosen to expose loss. The count is -(2^53 + 1), which a double would round to
    // -9007199254740992. The date is a leap day, the text needs XML escaping, and the byte array
    // is given its length because it starts with a zero byte.
    const QVariantMap root{
        {QStringLiteral("text"), QStringLiteral("雅沃 & <tags> \"quoted\"")},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("yes"), true},
        {QStringLiteral("no"), false},
        {QStringLiteral("count"), qint64(-9007199254740993)},
        {QStringLiteral("ratio"), 0.1},
        {QStringLiteral("when"), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC)},
        {QStringLiteral("bytes"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("list"), QVariantList{qint64(1), QStringLiteral("two"), QVariantMap{}}},
        {QStringLiteral("nested"), QVariantMap{{QStringLiteral("inner"), QVariantList{}}}},
    };
    const auto bytes = YLPropertyList::serialize(root);
    ASSERT_TRUE(bytes);
    const auto parsed = YLPropertyList::parse(*bytes);
    ASSERT_TRUE(parsed) << parsed.error().message.toStdString();
    const QVariantMap back = parsed->toMap();
    // QMap returns its keys sorted, so equal lists mean that no key was lost or added.
    EXPECT_EQ(back.keys(), root.keys());
    for (const QString& key : root.keys()) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(back.value(key), root.value(key));
        // A null text comes back as an empty one; every other value keeps its type.
        if (key != QLatin1String("empty")) {
            // QVariant compares numbers by value across types, so an integer read back as a real
            // could pass the check above; the type id catches that.
            EXPECT_EQ(back.value(key).typeId(), root.value(key).typeId());
        }
    }
}

TEST(YLPropertyListTest, ReadsAFileWrittenByOtherToolsWithDoctypeAndComments)
{
    // Blanks around the integer and a line break inside the Base64 text must both be accepted.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" \"plist.dtd\">\n"
                           "<plist version=\"1.0\"><!-- settings -->\n<dict>\n"
                           "  <key>a</key><integer> 42 </integer>\n"
                           "  <key>b</key><real>2.5</real>\n"
                           "  <key>c</key><data>AAH/\n  AQ==</data>\n"
                           "</dict></plist>\n";
    const auto parsed = YLPropertyList::parse(xml);
    ASSERT_TRUE(parsed) << parsed.error().message.toStdString();
    EXPECT_EQ(parsed->toMap().value(QStringLiteral("a")), QVariant(qint64(42)));
    EXPECT_EQ(parsed->toMap().value(QStringLiteral("b")), QVariant(2.5));
    // AAH/ decodes to 00 01 FF and AQ== to 01, which makes four bytes once the white space between
    // them is skipped.
    EXPECT_EQ(parsed->toMap().value(QStringLiteral("c")).toByteArray(), QByteArray("\x00\x01\xff\x01", 4));
}

// One faulty input with a piece of the message it must produce. The name also becomes the test's
// suffix, so it has to be unique and made of characters GoogleTest accepts in names.
struct BrokenRow
{
    const char* name;
    const char* xml;
    const char* messagePart;
    // GoogleTest finds this through argument-dependent lookup and prints the short name instead of
    // the pointers.
    friend void PrintTo(const BrokenRow& row, std::ostream* os) { *os << row.name; }
};

class YLPropertyListBrokenTest : public testing::TestWithParam<BrokenRow>
{
};

TEST_P(YLPropertyListBrokenTest, IsRefusedWithThePlaceOfTheFault)
{
    // QByteArray built from a char pointer stops at the first zero byte, so a row can't contain
    // one.
    const auto parsed = YLPropertyList::parse(QByteArray(GetParam().xml));
    ASSERT_FALSE(parsed);
    const QString message = parsed.error().message;
    EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().messagePart))) << message.toStdString();
}

// Rows with a structural fault look for its description, while those with malformed XML look for
// the line number. The oversized integer is above the 64-bit maximum of 9223372036854775807 and is
// refused with the same message as 12abc, not clamped or wrapped.
INSTANTIATE_TEST_SUITE_P(
    Inputs, YLPropertyListBrokenTest,
    testing::Values(BrokenRow{"Empty", "", "line"}, BrokenRow{"NotXml", "pluginVersion = 5.0.0", "line 1"},
                    BrokenRow{"Truncated", "<plist><dict><key>a</key><string>x</string>", "line 1"},
                    BrokenRow{"OtherRoot", "<html><body/></html>", "not <plist>"},
                    BrokenRow{"EmptyPlist", "<plist></plist>", "holds no value"},
                    BrokenRow{"TwoValues", "<plist><true/><false/></plist>", "more than one value"},
                    BrokenRow{"KeyWithoutValue", "<plist><dict><key>a</key></dict></plist>", "\"a\" has no value"},
                    BrokenRow{"ValueWithoutKey", "<plist><dict><string>a</string></dict></plist>", "where a <key>"},
                    BrokenRow{"UnknownElement", "<plist><dict><key>a</key><float>1</float></dict></plist>",
                              "unknown element <float>"},
                    BrokenRow{"BadInteger", "<plist><integer>12abc</integer></plist>", "not an integer"},
                    BrokenRow{"IntegerTooLarge", "<plist><integer>99999999999999999999</integer></plist>",
                              "not an integer"},
                    BrokenRow{"BadDate", "<plist><date>yesterday</date></plist>", "not a date"},
                    BrokenRow{"BadData", "<plist><data>@@@</data></plist>", "not Base64"},
                    BrokenRow{"TextInDict", "<plist><dict>stray</dict></plist>", "unexpected text"},
                    BrokenRow{"ElementInString", "<plist><string>a<b/></string></plist>", "line 1"},
                    BrokenRow{"Binary", "bplist00\x01\x02", "binary property lists"}),
    [](const testing::TestParamInfo<BrokenRow>& row) { return std::string(row.param.name); });

TEST(YLPropertyListTest, RefusesNestingDeeperThanItsLimitWithoutCrashing)
{
    QByteArray xml = "<plist>";
    // The arrays are never closed, so the input is also truncated. The expected message appears
    // only if the depth check stops the parser before it reaches the end.
    for (int i = 0; i < 10000; ++i)
        xml += "<array>";
    const auto parsed = YLPropertyList::parse(xml);
    ASSERT_FALSE(parsed);
    EXPECT_TRUE(parsed.error().message.contains(QStringLiteral("nested deeper")))
        << parsed.error().message.toStdString();
}

TEST(YLPropertyListTest, AFailedWriteKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.plist"));
    ASSERT_TRUE(YLPropertyList::writeFile(path, QVariantMap{{QStringLiteral("a"), QStringLiteral("kept")}}));
    // A QPoint has no property list form, so the write is refused because of its value, not
    // because of the disk. The file already at that path must survive this.
    const auto refused =
        YLPropertyList::writeFile(path, QVariantMap{{QStringLiteral("a"), QVariant::fromValue(QPoint(1, 2))}});
    EXPECT_FALSE(refused);
    const auto reread = YLPropertyList::readFile(path);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->toMap().value(QStringLiteral("a")).toString(), QStringLiteral("kept"));
}

TEST(YLPropertyListTest, AMissingFileIsAClearFailure)
{
    const auto read = YLPropertyList::readFile(QStringLiteral("/nonexistent/plugin_configs.plist"));
    ASSERT_FALSE(read);
    // The message has to contain the path, so that a log line tells which file was not found.
    EXPECT_TRUE(read.error().message.contains(QStringLiteral("/nonexistent/plugin_configs.plist")));
}
