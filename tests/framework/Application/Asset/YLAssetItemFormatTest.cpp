/*
 * Checks the helpers that turn asset records into what an item shows: colour texts in three
 * notations, font weight names and summaries, image addresses, alignments and tooltips. Each test
 * hands literal values or maps straight to a static call of YLAssetItemFormat and compares the
 * result. The tests share no state, so they need no service or window and can run in any order.
 */
#include "Application/Asset/ViewModel/YLAssetItemFormat.h"

using namespace Qt::StringLiterals;

TEST(YLAssetItemFormatTest, colourNotationsCycle)
{
    const YLColorHelper color = YLAssetItemFormat::colorHelper(u"#ff000080"_s);
    QString mode = u"RGBA"_s;
    const QStringList expected{u"rgba(255,0,0,0.50)"_s, u"#ff000080"_s, u"hsla(0,100,50,0.50)"_s,
                               u"rgba(255,0,0,0.50)"_s};
    const QStringList modes{u"RGBA"_s, u"HEXA"_s, u"HSLA"_s, u"RGBA"_s};
    // Feeding each mode back through nextColorMode proves the order RGBA, HEXA, HSLA and, on the
    // fourth pass, the return to RGBA. The alpha byte 0x80 is 128 / 255 = 0.502, so it prints as
    // 0.50 in two notations and stays 80 in the hex one.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mode, modes[i]);
        EXPECT_EQ(color.colorToString(YLAssetItemFormat::colorModeNotation(mode)), expected[i]);
        mode = YLAssetItemFormat::nextColorMode(mode);
    }
}

TEST(YLAssetItemFormatTest, colourTextOfPlainAndGradientRecords)
{
    EXPECT_EQ(YLAssetItemFormat::colorText({{u"value"_s, u"rgb(1,2,3)"_s}}), u"rgb(1,2,3)"_s);
    // A gradient keeps its stops one level down, under value. Its text is the first stop's colour,
    // and an empty stop list must give an empty string.
    const QVariantMap gradient{
        {u"value"_s, QVariantMap{{u"stops"_s, QVariantList{QVariantMap{{u"value"_s, u"#ff8800"_s}},
                                                           QVariantMap{{u"value"_s, u"#2200ff"_s}}}}}}};
    EXPECT_EQ(YLAssetItemFormat::colorText(gradient), u"#ff8800"_s);
    EXPECT_EQ(YLAssetItemFormat::colorText({{u"value"_s, QVariantMap{{u"stops"_s, QVariantList{}}}}}), QString());

    // Unreadable texts show transparent black.
    for (const QString& text : {u"blue"_s, QString(), u"hsl(1,2,3)"_s}) {
        const YLColorHelper color = YLAssetItemFormat::colorHelper(text);
        EXPECT_EQ(color.colorToString(YLColorHelper::Rgba), u"rgba(0,0,0,0.00)"_s) << text.toStdString();
    }
}

TEST(YLAssetItemFormatTest, weightNames)
{
    // The rows sit at the edges of the ranges: 5 is Regular, 6 and 7 are both Medium, 8 is
    // Semibold. The values below 0 and above 10 give Black.
    const struct
    {
        qint64 weight;
        const char* name;
    } rows[] = {{-1, "Black"},  {0, "Ultralight"}, {2, "Ultralight"}, {3, "Thin"},     {4, "Light"},
                {5, "Regular"}, {6, "Medium"},     {7, "Medium"},     {8, "Semibold"}, {9, "Bold"},
                {10, "Heavy"},  {11, "Black"},     {15, "Black"},     {16, "Black"}};
    for (const auto& row : rows)
        EXPECT_EQ(YLAssetItemFormat::weightName(row.weight), QString::fromLatin1(row.name)) << row.weight;
}

TEST(YLAssetItemFormatTest, fontSummaryAndSampleSize)
{
    // The fractions are cut off, not rounded: 14.7 is shown as 14 and 20.4 as 20.
    QVariantMap style{{u"fontFamily"_s, u"Helvetica"_s}, {u"fontWeight"_s, 5},    {u"fontSize"_s, 14.7},
                      {u"textColor"_s, u"c"_s},          {u"lineHeight"_s, 20.4}, {u"alignment"_s, u"center"_s}};
    EXPECT_EQ(YLAssetItemFormat::fontSummary(style, u"LH"_s), u"Helvetica - Regular - 14 - c - LH: 20 - center"_s);
    EXPECT_EQ(YLAssetItemFormat::displaySize(style), 14);

    // Zero, a value that cuts down to zero, a null and a missing key all leave out the whole line
    // height part, label and separator included. The invalid QVariant stands for the missing key.
    for (const QVariant& lineHeight : {QVariant(0), QVariant(0.6), QVariant::fromValue(nullptr), QVariant()}) {
        QVariantMap without = style;
        if (lineHeight.isValid())
            without.insert(u"lineHeight"_s, lineHeight);
        else
            without.remove(u"lineHeight"_s);
        EXPECT_EQ(YLAssetItemFormat::fontSummary(without, u"LH"_s), u"Helvetica - Regular - 14 - c - center"_s);
    }

    style.insert(u"fontSize"_s, 72);
    style.insert(u"fontWeight"_s, 40);
    style.insert(u"alignment"_s, u"justify"_s);
    // The sample is capped at 48, while the summary below still prints the real 72.
    EXPECT_EQ(YLAssetItemFormat::displaySize(style), 48);
    EXPECT_EQ(YLAssetItemFormat::fontSummary(style, u"LH"_s), u"Helvetica - Black - 72 - c - LH: 20 - justify"_s);
    // The word justify is not recognised and falls back to left; justified is the one that maps.
    EXPECT_EQ(YLAssetItemFormat::alignment(u"justify"_s), Qt::AlignLeft);
    EXPECT_EQ(YLAssetItemFormat::alignment(u"justified"_s), Qt::AlignJustify);
}

TEST(YLAssetItemFormatTest, thumbnailFallsBackToTheFullImage)
{
    EXPECT_EQ(YLAssetItemFormat::thumbAddress({{u"thumbURL"_s, u"/t.png"_s}, {u"URL"_s, u"/u.png"_s}}), u"/t.png"_s);
    // An empty thumbURL counts as a missing one.
    EXPECT_EQ(YLAssetItemFormat::thumbAddress({{u"thumbURL"_s, QString()}, {u"URL"_s, u"/u.png"_s}}), u"/u.png"_s);
    EXPECT_EQ(YLAssetItemFormat::thumbAddress({{u"URL"_s, u"/u.png"_s}}), u"/u.png"_s);
}

// Names come from the service: a tooltip shows their markup as text.
TEST(YLAssetItemFormatTest, tooltipsShowMarkupAsText)
{
    const QString tip = YLAssetItemFormat::plainToolTip(u"<b>Bold</b> & co"_s);
    EXPECT_TRUE(tip.contains(u"&lt;b&gt;Bold&lt;/b&gt; &amp; co"_s));
    EXPECT_FALSE(tip.contains(u"<b>"_s));
    // An empty name must stay empty, without wrapping markup, because Qt shows no tooltip for an
    // empty text.
    EXPECT_EQ(YLAssetItemFormat::plainToolTip(QString()), QString());
}
