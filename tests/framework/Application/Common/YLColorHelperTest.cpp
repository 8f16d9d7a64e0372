/*
 * Converts colours between the host's MSColor with components from 0 to 1, YLModelRgbaColor and
 * YLColorHelper with channels from 0 to 255, and several text notations. Alpha stays a fraction in
 * the records and becomes a byte just in hex text. The tests work from tables whose rows sit on
 * rounding limits or hold damaged text, and some go there and back to show that nothing is lost.
 */
#include "Application/Common/YLColorHelper.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLModelRgbaColor.h"

#include "model/MSColor.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(YLColorHelperTest, WritesHexWithTheAlphaRoundedToAByte)
{
    struct Row
    {
        YLModelRgbaColor color;
        const char* hex;
    };
    // Alpha is multiplied by 255 and rounded to the nearest byte: 0.002 gives 0.51 and becomes 01,
    // 0.0019 gives 0.4845 and becomes 00, and 0.5 gives 127.5 and becomes 80, which is 128.
    const Row rows[] = {
        {{255, 0, 10, 1}, "#ff000aff"},
        {{255, 0, 10, 0}, "#ff000a00"},
        {{255, 0, 10, 0.002}, "#ff000a01"},
        {{255, 0, 10, 0.0019}, "#ff000a00"},
        {{1, 2, 3, 0.5}, "#01020380"},
        // Out of range channels are held to a byte, so the text keeps its length.
        {{300, -4, 16, 2}, "#ff0010ff"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hex);
        EXPECT_EQ(YLCommonUtils::rgbaToHex(row.color), QString::fromLatin1(row.hex));
        EXPECT_EQ(row.color.toString(), QString::fromLatin1(row.hex));
    }
}

TEST(YLColorHelperTest, ReadsHostColoursRoundingHalvesAwayFromZero)
{
    struct Row
    {
        double component;
        int channel;
    };
    // 0.5 * 255 is 127.5 and goes up to 128, while 0.498 * 255 is 126.99 and gives 127. Cutting
    // off the fraction would give 127 and 126.
    const Row rows[] = {{0.5, 128}, {0.498, 127}, {0.0, 0}, {1.0, 255}, {0.501961, 128}, {0.001, 0}, {0.002, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.component);
        const YLModelRgbaColor color = YLCommonUtils::mscolorToRgbaColor(MSColor(row.component, 0, 1, 0.25));
        EXPECT_EQ(color.r, row.channel);
        EXPECT_EQ(color.b, 255);
        // Alpha is not scaled to a byte, so it is read back exactly as given.
        EXPECT_DOUBLE_EQ(color.a, 0.25);
        EXPECT_EQ(YLColorHelper(MSColor(0, row.component, 0, 1)).green, row.channel);
    }
}

TEST(YLColorHelperTest, GivesHostColoursWithComponentsOverTwoFiftyFive)
{
    const MSColor color = YLColorHelper(51, 102, 255, 0.4).getMSColor();
    // 51 / 255 is 0.2 and 102 / 255 is 0.4. Channels divided this way round back to the same whole
    // numbers.
    EXPECT_DOUBLE_EQ(color.red(), 0.2);
    EXPECT_DOUBLE_EQ(color.green(), 0.4);
    EXPECT_DOUBLE_EQ(color.blue(), 1.0);
    EXPECT_DOUBLE_EQ(color.alpha(), 0.4);
    // And back again unchanged.
    EXPECT_EQ(YLCommonUtils::mscolorToRgbaColor(color), (YLModelRgbaColor{51, 102, 255, 0.4}));
}

// One text and the colour expected from it, or no value when the text has to be refused. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct TextRow
{
    const char* name;
    const char* text;
    std::optional<YLModelRgbaColor> expected;
    // GoogleTest finds this through the argument's type and uses it to show the text itself when a
    // row fails.
    friend void PrintTo(const TextRow& row, std::ostream* os) { *os << row.text; }
};

class YLColorTextTest : public testing::TestWithParam<TextRow>
{
};

TEST_P(YLColorTextTest, ReadsColourTexts)
{
    const std::optional<YLModelRgbaColor> color = YLCommonUtils::stringToRgbaColor(QString::fromUtf8(GetParam().text));
    // Has to come before the values are read: if just one side has a colour, the test stops here.
    // When neither has one, nothing is left to compare.
    ASSERT_EQ(color.has_value(), GetParam().expected.has_value());
    if (!color)
        return;
    EXPECT_EQ(color->r, GetParam().expected->r);
    EXPECT_EQ(color->g, GetParam().expected->g);
    EXPECT_EQ(color->b, GetParam().expected->b);
    EXPECT_DOUBLE_EQ(color->a, GetParam().expected->a);
}

// Reading is lenient once the notation is recognised. Missing items count as 0 and a missing alpha
// as 1, so "#3" is red 3 with the rest 0. A pair ends at the first character that is no hex digit,
// so "#3g" also gives 3. With seven digits the alpha pair is incomplete and alpha stays 1. Text in
// an unknown notation gives no colour at all.
INSTANTIATE_TEST_SUITE_P(
    Texts, YLColorTextTest,
    testing::Values(TextRow{"Rgb", "rgb(255, 0, 0)", YLModelRgbaColor{255, 0, 0, 1}},
                    TextRow{"Rgba", "rgba(0,0,0,0.5)", YLModelRgbaColor{0, 0, 0, 0.5}},
                    TextRow{"RgbWithFourItems", "rgb(1,2,3,0.25)", YLModelRgbaColor{1, 2, 3, 0.25}},
                    TextRow{"HexSix", "#336699", YLModelRgbaColor{51, 102, 153, 1}},
                    TextRow{"HexEight", "#33669980", YLModelRgbaColor{51, 102, 153, 128 / 255.0}},
                    TextRow{"HexSevenDigitsKeepsAlpha", "#3366998", YLModelRgbaColor{51, 102, 153, 1}},
                    TextRow{"HexUpperCase", "#FFaa0C", YLModelRgbaColor{255, 170, 12, 1}},
                    TextRow{"HexStopsAtANonDigit", "#3g6699", YLModelRgbaColor{3, 102, 153, 1}},
                    TextRow{"HexTooShort", "#3", YLModelRgbaColor{3, 0, 0, 1}},
                    TextRow{"HexOnlyMark", "#", YLModelRgbaColor{0, 0, 0, 1}},
                    TextRow{"RgbTooFewItems", "rgb(9)", YLModelRgbaColor{9, 0, 0, 1}},
                    TextRow{"RgbaBadAlpha", "rgba(1,2,3,x)", YLModelRgbaColor{1, 2, 3, 0}},
                    TextRow{"ColourName", "red", std::nullopt}, TextRow{"Empty", "", std::nullopt},
                    TextRow{"HslaIsNotRead", "hsla(0,100,50,1.00)", std::nullopt}),
    [](const testing::TestParamInfo<TextRow>& row) { return std::string(row.param.name); });

TEST(YLColorHelperTest, WritesTheThreeNotations)
{
    struct Row
    {
        YLColorHelper color;
        int notation;
        const char* text;
    };
    // Notation 0 is rgba, 1 is hex and 2 is hsla; other numbers give an empty text. For (200, 150,
    // 100), hue is 60 * 50 / 100 = 30, saturation 100 / 210 = 48 percent and lightness 300 / 510 =
    // 59 percent. Red 400 is held to 255 first, otherwise its lightness would not be 50.
    const Row rows[] = {
        {YLColorHelper(255, 0, 0, 1), 2, "hsla(0,100,50,1.00)"},
        {YLColorHelper(128, 128, 128, 1), 2, "hsla(0,0,50,1.00)"},
        {YLColorHelper(0, 255, 0, 0.5), 2, "hsla(120,100,50,0.50)"},
        {YLColorHelper(0, 0, 255, 1), 2, "hsla(240,100,50,1.00)"},
        {YLColorHelper(255, 0, 128, 1), 2, "hsla(330,100,50,1.00)"},
        {YLColorHelper(200, 150, 100, 0.3), 2, "hsla(30,48,59,0.30)"},
        {YLColorHelper(400, 0, 0, 1), 2, "hsla(0,100,50,1.00)"},
        {YLColorHelper(51, 102, 153, 0.5), 0, "rgba(51,102,153,0.50)"},
        {YLColorHelper(51, 102, 153, 0.5), 1, "#33669980"},
        {YLColorHelper(51, 102, 153, 0.5), 3, ""},
        {YLColorHelper(51, 102, 153, 0.5), -1, ""},
        {YLColorHelper(), 1, "#000000ff"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.color.colorToString(row.notation), QString::fromLatin1(row.text));
    }
}

TEST(YLColorHelperTest, ReadsHexLikeTheTextReader)
{
    const YLColorHelper color = YLColorHelper::fromHex(u"#33669980"_s);
    EXPECT_EQ(color.red, 51);
    EXPECT_EQ(color.green, 102);
    EXPECT_EQ(color.blue, 153);
    // The last pair, 80, is 128 and is kept as the fraction 128 / 255, not rounded to 0.5.
    EXPECT_DOUBLE_EQ(color.alpha, 128 / 255.0);
}

TEST(YLColorHelperTest, TheRecordTravelsAsJsonByFieldName)
{
    const YLModelRgbaColor color{10, 20, 30, 0.75};
    const QJsonObject json = color.toJson();
    // The keys are the field names, and renaming one would break the exchange with whatever reads
    // this JSON.
    EXPECT_EQ(json, QJsonObject({{u"r"_s, 10}, {u"g"_s, 20}, {u"b"_s, 30}, {u"a"_s, 0.75}}));
    EXPECT_EQ(YLModelRgbaColor::fromJson(json), color);
}

} // namespace
