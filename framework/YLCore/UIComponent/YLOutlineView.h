#pragma once

#include "YLCore/UIComponent/YLOutlineViewDataSource.h"
#include "YLCore/YLWeakDelegate.h"

#include <QHash>
#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <vector>

// A one-column, view-based outline: the rows of a hierarchy of items, one row view each, laid out
// top to bottom. Rows are asked of the data source when they come into view and kept until the
// next reload; expansion is kept per item. List and tree views of the kit are built on it.
class YLOutlineView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLOutlineView)

public:
    explicit YLOutlineView(QWidget* parent = nullptr);
    ~YLOutlineView() override;

    // The identifier of the disclosure button the outline view puts into the rows of expandable items.
    static QString disclosureButtonIdentifier();

    void setDataSource(YLOutlineViewDataSource* dataSource) { m_dataSource.set(dataSource); }

    double indentationPerLevel() const { return m_indentation; }
    void setIndentationPerLevel(double indentation);
    // The outline view's own row height; each row's height comes from the data source.
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height) { m_rowHeight = height; }
    bool usesAlternatingRowBackgroundColors() const { return m_stripes; }
    void setUsesAlternatingRowBackgroundColors(bool stripes);
    // The outline column: a fixed width, or one that follows the outline view's width.
    double columnWidth() const;
    void setColumnWidth(double width, bool resizesWithView);
    // Space kept free around the rows; scrolled with them.
    QMarginsF contentInsets() const { return m_insets; }
    void setContentInsets(const QMarginsF& insets);

    void reloadData();
    // No item means the invisible root: with the flag, every item is expanded or collapsed.
    void expandItem(const YLOutlineItem& item, bool expandChildren);
    void collapseItem(const YLOutlineItem& item, bool collapseChildren);
    bool isItemExpanded(const YLOutlineItem& item) const;

    int numberOfRows() const { return int(m_rows.size()); }
    YLOutlineItem itemAtRow(int row) const;
    int rowForItem(const YLOutlineItem& item) const;
    int levelForRow(int row) const;
    // The row view of a row that has been provided, else none.
    QWidget* rowViewAtRow(int row) const;
    // The rows provided so far, top to bottom.
    QList<QWidget*> rowViews() const;
    // The first row view whose identifier (object name) is the given one.
    QWidget* rowViewWithIdentifier(const QString& identifier) const;
    QRectF rectOfRow(int row) const;

    // Selects a row as the user would: the data source may refuse. Answers whether it did.
    bool selectRow(int row);
    int selectedRow() const { return m_selectedRow; }

    // Height of all rows with the insets.
    double contentHeight() const;
    // Provides the rows that have come into view; called on scrolling and resizing.
    void updateVisibleRows();

signals:
    void reloaded();
    void contentHeightChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Row
    {
        YLOutlineItem item;
        int level = 0;
        double top = 0;
        double height = 0;
        QPointer<QWidget> view;
    };

    YLOutlineViewDataSource* dataSource() const { return m_dataSource.get(); }
    void rebuildRows(bool keepViews);
    void appendRows(const YLOutlineItem& parent, int level, std::vector<Row>& rows);
    void provideRow(Row& row);
    void placeRow(const Row& row);
    void updateDisclosureButton(const Row& row, bool reposition);
    void toggle(QWidget* rowView);
    void setExpanded(const YLOutlineItem& item, bool expanded);
    bool expandRecursively(const YLOutlineItem& item, bool expandChildren);
    bool collapseRecursively(const YLOutlineItem& item, bool collapseChildren);
    std::pair<double, double> visibleBand() const;
    QWidget* viewport() const;

    YLWeakDelegate<YLOutlineViewDataSource> m_dataSource;
    std::vector<Row> m_rows;
    // Expansion by item; an item that has gone away no longer counts.
    QHash<const void*, std::weak_ptr<void>> m_expanded;
    double m_indentation = 16;
    double m_rowHeight = 17;
    bool m_stripes = false;
    double m_columnWidth = 0;
    bool m_columnResizes = true;
    QMarginsF m_insets;
    int m_selectedRow = -1;
    int m_structureChanges = 0;
    bool m_updatingRows = false;
};
