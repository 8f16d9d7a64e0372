/*
 * Checks how frame sizes are turned into a device size and how the device tables answer lookups.
 * Matching is tested first as a plain function of a frame list and an HMI flag, then through the
 * overload without arguments, which takes its frames from the selected document and the symbol
 * option from YLDesignCache. The lookup tests likewise pass the HMI flag directly or leave it to
 * the written configuration. Config, cache option and document controller are shared state, so the
 * steps inside those tests depend on their order.
 */
#include "Application/Design/Model/YLDesignConfigData.h"

#include "Application/Common/YLPluginConfigs.h"
#include "Application/Design/Model/YLDesignCache.h"

#include "framework/YLTestResources.h"
#include "support/YLTestSketchDocument.h"

#include "app/MSDocumentController.h"
#include "model/MSDocument.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace Doc = YLTestSketchDocument;

namespace {

struct MatchRow
{
    // Also becomes the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    // Order matters: the frames are tried from the first on, and the first that decides ends the
    // search.
    QList<QSizeF> frames;
    bool supportHMI;
    const char* expected;
    // Makes a failing test print the row's name instead of the raw bytes of the struct.
    friend void PrintTo(const MatchRow& row, std::ostream* os) { *os << row.name; }
};

class YLDesignAutoMatchTest : public testing::TestWithParam<MatchRow>
{
};

} // namespace

TEST_P(YLDesignAutoMatchTest, FirstDecidingFrameGivesTheSize)
{
    EXPECT_EQ(YLDesignConfigData::autoMatchDeviceSize(GetParam().frames, GetParam().supportHMI),
              QString::fromLatin1(GetParam().expected));
}

// Width alone does not always decide: 1440 by 3040 is Android xxxhdpi, while heights 900 and 1024
// give Web @1x. With HMI on, 1920 by 1080 is HMI @1x, but 1920 by 1200 falls back to Web @1x. For
// widths not in the tables, 5000 gives Web @2x and 4000 still Web @1x. A width of 999 decides
// nothing, so the next frame, 375 by 812, gives iOS @1x; when no frame decides, as with 375.5 or
// an empty list, the result is Web @1x.
INSTANTIATE_TEST_SUITE_P(Frames, YLDesignAutoMatchTest,
                         testing::Values(MatchRow{"NoArtboard", {}, false, "Web @1x"},
                                         MatchRow{"Web1440By900", {{1440, 900}}, false, "Web @1x"},
                                         MatchRow{"Tall1440IsAndroid", {{1440, 3040}}, false, "Android xxxhdpi"},
                                         MatchRow{"Other1440IsWeb", {{1440, 1024}}, false, "Web @1x"},
                                         MatchRow{"HmiScreen", {{1920, 1080}}, true, "HMI @1x"},
                                         MatchRow{"HmiOtherHeight", {{1920, 1200}}, true, "Web @1x"},
                                         MatchRow{"Hmi2560OtherHeight", {{2560, 1600}}, true, "Web @2x"},
                                         MatchRow{"WithoutHmiByWidth", {{1920, 1080}}, false, "Web @1x"},
                                         MatchRow{"FirstNameWins", {{1536, 2048}}, false, "iOS @2x"},
                                         MatchRow{"WideUnlisted", {{5000, 100}}, false, "Web @2x"},
                                         MatchRow{"JustBelowWide", {{4000, 100}}, false, "Web @1x"},
                                         MatchRow{"UndecidedThenIos", {{999, 10}, {375, 812}}, false, "iOS @1x"},
                                         MatchRow{"FractionalWidthDecidesNothing", {{375.5, 812}}, false, "Web @1x"}),
                         [](const testing::TestParamInfo<MatchRow>& row) { return std::string(row.param.name); });

// A size is found by its display name or its value, so "Web @1x" and "Web1x" give the same entry.
// The match is case-sensitive, as "ios1X" shows, and HMI sizes exist only with the flag on.
TEST(YLDesignConfigDataTest, SizeLookupByNameOrValue)
{
    const struct
    {
        const char* text;
        bool supportHMI;
        std::optional<QString> value;
    } rows[] = {
        {"Web @1x", false, u"Web1x"_s}, {"Web1x", false, u"Web1x"_s},        {"iOS @1x", false, u"ios1x"_s},
        {"xxhdpi", false, u"xxhdpi"_s}, {"auto_match", false, std::nullopt}, {"HMI1x", false, std::nullopt},
        {"HMI @1x", true, u"HMI1x"_s},  {"ios1X", false, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto entry = YLDesignConfigData::getDeviceSize(QString::fromLatin1(row.text), row.supportHMI);
        EXPECT_EQ(entry ? std::optional<QString>(entry->value) : std::nullopt, row.value);
    }
    const auto hdpi = YLDesignConfigData::getDeviceSize(u"hdpi"_s, false);
    ASSERT_TRUE(hdpi);
    // The two scales are separate numbers and differ for this entry, so one cannot stand in for
    // the other.
    EXPECT_EQ(hdpi->sliceScale, 1.5);
    EXPECT_EQ(hdpi->artboardScale, 2);
}

TEST(YLDesignConfigDataTest, HmiOnlyWithTheSetting)
{
    YLTestResources resources;
    // The setting is written twice within this test, so the device tables must follow the current
    // configuration and not keep the first answer.
    resources.writeConfigs({{u"supportHMI"_s, false}});
    QStringList platforms;
    for (const YLDesignDeviceTypeEntry& type : YLDesignConfigData::getDeviceTypes())
        platforms.append(type.platform);
    // The order is part of the check: with the setting on, HMI goes between Android and Web, not
    // at the end.
    EXPECT_EQ(platforms, QStringList({u"auto_match"_s, u"iOS"_s, u"Android"_s, u"Web"_s}));
    EXPECT_FALSE(YLDesignConfigData::getDeviceSizes(u"HMI"_s));
    // Automatic matching is listed as a device type but has no sizes of its own.
    EXPECT_FALSE(YLDesignConfigData::getDeviceSizes(u"auto_match"_s));
    EXPECT_FALSE(YLDesignConfigData::getDeviceSize(u"HMI @1x"_s));

    resources.writeConfigs({{u"supportHMI"_s, true}});
    // The list is reused, so the first round's names have to go before the second is collected.
    platforms.clear();
    for (const YLDesignDeviceTypeEntry& type : YLDesignConfigData::getDeviceTypes())
        platforms.append(type.platform);
    EXPECT_EQ(platforms, QStringList({u"auto_match"_s, u"iOS"_s, u"Android"_s, u"HMI"_s, u"Web"_s}));
    EXPECT_TRUE(YLDesignConfigData::getDeviceSize(u"HMI @1x"_s));
}

// The layer order carries the test: 999 decides nothing, the symbol master's 375 would give iOS,
// and 412 gives Android mdpi. With the master skipped the search reaches 412; with it counted, 375
// decides first.
TEST(YLDesignConfigDataTest, MatchReadsTheSelectedDocument)
{
    auto* controller = MSDocumentController::sharedDocumentController();
    MSDocument* document =
        controller->addDocument(Doc::withLayers(QJsonArray{Doc::artboard(u"a-999"_s, {0, 0, 999, 10}, {}),
                                                           Doc::symbolMaster(u"s-375"_s, {1200, 0, 375, 667}, {}),
                                                           Doc::artboard(u"a-412"_s, {2000, 0, 412, 900}, {})}),
                                true);
    ASSERT_TRUE(document);
    // The symbol master counts only with the option on.
    EXPECT_EQ(YLDesignConfigData::autoMatchDeviceSize(), u"Android mdpi"_s);
    YLDesignCache::setUploadSymbolArtboard(true);
    EXPECT_EQ(YLDesignConfigData::autoMatchDeviceSize(), u"iOS @1x"_s);
    // The controller is shared, so a document left open would still be there for later tests.
    controller->closeAllDocuments();
}
