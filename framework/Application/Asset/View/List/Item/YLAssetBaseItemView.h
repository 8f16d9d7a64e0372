#pragma once

#include <QMenu>
#include <QPushButton>
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "YLCore/UIComponent/YLKitBox.h"

#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include <functional>

class QDrag;
class QMimeData;
class YLAssetBaseItemView;

// The grid follows an item's drag through these, with points in screen coordinates.
class YLAssetBaseItemViewDelegate
{
public:
    virtual ~YLAssetBaseItemViewDelegate() = default;
    virtual void handleDragStart(const QPointF& point, YLAssetBaseItemView* sourceItem) = 0;
    virtual void handleDragMove(const QPointF& point, YLAssetBaseItemView* sourceItem) = 0;
    virtual void handleDragEnd(const QPointF& point, YLAssetBaseItemView* sourceItem) = 0;
};

// The base of the grid's item views: the record shown, the press that turns into a drag after
// 0.4 s, the context menu and the rename and delete dialogs.
class YLAssetBaseItemView : public YLKitBox
{
    Q_OBJECT

public:
    // How a drag runs; tests replace it, since a real one waits for the pointer.
    using DragRunner = std::function<Qt::DropAction(QDrag* drag, YLAssetBaseItemView* item)>;
    static void setDragRunner(DragRunner runner);
    // The press a drag needs, in milliseconds.
    static int& pressDelayMs();

    explicit YLAssetBaseItemView(QWidget* parent = nullptr);
    ~YLAssetBaseItemView() override;

    QVariantMap data;
    QPointer<YLAssetHomeViewModel> homeViewModel;
    YLAssetBaseItemViewDelegate* delegate = nullptr;
    QPointer<QObject> delegateOwner;

    // Builds the item's views from `data`.
    virtual void renderView() {}
    QMenu* contextMenu() const { return m_menu; }
    bool canDraggable() const { return m_canDraggable; }
    bool isPressPending() const { return m_pressTimer.isActive(); }
    // The data the drag carries for a MIME type, made when the receiver asks; empty when none.
    virtual QByteArray provideDataForType(const QString& mimeType);
    // The MIME types the drag offers.
    virtual QStringList dragTypes() const;

    // The start of a press on the draggable part; a release before the delay starts no drag.
    void pressDraggable();
    void releasePress();

signals:
    void dragStarted();

protected:
    // The part drawn as the drag image, and its frame in the item.
    virtual QWidget* dragPart() { return this; }
    // Whether this item may start a drag at all in the current library.
    virtual bool mayDrag() const;
    // Whether the grid follows this item's drag.
    virtual bool reportsToGrid() const { return true; }
    // After the drag ended with that action.
    virtual void dragEnded(Qt::DropAction action) { Q_UNUSED(action); }
    // The in-window payload of a drag the tree's group rows may take; empty when they may not.
    virtual QVariantMap inWindowPayload() const { return {}; }

    void beginDrag();
    // The name button under the tile: opens the rename dialog.
    QPushButton* makeNameButton();
    // A menu holding the delete item only in an editable library.
    void buildMenu(bool withBackground);
    void popMenu(const QPoint& globalPos);
    void openDeleteDialog();
    void openRenameDialog();
    virtual void handleMenuAction(int tag);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QVariantMap itemParams() const;

    QTimer m_pressTimer;
    bool m_canDraggable = false;
    QPointer<QMenu> m_menu;
};
