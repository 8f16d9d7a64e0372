/*
 * Flattens the data source's item tree into a list of rows and asks for row widgets only when
 * their rows reach the visible band. Reloads, inset changes and effective expansions all go
 * through rebuildRows, which recomputes the rows, carries the selection over by item and then
 * calls updateVisibleRows to fill in missing widgets. m_structureChanges counts these rebuilds, so
 * code that calls out to the data source can tell when its reference into m_rows has died. Move
 * and resize events start the same filling.
 */
#include "YLCore/UIComponent/YLOutlineView.h"

#include "YLCore/UIComponent/YLDisclosureButton.h"
#include "YLCore/UIComponent/YLSubviews.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <set>

namespace {
constexpr double DISCLOSURE_SIZE = 16;
constexpr double DISCLOSURE_X = 2;
// The outline column keeps room for the disclosure button before its cell.
constexpr double DISCLOSURE_AREA = 20;
// Marks a widget as a row's cell, so that provideRow can find and remove the old cell when a row
// view is used again.
constexpr char CELL_VIEW_PROPERTY[] = "ylOutlineCellView";
} // namespace

YLOutlineView::YLOutlineView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

YLOutlineView::~YLOutlineView() = default;

QString YLOutlineView::disclosureButtonIdentifier()
{
    return QStringLiteral("outlineViewDisclosureButton");
}

void YLOutlineView::setIndentationPerLevel(double indentation)
{
    m_indentation = indentation;
}

void YLOutlineView::setUsesAlternatingRowBackgroundColors(bool stripes)
{
    m_stripes = stripes;
    update();
}

double YLOutlineView::columnWidth() const
{
    return m_columnResizes ? width() : m_columnWidth;
}

// The width is read when provideRow places a cell, so set it before the reload that should use it.
void YLOutlineView::setColumnWidth(double width, bool resizesWithView)
{
    m_columnWidth = width;
    m_columnResizes = resizesWithView;
}

// Row tops start at the top inset, so they are computed again; the row views stay with their
// items.
void YLOutlineView::setContentInsets(const QMarginsF& insets)
{
    m_insets = insets;
    rebuildRows(true);
}

// Views are not carried over, so the data source is asked again for the rows in view. Expansion
// stays, and the selection stays if its item is still among the rows.
void YLOutlineView::reloadData()
{
    rebuildRows(false);
    emit reloaded();
}

YLOutlineItem YLOutlineView::itemAtRow(int row) const
{
    return row >= 0 && row < numberOfRows() ? m_rows[size_t(row)].item : nullptr;
}

int YLOutlineView::rowForItem(const YLOutlineItem& item) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].item == item)
            return int(i);
    }
    return -1;
}

int YLOutlineView::levelForRow(int row) const
{
    return row >= 0 && row < numberOfRows() ? m_rows[size_t(row)].level : -1;
}

QWidget* YLOutlineView::rowViewAtRow(int row) const
{
    return row >= 0 && row < numberOfRows() ? m_rows[size_t(row)].view.data() : nullptr;
}

QList<QWidget*> YLOutlineView::rowViews() const
{
    QList<QWidget*> views;
    for (const Row& row : m_rows) {
        if (row.view)
            views.append(row.view);
    }
    return views;
}

QWidget* YLOutlineView::rowViewWithIdentifier(const QString& identifier) const
{
    return YLSubviews::withIdentifier(this, identifier);
}

QRectF YLOutlineView::rectOfRow(int row) const
{
    if (row < 0 || row >= numberOfRows())
        return {};
    const Row& r = m_rows[size_t(row)];
    return QRectF(m_insets.left(), r.top, std::max(0.0, width() - m_insets.left() - m_insets.right()), r.height);
}

// The key is a bare address, which a new item can reuse after the old one is freed. Comparing the
// locked weak pointer with the item rejects such a stale entry: it locks to null, so the new item
// starts collapsed.
bool YLOutlineView::isItemExpanded(const YLOutlineItem& item) const
{
    if (!item)
        return true;
    const auto found = m_expanded.constFind(item.get());
    return found != m_expanded.constEnd() && found->lock() == item;
}

void YLOutlineView::setExpanded(const YLOutlineItem& item, bool expanded)
{
    if (expanded)
        m_expanded.insert(item.get(), item);
    else
        m_expanded.remove(item.get());
}

// Answers whether any item changed, so that the caller rebuilds only then. An item whose expansion
// is refused still has its children visited when the flag is set; one that is not expandable ends
// its branch.
bool YLOutlineView::expandRecursively(const YLOutlineItem& item, bool expandChildren)
{
    YLOutlineViewDataSource* source = dataSource();
    if (!source)
        return false;
    bool changed = false;
    if (item) {
        if (!source->outlineIsItemExpandable(item))
            return false;
        if (!isItemExpanded(item) && source->outlineShouldExpandItem(item)) {
            setExpanded(item, true);
            changed = true;
        }
    }
    if (item && !expandChildren)
        return changed;
    if (!item && !expandChildren)
        return false;
    const int count = source->outlineNumberOfChildren(item);
    // The call stands left of the "or" so that it runs even when changed is already true; the
    // other way round, later siblings would be skipped.
    for (int i = 0; i < count; ++i)
        changed = expandRecursively(source->outlineChild(i, item), true) || changed;
    return changed;
}

// With the flag, descendants lose their expansion too, so reopening the item shows one level.
// Without it their entries stay, and the branch reopens as it was.
bool YLOutlineView::collapseRecursively(const YLOutlineItem& item, bool collapseChildren)
{
    YLOutlineViewDataSource* source = dataSource();
    if (!source)
        return false;
    bool changed = false;
    if (item) {
        if (!source->outlineIsItemExpandable(item))
            return false;
        if (isItemExpanded(item) && source->outlineShouldCollapseItem(item)) {
            setExpanded(item, false);
            changed = true;
        }
    }
    if (!collapseChildren)
        return changed;
    const int count = source->outlineNumberOfChildren(item);
    for (int i = 0; i < count; ++i)
        changed = collapseRecursively(source->outlineChild(i, item), true) || changed;
    return changed;
}

void YLOutlineView::expandItem(const YLOutlineItem& item, bool expandChildren)
{
    if (expandRecursively(item, expandChildren))
        rebuildRows(true);
}

void YLOutlineView::collapseItem(const YLOutlineItem& item, bool collapseChildren)
{
    if (collapseRecursively(item, collapseChildren))
        rebuildRows(true);
}

// Depth first, each item directly followed by its open branch: an expanded A holding B, then C,
// gives A at level 0, B at 1, C at 0. Needs a data source; rebuildRows checks for one.
void YLOutlineView::appendRows(const YLOutlineItem& parent, int level, std::vector<Row>& rows)
{
    YLOutlineViewDataSource* source = dataSource();
    const int count = source->outlineNumberOfChildren(parent);
    for (int i = 0; i < count; ++i) {
        Row row;
        row.item = source->outlineChild(i, parent);
        row.level = level;
        rows.push_back(row);
        // A null item must not be followed: null stands for the root and counts as expanded, so
        // the recursion would start over from the top without end.
        if (row.item && isItemExpanded(row.item) && source->outlineIsItemExpandable(row.item))
            appendRows(row.item, level + 1, rows);
    }
}

void YLOutlineView::rebuildRows(bool keepViews)
{
    ++m_structureChanges;
    // Height and selected item are read before the swap below empties m_rows.
    const double oldHeight = contentHeight();
    const YLOutlineItem selected = itemAtRow(m_selectedRow);

    std::vector<Row> oldRows;
    oldRows.swap(m_rows);
    std::vector<Row> rows;
    if (YLOutlineViewDataSource* source = dataSource()) {
        appendRows(nullptr, 0, rows);
        // Tops add up from the inset: an inset of 10 and heights 20 and 30 give tops 10 and 30. A
        // negative height counts as 0.
        double top = m_insets.top();
        for (Row& row : rows) {
            row.top = top;
            row.height = std::max(0.0, source->outlineHeightOfRow(row.item));
            top += row.height;
        }
    }
    if (keepViews) {
        // Views are matched by item address. The old rows still hold their items here, so no
        // address can have passed to another item. take() removes the entry, so an item listed
        // twice gets the view in its first row only.
        QHash<const void*, QPointer<QWidget>> kept;
        for (const Row& old : oldRows) {
            if (old.view && old.item)
                kept.insert(old.item.get(), old.view);
        }
        for (Row& row : rows) {
            if (row.item)
                row.view = kept.take(row.item.get());
        }
    }
    m_rows = std::move(rows);
    // An item hidden by a collapse is not found, which leaves -1; the data source is not told of
    // this change.
    m_selectedRow = rowForItem(selected);
    // With nothing selected the search was for null and could have matched a row without an item.
    if (!selected)
        m_selectedRow = -1;

    // Kept views may have a new top or expansion state. Their cells are not asked for again.
    for (const Row& row : m_rows) {
        if (row.view) {
            updateDisclosureButton(row, false);
            placeRow(row);
        }
    }
    // Emitted before the visible band is measured, so a listener that resizes the view here is
    // taken into account.
    if (contentHeight() != oldHeight)
        emit contentHeightChanged();
    updateVisibleRows();

    // Rows no longer shown leave the outline view.
    std::set<QWidget*> shown;
    for (const Row& row : m_rows) {
        if (row.view)
            shown.insert(row.view);
    }
    // Done last, so that a view the data source hands out again for a new row is reused and not
    // removed. A view that has moved to another parent is left alone.
    for (const Row& old : oldRows) {
        if (old.view && !shown.count(old.view) && old.view->parentWidget() == this)
            YLSubviews::remove(old.view);
    }
    update();
}

// Top and bottom of the visible part in this widget's coordinates. Scrolled down by 120, y() is
// -120, and an area 300 high gives 120 to 420. Outside a scroll area the whole height counts.
std::pair<double, double> YLOutlineView::visibleBand() const
{
    // The scroll area's own size counts, as its viewport is laid out only once it is shown.
    if (const QWidget* port = viewport()) {
        const auto* area = static_cast<const QAbstractScrollArea*>(port->parentWidget());
        return {double(-y()), double(-y() + area->maximumViewportSize().height())};
    }
    return {0.0, double(height())};
}

// The parent counts only if it is the viewport of the scroll area above it, which is also what
// makes the cast in visibleBand valid.
QWidget* YLOutlineView::viewport() const
{
    QWidget* parent = parentWidget();
    auto* area = parent ? qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent ? parent : nullptr;
}

// Providing a row can trigger a rebuild, which calls this method again. The flag ends that inner
// call, and the outer loop sees the changed counter and starts over, at most eight times.
void YLOutlineView::updateVisibleRows()
{
    if (m_updatingRows || !dataSource())
        return;
    m_updatingRows = true;
    // A data source may change the rows while providing one; then the pass starts over.
    for (int pass = 0; pass < 8; ++pass) {
        const int generation = m_structureChanges;
        const auto [bandTop, bandBottom] = visibleBand();
        for (size_t i = 0; i < m_rows.size() && generation == m_structureChanges; ++i) {
            Row& row = m_rows[i];
            // Partly visible rows count. For a band of 100 to 300, a row from 80 to 100 is out and
            // one from 80 to 101 is in; the last test also admits a row of height 0 at exactly
            // 100.
            const bool inView = row.top < bandBottom && (row.top + row.height > bandTop || row.top >= bandTop);
            if (!row.view && inView)
                provideRow(row);
        }
        if (generation == m_structureChanges)
            break;
    }
    m_updatingRows = false;
}

// The row is a reference into m_rows, which a rebuild replaces. So the item is copied first, and
// after each request for a widget the counter is compared before the row is touched again.
void YLOutlineView::provideRow(Row& row)
{
    YLOutlineViewDataSource* source = dataSource();
    const YLOutlineItem item = row.item;
    const int generation = m_structureChanges;
    QWidget* view = source->outlineRowView(item);
    if (generation != m_structureChanges)
        return;
    // The row stays without a view and is asked for again the next time visible rows are updated.
    if (!view || YLSubviews::isRemoved(view))
        return;
    // A row view given for another row moves here.
    for (Row& other : m_rows) {
        if (&other != &row && other.view == view)
            other.view = nullptr;
    }
    if (view->parentWidget() != this)
        view->setParent(this);
    row.view = view;

    // A reused row view may still carry the cell of its former item.
    for (QWidget* subview : YLSubviews::of(view)) {
        if (subview->property(CELL_VIEW_PROPERTY).toBool())
            YLSubviews::remove(subview);
    }
    QWidget* cell = source->outlineCellView(item);
    // The view pointer turns null if the widget was deleted during the call.
    if (generation != m_structureChanges || !row.view)
        return;
    if (cell) {
        cell->setParent(view);
        cell->setProperty(CELL_VIEW_PROPERTY, true);
        // Clicks on the cell fall through to the row view.
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        // At level 2 with an indentation of 16, x is 32 + 20 = 52, and a column 200 wide leaves
        // 148 for the cell. A column narrower than x gives width 0.
        const double x = m_indentation * row.level + DISCLOSURE_AREA;
        cell->setGeometry(QRectF(x, 0, std::max(0.0, columnWidth() - x), row.height).toRect());
        // Keeps the cell beneath the row's other subviews.
        cell->lower();
        cell->show();
    }
    updateDisclosureButton(row, true);
    placeRow(row);
    row.view->show();
}

void YLOutlineView::placeRow(const Row& row)
{
    row.view->setGeometry(
        QRectF(m_insets.left(), row.top, std::max(0.0, width() - m_insets.left() - m_insets.right()), row.height)
            .toRect());
}

void YLOutlineView::updateDisclosureButton(const Row& row, bool reposition)
{
    YLOutlineViewDataSource* source = dataSource();
    if (!source || !row.view)
        return;
    auto* button =
        qobject_cast<YLDisclosureButton*>(YLSubviews::withIdentifier(row.view, disclosureButtonIdentifier()));
    if (!row.item || !source->outlineIsItemExpandable(row.item)) {
        YLSubviews::remove(button);
        return;
    }
    if (!button) {
        button = new YLDisclosureButton(row.view);
        button->setObjectName(disclosureButtonIdentifier());
        QWidget* rowView = row.view;
        // Captures the row view, not a row or index, because rebuilds replace the rows; toggle
        // looks up the row that holds the view at the time of the click.
        connect(button, &QAbstractButton::clicked, this, [this, rowView] { toggle(rowView); });
        reposition = true;
    }
    button->setExpanded(isItemExpanded(row.item));
    if (reposition) {
        // At level 1 with an indentation of 16, x is 18; in a row 24 high the button sits at y 4.
        const double x = m_indentation * row.level + DISCLOSURE_X;
        button->setGeometry(QRectF(x, (row.height - DISCLOSURE_SIZE) / 2, DISCLOSURE_SIZE, DISCLOSURE_SIZE).toRect());
    }
    button->raise();
    button->show();
}

void YLOutlineView::toggle(QWidget* rowView)
{
    for (const Row& row : m_rows) {
        if (row.view != rowView)
            continue;
        // The item is copied because expanding or collapsing rebuilds m_rows and destroys the row.
        // For the same reason the loop is left right after.
        const YLOutlineItem item = row.item;
        // With the Alt key the whole branch follows.
        const bool branch = QGuiApplication::keyboardModifiers() & Qt::AltModifier;
        if (isItemExpanded(item))
            collapseItem(item, branch);
        else
            expandItem(item, branch);
        return;
    }
}

bool YLOutlineView::selectRow(int row)
{
    YLOutlineViewDataSource* source = dataSource();
    if (!source || row < 0 || row >= numberOfRows())
        return false;
    if (!source->outlineShouldSelectItem(m_rows[size_t(row)].item))
        return false;
    // The data source may have rebuilt the rows while answering, so the index is checked again
    // before it is stored.
    if (row < numberOfRows())
        m_selectedRow = row;
    source->outlineSelectionDidChange();
    return true;
}

double YLOutlineView::contentHeight() const
{
    double height = m_insets.top() + m_insets.bottom();
    for (const Row& row : m_rows)
        height += row.height;
    return height;
}

// Stripes go by row index, even rows in the base colour, and span the full width, side insets
// included.
void YLOutlineView::paintEvent(QPaintEvent*)
{
    if (!m_stripes)
        return;
    QPainter painter(this);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        painter.fillRect(QRectF(0, row.top, width(), row.height),
                         palette().color(i % 2 ? QPalette::AlternateBase : QPalette::Base));
    }
}

// Row widths follow the view, and a larger view can bring more rows into the band.
void YLOutlineView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (const Row& row : m_rows) {
        if (row.view)
            placeRow(row);
    }
    updateVisibleRows();
}

// A scroll area scrolls by moving its content widget, so this is where scrolling is noticed.
void YLOutlineView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    updateVisibleRows();
}

void YLOutlineView::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (step == 0 || m_rows.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // With no selection, Down starts at the first row and Up at the last.
    int row = m_selectedRow < 0 ? (step > 0 ? 0 : numberOfRows() - 1) : m_selectedRow + step;
    // Refused rows are skipped: if row 3 refuses, Down from 2 selects 4. If none accepts, the
    // selection stays, and the key is still consumed.
    while (row >= 0 && row < numberOfRows() && !selectRow(row))
        row += step;
    event->accept();
}
