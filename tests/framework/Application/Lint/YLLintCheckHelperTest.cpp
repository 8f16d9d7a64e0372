#include "Application/Lint/Model/YLLintCheckHelper.h"

#include "Application/Lint/Model/YLLintHelper.h"

#include "YLStandinLintRoutes.h"
#include "support/YLTestSketchDocument.h"
#include "support/YLTestSupport.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"
#include "model/MSPage.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
namespace Doc = YLTestSketchDocument;

namespace {

using Rule = std::optional<QString> (YLLintCheckHelper::*)(const MSLayer&, const YLLintCheckHelper::Libs&,
                                                           const YLLintCheckHelper::Ignores&) const;

// The caller owns the result and asserts it before use, because a fixture that cannot be read
// should end the test rather than crash it.
std::unique_ptr<MSDocument> openFixture(const QString& name)
{
    return MSDocument::readFromFile(YLTestSupport::fixturePath(name));
}

// A reference library as the stand-in builds it from a fixture, read the way the check reads it.
YLLintSpecInfo libraryFrom(const QString& fixture)
{
    // The payload holds four grouped lists, and handleLibraryData flattens each into the plain
    // item list that the checks walk through.
    const QJsonObject payload =
        YLStandinLintRoutes::libraryPayload(u"lib-"_s + fixture, YLTestSupport::fixturePath(fixture));
    YLLintSpecInfo spec;
    spec.color = YLLintHelper::handleLibraryData(payload.value(u"color"_s));
    spec.fontStyle = YLLintHelper::handleLibraryData(payload.value(u"fontStyle"_s));
    spec.layerStyle = YLLintHelper::handleLibraryData(payload.value(u"layerStyle"_s));
    spec.component = YLLintHelper::handleLibraryData(payload.value(u"component"_s));
    return spec;
}

// Fills the colour list alone, so a check that reads another list finds nothing in it. Values are
// written as the check compares them: lower-case hex with the alpha digits last, such as #ff0000ff
// for opaque red.
YLLintSpecInfo colors(const QStringList& values)
{
    YLLintSpecInfo spec;
    for (const QString& value : values)
        spec.color.append(QJsonObject{{u"value"_s, value}});
    return spec;
}

// Starts from an otherwise empty style and puts the entries under the given key, replacing a list
// already there, so one table can drive fills, borders and both kinds of shadow.
QJsonObject styleWith(const QString& key, const QJsonArray& entries)
{
    QJsonObject style = Doc::style({});
    style.insert(key, entries);
    return style;
}

QJsonObject gradientFill()
{
    // The blue colour stays in the entry beside the gradient type. If the check counted this fill,
    // blue would turn up in the message and the row would fail.
    QJsonObject fill = Doc::fill(Doc::color(0, 0, 1));
    fill.insert(u"fillType"_s, 1);
    return fill;
}

// Takes the entry by value, so the object passed in stays enabled and can be used again elsewhere.
QJsonObject disabled(QJsonObject entry)
{
    entry.insert(u"isEnabled"_s, false);
    return entry;
}

const QJsonObject kRed = Doc::color(1, 0, 0);
// Half opacity becomes the alpha byte 80 in hex, which is 128 of 255, or 50.2 percent. That is why
// the library value is #00ff0080 while the message says 50%.
const QJsonObject kHalfGreen = Doc::color(0, 1, 0, 0.5);

// One case of the colour table: the entries are stored under listKey and judged by the member
// function in rule. The key has to be the list which that rule reads, or the rule sees no entries
// and passes.
struct ColorRow
{
    const char* name;
    Rule rule;
    QString listKey;
    QJsonArray entries;
    QList<YLLintSpecInfo> libs;
    QList<YLLintResultIgnoreItem> ignores;
    // Holds nullopt for a pass and the full message for a failure, so one comparison covers both
    // outcomes.
    std::optional<QString> expected;
};

} // namespace

TEST(YLLintCheckHelperTest, ColourListRulesJudgeTheCountedEntries)
{
    // Entries are joined by a slash in the order of the style's list, each as its six-digit colour
    // and its opacity.
    const QString both = u"#ff0000_100%/#00ff00_50%"_s;
    // One unknown colour fails the whole list, and the message then names the known ones too: with
    // red in the library and half green not, both are reported. The colours may be spread over
    // several libraries. Ignore type 4 belongs to fills and 5 to borders, so the same text under
    // the wrong number silences nothing. In the shadow row the library knows only the disabled
    // red, which leaves half green as the one counted and reported.
    const QList<ColorRow> rows = {
        {"GradientsAndDisabledFillsAreNotCounted",
         &YLLintCheckHelper::checkFillColor,
         u"fills"_s,
         {gradientFill(), disabled(Doc::fill(kRed))},
         {},
         {},
         std::nullopt},
        {"NoEntriesPassEvenWithoutLibraries", &YLLintCheckHelper::checkFillColor, u"fills"_s, {}, {}, {}, std::nullopt},
        {"OneUnknownOfTwoNamesBothInHostOrder",
         &YLLintCheckHelper::checkFillColor,
         u"fills"_s,
         {Doc::fill(kRed), Doc::fill(kHalfGreen)},
         {colors({u"#ff0000ff"_s})},
         {},
         both},
        {"EveryColourInSomeLibraryPasses",
         &YLLintCheckHelper::checkFillColor,
         u"fills"_s,
         {Doc::fill(kRed), Doc::fill(kHalfGreen)},
         {colors({u"#ff0000ff"_s}), colors({u"#00ff0080"_s})},
         {},
         std::nullopt},
        {"UpperCaseLibraryColourNeverMatches",
         &YLLintCheckHelper::checkFillColor,
         u"fills"_s,
         {Doc::fill(kRed)},
         {colors({u"#FF0000FF"_s})},
         {},
         u"#ff0000_100%"_s},
        {"NoLibrariesFailACountedEntry",
         &YLLintCheckHelper::checkFillColor,
         u"fills"_s,
         {Doc::fill(kRed)},
         {},
         {},
         u"#ff0000_100%"_s},
        {"IgnoreWithTypeAndWholeMessage",
         &YLLintCheckHelper::checkFillColor,
         u"fills"_s,
         {Doc::fill(kRed), Doc::fill(kHalfGreen)},
         {},
         {{4, both}},
         std::nullopt},
        {"IgnoreWithPartOfTheMessageDoesNotSilence",
         &YLLintCheckHelper::checkFillColor,
         u"fills"_s,
         {Doc::fill(kRed), Doc::fill(kHalfGreen)},
         {},
         {{4, u"#ff0000_100%"_s}},
         both},
        {"FillIgnoreDoesNotSilenceTheBorder",
         &YLLintCheckHelper::checkBorderColor,
         u"borders"_s,
         {Doc::border(kRed, 1, 0)},
         {},
         {{4, u"#ff0000_100%"_s}},
         u"#ff0000_100%"_s},
        {"BorderIgnoreSilencesTheBorder",
         &YLLintCheckHelper::checkBorderColor,
         u"borders"_s,
         {Doc::border(kRed, 1, 0)},
         {},
         {{5, u"#ff0000_100%"_s}},
         std::nullopt},
        {"ShadowsCountWhenEnabled",
         &YLLintCheckHelper::checkShadowColor,
         u"shadows"_s,
         {Doc::shadow(kHalfGreen, 0, 1, 2), disabled(Doc::shadow(kRed, 0, 1, 2))},
         {colors({u"#ff0000ff"_s})},
         {},
         u"#00ff00_50%"_s},
        {"InnerShadowsJudgedOnTheirOwnList",
         &YLLintCheckHelper::checkInnerShadowColor,
         u"innerShadows"_s,
         {Doc::shadow(kRed, 0, 1, 2)},
         {},
         {},
         u"#ff0000_100%"_s},
    };
    for (const ColorRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh document with a single rectangle, so no style carries over from
        // one case to the next.
        const auto document =
            Doc::withLayers({Doc::rectangle(u"R"_s, {0, 0, 10, 10}, styleWith(row.listKey, row.entries))});
        ASSERT_TRUE(document);
        YLLintCheckHelper helper;
        // The document is declared before the helper and so is destroyed after it, which keeps
        // this pointer valid for the whole iteration.
        helper.document = document.get();
        const MSLayerPtr layer = document->documentData()->layerWithID(u"R"_s);
        ASSERT_TRUE(layer);
        // The parentheses around the member pointer expression are required, since the call would
        // otherwise bind before the .* operator.
        EXPECT_EQ((helper.*row.rule)(*layer, row.libs, row.ignores), row.expected);
    }
}

TEST(YLLintCheckHelperTest, ColourRulesOnTheSwatchFixture)
{
    const auto document = openFixture(u"lint-swatch-fills.sketch"_s);
    ASSERT_TRUE(document);
    YLLintCheckHelper helper;
    helper.document = document.get();
    const QList<YLLintSpecInfo> swatches = {libraryFrom(u"lint-swatch-fills.sketch"_s)};
    // Checks the library itself first, so that a payload with missing swatches is not mistaken for
    // a fault in the colour rule.
    ASSERT_EQ(swatches.first().color.size(), 2);
    // The red rectangle uses the "Brand Red" swatch; the white one uses no library colour.
    const MSLayerPtr red = document->documentData()->layerWithID(u"4787A8C0-B9C5-40F8-B821-DFAE866AF132"_s);
    const MSLayerPtr white = document->documentData()->layerWithID(u"7DC6D540-6EB5-47A7-8DFB-F5DB50992FEB"_s);
    ASSERT_TRUE(red && white);
    EXPECT_EQ(helper.checkFillColor(*red, swatches, {}), std::nullopt);
    EXPECT_EQ(helper.checkFillColor(*white, swatches, {}), u"#ffffff_100%"_s);
    // The same red layer fails once the libraries are gone, which shows that the pass above came
    // from the swatch and not from the layer being skipped.
    EXPECT_EQ(helper.checkFillColor(*red, {}, {}), u"#ff0000_100%"_s);
}

namespace {

// One attribute run in the nested shape that describeFont reads. An empty font map is allowed and
// stands for a run with no font details.
QVariantMap run(const QVariantMap& font)
{
    return {{u"text"_s, u"Hello"_s}, {u"NSFont"_s, font}};
}

QVariantMap fontWith(const QString& family, const QString& fullName, double size)
{
    // The family sits directly in the font map, while the full name and the size lie one level
    // deeper under the attributes.
    return {{u"family"_s, family},
            {u"attributes"_s, QVariantMap{{u"NSFontNameAttribute"_s, fullName}, {u"NSFontSizeAttribute"_s, size}}}};
}

// The weight and line height are kept apart from the runs because describeFont takes them as
// separate arguments and does not have to find them in the font map.
struct FontRow
{
    const char* name;
    QVariantList runs;
    int hostWeight;
    double lineHeight;
    std::optional<QString> expected;
};

} // namespace

TEST(YLLintCheckHelperTest, DescribesTheFirstRunOfAText)
{
    const QVariantMap regular = fontWith(u"PingFang SC"_s, u"PingFangSC-Regular"_s, 14);
    // The message is family, weight name, size and line height. Size is cut and line height is
    // rounded, so 13.7 and 19.6 give 13 and 20. Weights 5, 6 and 9 read as Regular, Medium and
    // Bold. Weight 3 is Light when the full name contains that word in whatever case, and Thin
    // otherwise. The family A%3%4 looks like QString::arg placeholders, so building the text with
    // chained arg calls would corrupt it.
    const QList<FontRow> rows = {
        {"FamilyWeightSizeAndLineHeight", {run(regular)}, 5, 20, u"PingFang SC/Regular/14(20 line-height)"_s},
        {"SizeFractionDroppedLineHeightRounded",
         {run(fontWith(u"Inter"_s, u"Inter-Bold"_s, 13.7))},
         9,
         19.6,
         u"Inter/Bold/13(20 line-height)"_s},
        {"NoFamilyNorAttributesGivesTheDefaultFamily", {run({})}, 5, 20, u"PingFang SC/Regular/0(20 line-height)"_s},
        {"NoFamilyUsesTheFullName",
         {run({{u"attributes"_s,
                QVariantMap{{u"NSFontNameAttribute"_s, u"Inter-Medium"_s}, {u"NSFontSizeAttribute"_s, 12}}}})},
         6,
         16,
         u"Inter-Medium/Medium/12(16 line-height)"_s},
        {"WeightThreeNamedLightIsLight",
         {run(fontWith(u"Inter"_s, u"Inter-extraLIGHT"_s, 12))},
         3,
         16,
         u"Inter/Light/12(16 line-height)"_s},
        {"WeightThreeOtherwiseIsThin",
         {run(fontWith(u"Inter"_s, u"Inter-Hairline"_s, 12))},
         3,
         16,
         u"Inter/Thin/12(16 line-height)"_s},
        {"WeightOffTheScaleIsBlack",
         {run(fontWith(u"Inter"_s, u"Inter-Black"_s, 12))},
         16,
         16,
         u"Inter/Black/12(16 line-height)"_s},
        {"OnlyTheFirstRunIsJudged",
         {run(regular), run(fontWith(u"Inter"_s, u"Inter-Bold"_s, 30))},
         5,
         20,
         u"PingFang SC/Regular/14(20 line-height)"_s},
        {"FamilyTextKeptAsItIs",
         {run(fontWith(u"A%3%4"_s, u"A-Regular"_s, 12))},
         5,
         16,
         u"A%3%4/Regular/12(16 line-height)"_s},
        {"NoRunsNothingToDescribe", {}, 5, 20, std::nullopt},
    };
    for (const FontRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto font =
            YLLintCheckHelper::describeFont({{u"attributes"_s, row.runs}}, row.hostWeight, row.lineHeight);
        // Reduces the description to its message, so a missing description and a wrong text can be
        // checked by the same comparison.
        EXPECT_EQ(font ? std::optional<QString>(font->message) : std::nullopt, row.expected);
    }

    // A light face is named "Light" but compared at the weight that library items store for it.
    const auto light = YLLintCheckHelper::describeFont(
        {{u"attributes"_s, QVariantList{run(fontWith(u"Inter"_s, u"Inter-Light"_s, 12))}}}, 3, 16);
    ASSERT_TRUE(light);
    EXPECT_EQ(light->weightName, u"Light"_s);
    // The item has no line height, so 16 is accepted, and the match rests on family, size and the
    // number 3. Changing the stored weight to suit the displayed name would break it.
    EXPECT_TRUE(YLLintCheckHelper::fontStyleMatches(
        {{u"fontFamily"_s, u"Inter"_s}, {u"fontWeight"_s, 3}, {u"fontSize"_s, 12}}, *light));
}

TEST(YLLintCheckHelperTest, TextStyleItemsMatchOnAllFour)
{
    // Sets just the four fields that the comparison needs; the message and weight name are left
    // alone because matching does not depend on them here.
    YLLintCheckHelper::FontDescription font;
    font.family = u"Inter"_s;
    font.weight = 6;
    font.size = 14;
    font.lineHeight = 20;
    const QJsonObject exact{
        {u"fontFamily"_s, u"Inter"_s}, {u"fontWeight"_s, 6}, {u"fontSize"_s, 14}, {u"lineHeight"_s, 20}};
    // Works on a copy of the exact item, so each row differs from a full match in one key and a
    // failure points at that key.
    const auto without = [&](const QString& key) {
        QJsonObject item = exact;
        item.remove(key);
        return item;
    };
    // Inserting under an existing key replaces its value, which also lets a row store an explicit
    // null instead of leaving the key out.
    const auto with = [&](const QString& key, const QJsonValue& value) {
        QJsonObject item = exact;
        item.insert(key, value);
        return item;
    };
    YLLintCheckHelper::FontDescription regular = font;
    regular.weight = 5;
    YLLintCheckHelper::FontDescription unset = font;
    // A description with weight -1 must not match an item without a weight, because the missing
    // value is read as 6 and not as "any".
    unset.weight = -1;
    // Missing and null are treated alike, but the meaning depends on the key: weight falls back to
    // 6, line height accepts every value, and family becomes empty text that cannot equal Inter.
    // Size is compared after dropping the fraction, so 14.9 matches 14 while 15 does not. Family
    // comparison is case-sensitive.
    const struct
    {
        const char* name;
        QJsonObject item;
        YLLintCheckHelper::FontDescription font;
        bool matches;
    } rows[] = {
        {"AllFourEqual", exact, font, true},
        {"NoWeightMeansSix", without(u"fontWeight"_s), font, true},
        {"NoWeightDoesNotMatchRegular", without(u"fontWeight"_s), regular, false},
        {"NullWeightMeansSix", with(u"fontWeight"_s, QJsonValue::Null), font, true},
        {"NoLineHeightMatchesAny", without(u"lineHeight"_s), font, true},
        {"NullLineHeightMatchesAny", with(u"lineHeight"_s, QJsonValue::Null), font, true},
        {"OtherLineHeight", with(u"lineHeight"_s, 24), font, false},
        {"FamilyComparedExactly", with(u"fontFamily"_s, u"inter"_s), font, false},
        {"NoFamilyIsEmpty", without(u"fontFamily"_s), font, false},
        {"SizeAsInteger", with(u"fontSize"_s, 14.9), font, true},
        {"OtherSize", with(u"fontSize"_s, 15), font, false},
        {"UnsetWeightMatchesNothing", without(u"fontWeight"_s), unset, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(YLLintCheckHelper::fontStyleMatches(row.item, row.font), row.matches);
    }
}

TEST(YLLintCheckHelperTest, FontRuleOnTextLayers)
{
    // The fixture's text follows a text style of its own document, which the library is built from.
    const auto document = openFixture(u"lint-text-styles.sketch"_s);
    ASSERT_TRUE(document);
    YLLintCheckHelper helper;
    helper.document = document.get();
    const MSLayerPtr text = document->documentData()->layerWithID(u"13AA2B0D-F9BB-4D39-BFE8-71A324494180"_s);
    ASSERT_TRUE(text);
    const YLLintSpecInfo library = libraryFrom(u"lint-text-styles.sketch"_s);
    // With exactly one text style in the library, the pass below can only come from that item.
    ASSERT_EQ(library.fontStyle.size(), 1);
    EXPECT_EQ(helper.checkFont(*text, {library}, {}), std::nullopt);

    // Without libraries the check has to fail, and its message is kept for the steps below. The
    // line height inside it is not spelled out, so just the start and the end are compared.
    const std::optional<QString> message = helper.checkFont(*text, {}, {});
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->startsWith(u"AvenirNext/Medium/16("_s)) << message->toStdString();
    EXPECT_TRUE(message->endsWith(u" line-height)"_s)) << message->toStdString();
    // Type 2 is the number for fonts. The next line gives the same text under 6, the text colour
    // number, and the failure remains.
    EXPECT_EQ(helper.checkFont(*text, {}, {{2, *message}}), std::nullopt);
    EXPECT_EQ(helper.checkFont(*text, {}, {{6, *message}}), message);
    // A library of another kind of text does not hold it.
    EXPECT_EQ(helper.checkFont(*text, {libraryFrom(u"lint-library-text-style.sketch"_s)}, {}), message);
}

TEST(YLLintCheckHelperTest, TextColourRuleAppliesToTextLayersOnly)
{
    // The text gets no fill in its style, so the colour judged is that of the text itself,
    // expected as opaque black.
    const auto document = Doc::withLayers({Doc::text(u"T"_s, {0, 0, 50, 20}, u"Hi"_s, 14, Doc::style({})),
                                           Doc::rectangle(u"R"_s, {0, 0, 10, 10}, Doc::style({Doc::fill(kRed)}))});
    ASSERT_TRUE(document);
    YLLintCheckHelper helper;
    helper.document = document.get();
    const MSLayerPtr text = document->documentData()->layerWithID(u"T"_s);
    const MSLayerPtr rectangle = document->documentData()->layerWithID(u"R"_s);
    ASSERT_TRUE(text && rectangle);
    EXPECT_EQ(helper.checkTextColor(*text, {}, {}), u"#000000_100%"_s);
    EXPECT_EQ(helper.checkTextColor(*text, {colors({u"#000000ff"_s})}, {}), std::nullopt);
    EXPECT_EQ(helper.checkTextColor(*text, {}, {{6, u"#000000_100%"_s}}), std::nullopt);
    // The rectangle has a red fill that no library holds, yet it passes, so the result depends on
    // the kind of layer and not on its colours.
    EXPECT_EQ(helper.checkTextColor(*rectangle, {}, {}), std::nullopt);
}

namespace {

// Builds items that carry nothing but a master id. An item's id counts as found when it occurs
// inside the master's id, so a shortened one is enough.
YLLintSpecInfo components(const QStringList& ids)
{
    YLLintSpecInfo spec;
    for (const QString& id : ids)
        spec.component.append(QJsonObject{{u"symbolMasterId"_s, id}});
    // Every list ends with a null id, which reads as empty text. Empty text is contained in any
    // string, so a rule that did not skip it would let all instances pass.
    spec.component.append(QJsonObject{{u"symbolMasterId"_s, QJsonValue::Null}});
    return spec;
}

YLLintSpecInfo layerStyles(const QStringList& ids)
{
    YLLintSpecInfo spec;
    for (const QString& id : ids)
        spec.layerStyle.append(QJsonObject{{u"sharedStyleID"_s, id}});
    // Here the key is missing altogether instead of null. It has to be skipped for the same
    // reason, as it too would read as an empty id.
    spec.layerStyle.append(QJsonObject{});
    return spec;
}

} // namespace

TEST(YLLintCheckHelperTest, SymbolRuleJudgesTheInstancesMaster)
{
    const auto document = openFixture(u"lint-library-symbol-override.sketch"_s);
    ASSERT_TRUE(document);
    YLLintCheckHelper helper;
    helper.document = document.get();
    const MSLayerPtr instance = document->documentData()->layerWithID(u"F87D3F54-989D-4E7C-9827-A7A6C14BF245"_s);
    ASSERT_TRUE(instance);
    // This is the id of the master that the instance refers to, not of the instance, and it is
    // what library items are compared with.
    const QString masterID = u"771F56DB-ADE6-4397-8C65-AF2E73C0177F"_s;
    // The first eight characters, 771F56DB, are enough for a match, while an empty id or another
    // full id is not. The message is the name Rectangle, and an ignore for it needs type 0; with
    // type 3 the failure stays.
    const struct
    {
        const char* name;
        QList<YLLintSpecInfo> libs;
        QList<YLLintResultIgnoreItem> ignores;
        std::optional<QString> expected;
    } rows[] = {
        {"MasterInALibrary", {libraryFrom(u"lint-library-symbol-override.sketch"_s)}, {}, std::nullopt},
        {"LibraryIdInsideTheMastersId", {components({masterID.left(8)})}, {}, std::nullopt},
        {"NoLibraries", {}, {}, u"Rectangle"_s},
        {"EmptyIdMatchesNothing", {components({QString()})}, {}, u"Rectangle"_s},
        {"OtherMaster", {components({u"4AF9FC77-9360-4AC7-A779-A1C940317AE2"_s})}, {}, u"Rectangle"_s},
        {"Ignored", {}, {{0, u"Rectangle"_s}}, std::nullopt},
        {"IgnoredAsAnotherTypeStillFails", {}, {{3, u"Rectangle"_s}}, u"Rectangle"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(helper.checkSymbolInstance(*instance, row.libs, row.ignores), row.expected);
    }
}

TEST(YLLintCheckHelperTest, InstanceWithoutMasterPasses)
{
    // Starts from a rectangle and changes its class, since an instance needs the same frame and
    // style. The symbol id is one that the document does not contain.
    QJsonObject instance = Doc::rectangle(u"I"_s, {0, 0, 10, 10}, Doc::style({}));
    instance.insert(u"_class"_s, u"symbolInstance"_s);
    instance.insert(u"symbolID"_s, u"NO-SUCH-SYMBOL"_s);
    const auto document = Doc::withLayers({instance});
    ASSERT_TRUE(document);
    YLLintCheckHelper helper;
    helper.document = document.get();
    const MSLayerPtr layer = document->documentData()->layerWithID(u"I"_s);
    ASSERT_TRUE(layer);
    // Confirms that the layer was really read as an instance. Otherwise the pass below could
    // merely mean that the rule had skipped a rectangle.
    EXPECT_EQ(layer->className(), u"MSSymbolInstance"_s);
    EXPECT_EQ(helper.checkSymbolInstance(*layer, {}, {}), std::nullopt);
}

TEST(YLLintCheckHelperTest, LayerStyleRule)
{
    const auto dirty = openFixture(u"lint-layer-styles-dirty.sketch"_s);
    ASSERT_TRUE(dirty);
    YLLintCheckHelper helper;
    helper.document = dirty.get();
    const MSLayerPtr rectangle = dirty->documentData()->layerWithID(u"4F8BF38A-A758-431E-8B3A-8D55B93EE90B"_s);
    ASSERT_TRUE(rectangle);
    // As with symbols, part of the id is enough: mid(9, 4) takes FCA1, the group after the first
    // dash, and that alone makes the layer pass.
    const QString styleID = u"FF68703F-FCA1-4CDB-9AA0-B9F8619916EC"_s;
    EXPECT_EQ(helper.getSharedLayerName(*rectangle), u"Ugly1"_s);
    EXPECT_EQ(helper.checkLayer(*rectangle, {libraryFrom(u"lint-layer-styles-dirty.sketch"_s)}, {}), std::nullopt);
    EXPECT_EQ(helper.checkLayer(*rectangle, {layerStyles({styleID.mid(9, 4)})}, {}), std::nullopt);
    // The list holds an empty id and an item without an id, and neither may match. The message is
    // the shared style's name, not the name of the layer.
    EXPECT_EQ(helper.checkLayer(*rectangle, {layerStyles({QString()})}, {}), u"Ugly1"_s);
    EXPECT_EQ(helper.checkLayer(*rectangle, {}, {}), u"Ugly1"_s);
    // Layer styles use ignore type 3, together with the style name as the whole message.
    EXPECT_EQ(helper.checkLayer(*rectangle, {}, {{3, u"Ugly1"_s}}), std::nullopt);

    // A library style used from another document is named by the document's copy of it.
    const auto libraryStyles = openFixture(u"lint-library-layer-styles.sketch"_s);
    ASSERT_TRUE(libraryStyles);
    // The same helper is pointed at the new document before its layers are judged, because the
    // style name is looked up through this pointer and not through the layer alone.
    helper.document = libraryStyles.get();
    const MSLayerPtr foreign = libraryStyles->documentData()->layerWithID(u"F7673156-0F9C-4323-8E17-56085225C779"_s);
    ASSERT_TRUE(foreign);
    const std::optional<QString> name = helper.getSharedLayerName(*foreign);
    ASSERT_TRUE(name);
    // The library comes from a different fixture and does not hold this style, so the check
    // reports the same name that the lookup returned.
    EXPECT_EQ(helper.checkLayer(*foreign, {libraryFrom(u"lint-layer-styles-dirty.sketch"_s)}, {}), name);

    // Only shape paths can pass: a bitmap fails even when a library holds its style.
    QJsonObject bitmap = Doc::rectangle(u"B"_s, {0, 0, 10, 10}, Doc::style({}));
    // Turns the rectangle into a bitmap, whose data has no use for the points list, and links it
    // to the shared style declared below.
    bitmap.insert(u"_class"_s, u"bitmap"_s);
    bitmap.remove(u"points"_s);
    bitmap.insert(u"sharedStyleID"_s, u"STYLE-1"_s);
    QJsonObject plain = Doc::rectangle(u"P"_s, {0, 0, 10, 10}, Doc::style({}));
    const QJsonObject shared{{u"_class"_s, u"sharedStyle"_s},
                             {u"do_objectID"_s, u"STYLE-1"_s},
                             {u"name"_s, u"Photo"_s},
                             {u"value"_s, Doc::style({})}};
    // The style container goes in with the document's own keys, so that STYLE-1 resolves to the
    // name Photo. The plain rectangle has no shared style id.
    const auto document =
        Doc::withLayers({bitmap, plain}, {{u"layerStyles"_s, QJsonObject{{u"_class"_s, u"sharedStyleContainer"_s},
                                                                         {u"objects"_s, QJsonArray{shared}}}}});
    ASSERT_TRUE(document);
    helper.document = document.get();
    const MSLayerPtr bitmapLayer = document->documentData()->layerWithID(u"B"_s);
    ASSERT_TRUE(bitmapLayer);
    EXPECT_EQ(bitmapLayer->className(), u"MSBitmapLayer"_s);
    // The library lists exactly this style id, so a shape would pass here. The class is what makes
    // the layer fail.
    EXPECT_EQ(helper.checkLayer(*bitmapLayer, {layerStyles({u"STYLE-1"_s})}, {}), u"Photo"_s);
    // A layer without a shared style has nothing to look up and passes even when there are no
    // libraries.
    EXPECT_EQ(helper.checkLayer(*document->documentData()->layerWithID(u"P"_s), {}, {}), std::nullopt);
}

// The last two hex digits are turned into a whole percentage of 255 and the rest is copied. So 80
// is 128 of 255, shown as 50%, and 00 still prints as 0%.
TEST(YLLintCheckHelperTest, DisplayTextOfAColour)
{
    EXPECT_EQ(YLLintCheckHelper::rgbaToRgbPercentage(u"#ff0000ff"_s), u"#ff0000_100%"_s);
    EXPECT_EQ(YLLintCheckHelper::rgbaToRgbPercentage(u"#00ff0080"_s), u"#00ff00_50%"_s);
    EXPECT_EQ(YLLintCheckHelper::rgbaToRgbPercentage(u"#0000ff00"_s), u"#0000ff_0%"_s);
}

TEST(YLLintCheckHelperTest, GradientsAsCssAndCompared)
{
    const QList<YLLintLayerGradientColorStop> stops = {{0, u"#ff0000ff"_s}, {0.5, u"#00ff0080"_s}};
    // Direction comes from the two points, with y growing downwards: from (0.5, 0) to (0.5, 1) is
    // "to bottom", and from (1, 1) to (0, 0) is "to top left". Linear and angular output leaves
    // the stop positions out, while radial output prints them, so 0.5 becomes 50%. The angular
    // rows have default points, which do not affect the text. An unknown type gives an empty
    // string.
    const struct
    {
        const char* name;
        YLLintLayerGradientColor gradient;
        const char* css;
    } rows[] = {
        {"LinearDown", {0, {0.5, 0}, {0.5, 1}, stops}, "linear-gradient(to bottom, #ff0000ff, #00ff0080)"},
        {"LinearUpLeft", {0, {1, 1}, {0, 0}, stops}, "linear-gradient(to top left, #ff0000ff, #00ff0080)"},
        {"Radial", {1, {0.5, 0.5}, {1, 0.5}, stops}, "radial-gradient(#ff0000ff 0%, #00ff0080 50%)"},
        {"AngularTwoStops", {2, {}, {}, stops}, "conic-gradient(#ff0000ff, #00ff0080)"},
        {"AngularOneStop", {2, {}, {}, {stops[0]}}, "conic-gradient(#ff0000ff)"},
        {"OtherType", {3, {}, {}, stops}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(YLLintCheckHelper::generateBrowserGradient(row.gradient), QString::fromLatin1(row.css));
    }

    // Colours are compared by value and not as text, so hex and rgba forms can be equal. A
    // difference of one alpha step, ff against fe, is enough to fail, and a colour name does not
    // match even itself.
    EXPECT_TRUE(YLLintCheckHelper::checkColor(u"#FF0000FF"_s, u"rgba(255,0,0,1)"_s));
    EXPECT_FALSE(YLLintCheckHelper::checkColor(u"#ff0000ff"_s, u"#ff0000fe"_s));
    EXPECT_FALSE(YLLintCheckHelper::checkColor(u"red"_s, u"red"_s));
    const YLLintLayerGradientColor linear{0, {0, 0}, {0, 1}, stops};
    YLLintLayerGradientColor moved = linear;
    // The list is shared until it is written to, so this change detaches the copy and leaves the
    // stops of linear untouched.
    moved.stops[1].position = 0.6;
    // The end points differ and the gradients still count as equal. Type and stops decide, as the
    // next two checks show with one moved stop and with another type.
    EXPECT_TRUE(YLLintCheckHelper::checkColor(linear, YLLintLayerGradientColor{0, {1, 1}, {0, 0}, stops}));
    EXPECT_FALSE(YLLintCheckHelper::checkColor(linear, moved));
    EXPECT_FALSE(YLLintCheckHelper::checkColor(linear, YLLintLayerGradientColor{1, {}, {}, stops}));
}
