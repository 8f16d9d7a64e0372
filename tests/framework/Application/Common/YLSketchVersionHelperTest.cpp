/*
 * Checks how version text becomes a three-part version and how a helper compares its host version
 * with a threshold. Two tables feed the parameterized tests, one row per case, and plain tests
 * cover a helper without a version, the shared instance and the reading of the host's own version.
 * The two tests that change the host or the shared instance declare a YLHostVersionScope before
 * anything else.
 */
#include "Application/Common/YLSketchVersionHelper.h"

#include "Application/Common/YLCommonUtils.h"

#include "YLHostVersionScope.h"
#include "model/YLHostVersion.h"
#include "support/YLLogCapture.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Readable versions in failure messages; found by argument lookup, so outside the anonymous namespace.
void PrintTo(const YLSketchVersion& version, std::ostream* os)
{
    *os << version.toString().toStdString();
}

namespace {

// PrintTo is a friend defined inside the struct, so googletest finds it by argument lookup and a
// failure shows the version text instead of raw bytes.
struct VersionRow
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    const char* text;
    YLSketchVersion expected;
    friend void PrintTo(const VersionRow& row, std::ostream* os) { *os << row.text; }
};

class YLSketchVersionParseTest : public testing::TestWithParam<VersionRow>
{
};

// Parses the row's text and compares all three components at once.
TEST_P(YLSketchVersionParseTest, ReadsTheLeadingIntegerOfEachComponent)
{
    EXPECT_EQ(YLSketchVersionHelper::parseSketchVersionWithString(QString::fromUtf8(GetParam().text)),
              GetParam().expected);
}

// Missing components count as 0, and reading a component stops at the first character that is not
// a digit, so "1beta.2" gives 1, 2, 0. Leading spaces and a sign are accepted. An empty component
// keeps its place: "96..3" gives 96, 0, 3. A number above the int range is held at 2147483647
// instead of wrapping.
INSTANTIATE_TEST_SUITE_P(VersionTexts, YLSketchVersionParseTest,
                         testing::Values(VersionRow{"Plain", "2025.1.1", {2025, 1, 1}},
                                         VersionRow{"OnePart", "96", {96, 0, 0}},
                                         VersionRow{"TwoParts", "2025.1", {2025, 1, 0}},
                                         VersionRow{"LettersAfterDigits", "1beta.2", {1, 2, 0}},
                                         VersionRow{"LettersOnly", "beta", {0, 0, 0}},
                                         VersionRow{"Empty", "", {0, 0, 0}},
                                         VersionRow{"FourthComponentIgnored", "96.1.2.7", {96, 1, 2}},
                                         VersionRow{"SpaceAndSign", " 96. -1.+2", {96, -1, 2}},
                                         VersionRow{"EmptyMiddle", "96..3", {96, 0, 3}},
                                         VersionRow{"TooLargeIsHeld", "99999999999.1", {2147483647, 1, 0}}),
                         [](const testing::TestParamInfo<VersionRow>& row) { return std::string(row.param.name); });

struct CompareRow
{
    const char* name;
    const char* host;
    const char* threshold;
    // The four answers depend on each other: atOrBelow is the opposite of above, and below is the
    // opposite of atOrAbove. A new row has to keep to that.
    bool above;
    bool atOrAbove;
    bool below;
    bool atOrBelow;
    friend void PrintTo(const CompareRow& row, std::ostream* os) { *os << row.host << " vs " << row.threshold; }
};

class YLSketchVersionCompareTest : public testing::TestWithParam<CompareRow>
{
};

TEST_P(YLSketchVersionCompareTest, ComparesTheHostWithTheThreshold)
{
    const CompareRow& row = GetParam();
    const YLSketchVersionHelper helper{QString::fromUtf8(row.host)};
    const QString threshold = QString::fromUtf8(row.threshold);
    EXPECT_EQ(helper.isGreateWithString(threshold), row.above);
    EXPECT_EQ(helper.isGreateAndEqualWithString(threshold), row.atOrAbove);
    EXPECT_EQ(helper.isLessWithString(threshold), row.below);
    EXPECT_EQ(helper.isLessAndEqualWithString(threshold), row.atOrBelow);
    // The overloads that take a parsed version must agree with those that take text, so the same
    // threshold goes through both forms.
    const YLSketchVersion record = YLSketchVersionHelper::parseSketchVersionWithString(threshold);
    EXPECT_EQ(helper.isGreate(record), row.above);
    EXPECT_EQ(helper.isLessAndEqual(record), row.atOrBelow);
}

// The first component that differs decides, so 95.3.1 is below 96 in spite of its higher minor
// number. Absent components are 0, which makes 75.0.0 equal to 75 and 75.1 greater. A fourth
// component has no effect, and 96.-1 sorts below 96 because -1 is less than 0.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, YLSketchVersionCompareTest,
    testing::Values(CompareRow{"PatchBelowFrames", "2025.1", "2025.1.1", false, false, true, true},
                    CompareRow{"AtFrames", "2025.1.1", "2025.1.1", false, true, false, true},
                    CompareRow{"MinorAboveFrames", "2025.2", "2025.1.1", true, true, false, false},
                    CompareRow{"MajorAboveFrames", "2026", "2025.1.1", true, true, false, false},
                    CompareRow{"EqualToShortThreshold", "96", "96", false, true, false, true},
                    CompareRow{"AboveShortThreshold", "96.1", "96", true, true, false, false},
                    CompareRow{"BelowWithHigherMinor", "95.3.1", "96", false, false, true, true},
                    CompareRow{"AboveEightyFive", "95.3.1", "85", true, true, false, false},
                    CompareRow{"SeventyFiveIsNotAbove", "75.0.0", "75", false, true, false, true},
                    CompareRow{"SeventyFivePointOneIsAbove", "75.1", "75", true, true, false, false},
                    CompareRow{"FourPartsUseThree", "96.1.2.7", "96.1.2", false, true, false, true},
                    CompareRow{"NegativeComponentsCompareSigned", "96.-1", "96", false, false, true, true}),
    [](const testing::TestParamInfo<CompareRow>& row) { return std::string(row.param.name); });

// Without a stored version currentVersion() is empty, yet comparisons still answer, taking the
// host as 0.0.0.
TEST(YLSketchVersionHelperTest, BeforeStartUpTheHostReadsAsZero)
{
    const YLSketchVersionHelper helper;
    EXPECT_FALSE(helper.currentVersion().has_value());
    EXPECT_TRUE(helper.isLessWithString(u"64"_s));
    EXPECT_FALSE(helper.isGreateAndEqualWithString(u"2025.1.1"_s));
    // Zero against zero is equal, so a missing version is not lower than every threshold.
    EXPECT_TRUE(helper.isGreateAndEqualWithString(u"0"_s));
}

TEST(YLSketchVersionHelperTest, TheSharedHelperKeepsWhatStartUpStored)
{
    // Puts the shared helper back to today's host afterwards.
    YLHostVersionScope host(QString::fromLatin1(YLHostVersion::kDefault));
    YLSketchVersionHelper& shared = YLSketchVersionHelper::instance();
    EXPECT_EQ(&shared, &YLSketchVersionHelper::instance());

    // Stored through one reference and read back below through fresh instance() calls, which shows
    // that the value lives in the shared object.
    shared.setCurrentVersion(YLSketchVersion(88, 0, 0));

    EXPECT_EQ(YLSketchVersionHelper::instance().currentVersion(), YLSketchVersion(88, 0, 0));
    EXPECT_TRUE(YLSketchVersionHelper::instance().isGreateAndEqualWithString(u"88"_s));
    EXPECT_FALSE(YLSketchVersionHelper::instance().isGreateWithString(u"88"_s));
}

TEST(YLSketchVersionHelperTest, ReadsTheRunningHostsVersionAndLogsIt)
{
    YLHostVersionScope host(u"96.1"_s);
    // Has to exist before the version is read, so that the line logged by that call is captured.
    YLLogCapture log;

    const YLSketchVersion version = YLCommonUtils::getSketchVersion();

    EXPECT_EQ(version, YLSketchVersion(96, 1, 0));
    // Only a substring is looked for, so other text around it does not matter; the whole capture
    // is printed on failure.
    EXPECT_TRUE(log.text().contains(u"sketch version: 96.1"_s)) << log.text().toStdString();
}

} // namespace
