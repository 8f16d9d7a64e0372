/*
 * Tests reading a style from files of two layouts. The older one keeps drop shadows, inner shadows
 * and a single blur under separate keys; the newer one has one flagged shadow list and a list of
 * blurs. Both sets of accessors must answer for either layout, so small documents are built in
 * each and asked both ways. The remaining tests read the fills of a fixture file and check that
 * style objects stay usable once the thread and the document they came from are gone.
 */
#include "support/YLSketchFileBuilder.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSStyle.h"

#include "support/YLTestSupport.h"

#include <thread>

using namespace Qt::StringLiterals;

namespace {

QJsonObject shadow(double blur, bool inner, bool flagged)
{
    QJsonObject json{
        {u"_class"_s, inner ? u"innerShadow"_s : u"shadow"_s},
        {u"isEnabled"_s, true},
        {u"blurRadius"_s, blur},
        {u"offsetX"_s, 1},
        {u"offsetY"_s, 2},
        {u"spread"_s, 3},
        {u"color"_s,
         QJsonObject{{u"_class"_s, u"color"_s}, {u"red"_s, 1}, {u"green"_s, 0}, {u"blue"_s, 0}, {u"alpha"_s, 0.5}}}};
    // Without the flag only the class name and the list holding the entry tell the kind. With it
    // the key is written for drop shadows too, with the value false.
    if (flagged)
        json.insert(u"isInnerShadow"_s, inner);
    return json;
}

// The centre is stored as text, "{0.25, 0.75}", and must come back as a point with x 0.25 and y
// 0.75.
QJsonObject blur(int type, double radius, bool enabled = true)
{
    return {{u"_class"_s, u"blur"_s},
            {u"type"_s, type},
            {u"radius"_s, radius},
            {u"isEnabled"_s, enabled},
            {u"center"_s, u"{0.25, 0.75}"_s}};
}

// Nothing is checked here, so callers must first assert that the document was read.
MSStyle styleOf(const std::unique_ptr<MSDocument>& document)
{
    return document->pages().first()->layerAtIndex(0)->style();
}

std::unique_ptr<MSDocument> documentWithStyle(int format, const QJsonObject& style)
{
    const QJsonObject layer{{u"_class"_s, u"rectangle"_s}, {u"do_objectID"_s, u"R"_s}, {u"style"_s, style}};
    return MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(format, {layer}).build());
}

TEST(MSStyleTest, OldFileOffersBothShadowAndBlurShapes)
{
    const auto document = documentWithStyle(146, {{u"_class"_s, u"style"_s},
                                                  {u"shadows"_s, QJsonArray{shadow(4, false, false)}},
                                                  {u"innerShadows"_s, QJsonArray{shadow(6, true, false)}},
                                                  {u"blur"_s, blur(1, 9)}});
    ASSERT_TRUE(document);
    const MSStyle style = styleOf(document);
    ASSERT_EQ(style.shadows().size(), 1);
    EXPECT_EQ(style.shadows()[0].blurRadius(), 4);
    EXPECT_EQ(style.shadows()[0].className(), u"MSStyleShadow"_s);
    ASSERT_EQ(style.innerShadows().size(), 1);
    EXPECT_EQ(style.innerShadows()[0].className(), u"MSStyleInnerShadow"_s);
    // The joined list puts drop shadows before inner ones: the shadow with blur 4 comes first, the
    // one with blur 6 second.
    const auto all = style.dropShadows();
    ASSERT_EQ(all.size(), 2);
    EXPECT_FALSE(all[0].isInnerShadow());
    EXPECT_TRUE(all[1].isInnerShadow());
    ASSERT_TRUE(style.blur());
    EXPECT_EQ(style.blur()->type(), 1);
    // The result may hold no list, so it is tested before it is dereferenced. The single old blur
    // appears as a list of one.
    ASSERT_TRUE(style.blurs());
    ASSERT_EQ(style.blurs()->size(), 1);
    EXPECT_EQ(style.blurs()->at(0).center(), QPointF(0.25, 0.75));
}

TEST(MSStyleTest, NewFileSplitsItsFlaggedShadowListForOldHosts)
{
    // The inner shadow is put first on purpose: the joined list must keep that file order, while
    // the split lists pick blur 2 as the drop shadow and blur 1 as the inner one.
    const auto document =
        documentWithStyle(168, {{u"_class"_s, u"style"_s},
                                {u"shadows"_s, QJsonArray{shadow(1, true, true), shadow(2, false, true)}},
                                {u"blurs"_s, QJsonArray{blur(0, 3, false), blur(2, 5)}}});
    ASSERT_TRUE(document);
    const MSStyle style = styleOf(document);
    ASSERT_EQ(style.dropShadows().size(), 2);
    EXPECT_TRUE(style.dropShadows()[0].isInnerShadow());
    ASSERT_EQ(style.shadows().size(), 1);
    EXPECT_EQ(style.shadows()[0].blurRadius(), 2);
    ASSERT_EQ(style.innerShadows().size(), 1);
    EXPECT_EQ(style.innerShadows()[0].blurRadius(), 1);
    ASSERT_TRUE(style.blurs());
    EXPECT_EQ(style.blurs()->size(), 2);
    EXPECT_FALSE(style.blurs()->at(0).isEnabled());
    // The single-blur accessor takes the first entry even when it is disabled: radius 3, not the
    // enabled entry's 5.
    EXPECT_EQ(style.blur()->radius(), 3);
}

TEST(MSStyleTest, StyleWithoutBlurHasNoBlurList)
{
    const auto document = documentWithStyle(146, {{u"_class"_s, u"style"_s}});
    ASSERT_TRUE(document);
    // No blur gives no list at all rather than an empty one, unlike fills, where a missing key
    // reads as an empty list.
    EXPECT_FALSE(styleOf(document).blurs());
    EXPECT_FALSE(styleOf(document).blur());
    EXPECT_TRUE(styleOf(document).fills().isEmpty());
}

TEST(MSStyleTest, ReadsFillsBordersAndGradientsOfARealDocument)
{
    const auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"lint-swatch-fills.sketch"_s));
    ASSERT_TRUE(document);
    int fillsWithSwatch = 0;
    for (const MSLayerPtr& layer : document->pages().first()->allDescendants()) {
        for (const MSStyleFill& fill : layer->style().fills()) {
            if (!fill.color().swatchID().isEmpty())
                ++fillsWithSwatch;
            EXPECT_GE(fill.color().alpha(), 0);
            EXPECT_LE(fill.color().alpha(), 1);
        }
    }
    // Also proves that the loops ran; without fills the alpha checks above would pass unused.
    EXPECT_GT(fillsWithSwatch, 0);
}

// Walkers read a document under a reference of their own; what they made must keep the document's
// data alive after both the reference and the document are gone.
TEST(MSStyleTest, StylesMadeUnderAThreadReferenceOutliveItAndTheDocument)
{
    auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"lint-swatch-fills.sketch"_s));
    ASSERT_TRUE(document);
    QList<MSStyle> styles;
    int fills = 0;
    // The join follows at once, so the list is never touched by two threads at a time and the
    // locals captured by reference outlive the thread.
    std::thread([&] {
        // Ends with the lambda, before join returns, so the styles are first used when this
        // reference no longer exists.
        MSDocumentData::ThreadReference reference(*document->documentData());
        for (const MSLayerPtr& layer : document->pages().first()->allDescendants())
            styles.append(layer->style());
    }).join();
    for (const MSStyle& style : styles)
        fills += int(style.fills().size());
    // From here the test holds nothing but the styles, and asking them for their fills again has
    // to work on data they keep alive themselves.
    document.reset();
    int fillsAfter = 0;
    for (const MSStyle& style : styles)
        fillsAfter += int(style.fills().size());
    // Two equal counts of 0 would prove nothing about the data surviving.
    EXPECT_GT(fills, 0);
    EXPECT_EQ(fillsAfter, fills);
}

} // namespace
