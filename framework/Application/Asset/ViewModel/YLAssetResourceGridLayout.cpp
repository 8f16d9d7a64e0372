/*
 * Computes where the resource list places its items and where a dragged item would land. The y
 * axis grows upwards: the first row has the largest y and the last one sits at the margin. Font
 * styles take one full-width row each, and other types fill a grid of tiles. The drop functions
 * turn a point into an insert index and a matching marker position, and reorder turns that index
 * into a new order.
 */
#include "Application/Asset/ViewModel/YLAssetResourceGridLayout.h"

#include "Application/Asset/Model/YLAssetHelper.h"

#include <cmath>

using namespace Qt::StringLiterals;

QList<qsizetype> YLAssetResourceGridLayout::visibleIndexes(const YLAssetItems& items, bool isSearch,
                                                           const QString& searchKey)
{
    // The result holds positions in the unfiltered list, so a shown item can be traced back to its
    // record. An empty search key shows all of them.
    const bool filter = isSearch && !searchKey.isEmpty();
    QList<qsizetype> shown;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!filter || items.at(i).value(u"name"_s).toString().contains(searchKey, Qt::CaseSensitive))
            shown.append(i);
    }
    return shown;
}

qint32 YLAssetResourceGridLayout::columns(double width)
{
    const double fit = std::floor((width - Margin) / ColumnPitch);
    return fit < 1 ? 1 : qint32(fit);
}

qint32 YLAssetResourceGridLayout::rows(quint64 type, qsizetype count, double width)
{
    if (type == YLAssetTypeFontStyle)
        return qint32(count);
    const qint32 c = columns(width);
    // A partly filled row counts as a whole one: 7 tiles in 3 columns give 2 + 1 = 3 rows, and no
    // tiles give 0.
    return qint32(count / c + (count % c ? 1 : 0));
}

double YLAssetResourceGridLayout::height(quint64 type, qsizetype count, double width)
{
    if (type == YLAssetTypeFontStyle)
        return double(count) * FontRowPitch + Margin;
    return rows(type, count, width) * RowPitch + Margin;
}

QList<QRectF> YLAssetResourceGridLayout::frames(quint64 type, qsizetype count, double width)
{
    const double h = height(type, count, width);
    QList<QRectF> result;
    if (type == YLAssetTypeFontStyle) {
        for (qsizetype i = 0; i < count; ++i)
            result.append(
                QRectF(Margin, h - double(i + 1) * FontRowPitch, std::max(0.0, width - 2 * Margin), FontRowHeight));
        return result;
    }
    double x = Margin;
    double y = h - RowPitch;
    for (qsizetype i = 0; i < count; ++i) {
        // The first tile of a row never wraps, so a narrow grid still has one column.
        if (x + ColumnPitch > width && x > Margin) {
            x = Margin;
            y -= RowPitch;
        }
        result.append(QRectF(x, y, TileWidth, TileHeight));
        x += ColumnPitch;
    }
    return result;
}

qint32 YLAssetResourceGridLayout::fontInsertIndex(double cy, qint32 rowNum)
{
    if (cy < 70)
        return rowNum;
    // Higher points mean earlier rows. With 5 rows, cy 70 gives 4 and one pitch further up gives
    // 3; far above the first row the index turns negative, which reorder refuses.
    return rowNum - 1 - qint32(std::floor((cy - 70) / FontRowPitch));
}

QPointF YLAssetResourceGridLayout::fontMarkerOrigin(qint32 insertIndex, qint32 rowNum)
{
    return QPointF(Margin, (rowNum - insertIndex) * FontRowPitch + 8);
}

void YLAssetResourceGridLayout::tileCell(double cx, double cy, qint32 rowNum, qint32 colNum, qsizetype itemCount,
                                         qint32& row, qint32& column)
{
    // The column counts the tiles left of the drop, so 0 means before the row's first tile. Rows
    // count from 1 at the top.
    column = cx < 60 ? 0 : qint32(std::floor((cx - 60) / ColumnPitch)) + 1;
    row = cy < 130 ? rowNum : rowNum - 1 - qint32(std::floor((cy - 130) / RowPitch));
    const qint32 safeColumns = std::max(colNum, 1);
    // Past the right edge the drop goes after the row's last tile, not into the next row.
    column = std::min(column, safeColumns);
    const qint32 rem = qint32(itemCount % safeColumns);
    // A partly filled last row ends earlier. With 7 tiles in 3 columns, a drop at column 2 of row
    // 3 is pulled back to 1, giving index 2 * 3 + 1 = 7, the end of the list; 8 would be refused
    // by reorder.
    if (row == rowNum && rem != 0)
        column = std::min(column, rem);
}

qint32 YLAssetResourceGridLayout::tileInsertIndex(double cx, double cy, qint32 rowNum, qint32 colNum,
                                                  qsizetype itemCount)
{
    qint32 row = 0;
    qint32 column = 0;
    tileCell(cx, cy, rowNum, colNum, itemCount, row, column);
    return (row - 1) * std::max(colNum, 1) + column;
}

QPointF YLAssetResourceGridLayout::tileMarkerOrigin(double cx, double cy, qint32 rowNum, qint32 colNum,
                                                    qsizetype itemCount)
{
    qint32 row = 0;
    qint32 column = 0;
    // Uses the same cell as tileInsertIndex, so the marker shows the place where the drop will go.
    tileCell(cx, cy, rowNum, colNum, itemCount, row, column);
    return QPointF(column * ColumnPitch + 8, (rowNum - row) * RowPitch + 40);
}

std::optional<QList<qsizetype>> YLAssetResourceGridLayout::reorder(qsizetype count, qsizetype sourceIndex,
                                                                   qint32 insertIndex)
{
    // An insert index equal to the source has to be refused here: the loop skips the source before
    // it could place it, and the item would be lost.
    if (insertIndex < 0 || insertIndex > count || insertIndex == sourceIndex || sourceIndex < 0 || sourceIndex >= count)
        return std::nullopt;
    QList<qsizetype> order;
    for (qsizetype i = 0; i < count; ++i) {
        if (i == sourceIndex)
            continue;
        // The insert index refers to the list before the move. With 4 items, moving 0 to 2 gives
        // 1, 0, 2, 3.
        if (i == insertIndex)
            order.append(sourceIndex);
        order.append(i);
    }
    if (insertIndex == count)
        order.append(sourceIndex);
    return order;
}
