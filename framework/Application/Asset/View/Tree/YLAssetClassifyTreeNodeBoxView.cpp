/*
 * Turns mouse and drag events on one tree row into calls on the tree. Mouse events go to the
 * delegate, while a drag is judged on entry, on each move and again on the drop. m_canDrop and
 * m_insertType carry the state from one drag event to the next, and an indicator box shows where
 * the drop would land. An accepted drop ends in the tree's dropOnRow, which carries out the move.
 */
#include "Application/Asset/View/Tree/YLAssetClassifyTreeNodeBoxView.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/View/Tree/YLAssetClassifyTreeView.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLAssets.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

YLAssetClassifyTreeNodeBoxView::YLAssetClassifyTreeNodeBoxView(QWidget* parent) : YLKitBox(parent)
{
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
    setAcceptDrops(true);
}

YLAssetClassifyTreeNodeBoxView::~YLAssetClassifyTreeNodeBoxView() = default;

// Splits a row of 34 into 10 for after, 14 for child and 10 for before. A pointer at y 20 is 14
// above the bottom, so it means child; exactly 10 is child and exactly 24 is before.
QString YLAssetClassifyTreeNodeBoxView::insertTypeFor(double fromBottom)
{
    if (fromBottom < 10)
        return u"after"_s;
    if (fromBottom < 24)
        return u"child"_s;
    return u"before"_s;
}

QRect YLAssetClassifyTreeNodeBoxView::indicatorFrame(const QString& insertType, int width, int height)
{
    // Child and after both draw on the bottom edge, so the indent of 10 is what tells them apart.
    if (insertType == u"child"_s)
        return QRect(10, height - 2, width - 10, 2);
    if (insertType == u"before"_s)
        return QRect(0, 0, width, 2);
    return QRect(0, height - 2, width, 2);
}

// A type node has no parentID, so it neither takes drops nor starts a drag.
bool YLAssetClassifyTreeNodeBoxView::isGroupRow() const
{
    return nodeData && !nodeData->parentID.isEmpty();
}

bool YLAssetClassifyTreeNodeBoxView::judges(const QMimeData* mime) const
{
    return homeViewModel && homeViewModel->isEditable() && isGroupRow() &&
           YLAssetClassifyTreeView::isInWindowDrag(mime, this);
}

// Reads nodeData unchecked, so call it only after judges has returned true.
bool YLAssetClassifyTreeNodeBoxView::sameType() const
{
    return YLAssetTreeNodePasteboard::pasteboardData().value(u"type"_s).toString() ==
           YLAssetHelper::getAssetTypeToString(nodeData->type);
}

void YLAssetClassifyTreeNodeBoxView::removeIndicator()
{
    if (m_hoverBoxView)
        m_hoverBoxView->deleteLater();
    // The pointer would clear itself only when the box is destroyed, which deleteLater puts off.
    m_hoverBoxView = nullptr;
}

void YLAssetClassifyTreeNodeBoxView::enterEvent(QEnterEvent* event)
{
    if (delegate)
        delegate->rowBoxMouseEntered(event->position(), this);
}

void YLAssetClassifyTreeNodeBoxView::leaveEvent(QEvent*)
{
    // A leave event carries no position, so it is taken from the cursor.
    if (delegate)
        delegate->rowBoxMouseExited(mapFromGlobal(QCursor::pos()), this);
}

void YLAssetClassifyTreeNodeBoxView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (delegate && event->button() == Qt::LeftButton)
        delegate->rowBoxMouseDown(event->position(), this);
}

void YLAssetClassifyTreeNodeBoxView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (delegate)
        delegate->rowBoxMouseMoved(event->position(), this);
}

void YLAssetClassifyTreeNodeBoxView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (delegate && event->button() == Qt::LeftButton)
        delegate->rowBoxMouseUp(event->position(), this);
}

void YLAssetClassifyTreeNodeBoxView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!judges(event->mimeData())) {
        event->ignore();
        return;
    }
    // execInWindowDrag offers CopyAction alone, so the answer has to be that one.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Set even when the types differ; such a drag gets no indicator, and dropEvent checks the type
    // again.
    m_canDrop = true;
    removeIndicator();
    if (!sameType())
        return;
    auto* indicator = new YLKitBox(this);
    indicator->setObjectName(u"dragAuxiView"_s);
    if (YLAssetTreeNodePasteboard::pasteboardData().value(u"isGroup"_s).toBool()) {
        m_insertType = insertTypeFor(height() - event->position().y());
        indicator->setGeometry(indicatorFrame(m_insertType, width(), height()));
        indicator->setFillColor(YLAppearance::instance()->accentColor());
    } else {
        // A resource goes into the group as a whole, so the entire row is tinted and no insert
        // type is needed.
        indicator->setGeometry(0, 0, width(), height());
        indicator->setCornerRadius(4);
        QColor hover = YLAssets::loadColor(u"yl-color-drag-hover"_s);
        if (!hover.isValid())
            hover = QColor(0, 122, 255, 40);
        indicator->setFillColor(hover);
    }
    // A child added to a widget already on screen stays hidden until it is shown.
    indicator->show();
    m_hoverBoxView = indicator;
}

void YLAssetClassifyTreeNodeBoxView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!judges(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (!sameType() || !YLAssetTreeNodePasteboard::pasteboardData().value(u"isGroup"_s).toBool())
        return;
    m_insertType = insertTypeFor(height() - event->position().y());
    if (m_hoverBoxView)
        m_hoverBoxView->setGeometry(indicatorFrame(m_insertType, width(), height()));
}

void YLAssetClassifyTreeNodeBoxView::dragLeaveEvent(QDragLeaveEvent*)
{
    m_canDrop = false;
    removeIndicator();
}

void YLAssetClassifyTreeNodeBoxView::dropEvent(QDropEvent* event)
{
    removeIndicator();
    // The order matters: judges makes sure of nodeData before sameType reads it, and m_canDrop is
    // read before it is reset.
    const bool accepted = m_canDrop && judges(event->mimeData()) && sameType();
    m_canDrop = false;
    if (!accepted) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (classifyTreeView)
        classifyTreeView->dropOnRow(nodeData, m_insertType);
}
