/*
 * Runs what the grid's item views share: drags, the context menu, the name button and the dialogs
 * opened from them. A left press starts a timer, and if it fires before the release, beginDrag
 * builds the drag, runs it and reports its start and end to the delegate. The receiver's requests
 * go through LazyMimeData to the subclass's provideDataForType. Subclasses fill in the virtual
 * hooks, and data and homeViewModel need to be set before the name button and menu are built,
 * since they are read then.
 */
#include "Application/Asset/View/List/Item/YLAssetBaseItemView.h"

#include "Application/Asset/View/Tree/YLAssetClassifyTreeView.h"
#include "Application/Asset/ViewModel/YLAssetItemFormat.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetPageRequest.h"
#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPlainText.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// One runner serves all items in the process. The default offers copy as the only action.
YLAssetBaseItemView::DragRunner& dragRunner()
{
    static YLAssetBaseItemView::DragRunner runner = [](QDrag* drag, YLAssetBaseItemView*) {
        return drag->exec(Qt::CopyAction, Qt::CopyAction);
    };
    return runner;
}

// Hands out the item's data only when a receiver asks for it; a drag the window's tree may take also
// carries the mark that tells the tree it is this window's own.
class LazyMimeData final : public QMimeData
{
public:
    LazyMimeData(YLAssetBaseItemView* item, QByteArray inWindowMark)
        : m_item(item), m_inWindowMark(std::move(inWindowMark))
    {
    }

    QStringList formats() const override
    {
        QStringList types = m_item ? m_item->dragTypes() : QStringList();
        if (!m_inWindowMark.isEmpty())
            types.append(YLAssetClassifyTreeView::DragMimeType);
        return types;
    }
    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        Q_UNUSED(type);
        if (!hasFormat(mimeType))
            return {};
        // Answered before the item is consulted, since the mark was fixed when the drag began and
        // needs no live item.
        if (mimeType == YLAssetClassifyTreeView::DragMimeType)
            return m_inWindowMark;
        if (!m_item)
            return {};
        const QByteArray data = m_item->provideDataForType(mimeType);
        // An offered type can still have no data: the base item offers PDF and TIFF but provides
        // neither, so both give an invalid value.
        if (data.isEmpty())
            return {};
        return data;
    }

private:
    // Guarded because a receiver may hold the mime data longer than the item lives; formats then
    // lists at most the window mark.
    QPointer<YLAssetBaseItemView> m_item;
    QByteArray m_inWindowMark;
};

} // namespace

void YLAssetBaseItemView::setDragRunner(DragRunner runner)
{
    dragRunner() = std::move(runner);
}

// Returned by reference so the delay can be changed; a timer already running keeps its old
// interval.
int& YLAssetBaseItemView::pressDelayMs()
{
    static int delay = 400;
    return delay;
}

YLAssetBaseItemView::YLAssetBaseItemView(QWidget* parent) : YLKitBox(parent)
{
    setMouseTracking(true);
    m_pressTimer.setSingleShot(true);
    connect(&m_pressTimer, &QTimer::timeout, this, [this] {
        if (m_canDraggable)
            beginDrag();
    });
}

YLAssetBaseItemView::~YLAssetBaseItemView() = default;

bool YLAssetBaseItemView::mayDrag() const
{
    return homeViewModel && homeViewModel->isEditable();
}

QStringList YLAssetBaseItemView::dragTypes() const
{
    return {u"application/pdf"_s, u"image/tiff"_s};
}

QByteArray YLAssetBaseItemView::provideDataForType(const QString& mimeType)
{
    Q_UNUSED(mimeType);
    return {};
}

// Arms the timer: with the default delay, a release after 300 ms stops it, while one after 500 ms
// comes when the drag has begun.
void YLAssetBaseItemView::pressDraggable()
{
    if (!mayDrag())
        return;
    m_canDraggable = true;
    m_pressTimer.start(pressDelayMs());
}

void YLAssetBaseItemView::releasePress()
{
    m_canDraggable = false;
    m_pressTimer.stop();
}

void YLAssetBaseItemView::beginDrag()
{
    // Cleared here because the drag can swallow the mouse release that would otherwise clear it
    // through releasePress.
    m_canDraggable = false;
    const QVariantMap payload = inWindowPayload();
    // Without a payload the mark stays empty, and LazyMimeData then leaves out the tree's type.
    const QByteArray mark = payload.isEmpty() ? QByteArray() : YLAssetClassifyTreeView::markInWindowDrag(this, payload);
    QWidget* part = dragPart();
    auto* drag = new QDrag(this);
    drag->setMimeData(new LazyMimeData(this, mark));
    drag->setPixmap(part->grab());
    drag->setHotSpot(part->mapFromGlobal(QCursor::pos()));
    // delegate is a plain pointer, so it is used only while delegateOwner is alive; this is asked
    // again after the drag.
    const bool report = reportsToGrid() && delegate && delegateOwner;
    if (report)
        delegate->handleDragStart(QCursor::pos(), this);
    emit dragStarted();
    // The item can be destroyed while the drag runs; the end reports are then skipped.
    QPointer<YLAssetBaseItemView> self(this);
    const Qt::DropAction action = dragRunner()(drag, this);
    // Comes before the check of self, so the tree's in-window drag is ended whether or not the
    // item survived.
    if (!mark.isEmpty())
        YLAssetClassifyTreeView::endInWindowDrag();
    drag->deleteLater();
    if (!self)
        return;
    if (report && delegate && delegateOwner)
        delegate->handleDragEnd(QCursor::pos(), this);
    dragEnded(action);
}

QPushButton* YLAssetBaseItemView::makeNameButton()
{
    auto* button = new QPushButton(this);
    button->setObjectName(u"nameButton"_s);
    button->setFlat(true);
    // A strip along the bottom: in an 80 by 100 item it starts at y 84. The size and the name are
    // read once, here.
    button->setGeometry(0, height() - 16, width(), 16);
    const QString name = data.value(u"name"_s).toString();
    QFont font = button->font();
    font.setPixelSize(12);
    button->setFont(font);
    // Measured with the font set above; the tooltip carries the full name only when it had to be
    // shortened.
    const QString shown = QFontMetrics(font).elidedText(name, Qt::ElideRight, width());
    YLPlainText::setButtonText(button, shown);
    if (shown != name)
        button->setToolTip(YLAssetItemFormat::plainToolTip(name));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::PlaceholderText));
    button->setPalette(palette);
    button->setStyleSheet(u"QPushButton { border: none; background: transparent; }"_s);
    connect(button, &QPushButton::clicked, this, &YLAssetBaseItemView::openRenameDialog);
    return button;
}

// The actions carry tags, 1 for delete and 2 for background, that handleMenuAction receives. With
// a read-only library and no background the menu is empty, and popMenu does not show it.
void YLAssetBaseItemView::buildMenu(bool withBackground)
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(u"itemMenu"_s);
    if (homeViewModel && homeViewModel->isEditable()) {
        QAction* remove = m_menu->addAction(YLI18n::localizedString(u"asset_view_list_item_menu_delete"_s));
        remove->setData(1);
    }
    if (withBackground) {
        QAction* background = m_menu->addAction(YLI18n::localizedString(u"asset_view_list_item_menu_change_bg"_s));
        background->setData(2);
    }
    connect(m_menu, &QMenu::triggered, this, [this](QAction* action) { handleMenuAction(action->data().toInt()); });
}

void YLAssetBaseItemView::popMenu(const QPoint& globalPos)
{
    if (m_menu && !m_menu->isEmpty())
        m_menu->popup(globalPos);
}

QVariantMap YLAssetBaseItemView::itemParams() const
{
    if (!homeViewModel)
        return {};
    QVariantMap params = YLAssetTreeEditing::baseParams(*homeViewModel);
    // The group's own record id: a selected type node's `_id` is its type string.
    params.insert(u"collectionID"_s, YLAssetTreeEditing::selectedGroupID(*homeViewModel));
    return params;
}

void YLAssetBaseItemView::openDeleteDialog()
{
    if (!homeViewModel)
        return;
    QVariantMap params = itemParams();
    params.insert(u"itemID"_s, data.value(u"_id"_s));
    YLAssetPageRequest::openDialog(*homeViewModel, u"YLAssetDeleteResourceViewController"_s, params);
}

void YLAssetBaseItemView::openRenameDialog()
{
    if (!homeViewModel)
        return;
    QVariantMap params = itemParams();
    // The whole record goes along, because the rename dialog reads the old name from it and sends
    // it back changed.
    params.insert(u"data"_s, data);
    YLAssetPageRequest::openDialog(*homeViewModel, u"YLAssetRenameResourceViewController"_s, params);
}

void YLAssetBaseItemView::handleMenuAction(int tag)
{
    // Tag 2 does nothing in the base and is left to an override.
    if (tag == 1)
        openDeleteDialog();
}

void YLAssetBaseItemView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressDraggable();
    event->accept();
}

void YLAssetBaseItemView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        releasePress();
    event->accept();
}

void YLAssetBaseItemView::contextMenuEvent(QContextMenuEvent* event)
{
    popMenu(event->globalPos());
    event->accept();
}
