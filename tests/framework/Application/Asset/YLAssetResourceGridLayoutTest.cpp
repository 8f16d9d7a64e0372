/*
 * Checks the arithmetic behind the asset grid: tile frames and total height, search filtering, and
 * the path of a reorder from a drop point through an insertion index to a new order of indexes.
 * The layout functions are static and take plain numbers or records, so no widget is built. Frames
 * count y from the bottom edge, which is why the first row has the largest y.
 */
#include "Application/Asset/ViewModel/YLAssetResourceGridLayout.h"

#include "Application/Asset/Model/YLAssetHelper.h"

using namespace Qt::StringLiterals;

namespace {

using Layout = YLAssetResourceGridLayout;

YLAssetItems named(const QStringList& names)
{
    YLAssetItems items;
    for (const QString& name : names)
        items.append({{u"_id"_s, name}, {u"name"_s, name}});
    return items;
}

} // namespace

TEST(YLAssetResourceGridLayoutTest, tilesWrapFivePerRowIn560Points)
{
    // Tiles of 80 by 100 repeat every 100 across and every 120 down, after a margin of 20. The
    // fifth ends at x 500; a sixth beside it would end at 600, past the width of 560, so it wraps
    // to the lower row at y 20.
    const QList<QRectF> frames = Layout::frames(YLAssetTypeColor, 6, 560);
    EXPECT_EQ(Layout::height(YLAssetTypeColor, 6, 560), 2 * 120 + 20);
    ASSERT_EQ(frames.size(), 6);
    const double xs[] = {20, 120, 220, 320, 420};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(frames[i].x(), xs[i]);
        EXPECT_EQ(frames[i].y(), 140);
        EXPECT_EQ(frames[i].size(), QSizeF(80, 100));
    }
    EXPECT_EQ(frames[5].topLeft(), QPointF(20, 20));
    EXPECT_EQ(Layout::columns(560), 5);
    EXPECT_EQ(Layout::rows(YLAssetTypeColor, 6, 560), 2);
}

TEST(YLAssetResourceGridLayoutTest, textStylesAreRowsFromTheTop)
{
    // A text style fills the width less both margins, 560 - 2 * 20 = 520. Seven rows of 100 plus
    // 20 give 720, so the first row starts at 720 - 100 = 620.
    const QList<QRectF> frames = Layout::frames(YLAssetTypeFontStyle, 7, 560);
    EXPECT_EQ(Layout::height(YLAssetTypeFontStyle, 7, 560), 720);
    ASSERT_EQ(frames.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(frames[i], QRectF(20, 620 - i * 100, 520, 80)) << i;
    }
}

// Too narrow for a column by the rule still lays out one column, inside the grid.
TEST(YLAssetResourceGridLayoutTest, narrowGridKeepsOneColumn)
{
    for (double width : {100.0, 60.0, 0.0}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(Layout::columns(width), 1);
        const QList<QRectF> frames = Layout::frames(YLAssetTypeIcon, 3, width);
        EXPECT_EQ(Layout::height(YLAssetTypeIcon, 3, width), 3 * 120 + 20);
        ASSERT_EQ(frames.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(frames[i].topLeft(), QPointF(20, 260 - i * 120));
    }
    EXPECT_EQ(Layout::height(YLAssetTypeColor, 0, 560), 20);
    EXPECT_EQ(Layout::height(YLAssetTypeUnknown, 0, 560), 20);
}

TEST(YLAssetResourceGridLayoutTest, searchIsCaseSensitiveSubstring)
{
    const YLAssetItems items = named({u"blue"_s, u"Blue sky"_s, u"deepBlue"_s, u"red"_s});
    // The result holds positions in the whole list, not in the filtered one. An empty key, or a
    // search flag that is off, lets every record through.
    EXPECT_EQ(Layout::visibleIndexes(items, true, u"Blue"_s), (QList<qsizetype>{1, 2}));
    EXPECT_EQ(Layout::visibleIndexes(items, true, u"green"_s), QList<qsizetype>{});
    EXPECT_EQ(Layout::visibleIndexes(items, true, QString()), (QList<qsizetype>{0, 1, 2, 3}));
    EXPECT_EQ(Layout::visibleIndexes(items, false, u"Blue"_s), (QList<qsizetype>{0, 1, 2, 3}));
}

TEST(YLAssetResourceGridLayoutTest, insertionIndexes)
{
    // Seven tiles in rows of five and two: rowNum 2, colNum 5; a 260-point-high grid.
    const struct
    {
        const char* name;
        double cx;
        double cy;
        qint32 expected;
    } tiles[] = {
        {"left of the first tile", 30, 190, 0},
        {"between the first and second", 90, 190, 1},
        {"after the top row's last", 470, 190, 5},
        {"far right of the top row stays in it", 2000, 190, 5},
        {"start of the last row", 30, 70, 5},
        {"after the last row's last", 170, 70, 7},
        {"far right of the last row is clamped", 900, 70, 7},
        {"above the grid", 90, 400, -9},
    };
    for (const auto& row : tiles) {
        SCOPED_TRACE(row.name);
        // The top row spans y 140 to 240 and the bottom row 20 to 120. A point above the grid
        // gives a negative index, which reorder refuses.
        EXPECT_EQ(Layout::tileInsertIndex(row.cx, row.cy, 2, 5, 7), row.expected);
    }
    // The marker stands in the gap before the slot: slot 2 of the bottom row gives 2 * 100 + 8 =
    // 208, between the tile ending at 200 and the next column at 220.
    EXPECT_EQ(Layout::tileMarkerOrigin(170, 70, 2, 5, 7), QPointF(208, 40));
    EXPECT_EQ(Layout::tileMarkerOrigin(30, 190, 2, 5, 7), QPointF(8, 160));

    const struct
    {
        double cy;
        qint32 expected;
    } fonts[] = {{10, 3}, {69, 3}, {70, 2}, {169, 2}, {170, 1}, {290, 0}};
    for (const auto& row : fonts) {
        SCOPED_TRACE(row.cy);
        EXPECT_EQ(Layout::fontInsertIndex(row.cy, 3), row.expected);
    }
    EXPECT_EQ(Layout::fontMarkerOrigin(3, 3), QPointF(20, 8));
    EXPECT_EQ(Layout::fontMarkerOrigin(0, 3), QPointF(20, 308));
}

TEST(YLAssetResourceGridLayoutTest, reorderPlacesTheDraggedRecord)
{
    using Order = QList<qsizetype>;
    // The last argument is a gap in the list before the move. Taking out record 0 shifts later
    // gaps down by one, so gap 3 puts it at position 2.
    EXPECT_EQ(Layout::reorder(3, 0, 3), (Order{1, 2, 0}));
    EXPECT_EQ(Layout::reorder(3, 2, 0), (Order{2, 0, 1}));
    // Just after itself: still sent, order unchanged.
    EXPECT_EQ(Layout::reorder(3, 1, 2), (Order{0, 1, 2}));
    EXPECT_FALSE(Layout::reorder(3, 1, 1));
    EXPECT_FALSE(Layout::reorder(3, 0, 4));
    EXPECT_FALSE(Layout::reorder(3, 0, -1));
    // A source that is not in the list sends nothing.
    EXPECT_FALSE(Layout::reorder(3, 3, 0));
}
