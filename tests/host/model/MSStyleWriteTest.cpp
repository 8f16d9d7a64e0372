/*
 * Tests changing styles and writing them out. Each test builds a one-layer document, alters its
 * style through setters or by assigning a whole style, then saves and reads it back to see what
 * the file holds. Covered are the move from the old shadow and blur keys to the single lists, a
 * style copied from one document into another, and text colour and text style spreading to every
 * run of a text layer. A style taken from a layer writes through to the document, while a copy has
 * no effect until it is set on a layer.
 */
#include "support/YLSketchFileBuilder.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSStyle.h"
#include "model/MSTextLayer.h"

#include "support/YLTestSupport.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<MSDocument> documentWith(const QJsonArray& layers)
{
    return MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(146, layers).build());
}

// The message is printed only if the write fails, and the read is tried even then, so the result
// can be null and callers assert it.
std::unique_ptr<MSDocument> saveAndRead(const MSDocument& document)
{
    const QString path = QDir(YLTestSupport::homePath()).filePath(u"written.sketch"_s);
    QString error;
    EXPECT_TRUE(document.writeToFile(path, &error)) << error.toStdString();
    return MSDocument::readFromFile(path);
}

// A style in the old layout, with inner shadows and the blur under their own keys. The numbers act
// as markers: the blur radius 9 of the shadow has to survive a rewrite, while the 2 of the blur
// has to give way to 7.
QJsonObject plainStyle()
{
    return {{u"_class"_s, u"style"_s},
            {u"do_objectID"_s, u"S"_s},
            {u"fills"_s, QJsonArray()},
            {u"shadows"_s, QJsonArray()},
            {u"innerShadows"_s, QJsonArray{QJsonObject{{u"_class"_s, u"innerShadow"_s}, {u"blurRadius"_s, 9}}}},
            {u"blur"_s, QJsonObject{{u"_class"_s, u"blur"_s}, {u"radius"_s, 2}}}};
}

} // namespace

TEST(MSStyleWriteTest, OneShadowListAndBlurListReplaceTheOldKeys)
{
    auto document = documentWith(
        {QJsonObject{{u"_class"_s, u"rectangle"_s}, {u"do_objectID"_s, u"R"_s}, {u"style"_s, plainStyle()}}});
    ASSERT_TRUE(document);
    // No setStyle follows the changes below: the setters on this object have to reach the document
    // by themselves.
    MSStyle style = document->documentData()->layerWithID(u"R"_s)->style();
    // The old inner shadow comes back through the one list, flagged, after a new drop shadow.
    QList<MSStyleShadow> all{MSStyleShadow::create()};
    // Collected before the list is set, since setting it removes the old key these come from.
    all += style.innerShadows();
    style.setDropShadows(all);
    MSStyleBlur blur = MSStyleBlur::create();
    blur.setRadius(7);
    style.setBlurs({blur});

    const auto read = saveAndRead(*document);
    ASSERT_TRUE(read);
    const MSStyle written = read->documentData()->layerWithID(u"R"_s)->style();
    // Looks at the raw keys because innerShadows() and blur() also answer from the new lists and
    // would hide a leftover.
    EXPECT_FALSE(written.json().contains("innerShadows"));
    EXPECT_FALSE(written.json().contains("blur"));
    const QList<MSStyleShadow> shadows = written.dropShadows();
    ASSERT_EQ(shadows.size(), 2);
    EXPECT_FALSE(shadows[0].isInnerShadow());
    EXPECT_TRUE(shadows[1].isInnerShadow());
    EXPECT_EQ(shadows[1].blurRadius(), 9);
    // The older face reads the same data.
    EXPECT_EQ(written.shadows().size(), 1);
    EXPECT_EQ(written.innerShadows().size(), 1);
    ASSERT_TRUE(written.blur());
    EXPECT_EQ(written.blur()->radius(), 7);
}

TEST(MSStyleWriteTest, StyleCopiesOutliveTheirDocumentAndKeepTheLink)
{
    // Declared outside the block so that it outlives the source document, which is destroyed at
    // the closing brace; the copy must not depend on it.
    MSStyle copied;
    {
        auto source = documentWith(
            {QJsonObject{{u"_class"_s, u"rectangle"_s}, {u"do_objectID"_s, u"R"_s}, {u"style"_s, plainStyle()}}});
        ASSERT_TRUE(source);
        MSStyle style = source->documentData()->layerWithID(u"R"_s)->style();
        // The plain style has no fills, so the single fill found in the target later can only have
        // come with the copy.
        style.setFills({MSStyleFill::create()});
        copied = style.copy();
    }
    QJsonObject linked = plainStyle();
    // The link is put on the target's old style only. The copied style carries none, so setStyle
    // has to take LINK over from the style it replaces.
    linked.insert(u"sharedObjectID"_s, u"LINK"_s);
    auto target =
        documentWith({QJsonObject{{u"_class"_s, u"rectangle"_s}, {u"do_objectID"_s, u"T"_s}, {u"style"_s, linked}}});
    ASSERT_TRUE(target);
    const MSLayerPtr layer = target->documentData()->layerWithID(u"T"_s);
    layer->setStyle(copied);

    const auto read = saveAndRead(*target);
    ASSERT_TRUE(read);
    const MSLayerPtr written = read->documentData()->layerWithID(u"T"_s);
    // An older file's link lives on the style; a new style keeps it.
    EXPECT_EQ(written->sharedStyleID(), u"LINK"_s);
    EXPECT_EQ(written->style().fills().size(), 1);
    // Setting fills, copying and assigning leave the shadows alone, so the old key stays as it
    // was; only setting the shadow list converts it.
    EXPECT_EQ(written->style().json()["innerShadows"].at(0)["_class"].toString(), u"innerShadow"_s);
    // Source and target styles both had the id S, so the assigned style must have been given
    // another.
    EXPECT_NE(written->style().objectID(), u"S"_s);
}

TEST(MSStyleWriteTest, TextColourAndTextStyleReachEveryRun)
{
    // Two runs cover "ab": the first has no attributes object at all, so setting a colour has to
    // create one; the second holds a kerning of 2 that a new text style must clear.
    QJsonObject text{
        {u"_class"_s, u"text"_s},
        {u"do_objectID"_s, u"T"_s},
        {u"style"_s, QJsonObject{{u"_class"_s, u"style"_s}}},
        {u"attributedString"_s,
         QJsonObject{{u"_class"_s, u"attributedString"_s},
                     {u"string"_s, u"ab"_s},
                     {u"attributes"_s, QJsonArray{QJsonObject{{u"location"_s, 0}, {u"length"_s, 1}},
                                                  QJsonObject{{u"location"_s, 1},
                                                              {u"length"_s, 1},
                                                              {u"attributes"_s, QJsonObject{{u"kerning"_s, 2}}}}}}}}};
    auto document = documentWith({text});
    ASSERT_TRUE(document);
    // The cast is not checked at run time; it holds because a layer of class "text" is read as
    // MSTextLayer.
    auto* layer = static_cast<MSTextLayer*>(document->documentData()->layerWithID(u"T"_s).get());
    layer->setTextColor(MSColor(0, 0, 1, 1));
    const QVariantList runs = layer->attributedStringTree().value(u"attributes"_s).toList();
    ASSERT_EQ(runs.size(), 2);
    for (const QVariant& run : runs)
        EXPECT_EQ(run.toMap().value(u"MSAttributedStringColorAttribute"_s).toMap().value(u"value"_s), u"#0000ffff"_s);
    // The colour must also be readable as one value for the layer, not just from its runs.
    EXPECT_EQ(MSColor::fromJson(layer->textStyleColorAttribute()), MSColor(0, 0, 1, 1));

    // Editing a copy leaves the layer untouched until setStyle, which makes that call the one that
    // has to carry the text style into the runs.
    MSStyle style = layer->style().copy();
    // Values come in different forms: the colour is a QColor and must end up as "#ff0000ff" in
    // each run, and the equal minimum and maximum line heights of 26 must read back as a line
    // height of 26.
    style.setTextStyle(MSTextStyle::styleWithAttributes(
        {{u"NSFont"_s, QVariantMap{{u"NSFontNameAttribute"_s, u"Helvetica-Bold"_s}, {u"NSFontSizeAttribute"_s, 18}}},
         {u"NSColor"_s, QColor(Qt::red)},
         {u"NSParagraphStyle"_s,
          QVariantMap{{u"alignment"_s, 2}, {u"minimumLineHeight"_s, 26}, {u"maximumLineHeight"_s, 26}}}}));
    layer->setStyle(style);
    const auto read = saveAndRead(*document);
    ASSERT_TRUE(read);
    const auto* written = static_cast<const MSTextLayer*>(read->documentData()->layerWithID(u"T"_s).get());
    for (const QVariant& run : written->attributedStringTree().value(u"attributes"_s).toList()) {
        const QVariantMap map = run.toMap();
        EXPECT_EQ(map.value(u"NSFont"_s).toMap().value(u"name"_s), u"Helvetica-Bold"_s);
        EXPECT_EQ(map.value(u"MSAttributedStringColorAttribute"_s).toMap().value(u"value"_s), u"#ff0000ff"_s);
        // The new text style names no kerning, so the old attributes of a run must be replaced and
        // not merged with the new ones.
        EXPECT_FALSE(map.contains(u"NSKern"_s));
    }
    EXPECT_EQ(written->fontSize(), 18);
    EXPECT_EQ(written->lineHeight(), 26);
}
