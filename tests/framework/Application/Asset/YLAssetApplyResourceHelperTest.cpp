/*
 * Runs the asset helper's colour, text style and layer style calls against real documents and
 * checks what ends up in the saved file. The usual path is to open a sample through the shared
 * document controller, select layers by id, apply a resource, then write the document out and read
 * it into a second, independent one for the checks. Records are built as variant maps with known
 * values, so each expected number can be traced to its input. A host version is set before each
 * document is opened, because the layout of a stored style depends on it. The open documents and
 * the table of item actions are shared between tests and are reset after each one.
 */
#include "Application/Asset/ViewModel/YLAssetApplyResourceHelper.h"
#include "YLBuildPaths.h"

#include "Application/Asset/View/List/Item/YLAssetColorItemView.h"
#include "Application/Asset/ViewModel/YLAssetItemActions.h"
#include "Application/Common/YLCommonUtils.h"
#include "YLCore/UIComponent/YLBoxView.h"
#include "framework/Application/Common/YLHostVersionScope.h"

#include "app/MSDocumentController.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSTextLayer.h"

#include "support/YLTestSupport.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The two versions lie on either side of a change in how styles are stored: the old one keeps
// separate shadow lists and a single blur, the new one a joint shadow list and a list of blurs.
const QString kOldHost = u"100.3"_s;
const QString kNewHost = u"2025.1.1"_s;

// The sample document (format 139): three text layers with shared text styles, three rectangles.
const QString kSample = u"v139-sample-file.sketch"_s;
// The heading is a text layer and the three colours are rectangles. These ids must exist in the
// sample, since most callers of layer() use the result at once.
const QString kHeading = u"D7AA85D3-F021-4D8C-A1A4-41BB7EE7D5AD"_s;
const QString kOrange = u"44669EE0-A87B-47FE-A218-EBA2BF3CC507"_s;
const QString kBlue = u"2D58DAC8-5289-4484-8C5A-E7FB51598F62"_s;
const QString kGreen = u"7A70FA29-5B80-4C78-9EF9-0EBECCE2223F"_s;
// A 2025 document: a group with a fill holding three unlinked text layers.
const QString kFrames = u"v168-text-render.sketch"_s;
const QString kGroup = u"76852282-61D5-482C-AB9E-08FDA5481DF3"_s;
const QStringList kTexts{u"9F006930-F4F8-4D34-B2A1-F9BA323D8B3E"_s, u"B2DAD37D-C189-43EC-B7BD-15075BBE13C5"_s,
                         u"5E7F4182-1F64-492B-BBFA-DC0B4CC457FE"_s};

// Components run from 0 to 1, and a colour is opaque unless an alpha is given.
MSColor rgb(double red, double green, double blue, double alpha = 1)
{
    return MSColor(red, green, blue, alpha);
}

MSStyleFill fill(const MSColor& color, bool enabled)
{
    MSStyleFill part = MSStyleFill::create();
    part.setColor(color);
    part.setIsEnabled(enabled);
    return part;
}

// Reduces the fills to their on/off flags, so one comparison covers their number, order and state.
QList<bool> switches(const QList<MSStyleFill>& parts)
{
    QList<bool> result;
    for (const MSStyleFill& part : parts)
        result.append(part.isEnabled());
    return result;
}

// Entries in extra win over the defaults: passing fontSize 30 replaces the 16. There is no
// sharedStyleID by default, so a plain record stands for a style that is not shared.
QVariantMap textRecord(const QVariantMap& extra = {})
{
    QVariantMap record{{u"name"_s, u"Title/Large"_s},
                       {u"styleType"_s, u"Text"_s},
                       {u"fontFamily"_s, u"Helvetica"_s},
                       {u"fontSize"_s, 16},
                       {u"lineHeight"_s, 20},
                       {u"alignment"_s, u"left"_s},
                       {u"textColor"_s, u"#ff0000ff"_s},
                       {u"opacity"_s, 1}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

// Only x and the colour vary. The checks use x to tell the shadows apart after a round trip: 1 and
// 2 are the drop shadows, 3 the inner one.
QVariantMap shadow(double x, const QString& color)
{
    return {{u"x"_s, x}, {u"y"_s, 2}, {u"blur"_s, 4}, {u"spread"_s, 0}, {u"color"_s, color}, {u"enabled"_s, true}};
}

// A layer style with blur, three fills (one pattern), a border of an unknown position, two drop
// shadows and an inner one, and no opacity.
QVariantMap layerRecord(const QString& sharedStyleID = {})
{
    // The gradient runs from the top centre to the bottom centre, red at 0 and blue at 1. Its
    // from, to and stops use nested maps and lists, so the conversion has to descend into them.
    const QVariantMap gradient{{u"gradientType"_s, u"Radial"_s},
                               {u"from"_s, QVariantMap{{u"x"_s, 0.5}, {u"y"_s, 0}}},
                               {u"to"_s, QVariantMap{{u"x"_s, 0.5}, {u"y"_s, 1}}},
                               {u"aspectRatio"_s, 0},
                               {u"stops"_s, QVariantList{QVariantMap{{u"position"_s, 0}, {u"color"_s, u"#ff0000"_s}},
                                                         QVariantMap{{u"position"_s, 1}, {u"color"_s, u"#0000ff"_s}}}}};
    // "Nonsense" and "Sideways" are names the helper has no match for; the checks expect them to
    // end as marker 0 and border position 1. The fills are ordered colour, pattern, gradient, so
    // dropping the pattern shows as a shift of the gradient from index 2 to 1.
    return {{u"name"_s, u"Card"_s},
            {u"styleType"_s, u"Layer"_s},
            {u"sharedStyleID"_s, sharedStyleID},
            {u"blendingMode"_s, u"Multiply"_s},
            {u"blur"_s, QVariantMap{{u"blurType"_s, u"Motion"_s},
                                    {u"radius"_s, 6},
                                    {u"motionAngle"_s, 30},
                                    {u"enabled"_s, true},
                                    {u"center"_s, QVariantMap{{u"x"_s, 0.5}, {u"y"_s, 0.5}}}}},
            {u"borderOptions"_s, QVariantMap{{u"startArrowhead"_s, u"FilledArrow"_s},
                                             {u"endArrowhead"_s, u"Nonsense"_s},
                                             {u"dashPattern"_s, QVariantList{4, 2}},
                                             {u"lineEnd"_s, u"Round"_s},
                                             {u"lineJoin"_s, u"Bevel"_s}}},
            {u"fills"_s,
             QVariantList{
                 QVariantMap{{u"fillType"_s, u"Color"_s}, {u"color"_s, u"rgba(0,255,0,0.5)"_s}, {u"enabled"_s, true}},
                 QVariantMap{{u"fillType"_s, u"Pattern"_s}, {u"color"_s, u"#000000"_s}, {u"enabled"_s, true}},
                 QVariantMap{{u"fillType"_s, u"Gradient"_s},
                             {u"color"_s, u"#ff0000"_s},
                             {u"gradient"_s, gradient},
                             {u"enabled"_s, false}}}},
            {u"borders"_s, QVariantList{QVariantMap{{u"fillType"_s, u"Color"_s},
                                                    {u"color"_s, u"#0000ffff"_s},
                                                    {u"position"_s, u"Sideways"_s},
                                                    {u"thickness"_s, 3},
                                                    {u"enabled"_s, true}}}},
            {u"shadows"_s, QVariantList{shadow(1, u"#000000"_s), shadow(2, u"#111111"_s)}},
            {u"innerShadows"_s, QVariantList{shadow(3, u"#222222"_s)}}};
}

// Holds the steps the tests share: open, select, save and read back. The helpers are static and
// keep no state of their own; what lasts between tests lives in the document controller and the
// item actions.
class YLAssetApplyResourceHelperTest : public testing::Test
{
protected:
    // Both resets matter to later tests. current() hands out a reference to shared actions, and a
    // document left open would break the test that expects none. Pointers from openFixture must
    // not be used after this.
    void TearDown() override
    {
        YLAssetItemActions::current() = YLAssetItemActions::defaults();
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }

    // A function that returns a value cannot use ASSERT, so a failed open is only recorded and
    // null comes back. Callers therefore assert the pointer themselves. They do not delete it; the
    // document goes away through closeAllDocuments().
    static MSDocument* openFixture(const QString& name)
    {
        MSDocument* document = MSDocumentController::sharedDocumentController()->openDocument(
            QDir(QString::fromUtf8(YL_FIXTURES_DIR)).filePath(name), true);
        EXPECT_TRUE(document) << name.toStdString();
        return document;
    }

    // An unknown id records a failure and yields null. select() skips such a layer, while the
    // other callers dereference the result directly.
    static MSLayerPtr layer(MSDocument* document, const QString& id)
    {
        const MSLayerPtr found = document->documentData()->layerWithID(id);
        EXPECT_TRUE(found) << id.toStdString();
        return found;
    }

    // Replaces the whole selection rather than adding to it, and keeps the order of the ids.
    static void select(MSDocument* document, const QStringList& ids)
    {
        QList<MSLayerPtr> layers;
        for (const QString& id : ids) {
            if (const MSLayerPtr found = layer(document, id))
                layers.append(found);
        }
        document->setSelectedLayers(layers);
    }

    // Checking a document read from disk proves that a change reached the file and not just the
    // objects in memory. The path is the same on each call, so a later round writes over the
    // earlier file. The caller owns the result, and null means the read failed.
    static std::unique_ptr<MSDocument> saveAndRead(MSDocument* document)
    {
        const QString path = QDir(YLTestSupport::homePath()).filePath(u"applied.sketch"_s);
        QString error;
        EXPECT_TRUE(document->writeToFile(path, &error)) << error.toStdString();
        std::unique_ptr<MSDocument> read = MSDocument::readFromFile(path);
        EXPECT_TRUE(read);
        return read;
    }

    // Unlike layer(), it records no failure of its own, so callers assert the document first.
    static MSLayerPtr reread(const std::unique_ptr<MSDocument>& document, const QString& id)
    {
        return document ? document->documentData()->layerWithID(id) : nullptr;
    }
};

} // namespace

TEST_F(YLAssetApplyResourceHelperTest, colourGoesToTheLastFillThatIsOnOrANewOne)
{
    // The scope is a local declared before the document, so it covers opening, applying, saving
    // and reading back.
    YLHostVersionScope host(kNewHost);
    MSDocument* document = openFixture(kSample);
    ASSERT_TRUE(document);
    const MSColor red = rgb(1, 0, 0), green = rgb(0, 1, 0), blue = rgb(0, 0, 1), half = rgb(1, 0.5, 0, 0.5);
    // With on, off, on, the last fill that is on is index 2, so only the blue one may change. A
    // helper that took the first one would turn the red into half.
    layer(document, kOrange)->style().setFills({fill(red, true), fill(green, false), fill(blue, true)});
    // This relies on fills() handing out objects that refer to the layer's own data. If the change
    // stayed in a copy, the fill would still be on and would be recoloured instead of a second one
    // being added.
    layer(document, kBlue)->style().fills().first().setIsEnabled(false);
    const MSLayerPtr heading = layer(document, kHeading);
    // One fill that is on, together with the border below, lets the later checks tell parts that
    // are switched off from parts that are removed.
    heading->style().setFills({fill(red, true), fill(green, false)});
    MSStyleBorder border = MSStyleBorder::create();
    heading->style().setBorders({border});

    select(document, {kHeading, kOrange, kBlue});
    YLAssetApplyResourceHelper::applyColorToFill(half);
    // A second click on the rectangle that had no fill on changes the fill the first one added.
    select(document, {kBlue});
    // The blue rectangle now holds an off fill and an on fill in half. Green must replace half at
    // index 1; adding again would give three fills.
    YLAssetApplyResourceHelper::applyColorToFill(green);

    const std::unique_ptr<MSDocument> read = saveAndRead(document);
    ASSERT_TRUE(read);
    const QList<MSStyleFill> orange = reread(read, kOrange)->style().fills();
    ASSERT_EQ(orange.size(), 3);
    EXPECT_EQ(switches(orange), (QList<bool>{true, false, true}));
    EXPECT_EQ(orange[0].color(), red);
    EXPECT_EQ(orange[1].color(), green);
    EXPECT_EQ(orange[2].color(), half);

    const QList<MSStyleFill> blueFills = reread(read, kBlue)->style().fills();
    ASSERT_EQ(blueFills.size(), 2);
    EXPECT_EQ(switches(blueFills), (QList<bool>{false, true}));
    // Type 0 is a plain colour, the same value a "Color" fill gets in the layer style test.
    EXPECT_EQ(blueFills[1].fillType(), 0);
    EXPECT_EQ(blueFills[1].color(), green);

    // The text keeps its fills and borders, all switched off, and takes the colour as its text colour.
    const auto* text = static_cast<const MSTextLayer*>(reread(read, kHeading).get());
    EXPECT_EQ(switches(text->style().fills()), (QList<bool>{false, false}));
    ASSERT_EQ(text->style().borders().size(), 1);
    EXPECT_FALSE(text->style().borders().first().isEnabled());
    EXPECT_EQ(text->textColor(), half);
    // The colour is stored both on the text and in the text style's attributes, and the two have
    // to agree.
    EXPECT_EQ(MSColor::fromJson(text->textStyleColorAttribute()), half);
    // The untouched rectangle is as it was.
    EXPECT_EQ(switches(reread(read, kGreen)->style().fills()), QList<bool>{true});
}

// Borders treat text and shapes alike: each layer must end with exactly one border, switched on
// and teal.
TEST_F(YLAssetApplyResourceHelperTest, colourToBordersTakesTextLayersToo)
{
    YLHostVersionScope host(kNewHost);
    MSDocument* document = openFixture(kSample);
    ASSERT_TRUE(document);
    select(document, {kHeading, kGreen});
    const MSColor teal = rgb(0, 0.5, 0.5);
    YLAssetApplyResourceHelper::applyColorToStroke(teal);
    const std::unique_ptr<MSDocument> read = saveAndRead(document);
    ASSERT_TRUE(read);
    for (const QString& id : {kHeading, kGreen}) {
        const QList<MSStyleBorder> borders = reread(read, id)->style().borders();
        ASSERT_EQ(borders.size(), 1) << id.toStdString();
        EXPECT_TRUE(borders.first().isEnabled());
        EXPECT_EQ(borders.first().color(), teal);
    }
    // The text colour is the fill's business, not the border's.
    EXPECT_NE(static_cast<const MSTextLayer*>(reread(read, kHeading).get())->textColor(), teal);
}

TEST_F(YLAssetApplyResourceHelperTest, unknownSharedTextStyleIsMadeOnceForTheWholeSelection)
{
    YLHostVersionScope host(kNewHost);
    MSDocument* document = openFixture(kFrames);
    ASSERT_TRUE(document);
    const QString id = u"0F1E2D3C-AAAA-4BBB-8CCC-000000000001"_s;
    // The count is taken before applying, so the final before + 1 holds only if the first call
    // adds one style and the second adds none.
    const int before = document->documentData()->layerTextStyles().size();
    // The group is selected along with the texts, so its style is kept as bytes to show that the
    // helper passed over it.
    const QByteArray groupStyle = layer(document, kGroup)->style().json().serialized();
    select(document, QStringList(kTexts) << kGroup);
    YLAssetApplyResourceHelper::applyFontStyle(textRecord({{u"sharedStyleID"_s, id}}));
    // Applying it again finds the style the first click made.
    YLAssetApplyResourceHelper::applyFontStyle(textRecord({{u"sharedStyleID"_s, id}}));

    const std::unique_ptr<MSDocument> read = saveAndRead(document);
    ASSERT_TRUE(read);
    const QList<MSSharedStyle> styles = read->documentData()->layerTextStyles();
    ASSERT_EQ(styles.size(), before + 1);
    const std::optional<MSSharedStyle> made = read->documentData()->textStyleWithID(id);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), u"Title/Large"_s);
    EXPECT_TRUE(read->documentData()->layerStyles().size() == document->documentData()->layerStyles().size());
    for (const QString& text : kTexts) {
        const MSLayerPtr linked = reread(read, text);
        EXPECT_EQ(linked->sharedStyleID(), id);
        // Being in sync means the layer's own style matches the shared one, so applying has to
        // update the layer's values as well as its link.
        EXPECT_FALSE(linked->isSharedStyleOutOfSync()) << text.toStdString();
        const auto* textLayer = static_cast<const MSTextLayer*>(linked.get());
        EXPECT_EQ(textLayer->fontPostScriptName(), u"Helvetica"_s);
        EXPECT_EQ(textLayer->fontSize(), 16);
        // The record asks for 20, but 16 points need 1.42 x 16 = 22.72, rounded up to 23, and the
        // larger value wins.
        EXPECT_EQ(textLayer->lineHeight(), 23);
        EXPECT_EQ(textLayer->textColor(), rgb(1, 0, 0));
    }
    // A text style leaves the group untouched.
    EXPECT_EQ(reread(read, kGroup)->style().json().serialized(), groupStyle);
}

// With no sharedStyleID in the record, no shared style may be added and the heading must keep the
// link it had, even though its text now differs.
TEST_F(YLAssetApplyResourceHelperTest, textStyleWithoutIdChangesTheTextStyleOnly)
{
    YLHostVersionScope host(kOldHost);
    MSDocument* document = openFixture(kSample);
    ASSERT_TRUE(document);
    const int before = document->documentData()->layerTextStyles().size();
    const QString link = layer(document, kHeading)->sharedStyleID();
    // Only the fills are compared for the heading, because the text part of its style is meant to
    // change. The rectangle's whole style must stay the same.
    const QByteArray fills = layer(document, kHeading)->style().json()["fills"].serialized();
    select(document, {kHeading, kOrange});
    const QByteArray orange = layer(document, kOrange)->style().json().serialized();
    YLAssetApplyResourceHelper::applyFontStyle(
        textRecord({{u"fontSize"_s, 30}, {u"textColor"_s, u"rgba(0,0,255,1)"_s}, {u"underline"_s, true}}));

    const std::unique_ptr<MSDocument> read = saveAndRead(document);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->documentData()->layerTextStyles().size(), before);
    // The raw pointer outlives the temporary layer pointer it came from, so it depends on read
    // keeping the layer alive. Keep read in scope while text is used.
    const auto* text = static_cast<const MSTextLayer*>(reread(read, kHeading).get());
    EXPECT_EQ(text->sharedStyleID(), link);
    EXPECT_EQ(text->style().json()["fills"].serialized(), fills);
    EXPECT_EQ(text->fontSize(), 30);
    // 30 points need 43 (1.42 x 30 = 42.6, rounded up) over the record's 20.
    EXPECT_EQ(text->lineHeight(), 43);
    EXPECT_EQ(text->textColor(), rgb(0, 0, 1));
    // Underline belongs to the attributed string, so it is looked up in the attributes of the
    // first run, where true becomes 1.
    const QVariantMap run = text->attributedStringTree().value(u"attributes"_s).toList().first().toMap();
    EXPECT_EQ(run.value(u"NSUnderline"_s).toInt(), 1);
    EXPECT_EQ(reread(read, kOrange)->style().json().serialized(), orange);
}

TEST_F(YLAssetApplyResourceHelperTest, lineHeightsAndAlignments)
{
    YLHostVersionScope host(kNewHost);
    // AppKit numbers centred text 1 on arm64 and 2 on Intel, so the expected value depends on the
    // processor.
    const int centre = YLCommonUtils::isArm64() ? 1 : 2;
    // At 16 points the minimum is 23, so 20 is raised and 30 stays. Zero, missing and null heights
    // all mean no fixed height. At size 0 the minimum is 0, so 20 stands. Both spellings of
    // justified give 3, and the names "middle" and "" fall back to 4, natural alignment.
    const struct
    {
        QVariant lineHeight;
        QVariant fontSize;
        QString alignment;
        double expectedHeight; // 0: no fixed line height
        int expectedAlignment;
    } rows[] = {
        {20, 16, u"justified"_s, 23, 3},
        {30, 16, u"justify"_s, 30, 3},
        {0, 16, u"left"_s, 0, 0},
        {QVariant(), 16, u"center"_s, 0, centre},
        {QVariant::fromValue(nullptr), 16, u"middle"_s, 0, 4},
        {20, 0, u""_s, 20, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.alignment.toStdString() + " " + row.lineHeight.toString().toStdString());
        MSDocument* document = openFixture(kFrames);
        ASSERT_TRUE(document);
        select(document, {kTexts.first()});
        QVariantMap record = textRecord({{u"fontSize"_s, row.fontSize}, {u"alignment"_s, row.alignment}});
        // Taking the default out first separates two cases: an invalid QVariant leaves the key
        // missing, while the nullptr one is valid and puts the key back with a null value.
        record.remove(u"lineHeight"_s);
        if (row.lineHeight.isValid())
            record.insert(u"lineHeight"_s, row.lineHeight);
        YLAssetApplyResourceHelper::applyFontStyle(record);
        const std::unique_ptr<MSDocument> read = saveAndRead(document);
        ASSERT_TRUE(read);
        const auto* text = static_cast<const MSTextLayer*>(reread(read, kTexts.first()).get());
        EXPECT_EQ(text->lineHeight(), row.expectedHeight);
        const QVariantMap paragraph = text->style().textStyleAttributes().value(u"NSParagraphStyle"_s).toMap();
        EXPECT_EQ(paragraph.value(u"style"_s).toMap().value(u"alignment"_s).toInt(), row.expectedAlignment);
        // Closing here lets the next row start from an unchanged sample. The document pointer is
        // stale from this point on.
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
}

TEST_F(YLAssetApplyResourceHelperTest, unknownFontFamilyLeavesTheFontOut)
{
    // The conversion needs no open document, so it is called directly. An unknown family must drop
    // the font attribute alone and still keep the colour.
    const MSTextStyle style =
        YLAssetApplyResourceHelper::fontStyleToTextStyle(textRecord({{u"fontFamily"_s, u"No Such Family 9"_s}}));
    EXPECT_FALSE(style.json()["encodedAttributes"].contains("MSAttributedStringFontAttribute"));
    EXPECT_TRUE(style.json()["encodedAttributes"].contains("MSAttributedStringColorAttribute"));
}

TEST_F(YLAssetApplyResourceHelperTest, layerStyleOnBothSidesOfTheNewStyleLists)
{
    for (const QString& version : {kOldHost, kNewHost}) {
        SCOPED_TRACE(version.toStdString());
        YLHostVersionScope host(version);
        const bool newHost = version == kNewHost;
        MSDocument* document = openFixture(kSample);
        ASSERT_TRUE(document);
        const QByteArray heading = layer(document, kHeading)->style().json().serialized();
        // The heading is selected too, so the comparison at the end shows that a layer style skips
        // text even when it is part of the selection.
        select(document, {kOrange, kHeading});
        YLAssetApplyResourceHelper::applyLayerStyle(layerRecord());

        const std::unique_ptr<MSDocument> read = saveAndRead(document);
        ASSERT_TRUE(read);
        const MSStyle style = reread(read, kOrange)->style();
        // No opacity in the record means opaque.
        EXPECT_EQ(style.contextSettings().opacity(), 1);
        // The names in the record become numbers here: Multiply is 2, FilledArrow 2, Round 1 and
        // Bevel 2. The unknown end arrowhead becomes 0, no marker.
        EXPECT_EQ(style.contextSettings().blendMode(), 2);
        EXPECT_EQ(style.startMarkerType(), 2);
        EXPECT_EQ(style.endMarkerType(), 0);
        EXPECT_EQ(style.borderOptions().dashPattern(), (QList<double>{4, 2}));
        EXPECT_EQ(style.borderOptions().lineCapStyle(), 1);
        EXPECT_EQ(style.borderOptions().lineJoinStyle(), 2);

        // Color, Pattern, Gradient: two fills, the colour first.
        const QList<MSStyleFill> fills = style.fills();
        ASSERT_EQ(fills.size(), 2);
        EXPECT_EQ(fills[0].fillType(), 0);
        // An alpha of 0.5 is 127.5 of 255, which rounds to 128, hex 80. Comparing as hex avoids
        // depending on exact fractions.
        EXPECT_EQ(YLCommonUtils::rgbaToHex(YLCommonUtils::mscolorToRgbaColor(fills[0].color())), u"#00ff0080"_s);
        EXPECT_EQ(fills[1].fillType(), 1);
        // The gradient was off in the record and must stay off after moving up into the pattern's
        // place.
        EXPECT_FALSE(fills[1].isEnabled());
        EXPECT_EQ(fills[1].gradient().gradientType(), 1);
        const QList<MSGradientStop> stops = fills[1].gradient().stops();
        ASSERT_EQ(stops.size(), 2);
        EXPECT_EQ(stops[0].color(), rgb(1, 0, 0));
        EXPECT_EQ(stops[0].position(), 0);
        EXPECT_EQ(stops[1].color(), rgb(0, 0, 1));
        EXPECT_EQ(stops[1].position(), 1);

        // An unknown border position is drawn inside.
        ASSERT_EQ(style.borders().size(), 1);
        EXPECT_EQ(style.borders().first().position(), 1);
        EXPECT_EQ(style.borders().first().thickness(), 3);

        if (newHost) {
            // On the new host dropShadows() returns both kinds, the drop shadows first and the
            // inner one last, told apart by a flag. The old innerShadows key must be gone, or the
            // shadow would be stored twice.
            const QList<MSStyleShadow> all = style.dropShadows();
            ASSERT_EQ(all.size(), 3);
            EXPECT_FALSE(all[0].isInnerShadow());
            EXPECT_FALSE(all[1].isInnerShadow());
            EXPECT_TRUE(all[2].isInnerShadow());
            EXPECT_EQ(all[2].offsetX(), 3);
            EXPECT_FALSE(style.json().contains("innerShadows"));
            ASSERT_TRUE(style.blurs());
            ASSERT_EQ(style.blurs()->size(), 1);
            EXPECT_FALSE(style.json().contains("blur"));
        } else {
            // The old host keeps the two kinds in separate lists and the blur as a single object,
            // with no blurs key.
            ASSERT_EQ(style.shadows().size(), 2);
            EXPECT_EQ(style.shadows()[1].offsetX(), 2);
            ASSERT_EQ(style.json()["innerShadows"].size(), 1);
            EXPECT_EQ(style.innerShadows().first().offsetX(), 3);
            EXPECT_TRUE(style.json()["blur"].isObject());
            EXPECT_FALSE(style.json().contains("blurs"));
        }
        // blur() has to give the same answer for either storage form, so these checks sit outside
        // the branches.
        const std::optional<MSStyleBlur> blur = style.blur();
        ASSERT_TRUE(blur);
        EXPECT_EQ(blur->type(), 1);
        EXPECT_EQ(blur->radius(), 6);
        EXPECT_EQ(blur->motionAngle(), 30);
        EXPECT_TRUE(blur->isEnabled());
        // A layer style leaves text layers untouched.
        EXPECT_EQ(reread(read, kHeading)->style().json().serialized(), heading);
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
}

TEST_F(YLAssetApplyResourceHelperTest, unknownSharedLayerStyleIsMadeOnceAndLinked)
{
    YLHostVersionScope host(kNewHost);
    MSDocument* document = openFixture(kSample);
    ASSERT_TRUE(document);
    const QString id = u"0F1E2D3C-AAAA-4BBB-8CCC-000000000002"_s;
    // Three layers get the style in one call, so before + 1 shows that it is created once and not
    // once per layer.
    const int before = document->documentData()->layerStyles().size();
    select(document, {kOrange, kBlue, kGreen});
    YLAssetApplyResourceHelper::applyLayerStyle(layerRecord(id));

    const std::unique_ptr<MSDocument> read = saveAndRead(document);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->documentData()->layerStyles().size(), before + 1);
    const std::optional<MSSharedStyle> made = read->documentData()->layerStyleWithID(id);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), u"Card"_s);
    for (const QString& rectangle : {kOrange, kBlue, kGreen}) {
        const MSLayerPtr linked = reread(read, rectangle);
        EXPECT_EQ(linked->sharedStyleID(), id);
        EXPECT_FALSE(linked->isSharedStyleOutOfSync()) << rectangle.toStdString();
        // The record has three fills; two remain because the pattern is dropped.
        EXPECT_EQ(linked->style().fills().size(), 2);
    }
}

TEST_F(YLAssetApplyResourceHelperTest, nothingSelectedOrNoDocumentChangesNothing)
{
    YLHostVersionScope host(kNewHost);
    // No document is open yet, which relies on TearDown having closed those of earlier tests. The
    // calls must simply return.
    YLAssetApplyResourceHelper::applyColorToFill(rgb(1, 0, 0));
    YLAssetApplyResourceHelper::applyLayerStyle(layerRecord(u"X"_s));
    EXPECT_TRUE(YLAssetApplyResourceHelper::getSelectedLayers().isEmpty());
    MSDocument* document = openFixture(kSample);
    ASSERT_TRUE(document);
    document->setSelectedLayers({});
    const int styles = document->documentData()->layerStyles().size();
    // The id is unknown to the document, so a helper that created the shared style before looking
    // at the selection would raise the count.
    YLAssetApplyResourceHelper::applyLayerStyle(layerRecord(u"X"_s));
    YLAssetApplyResourceHelper::applyFontStyle(textRecord({{u"sharedStyleID"_s, u"Y"_s}}));
    EXPECT_EQ(document->documentData()->layerStyles().size(), styles);
    // Catches changes the style count cannot show, such as an edit that marks the document as
    // changed without adding a layer style.
    EXPECT_FALSE(document->hasUnautosavedChanges());
}

TEST_F(YLAssetApplyResourceHelperTest, quickClickOnAColourItemFillsTheSelection)
{
    YLHostVersionScope host(kNewHost);
    MSDocument* document = openFixture(kSample);
    ASSERT_TRUE(document);
    select(document, {kGreen});
    // The click goes through the shared actions, so they are set to the defaults to make sure it
    // reaches the real handler.
    YLAssetItemActions::current() = YLAssetItemActions::defaults();

    YLAssetColorItemView tile;
    tile.data = {{u"_id"_s, u"c"_s}, {u"name"_s, u"Half red"_s}, {u"value"_s, u"#ff000080"_s}};
    tile.renderView();
    tile.show();
    // No pointer enters the tile here, so the hover box is shown by hand before the click.
    tile.hoverBoxView()->show();
    auto* area = tile.findChild<YLBoxView*>(u"move"_s);
    ASSERT_TRUE(area);
    QTest::mouseClick(area, Qt::LeftButton);

    // Checked before saving, so the flag reflects the click alone.
    EXPECT_TRUE(document->hasUnautosavedChanges());
    const std::unique_ptr<MSDocument> read = saveAndRead(document);
    ASSERT_TRUE(read);
    const QList<MSStyleFill> fills = reread(read, kGreen)->style().fills();
    // The rectangle already has one fill that is on, so the click recolours it and the count stays
    // at 1.
    ASSERT_EQ(fills.size(), 1);
    EXPECT_EQ(YLCommonUtils::rgbaToHex(YLCommonUtils::mscolorToRgbaColor(fills.first().color())), u"#ff000080"_s);
}
