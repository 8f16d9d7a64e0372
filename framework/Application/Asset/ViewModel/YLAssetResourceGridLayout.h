#pragma once

#include "Application/Asset/Model/YLAssetTreeNode.h"

#include <QList>
#include <QRectF>
#include <QStringList>

#include <optional>

// The arithmetic of the resource grid, with the origin at its bottom left: which records show
// under a search, the grid's height and tile frames, where a dragged tile would go and the order
// that results. Text styles are full-width rows; every other type is tiles.
class YLAssetResourceGridLayout
{
public:
    static constexpr double Margin = 20;
    static constexpr double TileWidth = 80;
    static constexpr double TileHeight = 100;
    static constexpr double ColumnPitch = 100;
    static constexpr double RowPitch = 120;
    static constexpr double FontRowHeight = 80;
    static constexpr double FontRowPitch = 100;

    // Positions in `items` of the records shown: those whose name holds the key, case-sensitively,
    // when a search is on and the key is not empty; all of them otherwise.
    static QList<qsizetype> visibleIndexes(const YLAssetItems& items, bool isSearch, const QString& searchKey);
    // Columns of tiles in a grid that wide; a grid too narrow for one still lays out one column.
    static qint32 columns(double width);
    static qint32 rows(quint64 type, qsizetype count, double width);
    static double height(quint64 type, qsizetype count, double width);
    // Frames of the item views in display order.
    static QList<QRectF> frames(quint64 type, qsizetype count, double width);

    // Where a dragged row or tile whose centre is at (cx, cy) would be inserted.
    static qint32 fontInsertIndex(double cy, qint32 rowNum);
    static qint32 tileInsertIndex(double cx, double cy, qint32 rowNum, qint32 colNum, qsizetype itemCount);
    // The insertion marker's origin for that index.
    static QPointF fontMarkerOrigin(qint32 insertIndex, qint32 rowNum);
    static QPointF tileMarkerOrigin(double cx, double cy, qint32 rowNum, qint32 colNum, qsizetype itemCount);

    // Positions of the records in their new order, or nothing when the drop changes nothing that
    // may be sent (an index out of range, or the source itself).
    static std::optional<QList<qsizetype>> reorder(qsizetype count, qsizetype sourceIndex, qint32 insertIndex);

private:
    static void tileCell(double cx, double cy, qint32 rowNum, qint32 colNum, qsizetype itemCount, qint32& row,
                         qint32& column);
};
