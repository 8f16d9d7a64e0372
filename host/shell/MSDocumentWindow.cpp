#include "shell/MSDocumentWindow.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

constexpr int kIdRole = Qt::UserRole;

void addLayers(QTreeWidgetItem* parent, QTreeWidget* tree, const MSLayerGroup& group)
{
    const QList<MSLayerPtr> layers = group.layers();
    // The host lists the topmost layer first.
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        const MSLayerPtr& layer = *it;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, layer->name());
        item->setText(1, layer->className());
        item->setData(0, kIdRole, layer->objectID());
        if (const auto* child = dynamic_cast<const MSLayerGroup*>(layer.get()))
            addLayers(item, tree, *child);
    }
}

} // namespace

MSDocumentWindow::MSDocumentWindow(std::unique_ptr<MSDocument> document, QWidget* parent)
    : QMainWindow(parent), m_document(std::move(document))
{
    setObjectName(QStringLiteral("documentWindow"));
    setWindowTitle(m_document->displayName().isEmpty() ? QStringLiteral("Untitled") : m_document->displayName());
    auto* splitter = new QSplitter(this);
    m_pageList = new QListWidget(splitter);
    m_pageList->setObjectName(QStringLiteral("pageList"));
    m_layerTree = new QTreeWidget(splitter);
    m_layerTree->setObjectName(QStringLiteral("layerTree"));
    m_layerTree->setHeaderLabels({QStringLiteral("Layer"), QStringLiteral("Class")});
    m_layerTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_layerTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    splitter->setStretchFactor(1, 3);
    setCentralWidget(splitter);
    resize(900, 640);

    for (const std::shared_ptr<MSPage>& page : m_document->pages())
        m_pageList->addItem(page->name());
    m_currentPage = qBound(0, m_document->documentData()->currentPageIndex(), int(m_document->pages().size()) - 1);
    connect(m_pageList, &QListWidget::currentRowChanged, this, &MSDocumentWindow::setCurrentPageIndex);
    connect(m_layerTree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_filling)
            return;
        const QStringList ids = selectedLayerIDs();
        statusBar()->showMessage(tr("%n layer(s) selected", nullptr, int(ids.size())));
        emit selectionChanged(ids);
    });
    showPage();
}

MSDocumentWindow::~MSDocumentWindow() = default;

void MSDocumentWindow::setCurrentPageIndex(int index)
{
    if (index < 0 || index >= m_document->pages().size() || index == m_currentPage)
        return;
    m_currentPage = index;
    showPage();
    emit pageChanged(index);
    emit selectionChanged({}); // a page shows with nothing selected
}

void MSDocumentWindow::showPage()
{
    m_filling = true;
    m_layerTree->clear();
    const QList<std::shared_ptr<MSPage>> pages = m_document->pages();
    if (m_currentPage >= 0 && m_currentPage < pages.size()) {
        addLayers(nullptr, m_layerTree, *pages.at(m_currentPage));
        m_layerTree->expandToDepth(0);
        m_pageList->setCurrentRow(m_currentPage);
        statusBar()->showMessage(pages.at(m_currentPage)->name());
    }
    m_filling = false;
}

QStringList MSDocumentWindow::selectedLayerIDs() const
{
    QStringList ids;
    for (QTreeWidgetItemIterator it(m_layerTree, QTreeWidgetItemIterator::Selected); *it; ++it)
        ids.append((*it)->data(0, kIdRole).toString());
    return ids;
}

void MSDocumentWindow::selectLayers(const QStringList& objectIDs)
{
    m_filling = true;
    m_layerTree->clearSelection();
    for (QTreeWidgetItemIterator it(m_layerTree); *it; ++it)
        if (objectIDs.contains((*it)->data(0, kIdRole).toString()))
            (*it)->setSelected(true);
    m_filling = false;
    emit selectionChanged(selectedLayerIDs());
}

void MSDocumentWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
