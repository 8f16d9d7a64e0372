/*
 * Checks the static helper that turns single layers of two sketch documents into upload records.
 * Each test calls open() first, which sets the host version, loads a document and reads its
 * swatches; layer() then finds a layer by name, and the parser under test builds a record from it.
 * Many records are written to JSON and compared byte for byte, so key order and left-out keys
 * count as much as values. Other tests read the record's fields directly, and some repeat on two
 * host versions or both processor settings.
 */
#include "YLDesignParseFixture.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadParseHelper.h"

#include "support/YLTestSupport.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"

namespace {

QString unitsPath()
{
    return YLTestSupport::testDataPath(QStringLiteral("design/design-units-v146.sketch"));
}
QString symbolsPath()
{
    return YLTestSupport::testDataPath(QStringLiteral("design/design-symbols-v146.sketch"));
}

class YLDesignUploadParseHelperTest : public testing::Test
{
protected:
    // The host version is set before the fixture is built, so the document loads under that
    // version. Tests that compare versions call this again in a loop; each call replaces both the
    // fixture and the swatches, so layers must be looked up afresh after it.
    void open(const char* version = "2025.2.1", const QString& path = unitsPath())
    {
        setTestHostVersion(QString::fromLatin1(version));
        m_fixture = std::make_unique<YLDesignParseFixture>(path);
        ASSERT_TRUE(m_fixture->isOpen());
        m_swatches = m_fixture->document()->documentData()->allSwatches();
    }
    std::shared_ptr<MSLayer> layer(const char* name) const { return m_fixture->layerNamed(QString::fromLatin1(name)); }
    // One template serves every record type, as the writer picks the fields. The result is compact
    // JSON without spaces, which is why the expected strings have none.
    template <typename Record> static QByteArray json(const Record& record)
    {
        return YLDesignDataWriter::toJSON(record);
    }

    std::unique_ptr<YLDesignParseFixture> m_fixture;
    // Read again by each open() and passed to the stroke, fill, effect and text parsers. It must
    // come from the same document as the layer being parsed.
    QList<MSSwatch> m_swatches;
};

// The first radius stays in place and the other three come out in reverse: a layer named for 1 2 3
// 4 gives [1,4,3,2]. With 4 0 0 0 the reversal cannot be seen, so the first row is the one that
// proves the order.
TEST_F(YLDesignUploadParseHelperTest, CornerRadiiStartTopLeftAndGoAntiClockwise)
{
    open();
    struct Row
    {
        const char* layer;
        const char* json;
    };
    // The last two layers expect no radius key at all, which differs from a radius of zeros. The
    // dash key is there in all five rows, as an empty list when the layer has no dash pattern.
    for (const Row& row : {Row{"Radius 1 2 3 4", R"({"radius":[1,4,3,2],"dash":[]})"},
                           Row{"Radius 4 0 0 0", R"({"radius":[4,0,0,0],"dash":[]})"},
                           Row{"One Point", R"({"radius":[5,5,5,5],"dash":[]})"},
                           Row{"Radius square", R"({"dash":[]})"}, Row{"Rounded Triangle", R"({"dash":[]})"}}) {
        SCOPED_TRACE(row.layer);
        EXPECT_EQ(json(YLDesignUploadParseHelper::parseLayerStrokeData(layer(row.layer), m_swatches)),
                  QByteArray(row.json));
    }
}

TEST_F(YLDesignUploadParseHelperTest, FillsListEnabledColoursAndGradients)
{
    open();
    // The plain colour comes before the gradient, and only the gradient carries an opacity beside
    // its points and stops. Colour channels run from 0 to 255 while alpha runs from 0 to 1.
    EXPECT_EQ(
        json(YLDesignUploadParseHelper::parseLayerFillData(layer("Fills"), m_swatches)),
        QByteArray(
            R"({"colors":[{"type":"normal","value":{"r":0,"g":255,"b":0,"a":1}},)"
            R"({"type":"radialGradient","value":{"fromX":0.5,"fromY":0,"toX":0.5,"toY":1,"opacity":0.5,"colorStops":[)"
            R"({"position":0,"color":{"r":255,"g":255,"b":255,"a":1}},{"position":1,"color":{"r":0,"g":0,"b":0,"a":1}}]}}]})"));
    // A slice gives an empty object, so the colors key is left out and not written as an empty
    // list.
    EXPECT_EQ(json(YLDesignUploadParseHelper::parseLayerFillData(layer("Plain Slice"), m_swatches)), QByteArray("{}"));
}

TEST_F(YLDesignUploadParseHelperTest, BordersCarryPositionWidthAndColourButGradientsNoOpacity)
{
    open();
    // Unlike the gradient in the fill test, this one has no opacity between toY and colorStops.
    // The last border keeps its type and width but has no color key, so a reader of the record
    // must cope with that. The dash pattern 4,2 belongs to the whole layer and stands once after
    // the list.
    EXPECT_EQ(
        json(YLDesignUploadParseHelper::parseLayerStrokeData(layer("Borders"), m_swatches)),
        QByteArray(
            R"({"borders":[{"type":"center","strokeWidth":10,"color":{"type":"normal","value":{"r":51,"g":51,"b":51,"a":1}}},)"
            R"({"type":"outside","strokeWidth":4,"color":{"type":"normal","value":{"r":51,"g":51,"b":51,"a":1}}},)"
            R"({"type":"inside","strokeWidth":1,"color":{"type":"angularGradient","value":{"fromX":0.5,"fromY":0,"toX":0.5,"toY":1,"colorStops":[)"
            R"({"position":0,"color":{"r":255,"g":255,"b":255,"a":1}},{"position":1,"color":{"r":0,"g":0,"b":0,"a":1}}]}}},)"
            R"({"type":"inside","strokeWidth":1}],"dash":[4,2]})"));
}

TEST_F(YLDesignUploadParseHelperTest, ShadowsAndBlurOnBothSidesOfTheFramesRelease)
{
    for (const char* version : {"101", "2025.1.1"}) {
        SCOPED_TRACE(version);
        open(version);
        // Drop shadows first, then inner ones; both host shapes give the same list here.
        EXPECT_EQ(
            json(YLDesignUploadParseHelper::parseLayerEffectData(layer("Shadows"), m_swatches)),
            QByteArray(
                R"({"shadows":[{"type":"outside","offsetX":10,"offsetY":0,"blur":4,"spread":0,"color":{"type":"normal","value":{"r":0,"g":0,"b":0,"a":0.5}}},)"
                R"({"type":"inside","offsetX":1,"offsetY":1,"blur":4,"spread":0,"color":{"type":"normal","value":{"r":0,"g":0,"b":0,"a":0.5}}}]})"));
        // Without shadows the list is still written, but empty. The blur record carries the centre
        // and the motion angle together, even though its type is Zoom.
        EXPECT_EQ(
            json(YLDesignUploadParseHelper::parseLayerEffectData(layer("Zoom Blur"), m_swatches)),
            QByteArray(
                R"({"shadows":[],"blur":{"blurType":"Zoom","center":{"x":0.25,"y":0.75},"motionAngle":30,"radius":10,"enabled":true}})"));
        // A disabled blur drops the whole blur key instead of being written with enabled set to
        // false.
        EXPECT_EQ(json(YLDesignUploadParseHelper::parseLayerEffectData(layer("Disabled Blur"), m_swatches)),
                  QByteArray(R"({"shadows":[]})"));
        // A layer with export formats keeps fills but has no effects.
        EXPECT_EQ(json(YLDesignUploadParseHelper::parseLayerEffectData(layer("Exported Shadow"), m_swatches)),
                  QByteArray("{}"));
    }
}

TEST_F(YLDesignUploadParseHelperTest, TextRunsCarryFontSpacingAlignmentAndTheLayersSwatchName)
{
    open();
    // The flag decides how a stored alignment is read: the second run is "center" with false and
    // "right" with true. The left run and the one without an alignment read the same both ways.
    for (const bool arm64 : {false, true}) {
        SCOPED_TRACE(arm64 ? "arm64" : "x86_64");
        const YLModelLayerTextData text =
            YLDesignUploadParseHelper::parseLayerTextData(layer("Runs"), m_swatches, arm64);
        // These two stop the test before the styles are dereferenced and indexed from 0 to 2
        // below.
        ASSERT_TRUE(text.styles);
        ASSERT_EQ(text.styles->size(), 3);
        const YLModelLayerTextStyle& left = (*text.styles)[0];
        const YLModelLayerTextStyle& center = (*text.styles)[1];
        const YLModelLayerTextStyle& natural = (*text.styles)[2];
        EXPECT_EQ(left.value, QStringLiteral("Left"));
        EXPECT_EQ(left.align, QStringLiteral("left"));
        EXPECT_EQ(center.align, arm64 ? QStringLiteral("right") : QStringLiteral("center"));
        EXPECT_EQ(natural.align, QString());
        EXPECT_EQ(left.space->paragraph, 4.0);
        EXPECT_FALSE(left.space->letterSpacing);
        EXPECT_EQ(center.space->letterSpacing, 1.5);
        EXPECT_EQ(left.font->weight, 400.0);
        EXPECT_EQ(center.font->fontWeight, QStringLiteral("Bold"));
        EXPECT_EQ(natural.font->fontWeight, QStringLiteral("Regular")); // no table entry for BoldOblique
        EXPECT_FALSE(center.fontStyles->underLine);                     // a double underline is not a plain one
        EXPECT_TRUE(natural.fontStyles->underLine);
        EXPECT_TRUE(natural.fontStyles->lineThrough);
        EXPECT_FALSE(natural.fontStyles->bold);
        // The three runs share one swatch name and line height although their colours differ, as
        // the red and blue checks below show. The name therefore follows the layer and not the
        // colour of each run.
        for (const YLModelLayerTextStyle& run : *text.styles) {
            EXPECT_EQ(run.font->color->name, QStringLiteral("Ink"));
            EXPECT_EQ(run.space->lineHeight, left.space->lineHeight);
        }
        EXPECT_EQ(center.font->color->value->r, 255);
        EXPECT_EQ(natural.font->color->value->b, 255);
    }
    const YLModelLayerTextData fixed =
        YLDesignUploadParseHelper::parseLayerTextData(layer("Fixed Line"), m_swatches, false);
    EXPECT_EQ(fixed.styles->first().space->lineHeight, 22.0);
    // Styles stay unset both for a text layer with export formats and for a layer that holds no
    // text.
    EXPECT_FALSE(YLDesignUploadParseHelper::parseLayerTextData(layer("Exported Text"), m_swatches, false).styles);
    EXPECT_FALSE(YLDesignUploadParseHelper::parseLayerTextData(layer("Fills"), m_swatches, false).styles);
}

TEST_F(YLDesignUploadParseHelperTest, LayerNamesLoseUnitsFrom0xD801Up)
{
    // Replacement works on UTF-16 units, not on whole characters. The emoji is the pair 0xD83D
    // 0xDE00, both above the limit, so one symbol turns into two question marks.
    EXPECT_EQ(YLDesignUploadParseHelper::replaceUnsupportedCharacters(QStringLiteral("A😀")), QStringLiteral("A??"));
    // The fullwidth comma is 0xFF0C and falls above the limit too, while the Chinese characters in
    // the next check, 0x5E95 and 0x90E8, lie below it and stay.
    EXPECT_EQ(YLDesignUploadParseHelper::replaceUnsupportedCharacters(QStringLiteral("x，y")), QStringLiteral("x?y"));
    EXPECT_EQ(YLDesignUploadParseHelper::replaceUnsupportedCharacters(QStringLiteral("底部 ok")),
              QStringLiteral("底部 ok"));
    // 0xD800 is the last unit that is kept, which pins the edge of the range.
    EXPECT_EQ(YLDesignUploadParseHelper::replaceUnsupportedCharacters(QString(QChar(0xD800))), QString(QChar(0xD800)));
}

TEST_F(YLDesignUploadParseHelperTest, BasicRecordOfArtboardMaskedLayerAndInstance)
{
    open("101", symbolsPath());
    YLModelLayerParseOptions options;
    options.artboardID = layer("Home")->objectID();
    const YLModelLayerBasic artboard =
        YLDesignUploadParseHelper::parseLayerBasicInfo(layer("Home"), m_fixture->document(), options, "d.sketch");
    EXPECT_FALSE(artboard.maskType);
    EXPECT_FALSE(artboard.symbolId);

    // The options object is reused, so what is set here also holds for the instance parsed below.
    // Having mask bounds is what gives this layer a mask type; the artboard above was parsed
    // without them.
    options.maskBounds = YLModelLayerBound();
    const YLModelLayerBasic masked = YLDesignUploadParseHelper::parseLayerBasicInfo(
        layer("Masked Square"), m_fixture->document(), options, "d.sketch");
    EXPECT_EQ(masked.maskType, QStringLiteral("down"));

    // From here the id is a 40-character value instead of the layer's own object id, which moves
    // to sourceID. The link to the symbol master still uses the plain object id.
    options.identifyByName = true;
    const YLModelLayerBasic instance =
        YLDesignUploadParseHelper::parseLayerBasicInfo(layer("Confirm"), m_fixture->document(), options, "d.sketch");
    EXPECT_EQ(instance.symbolMasterId, layer("Button")->objectID());
    EXPECT_EQ(instance.sourceID, layer("Confirm")->objectID());
    EXPECT_EQ(instance.id->size(), 40);
    EXPECT_NE(instance.id, instance.sourceID);
}

TEST_F(YLDesignUploadParseHelperTest, PrototypeLinksOnlyBeforeTheFramesRelease)
{
    for (const char* version : {"101", "2025.1.1"}) {
        SCOPED_TRACE(version);
        open(version, symbolsPath());
        YLModelLayerParseOptions options;
        // The parser returns nothing and appends to this shared list, so it must exist before the
        // first call. Both calls add to the same list, which is why two entries are expected.
        options.flows = std::make_shared<QList<YLModelArtboardFlow>>();
        options.artboardID = layer("Detail")->objectID();
        YLModelLayerBound bounds;
        bounds.left = 16;
        YLDesignUploadParseHelper::parseLayerFlowInfo(layer("Promo"), bounds, options, "d.sketch");
        options.identifyByName = true;
        YLDesignUploadParseHelper::parseLayerFlowInfo(layer("Exported Button"), bounds, options, "d.sketch");
        // Wrapped so that the text is compared; two plain char pointers would compare addresses.
        // The newer version leaves the list empty, and the checks below would then have nothing to
        // read.
        if (QLatin1String(version) != "101") {
            EXPECT_TRUE(options.flows->isEmpty());
            continue;
        }
        ASSERT_EQ(options.flows->size(), 2);
        // The first link was parsed before identifyByName was set, so its target is the plain
        // object id. Its left of 16 comes from the bounds passed in, and the fields not set there
        // are written as 0.
        EXPECT_EQ(json(options.flows->at(0)),
                  QByteArray(R"({"top":0,"left":16,"width":0,"height":0,"interactionType":"","flow":{"targetId":")") +
                      layer("Detail")->objectID().toLatin1() + R"(","animationType":"slideLeft"}})");
        EXPECT_EQ(options.flows->at(1).flow->action, QStringLiteral("back-link"));
        EXPECT_EQ(options.flows->at(1).flow->animationType, QStringLiteral("none"));
        EXPECT_EQ(options.flows->at(1).flow->targetId->size(), 40); // a digest even for "back"
    }
}

TEST_F(YLDesignUploadParseHelperTest, SharedStylesByLayerKind)
{
    open("101", symbolsPath());
    // The slash in the style name is written as "\/" in the JSON, so the expected text needs the
    // backslash as well.
    EXPECT_EQ(json(YLDesignUploadParseHelper::parseLayerSharedStyle(layer("Label"), m_fixture->document())),
              QByteArray(R"({"id":")") +
                  m_fixture->document()->documentData()->layerTextStyles().first().objectID().toLatin1() +
                  R"(","name":"Body\/Label","type":"TextStyle"})");
    // A layer with export formats has no shared style record even when it follows one.
    EXPECT_EQ(json(YLDesignUploadParseHelper::parseLayerSharedStyle(layer("Card Background"), m_fixture->document())),
              QByteArray("{}"));
    // This layer gives the same empty record without being an export layer.
    EXPECT_EQ(json(YLDesignUploadParseHelper::parseLayerSharedStyle(layer("Masked Square"), m_fixture->document())),
              QByteArray("{}"));
}

} // namespace
