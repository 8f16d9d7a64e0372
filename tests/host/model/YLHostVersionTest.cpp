/*
 * Checks how the emulated host version is parsed and how it governs reading: which document
 * formats open, what a refusal says, and whether artboards appear as MSArtboardGroup or as frames.
 * The current version is global state that the readers consult, so a test sets it before reading
 * and puts the default back afterwards. The parameterised suites do that in TearDown, which also
 * runs when an assertion ends the test early.
 */
#include "support/YLSketchFileBuilder.h"

#include "model/MSArtboardGroup.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostVersion.h"

#include "support/YLTestSupport.h"

using namespace Qt::StringLiterals;

namespace {

struct VersionRow
{
    const char* name;
    const char* text;
    YLHostVersion expected;
    // GoogleTest finds this through argument-dependent lookup and prints the version text in
    // failures instead of the raw bytes of the row.
    friend void PrintTo(const VersionRow& row, std::ostream* os) { *os << row.text; }
};

class YLHostVersionParseTest : public testing::TestWithParam<VersionRow>
{
};

TEST_P(YLHostVersionParseTest, ReadsTheLeadingIntegerOfEachComponent)
{
    EXPECT_EQ(YLHostVersion(QString::fromLatin1(GetParam().text)), GetParam().expected);
}

// A component counts up to its first non-digit, so "1beta.2" reads as 1 and 2. Components that are
// missing or have no leading digits are 0, and anything after the third is dropped.
INSTANTIATE_TEST_SUITE_P(VersionTexts, YLHostVersionParseTest,
                         testing::Values(VersionRow{"Plain", "2025.1.1", {2025, 1, 1}},
                                         VersionRow{"MajorOnly", "96", {96, 0, 0}},
                                         VersionRow{"LettersAfterDigits", "1beta.2", {1, 2, 0}},
                                         VersionRow{"LettersOnly", "beta", {0, 0, 0}},
                                         VersionRow{"FourthComponentIgnored", "96.1.2.7", {96, 1, 2}},
                                         VersionRow{"Empty", "", {0, 0, 0}}),
                         [](const testing::TestParamInfo<VersionRow>& row) { return std::string(row.param.name); });

// Which document formats a host opens: both sides of every release boundary the fixtures reach.
struct FormatRow
{
    const char* name;
    const char* host;
    int format;
    bool opens;
    friend void PrintTo(const FormatRow& row, std::ostream* os) { *os << row.host << " reads " << row.format; }
};

class YLHostVersionFormatTest : public testing::TestWithParam<FormatRow>
{
protected:
    // Without this the last host of the suite would stay in force for the tests that follow in the
    // same process.
    void TearDown() override { YLHostVersion::setCurrent(QString::fromLatin1(YLHostVersion::kDefault)); }
};

TEST_P(YLHostVersionFormatTest, OpensFormatsUpToItsOwn)
{
    YLHostVersion::setCurrent(QString::fromLatin1(GetParam().host));
    YLHostReadError error;
    const auto document =
        MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(GetParam().format, {}).build(), &error);
    EXPECT_EQ(bool(document), GetParam().opens) << error.message.toStdString();
    if (!GetParam().opens) {
        // The code tells a format that is too new from a damaged file, and the message has to name
        // both sides, for instance 112 and 51.3.
        EXPECT_EQ(error.code, YLHostReadError::Code::NewerFormat);
        EXPECT_TRUE(error.message.contains(QString::number(GetParam().format))) << error.message.toStdString();
        EXPECT_TRUE(error.message.contains(QString::fromLatin1(GetParam().host))) << error.message.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, YLHostVersionFormatTest,
                         testing::Values(FormatRow{"Host51Reads105", "51.3", 105, true},
                                         FormatRow{"Host51Refuses112", "51.3", 112, false},
                                         FormatRow{"Host96Refuses146", "96", 146, false},
                                         FormatRow{"Host97Reads146", "97", 146, true},
                                         FormatRow{"Host101Refuses168", "101.9", 168, false},
                                         FormatRow{"Host2025_1Reads168", "2025.1.1", 168, true},
                                         FormatRow{"Host2025_1Refuses173", "2025.1.3", 173, false},
                                         FormatRow{"Host2025_2Reads173", "2025.2.1", 173, true},
                                         FormatRow{"TodaysHostReadsNewerFormats", "2025.2.1", 187, true}),
                         [](const testing::TestParamInfo<FormatRow>& row) { return std::string(row.param.name); });

TEST(YLHostVersionTest, NewerFixtureOnAnOlderHostIsRefusedWithAClearMessage)
{
    YLHostVersion::setCurrent(u"101.1"_s);
    YLHostReadError error;
    EXPECT_FALSE(MSDocument::readFromFile(YLTestSupport::fixturePath(u"v168-frame-child.sketch"_s), &error));
    // Restored by hand, since a plain TEST has no TearDown. The check above is non-fatal, so this
    // line is reached even when it fails.
    YLHostVersion::setCurrent(QString::fromLatin1(YLHostVersion::kDefault));
    EXPECT_EQ(error.code, YLHostReadError::Code::NewerFormat);
    EXPECT_TRUE(error.message.contains(u"newer version"_s)) << error.message.toStdString();
}

// An artboard is an MSArtboardGroup below 2025.1.1 and a canvas-frame MSLayerGroup from it.
class YLHostVersionArtboardTest : public testing::TestWithParam<std::pair<const char*, bool>>
{
protected:
    void TearDown() override { YLHostVersion::setCurrent(QString::fromLatin1(YLHostVersion::kDefault)); }
};

TEST_P(YLHostVersionArtboardTest, ReadsArtboardsAsTheHostDoes)
{
    const auto [host, frames] = GetParam();
    // Has to come before the read: the version decides which class the artboards are created as.
    YLHostVersion::setCurrent(QString::fromLatin1(host));
    const auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v146-render-artboard-multi.sketch"_s));
    ASSERT_TRUE(document);
    const auto layers = document->pages().first()->layers();
    ASSERT_FALSE(layers.isEmpty());
    for (const MSLayerPtr& layer : layers) {
        auto* group = dynamic_cast<MSLayerGroup*>(layer.get());
        ASSERT_TRUE(group);
        EXPECT_EQ(layer->className(), frames ? u"MSLayerGroup"_s : u"MSArtboardGroup"_s);
        // The class name and the kind test must agree, because a plug-in may ask either way.
        EXPECT_EQ(layer->isKindOfClass(u"MSArtboardGroup"_s), !frames);
        // Holds on both sides of the boundary, so code that asks for a canvas frame need not know
        // the host version.
        EXPECT_TRUE(group->isCanvasFrame());
        // Children find their artboard either way.
        for (const MSLayerPtr& child : group->layers())
            EXPECT_EQ(child->parentArtboard(), group);
    }
    EXPECT_EQ(document->documentData()->hasCanvasFrames(), frames);
}

// The two versions differ only in the last component, so the switch has to compare all three and
// not just the year and minor number.
INSTANTIATE_TEST_SUITE_P(Hosts, YLHostVersionArtboardTest,
                         testing::Values(std::pair{"2025.1.0", false}, std::pair{"2025.1.1", true}),
                         [](const auto& row) {
                             // Test names may not contain dots, so the flag supplies the name
                             // instead of the version text.
                             return std::string(row.param.second ? "FromFramesRelease" : "BeforeFramesRelease");
                         });

TEST(YLHostVersionTest, FramesAreCanvasFramesOnlyDirectlyOnThePage)
{
    const auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v168-graphic-child.sketch"_s));
    ASSERT_TRUE(document);
    for (const MSLayerPtr& layer : document->pages().first()->allDescendants()) {
        auto* group = dynamic_cast<MSLayerGroup*>(layer.get());
        // Symbol masters are left out, as the rule below speaks of frames and ordinary groups.
        if (!group || dynamic_cast<MSSymbolMaster*>(group))
            continue;
        const bool onPage = dynamic_cast<MSPage*>(group->parentGroup()) != nullptr;
        const int behavior = group->groupBehavior();
        // Both conditions are needed: a group with behavior 1 or 2 nested in another group is not
        // a canvas frame, and neither is a group with another behavior directly on the page.
        EXPECT_EQ(group->isCanvasFrame(), onPage && (behavior == 1 || behavior == 2)) << group->name().toStdString();
    }
}

} // namespace
