/*
 * Shows one document as a page list, a canvas and a layer tree, and keeps them in step with it.
 * What the user picks is written to the document, whose currentPageChanged and selectionChanged
 * signals then refill or reselect the widgets, so the selection has one home. m_filling breaks the
 * loop this would make: while it is set, selection changes in the tree are not written back. The
 * document is held by a weak pointer, so methods test it before use.
 */
#include "shell/MSDocumentWindow.h"

#include "app/MSDocumentController.h"
#include "app/MSLayerArray.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "shell/YLHostCanvasView.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr int kListDepth = 64; // deeper groups are not listed

void addLayers(QTreeWidgetItem* parent, QTreeWidget* tree, const MSLayerGroup& group, int depth)
{
    const QList<MSLayerPtr> layers = group.layers();
    // The host lists the topmost layer first.
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        const MSLayerPtr& layer = *it;
        // Without a parent item the row goes to the top level of the tree. Either constructor
        // appends the row and gives its ownership to the tree or the parent item.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, layer->name());
        item->setText(1, layer->className());
        // The row keeps the id and not the layer, so it neither keeps a removed layer alive nor
        // points to a dead one.
        item->setData(0, kIdRole, layer->objectID());
        // The page's own layers have depth 0. A group at depth 63 still gets its children listed
        // at depth 64, while a group at depth 64 gets a row of its own but no children.
        if (const auto* child = dynamic_cast<const MSLayerGroup*>(layer.get()); child && depth < kListDepth)
            addLayers(item, tree, *child, depth + 1);
    }
}

} // namespace

MSDocumentWindow::MSDocumentWindow(MSDocument* document, QWidget* parent) : QMainWindow(parent), m_document(document)
{
    setObjectName(QStringLiteral("documentWindow"));
    setWindowTitle(document->displayName().isEmpty() ? QStringLiteral("Untitled") : document->displayName());
    auto* splitter = new QSplitter(this);
    m_pageList = new QListWidget(splitter);
    m_pageList->setObjectName(QStringLiteral("pageList"));
    m_canvas = new YLHostCanvasView(document, splitter);
    m_layerTree = new QTreeWidget(splitter);
    m_layerTree->setObjectName(QStringLiteral("layerTree"));
    m_layerTree->setHeaderLabels({QStringLiteral("Layer"), QStringLiteral("Class")});
    m_layerTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_layerTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    splitter->setSizes({140, 520, 240});
    setCentralWidget(splitter);
    resize(900, 600);

    // Rows follow the order of pages(), so a row number is also the index that setCurrentPageIndex
    // takes.
    for (const std::shared_ptr<MSPage>& page : document->pages())
        m_pageList->addItem(page->name());
    connect(m_pageList, &QListWidget::currentRowChanged, this, &MSDocumentWindow::setCurrentPageIndex);
    connect(m_layerTree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_filling || !m_document)
            return;
        QList<MSLayerPtr> layers;
        // The iterator walks the rows from top to bottom, so the selection is passed on in tree
        // order, not in the order of clicking. Ids that no longer resolve to a layer are dropped.
        for (QTreeWidgetItemIterator it(m_layerTree, QTreeWidgetItemIterator::Selected); *it; ++it)
            if (MSLayerPtr layer = m_document->documentData()->layerWithID((*it)->data(0, kIdRole).toString()))
                layers.append(layer);
        m_document->setSelectedLayers(layers);
    });
    connect(document, &MSDocument::currentPageChanged, this, &MSDocumentWindow::showPage);
    connect(document, &MSDocument::selectionChanged, this, &MSDocumentWindow::showSelection);
    // The signals only tell of later changes, so the first filling is done directly.
    showPage();
}

MSDocumentWindow::~MSDocumentWindow() = default;

// The result is -1 without a document, and also when the current page is not in the page list.
int MSDocumentWindow::currentPageIndex() const
{
    return m_document ? int(m_document->pages().indexOf(m_document->currentPage())) : -1;
}

void MSDocumentWindow::setCurrentPageIndex(int index)
{
    // The last test ends a round trip: showPage sets the list's row, which calls back here with
    // the index that is already current. Without it the page would be set again and its selection
    // cleared.
    if (!m_document || index < 0 || index >= m_document->pages().size() || index == currentPageIndex())
        return;
    m_document->setCurrentPage(m_document->pages().at(index));
    m_document->setSelectedLayers({}); // a page shows with nothing selected
}

void MSDocumentWindow::showPage()
{
    if (!m_document)
        return;
    // Clearing the tree can change its selection. With the flag set, that is not taken for the
    // user's choice and the document's selection stays as it is.
    m_filling = true;
    m_layerTree->clear();
    if (const std::shared_ptr<MSPage> page = m_document->currentPage()) {
        addLayers(nullptr, m_layerTree, *page, 0);
        m_pageList->setCurrentRow(currentPageIndex());
        statusBar()->showMessage(page->name());
    }
    m_filling = false;
    // New rows start unselected, so the document's selection is applied once they exist.
    showSelection();
}

void MSDocumentWindow::showSelection()
{
    if (!m_document)
        return;
    const QStringList ids = selectedLayerIDs();
    // Each setSelected can report a change. Without the flag, the first one would write a
    // half-updated selection back to the document.
    m_filling = true;
    for (QTreeWidgetItemIterator it(m_layerTree); *it; ++it)
        (*it)->setSelected(ids.contains((*it)->data(0, kIdRole).toString()));
    m_filling = false;
    // An empty selection writes no message, so the page name set by showPage stays visible after a
    // page change.
    if (!ids.isEmpty())
        statusBar()->showMessage(tr("%n layer(s) selected", nullptr, int(ids.size())));
}

QStringList MSDocumentWindow::selectedLayerIDs() const
{
    QStringList ids;
    if (m_document)
        for (const MSLayerPtr& layer : m_document->selectedLayers().layers())
            ids.append(layer->objectID());
    return ids;
}

// The rows are not touched here; they follow through selectionChanged. If none of the ids is
// known, the selection becomes empty rather than staying as it was.
void MSDocumentWindow::selectLayers(const QStringList& objectIDs)
{
    if (!m_document)
        return;
    QList<MSLayerPtr> layers;
    for (const QString& id : objectIDs)
        if (MSLayerPtr layer = m_document->documentData()->layerWithID(id))
            layers.append(layer);
    m_document->setSelectedLayers(layers);
}

void MSDocumentWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The window in front decides the document the user works in.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_document)
        MSDocumentController::sharedDocumentController()->setCurrentDocument(m_document);
}

void MSDocumentWindow::closeEvent(QCloseEvent* event)
{
    // The base class handles the event first, so that closed() is not sent for a close that was
    // refused.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
