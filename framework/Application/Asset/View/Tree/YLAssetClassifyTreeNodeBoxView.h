#pragma once

#include "Application/Asset/Model/YLAssetTreeNode.h"
#include "YLCore/UIComponent/YLKitBox.h"

#include <QPointer>
#include <QString>

class QMimeData;
class YLAssetClassifyTreeNodeBoxView;
class YLAssetClassifyTreeView;
class YLAssetHomeViewModel;

// What a row box tells the tree about the mouse; positions are in the box.
class YLAssetClassifyTreeNodeBoxViewDelegate
{
public:
    virtual ~YLAssetClassifyTreeNodeBoxViewDelegate() = default;
    virtual void rowBoxMouseEntered(const QPointF& position, YLAssetClassifyTreeNodeBoxView* view) = 0;
    virtual void rowBoxMouseExited(const QPointF& position, YLAssetClassifyTreeNodeBoxView* view) = 0;
    virtual void rowBoxMouseDown(const QPointF& position, YLAssetClassifyTreeNodeBoxView* view) = 0;
    virtual void rowBoxMouseMoved(const QPointF& position, YLAssetClassifyTreeNodeBoxView* view) = 0;
    virtual void rowBoxMouseUp(const QPointF& position, YLAssetClassifyTreeNodeBoxView* view) = 0;
};

// The content box of one tree row: it reports the mouse to the tree and is the drop target of the
// window's own group and resource drags. Only drags this window started are judged; the dragged
// record is the in-process payload, never read from the drag's data.
class YLAssetClassifyTreeNodeBoxView final : public YLKitBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetClassifyTreeNodeBoxView)

public:
    static constexpr int RowHeight = 34;

    explicit YLAssetClassifyTreeNodeBoxView(QWidget* parent = nullptr);
    ~YLAssetClassifyTreeNodeBoxView() override;

    // "after", "child" or "before" for a pointer `fromBottom` points above the row's bottom edge.
    static QString insertTypeFor(double fromBottom);
    // The indicator's frame for a position, in the row's top-left coordinates.
    static QRect indicatorFrame(const QString& insertType, int width, int height);

    YLAssetTreeNodePtr nodeData;
    QPointer<YLAssetHomeViewModel> homeViewModel;
    QPointer<YLAssetClassifyTreeView> classifyTreeView;
    YLAssetClassifyTreeNodeBoxViewDelegate* delegate = nullptr;

    bool canDrop() const { return m_canDrop; }
    QString insertType() const { return m_insertType; }
    YLKitBox* hoverBoxView() const { return m_hoverBoxView; }
    bool isGroupRow() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Whether this row judges the drag at all.
    bool judges(const QMimeData* mime) const;
    bool sameType() const;
    void removeIndicator();

    bool m_canDrop = false;
    QString m_insertType;
    QPointer<YLKitBox> m_hoverBoxView;
};
