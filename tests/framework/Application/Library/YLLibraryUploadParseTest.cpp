/*
 * Checks how a sketch document's swatches, text styles, layer styles and symbols become library
 * upload records. Expected values come either from the JSON inside a real fixture, recomputed by
 * small helpers here, or from documents built in memory, saved to the test home and read back.
 * Each parser test follows the same path: open a document, construct the parser on its raw
 * pointer, fetch a reference list, then hand that list and a cloud resource list to the matching
 * parse call. The document must outlive the parser, and where a test pins a host version, it does
 * so before the parser is created. Records are compared by index, so the tests also fix their
 * order.
 */
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadParse.h"

#include "Application/Library/Model/YLLibraryWords.h"

#include "../Common/YLHostVersionScope.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSSymbolMaster.h"

#include "support/YLSketchFileBuilder.h"
#include "support/YLLogCapture.h"
#include "support/YLTestSketchDocument.h"
#include "support/YLTestSupport.h"

#include <QDir>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Group put in front of a name that has no slash. It is spelled out here so that the expected
// paths do not depend on the library's own constant.
const QString kDefaultGroup = QString::fromUtf8("默认分组");

// A failed read is reported with EXPECT because gtest's ASSERT macros need a void function. The
// result can therefore be null, and callers assert on it before they dereference it.
std::unique_ptr<MSDocument> readFixture(const QString& name)
{
    YLHostReadError error;
    auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(name + u".sketch"_s), &error);
    EXPECT_TRUE(document) << name.toStdString() << ": " << error.message.toStdString();
    return document;
}

// Reads the raw entry rather than the model, so expectations do not pass through the model's
// getters. If the entry does not parse as an object the result is an empty object, and the lists
// looked up in it are empty too.
QJsonObject documentJson(const MSDocument& document)
{
    return QJsonDocument::fromJson(document.documentData()->dataForEntry(u"document.json"_s)).object();
}

// The colour form computed straight from a file colour object.
QString fileColor(const QJsonObject& color)
{
    // Rounds half up: 0.5 gives floor(127.5 + 0.5) = 128, written as 80. Floor also rounds
    // downwards for a negative channel, where a plain int cast would move towards zero.
    auto round = [](double unit) { return int(std::floor(unit * 255 + 0.5)); };
    // Each channel is padded to two hex digits, so 0 becomes 00 and the string keeps its fixed
    // layout. Alpha comes last and counts as 1 when the key is absent, so opaque red is #ff0000ff.
    return u"#%1%2%3%4"_s.arg(round(color[u"red"].toDouble()), 2, 16, QLatin1Char('0'))
        .arg(round(color[u"green"].toDouble()), 2, 16, QLatin1Char('0'))
        .arg(round(color[u"blue"].toDouble()), 2, 16, QLatin1Char('0'))
        .arg(int(color[u"alpha"].toDouble(1) * 255 + 0.5), 2, 16, QLatin1Char('0'));
}

// Restates the path rule separately from YLLibraryGroupPath, so a change there shows up as a
// mismatch. "A/B" becomes "A,B", while "B" alone goes under the default group.
QString groupPath(const QString& name)
{
    return name.contains(u'/') ? name.split(u'/').join(u',') : kDefaultGroup + u',' + name;
}

// Wraps a style value in the shape that both shared lists use; whether it is a text or a layer
// style depends on the list it is placed in.
QJsonObject styleRecord(const QString& id, const QString& name, const QJsonObject& value)
{
    return {{u"_class"_s, u"sharedStyle"_s}, {u"do_objectID"_s, id}, {u"name"_s, name}, {u"value"_s, value}};
}

QJsonObject colorJson(double r, double g, double b, double a = 1)
{
    return {{u"_class"_s, u"color"_s}, {u"red"_s, r}, {u"green"_s, g}, {u"blue"_s, b}, {u"alpha"_s, a}};
}

// Sets the class and the isInnerShadow flag together so they cannot disagree. Only x varies among
// the offsets, which lets a test recognise a shadow by its x after parsing.
QJsonObject shadowJson(double x, bool inner, bool enabled = true)
{
    return {{u"_class"_s, inner ? u"innerShadow"_s : u"shadow"_s},
            {u"isEnabled"_s, enabled},
            {u"offsetX"_s, x},
            {u"offsetY"_s, 2},
            {u"blurRadius"_s, 4},
            {u"spread"_s, 0},
            {u"color"_s, colorJson(0, 0, 0, 0.5)},
            {u"isInnerShadow"_s, inner}};
}

// The type, radius and on/off state are left to the caller because those three decide which blur
// is reported on each host.
QJsonObject blurJson(int type, double radius, bool enabled)
{
    return {{u"_class"_s, u"blur"_s}, {u"isEnabled"_s, enabled}, {u"center"_s, u"{0.5, 0.5}"_s},
            {u"motionAngle"_s, 0},    {u"radius"_s, radius},     {u"type"_s, type}};
}

// With no arguments this gives a style that has a font and a red colour but no kerning, transform
// or paragraph style, which is the base case for testing defaults.
QJsonObject textStyleValue(const QJsonObject& extra = {}, const QJsonObject& paragraph = {})
{
    QJsonObject attributes{
        {u"MSAttributedStringFontAttribute"_s,
         QJsonObject{{u"_class"_s, u"fontDescriptor"_s},
                     {u"attributes"_s, QJsonObject{{u"name"_s, u"PingFangSC-Semibold"_s}, {u"size"_s, 13.3}}}}},
        {u"MSAttributedStringColorAttribute"_s, colorJson(1, 0, 0)}};
    // The key is left out entirely when no paragraph is given, because an absent paragraph style
    // is itself a case under test.
    if (!paragraph.isEmpty())
        attributes.insert(u"paragraphStyle"_s, paragraph);
    // Runs last, so an entry in extra replaces a default attribute that has the same key.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        attributes.insert(it.key(), it.value());
    return {{u"_class"_s, u"style"_s},
            {u"textStyle"_s, QJsonObject{{u"_class"_s, u"textStyle"_s},
                                         {u"encodedAttributes"_s, attributes},
                                         {u"verticalAlignment"_s, 1}}}};
}

// A document of the given shared objects, saved under `fileName` in the test's home.
std::unique_ptr<MSDocument> documentWith(const QJsonArray& swatches, const QJsonArray& textStyles,
                                         const QJsonArray& layerStyles, const QJsonArray& layers = {},
                                         const QString& fileName = u"Kit One.sketch"_s)
{
    // The minimal document is built and read once just to obtain a valid document.json. The three
    // shared lists are then replaced in that JSON, leaving its other keys as they were, and the
    // file is built again.
    YLSketchFileBuilder builder = YLSketchFileBuilder::minimalDocument(139, layers);
    const auto base = MSDocument::readFromData(builder.build());
    QJsonObject document = QJsonDocument::fromJson(base->documentData()->dataForEntry(u"document.json"_s)).object();
    document[u"sharedSwatches"] = QJsonObject{{u"_class"_s, u"swatchContainer"_s}, {u"objects"_s, swatches}};
    document[u"layerTextStyles"] =
        QJsonObject{{u"_class"_s, u"sharedTextStyleContainer"_s}, {u"objects"_s, textStyles}};
    document[u"layerStyles"] = QJsonObject{{u"_class"_s, u"sharedStyleContainer"_s}, {u"objects"_s, layerStyles}};
    // Stored under the same entry name as the JSON read above, so the second build carries the
    // edited lists.
    builder.addJson(u"document.json"_s, document);
    // The document goes through a real file because the parser derives a component's fileName from
    // it. Calls that use the same name overwrite the earlier file.
    const QString path = QDir(YLTestSupport::homePath()).filePath(fileName);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(builder.build());
    // Closing flushes the buffered bytes; reading the path before this could see a truncated file.
    file.close();
    return MSDocument::readFromFile(path);
}

// The ID is derived from the name, so two swatches with equal names also share an ID. The default
// colour is opaque red, expected as #ff0000ff.
QJsonObject swatchJson(const QString& name, const QJsonObject& color = colorJson(1, 0, 0))
{
    return {{u"_class"_s, u"swatch"_s}, {u"do_objectID"_s, u"SW-"_s + name}, {u"name"_s, name}, {u"value"_s, color}};
}

// Accepts lists of pointers as well as lists of values. The auto parameter makes this a template,
// so the branch that does not fit the element type is discarded instead of failing to compile.
QJsonArray records(const auto& list)
{
    QJsonArray array;
    for (const auto& record : list) {
        if constexpr (requires { record->toJson(); })
            array.append(record->toJson());
        else
            array.append(record.toJson());
    }
    return array;
}

} // namespace

// Every shared object of real documents, checked against the document's own JSON.
TEST(YLLibraryUploadParseTest, realDocumentsGiveOneRecordPerSharedObject)
{
    YLHostVersionScope host(QString::fromLatin1(YLHostVersion::kDefault));
    for (const QString& name :
         {u"v119-auds-components"_s, u"v139-sample-file"_s, u"lint-swatch-fills"_s, u"v168-text-render"_s}) {
        SCOPED_TRACE(name.toStdString());
        const auto document = readFixture(name);
        ASSERT_TRUE(document);
        const QJsonObject json = documentJson(*document);
        YLLibraryUploadParse parser(document.get(), {});

        const QJsonArray swatches = json[u"sharedSwatches"][u"objects"].toArray();
        // The empty cloud list means nothing can lend a name, which is why variableName is
        // expected to be empty for every swatch.
        const auto colors = parser.parseSwatchReferences(parser.getSwatchReferences(), {});
        // A fatal check, since the loop below indexes both lists with the same i. The size checks
        // for the other kinds do the same job.
        ASSERT_EQ(colors.size(), swatches.size());
        for (qsizetype i = 0; i < swatches.size(); ++i) {
            const QJsonObject swatch = swatches[i].toObject();
            EXPECT_EQ(colors[i].path, groupPath(swatch[u"name"].toString()));
            EXPECT_EQ(colors[i].value, fileColor(swatch[u"value"].toObject()));
            EXPECT_EQ(colors[i].variableName, u""_s);
        }

        const QJsonArray textStyles = json[u"layerTextStyles"][u"objects"].toArray();
        const auto fonts = parser.parseFontStyleReferences(parser.getTextStyleReferences(), {});
        ASSERT_EQ(fonts.size(), textStyles.size());
        for (qsizetype i = 0; i < textStyles.size(); ++i) {
            const QJsonObject style = textStyles[i].toObject();
            const QJsonObject attributes = style[u"value"][u"textStyle"][u"encodedAttributes"].toObject();
            const QJsonObject font = attributes[u"MSAttributedStringFontAttribute"][u"attributes"].toObject();
            const QJsonObject paragraph = attributes[u"paragraphStyle"].toObject();
            EXPECT_EQ(fonts[i].path, groupPath(style[u"name"].toString()));
            EXPECT_EQ(fonts[i].sharedStyleID, style[u"do_objectID"].toString());
            // The family is the part before the first hyphen, so "PingFangSC-Semibold" gives
            // "PingFangSC"; a name without a hyphen stays whole.
            EXPECT_EQ(fonts[i].fontFamily, font[u"name"].toString().section(u'-', 0, 0));
            EXPECT_FLOAT_EQ(fonts[i].fontSize, float(font[u"size"].toDouble()));
            EXPECT_EQ(fonts[i].textColor, fileColor(attributes[u"MSAttributedStringColorAttribute"].toObject()));
            // Compares presence, not amount: a kerning of 0 written in the file must still give a
            // value, unlike a missing key.
            EXPECT_EQ(fonts[i].kerning.has_value(), attributes.contains(u"kerning"));
            const double minimum = paragraph[u"minimumLineHeight"].toDouble();
            // A line height counts as fixed only when minimum and maximum are equal and above
            // zero. 24 and 24 give 24, 20 and 24 give none, and missing keys read as 0 and give
            // none.
            const bool fixed = minimum > 0 && minimum == paragraph[u"maximumLineHeight"].toDouble();
            EXPECT_EQ(fonts[i].lineHeight, fixed ? std::optional<double>(minimum) : std::nullopt);
            EXPECT_EQ(fonts[i].textTransform, u"none"_s);
        }

        const QJsonArray layerStyles = json[u"layerStyles"][u"objects"].toArray();
        const auto layers = parser.parseLayerStyleReferences(parser.getLayerStyleReferences(), {});
        ASSERT_EQ(layers.size(), layerStyles.size());
        for (qsizetype i = 0; i < layerStyles.size(); ++i) {
            const QJsonObject style = layerStyles[i].toObject();
            const QJsonArray fills = style[u"value"][u"fills"].toArray();
            EXPECT_EQ(layers[i].path, groupPath(style[u"name"].toString()));
            ASSERT_EQ(layers[i].fills.size(), fills.size());
            for (qsizetype f = 0; f < fills.size(); ++f)
                EXPECT_EQ(layers[i].fills[f].color, fileColor(fills[f][u"color"].toObject()));
            EXPECT_EQ(layers[i].borders.size(), style[u"value"][u"borders"].toArray().size());
            EXPECT_EQ(layers[i].styleType, u"Layer"_s);
        }

        const auto symbols = parser.getSymbolReferences();
        const auto components = parser.parseSymbolReferences(symbols, {});
        ASSERT_EQ(components.size(), symbols->size());
        for (qsizetype i = 0; i < components.size(); ++i) {
            const auto& symbol = symbols->at(i);
            EXPECT_EQ(components[i]->id, symbol->objectID());
            EXPECT_EQ(components[i]->path, groupPath(symbol->name()));
            EXPECT_EQ(components[i]->fileName, name);
            // The component must refer to the very symbol it was made from, yet the last check in
            // this loop shows that this link stays out of the JSON.
            EXPECT_EQ(components[i]->layer, symbol);
            EXPECT_DOUBLE_EQ(components[i]->dimensions.width, symbol->frame().width());
            EXPECT_EQ(components[i]->relations, QJsonArray());
            EXPECT_FALSE(components[i]->toJson().contains(u"layer"_s));
        }
        // The list as sent holds every record in its order, however many threads build it.
        YLLibraryUplaodData data;
        data.component = components;
        EXPECT_EQ(data.toJson()[u"component"_s].toArray(), records(components));
    }
}

TEST(YLLibraryUploadParseTest, groupPathsKeepEveryPart)
{
    // Only the slash separates groups. Empty parts survive, so "a//b" keeps its double comma and
    // "/a" starts with one. A comma in a name is not escaped, and an empty name still gets the
    // default group and a trailing comma.
    const struct
    {
        QString name;
        QString path;
    } cases[] = {
        {u"Blue"_s, kDefaultGroup + u",Blue"_s},
        {u"Brand/Primary/Blue"_s, u"Brand,Primary,Blue"_s},
        {u"a//b"_s, u"a,,b"_s},
        {u"/a"_s, u",a"_s},
        {u"x,y"_s, kDefaultGroup + u",x,y"_s},
        {u""_s, kDefaultGroup + u","_s},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name.toStdString());
        EXPECT_EQ(YLLibraryGroupPath(entry.name), entry.path);
    }
}

TEST(YLLibraryUploadParseTest, cloudResourcesLendTheirNamesByFullPath)
{
    YLHostVersionScope host(QString::fromLatin1(YLHostVersion::kDefault));
    const auto document = documentWith(
        {swatchJson(u"Blue"_s), swatchJson(u"Brand/Blue"_s), swatchJson(u"Brand/Blue"_s), swatchJson(u"Plain"_s)}, {},
        {});
    ASSERT_TRUE(document);
    // Two entries share one path to show that the first wins, "Plain" is matched through its
    // default group, and the last entry matches no swatch and must not add a record.
    const QJsonArray cloud = {
        QJsonObject{{u"fullPath"_s, u"Brand,Blue"_s}, {u"variableName"_s, u"brand-blue"_s}, {u"desc"_s, u"first"_s}},
        QJsonObject{{u"fullPath"_s, u"Brand,Blue"_s}, {u"variableName"_s, u"second"_s}, {u"desc"_s, u"second"_s}},
        QJsonObject{{u"fullPath"_s, kDefaultGroup + u",Plain"_s}, {u"variableName"_s, u"plain"_s}},
        QJsonObject{{u"fullPath"_s, u"Elsewhere,Only"_s}, {u"variableName"_s, u"unused"_s}},
    };
    YLLibraryUploadParse parser(document.get(), {});
    const QJsonArray colors = records(parser.parseSwatchReferences(parser.getSwatchReferences(), cloud));
    ASSERT_EQ(colors.size(), 4);
    // Compares the whole object, so it also proves that an unmatched swatch still writes
    // variableName and desc as empty strings. Its name "Blue" must not match "Brand,Blue".
    EXPECT_EQ(colors[0].toObject(), (QJsonObject{{u"path"_s, kDefaultGroup + u",Blue"_s},
                                                 {u"value"_s, u"#ff0000ff"_s},
                                                 {u"variableName"_s, u""_s},
                                                 {u"desc"_s, u""_s}}));
    // Both swatches named "Brand/Blue" take the same cloud entry; a match is not used up by the
    // first one.
    for (int i : {1, 2}) {
        EXPECT_EQ(colors[i][u"variableName"], u"brand-blue"_s);
        EXPECT_EQ(colors[i][u"desc"], u"first"_s);
    }
    // A match without a description leaves it out.
    EXPECT_EQ(colors[3][u"variableName"], u"plain"_s);
    EXPECT_FALSE(colors[3].toObject().contains(u"desc"_s));
}

TEST(YLLibraryUploadParseTest, componentsKeepCloudRelationsAndTheFileName)
{
    const QJsonArray layers = {QJsonObject{
        {u"_class"_s, u"symbolMaster"_s},
        {u"do_objectID"_s, u"M1"_s},
        {u"symbolID"_s, u"S1"_s},
        {u"name"_s, u"Buttons/Primary"_s},
        {u"frame"_s,
         QJsonObject{{u"_class"_s, u"rect"_s}, {u"x"_s, 0}, {u"y"_s, 0}, {u"width"_s, 120}, {u"height"_s, 40}}},
        {u"layers"_s, QJsonArray()}}};
    // The reported name is the base name with percent escapes decoded: "a%20b" becomes "a b".
    // "100%" ends in a percent sign with no hex digits after it, and the expected name is then
    // empty.
    const struct
    {
        QString fileName;
        QString expected;
    } files[] = {{u"Kit One.sketch"_s, u"Kit One"_s}, {u"100%.sketch"_s, u""_s}, {u"a%20b.sketch"_s, u"a b"_s}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.fileName.toStdString());
        const auto document = documentWith({}, {}, {}, layers, file.fileName);
        ASSERT_TRUE(document);
        YLLibraryUploadParse parser(document.get(), {});
        // The cloud entry has relations but no desc, so the relations are carried over and desc is
        // missing from the JSON below.
        const auto components = parser.parseSymbolReferences(
            parser.getSymbolReferences(),
            {QJsonObject{{u"fullPath"_s, u"Buttons,Primary"_s}, {u"relations"_s, QJsonArray{u"a"_s, u"b"_s}}}});
        ASSERT_EQ(components.size(), 1);
        const QJsonObject json = components[0]->toJson();
        EXPECT_EQ(json[u"fileName"], file.expected);
        EXPECT_EQ(json[u"path"], u"Buttons,Primary"_s);
        EXPECT_EQ(json[u"relations"], (QJsonArray{u"a"_s, u"b"_s}));
        EXPECT_FALSE(json.contains(u"desc"_s));
        EXPECT_EQ(json[u"dimensions"], (QJsonObject{{u"width"_s, 120}, {u"height"_s, 40}}));
        // URL is written even though it is empty, whereas svgURL is left out altogether.
        EXPECT_EQ(json[u"URL"], u""_s);
        EXPECT_FALSE(json.contains(u"svgURL"_s));
        EXPECT_EQ(json[u"source"], u"sketch"_s);
        EXPECT_EQ(json[u"extension"], u".skla"_s);
    }
}

TEST(YLLibraryUploadParseTest, hostBelow69GivesNoColours)
{
    const auto document = readFixture(u"lint-swatch-fills"_s);
    ASSERT_TRUE(document);
    {
        // The inner block ends this host version before the next one starts. The same document
        // serves both, so the differing result comes from the host and not from the file.
        YLHostVersionScope host(u"68"_s);
        YLLibraryUploadParse parser(document.get(), {});
        EXPECT_FALSE(parser.getSwatchReferences().has_value());
        // The missing reference list can be passed straight on: parsing it gives an empty list, so
        // callers need no check in between.
        EXPECT_TRUE(parser.parseSwatchReferences(parser.getSwatchReferences(), {}).isEmpty());
    }
    // 69 is the first version that gives colours, so this pins the boundary from its upper side.
    YLHostVersionScope host(u"69"_s);
    YLLibraryUploadParse parser(document.get(), {});
    EXPECT_EQ(parser.parseSwatchReferences(parser.getSwatchReferences(), {}).size(), 2);
}

TEST(YLLibraryUploadParseTest, textStylesWeighTheirFaceAsTheLintDoes)
{
    QJsonArray styles;
    // One table supplies both the styles and the expected weights. The comparison by index works
    // because parsing keeps the order of the styles.
    for (const YLTestSketchDocument::FontFace& face : YLTestSketchDocument::fontFaces) {
        const QString name = QString::fromLatin1(face.postScriptName);
        styles.append(YLTestSketchDocument::sharedTextStyle(u"T-"_s + name, name, name, 14));
    }
    const auto document = documentWith({}, styles, {});
    ASSERT_TRUE(document);
    YLLibraryUploadParse parser(document.get(), {});
    const auto records = parser.parseFontStyleReferences(parser.getTextStyleReferences(), {});
    ASSERT_EQ(records.size(), std::size(YLTestSketchDocument::fontFaces));
    for (qsizetype i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(YLTestSketchDocument::fontFaces[i].postScriptName);
        EXPECT_EQ(records[i].fontWeight, YLTestSketchDocument::fontFaces[i].weight);
    }
}

TEST(YLLibraryUploadParseTest, textStylesReadTheirAttributes)
{
    // Equal limits stand for a fixed line height of 24. The next paragraph style uses 20 and 24,
    // which must not be reported as fixed. Their alignments, 1 and 2, are the two codes whose
    // meaning depends on the architecture.
    const QJsonObject lineHeight24{{u"_class"_s, u"paragraphStyle"_s},
                                   {u"alignment"_s, 1},
                                   {u"minimumLineHeight"_s, 24},
                                   {u"maximumLineHeight"_s, 24},
                                   {u"paragraphSpacing"_s, 6}};
    const QJsonObject lineHeightRange{{u"_class"_s, u"paragraphStyle"_s},
                                      {u"alignment"_s, 2},
                                      {u"minimumLineHeight"_s, 20},
                                      {u"maximumLineHeight"_s, 24}};
    const auto document = documentWith(
        {},
        {styleRecord(
             u"T1"_s, u"Heading"_s,
             textStyleValue({{u"kerning"_s, 1.5}, {u"MSAttributedStringTextTransformAttribute"_s, 1}}, lineHeight24)),
         styleRecord(u"T2"_s, u"Titles/Heading"_s,
                     textStyleValue({{u"MSAttributedStringTextTransformAttribute"_s, 0}}, lineHeightRange)),
         styleRecord(u"T3"_s, u"Plain"_s, textStyleValue())},
        {});
    ASSERT_TRUE(document);
    for (bool arm64 : {false, true}) {
        SCOPED_TRACE(arm64 ? "arm64" : "other");
        YLLibraryUploadParse parser(document.get(), {});
        YLLibraryUploadParam param;
        param.isArm64 = arm64;
        // The parameter has to be set before parsing, since it decides how the alignment codes are
        // read.
        parser.setUploadParam(param);
        const auto styles = parser.parseFontStyleReferences(parser.getTextStyleReferences(), {});
        ASSERT_EQ(styles.size(), 3);
        EXPECT_EQ(styles[0].path, kDefaultGroup + u",Heading"_s);
        EXPECT_EQ(styles[1].path, u"Titles,Heading"_s);
        // macOS numbers these two alignments differently per architecture: on arm64 1 is center
        // and 2 is right, elsewhere the two are swapped. Style 0 stores 1 and style 1 stores 2.
        EXPECT_EQ(styles[0].alignment, arm64 ? u"center"_s : u"right"_s);
        EXPECT_EQ(styles[1].alignment, arm64 ? u"right"_s : u"center"_s);
        // Without a paragraph style: the platform default, natural alignment.
        EXPECT_EQ(styles[2].alignment, u"left"_s);
        EXPECT_EQ(styles[0].lineHeight, 24.0);
        EXPECT_FALSE(styles[1].lineHeight);
        EXPECT_FALSE(styles[2].lineHeight);
        EXPECT_EQ(styles[0].paragraphSpacing, 6);
        EXPECT_EQ(styles[2].paragraphSpacing, 0);
        EXPECT_EQ(styles[0].kerning, 1.5);
        EXPECT_FALSE(styles[1].kerning);
        EXPECT_EQ(styles[0].textTransform, u"uppercase"_s);
        // An explicit 0 gives no value, while a style without the attribute, checked next, gives
        // "none". The two cases must stay distinct.
        EXPECT_FALSE(styles[1].textTransform);
        EXPECT_EQ(styles[2].textTransform, u"none"_s);
        EXPECT_EQ(styles[0].fontFamily, u"PingFangSC"_s);
        // The size is held as a float, so the literal needs its suffix: 13.3 as a double is a
        // different number and would not compare equal.
        EXPECT_EQ(styles[0].fontSize, 13.3f);
        EXPECT_EQ(styles[0].fontWeight, 8);
        EXPECT_EQ(styles[0].textColor, u"#ff0000ff"_s);
        EXPECT_EQ(styles[0].verticalAlignment, u"center"_s);
        EXPECT_EQ(styles[0].sharedStyleID, u"T1"_s);
        EXPECT_EQ(styles[0].borderOptions.startArrowhead, u"None"_s);
        EXPECT_TRUE(styles[0].borders.isEmpty());
    }
}

TEST(YLLibraryUploadParseTest, aValueOutsideItsTableLeavesOnlyThatStyleOut)
{
    // Blend mode is the one variable part. 15 is accepted and maps to Luminosity, while 16 falls
    // outside the table.
    auto withBlend = [](int blendMode) {
        return QJsonObject{{u"_class"_s, u"style"_s},
                           {u"contextSettings"_s, QJsonObject{{u"_class"_s, u"graphicsContextSettings"_s},
                                                              {u"blendMode"_s, blendMode},
                                                              {u"opacity"_s, 0.5}}}};
    };
    // Starts from a valid blend mode, so the marker type 8 is the sole reason for this style to be
    // dropped.
    QJsonObject badMarker = withBlend(0);
    badMarker.insert(u"startMarkerType"_s, 8);
    QJsonObject textWithFont = textStyleValue();
    // The two bad styles sit between good ones, which shows that parsing carries on after a
    // failure.
    const auto document = documentWith(
        {}, {},
        {styleRecord(u"L1"_s, u"Before"_s, withBlend(15)), styleRecord(u"L2"_s, u"Broken"_s, withBlend(16)),
         styleRecord(u"L3"_s, u"Marker"_s, badMarker), styleRecord(u"L4"_s, u"Text"_s, textWithFont)});
    ASSERT_TRUE(document);
    // Created before parsing so that the messages logged for the dropped styles are captured.
    YLLogCapture log;
    YLLibraryUploadParse parser(document.get(), {});
    const auto styles = parser.parseLayerStyleReferences(parser.getLayerStyleReferences(), {});
    // Dropped styles leave no gap, so index 1 is the fourth style in the file, "Text".
    ASSERT_EQ(styles.size(), 2);
    EXPECT_EQ(styles[0].blendingMode, u"Luminosity"_s);
    EXPECT_EQ(styles[0].opacity, 0.5);
    EXPECT_EQ(styles[1].styleType, u"Text"_s);
    EXPECT_TRUE(log.contains(u"layer style(Broken) parse error: "_s));
    EXPECT_TRUE(log.contains(u"layer style(Marker) parse error: "_s));
}

TEST(YLLibraryUploadParseTest, fillsBordersShadowsAndBlurOnBothSidesOfTheNewHost)
{
    QJsonObject gradient{
        {u"_class"_s, u"gradient"_s},
        {u"elipseLength"_s, 0.5},
        {u"from"_s, u"{0.5, 0}"_s},
        {u"to"_s, u"{0.5, 1}"_s},
        {u"gradientType"_s, 1},
        {u"stops"_s, QJsonArray{QJsonObject{{u"position"_s, 0}, {u"color"_s, colorJson(1, 1, 1)}},
                                QJsonObject{{u"position"_s, 0.5}, {u"color"_s, colorJson(0.5, 0.5, 0.5, 0.5)}},
                                QJsonObject{{u"position"_s, 1}, {u"color"_s, colorJson(0, 0, 0)}}}}};
    // Every fill carries both a colour and a gradient, so the checks can tell what the type
    // changes. Type 1 is reported as Gradient; type 5 has no reported fillType but keeps its
    // colour.
    auto fill = [&gradient](int type, bool enabled) {
        return QJsonObject{{u"_class"_s, u"fill"_s},
                           {u"fillType"_s, type},
                           {u"isEnabled"_s, enabled},
                           {u"color"_s, colorJson(0, 0, 1)},
                           {u"gradient"_s, gradient}};
    };
    QJsonObject value{{u"_class"_s, u"style"_s},
                      {u"fills"_s, QJsonArray{fill(1, true), fill(5, false)}},
                      {u"borders"_s, QJsonArray{QJsonObject{{u"_class"_s, u"border"_s},
                                                            {u"position"_s, 2},
                                                            {u"thickness"_s, 3},
                                                            {u"color"_s, colorJson(0, 1, 0)},
                                                            {u"gradient"_s, gradient}}}},
                      // A newer file keeps both kinds in one list.
                      {u"shadows"_s, QJsonArray{shadowJson(1, false), shadowJson(3, true)}},
                      {u"innerShadows"_s, QJsonArray{shadowJson(2, true, false)}},
                      {u"blurs"_s, QJsonArray{blurJson(0, 4, true), blurJson(3, 10, true), blurJson(1, 7, false)}}};
    // A copy, so the changes below leave the first style's value untouched. It has one blur and
    // that one is off.
    QJsonObject allOff = value;
    allOff[u"blurs"] = QJsonArray{blurJson(0, 4, false)};
    QJsonObject singleOff = value;
    // With the list removed, the single blur key is the only source left for this style.
    singleOff.remove(u"blurs"_s);
    singleOff[u"blur"] = blurJson(2, 3, false);
    const auto document = documentWith({}, {},
                                       {styleRecord(u"L1"_s, u"Rich"_s, value), styleRecord(u"L2"_s, u"Off"_s, allOff),
                                        styleRecord(u"L3"_s, u"Single"_s, singleOff)});
    ASSERT_TRUE(document);

    for (const QString& version : {u"2025.1.1"_s, u"2024.2"_s}) {
        SCOPED_TRACE(version.toStdString());
        YLHostVersionScope host(version);
        const bool newHost = version == u"2025.1.1"_s;
        YLLibraryUploadParse parser(document.get(), {});
        const auto styles = parser.parseLayerStyleReferences(parser.getLayerStyleReferences(), {});
        ASSERT_EQ(styles.size(), 3);
        const QJsonObject rich = styles[0].toJson();
        const QJsonArray fills = rich[u"fills"].toArray();
        ASSERT_EQ(fills.size(), 2);
        EXPECT_EQ(fills[0][u"fillType"], u"Gradient"_s);
        EXPECT_FALSE(fills[1].toObject().contains(u"fillType"_s));
        EXPECT_EQ(fills[1][u"enabled"], false);
        EXPECT_EQ(fills[1][u"color"], u"#0000ffff"_s);
        EXPECT_EQ(fills[1][u"pattern"], QJsonObject());
        EXPECT_EQ(fills[0][u"gradient"][u"gradientType"], u"Radial"_s);
        EXPECT_EQ(fills[0][u"gradient"][u"aspectRatio"], 0.5);
        EXPECT_EQ(fills[0][u"gradient"][u"stops"].toArray().size(), 3);
        // The middle stop uses 0.5 for all four channels, and 0.5 * 255 rounds to 128, which is 80
        // in hex.
        EXPECT_EQ(fills[0][u"gradient"][u"stops"][1][u"color"], u"#80808080"_s);
        EXPECT_EQ(rich[u"borders"][0][u"position"], u"Outside"_s);
        EXPECT_FALSE(rich[u"borders"][0].toObject().contains(u"fillType"_s));
        // Shadows are sorted by their own kind, not by the list that held them: the one with x 3
        // moves from shadows to innerShadows, leaving just x 1 here.
        EXPECT_EQ(rich[u"shadows"].toArray().size(), 1);
        EXPECT_EQ(rich[u"shadows"][0][u"x"], 1);
        const QJsonArray inner = rich[u"innerShadows"].toArray();
        // The inner shadow with x 2 is disabled but still counts; being off does not remove it.
        ASSERT_EQ(inner.size(), 2);
        QList<int> innerX = {inner[0][u"x"].toInt(), inner[1][u"x"].toInt()};
        // Sorted first because the test does not fix whether the moved shadow comes before or
        // after the one already in innerShadows.
        std::sort(innerX.begin(), innerX.end());
        EXPECT_EQ(innerX, (QList<int>{2, 3}));
        if (newHost) {
            // The last blur that is on decides; none on gives none.
            EXPECT_EQ(rich[u"blur"][u"blurType"], u"Background"_s);
            EXPECT_EQ(rich[u"blur"][u"radius"], 10);
            EXPECT_FALSE(styles[1].blur);
            EXPECT_FALSE(styles[2].blur);
        } else {
            // The single blur of older hosts is written even when off.
            EXPECT_EQ(rich[u"blur"][u"blurType"], u"Gaussian"_s);
            EXPECT_EQ(rich[u"blur"][u"enabled"], true);
            EXPECT_EQ(styles[1].blur->enabled, false);
            EXPECT_EQ(styles[2].toJson()[u"blur"][u"blurType"], u"Zoom"_s);
            EXPECT_EQ(styles[2].toJson()[u"blur"][u"enabled"], false);
        }
    }
}
