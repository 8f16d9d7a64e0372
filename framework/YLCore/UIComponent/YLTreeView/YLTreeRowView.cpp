/*
 * Turns Qt mouse events on one tree row into delegate calls, and hosts content that the delegate
 * builds. Each call passes the row's node and the row itself. Presses, moves and releases go out
 * directly, while left releases also feed the click recognizer, which reports single and double
 * clicks through the callbacks set in the constructor. A delegate must be set before renderView,
 * or the row has no content.
 */
#include "YLCore/UIComponent/YLTreeView/YLTreeRowView.h"

#include "YLCore/UIComponent/YLClickRecognizer.h"
#include "YLCore/UIComponent/YLKitImageView.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLOutlineView.h"
#include "YLCore/UIComponent/YLSubviews.h"
#include "YLCore/UIComponent/YLViewGeometry.h"

#include <QMouseEvent>

YLTreeRowView::YLTreeRowView(const QRectF& frame, const YLTreeNodePtr& node, QWidget* parent)
    : QWidget(parent), m_node(node), m_clicks(new YLClickRecognizer(this))
{
    setGeometry(frame.toRect());
    // Without tracking, Qt sends moves only while a button is down, and mouseMoveEvent drops
    // exactly those.
    setMouseTracking(true);
    if (m_node)
        m_node->view = this;
    // The delegate is looked up when the click happens, so it can be set after construction or
    // change later.
    m_clicks->onClick = [this](const YLMouseEvent& event) {
        if (YLTreeRowViewDelegate* delegate = m_delegate.get())
            delegate->treeRowClickAction(event, m_node, this);
    };
    m_clicks->onDoubleClick = [this](const YLMouseEvent& event) {
        if (YLTreeRowViewDelegate* delegate = m_delegate.get())
            delegate->treeRowDblClickAction(event, m_node, this);
    };
}

bool YLTreeRowView::isAwaitingSecondClick() const
{
    return m_clicks->isWaiting();
}

QWidget* YLTreeRowView::disclosureButton() const
{
    return YLSubviews::withIdentifier(this, YLOutlineView::disclosureButtonIdentifier());
}

void YLTreeRowView::renderView()
{
    QWidget* button = disclosureButton();
    YLSubviews::removeAll(this, {button});
    if (YLTreeRowViewDelegate* delegate = m_delegate.get())
        delegate->customRowView(m_node, this);
    // New children are stacked above older ones, so the kept button would be covered by the new
    // content. The builder may also have removed it, hence the check.
    if (button && !YLSubviews::isRemoved(button))
        button->raise();
}

// Only adds widgets, so earlier content must be cleared first. Each is shown explicitly, because
// Qt keeps a child added to an already visible parent hidden.
void YLTreeRowView::defaultRowUI(YLTreeRowView* row, const YLTreeNodePtr& node)
{
    if (!row || !node)
        return;
    const float width = float(row->width());
    const float height = float(row->height());
    float labelWidth = width - 10;
    // Level 0 starts at 10 and level 2 at 50. An icon moves the label 30 further, its own 20 and a
    // gap of 10, so to 80 at level 2.
    float x = 20 * float(node->level) + 10;

    if (!node->icon.isEmpty()) {
        auto* icon = new YLKitImageView(row);
        icon->setObjectName(QStringLiteral("icon"));
        icon->setImageNamed(node->icon);
        YLViewGeometry::setFrame(icon, QRectF(x, (height - 20) / 2, 20, 20), height);
        icon->show();
        x += 30;
        labelWidth -= 30;
    }

    auto* label = new YLKitLabel(node->label, row);
    label->setObjectName(QStringLiteral("label"));
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    YLViewGeometry::setFrame(label, QRectF(x, (height - 16) / 2, std::max(0.0f, labelWidth), 16), height);
    label->show();
}

void YLTreeRowView::enterEvent(QEnterEvent* event)
{
    if (YLTreeRowViewDelegate* delegate = m_delegate.get())
        delegate->treeRowMouseEntered(YLMouseEvent::fromEnterEvent(event), m_node, this);
}

void YLTreeRowView::leaveEvent(QEvent*)
{
    // A leave event carries no mouse position, so the event is made from the row.
    if (YLTreeRowViewDelegate* delegate = m_delegate.get())
        delegate->treeRowMouseExited(YLMouseEvent::leaveFor(this), m_node, this);
}

void YLTreeRowView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // Moves with a button down are drags, not moves.
    if (event->buttons() != Qt::NoButton)
        return;
    if (YLTreeRowViewDelegate* delegate = m_delegate.get())
        delegate->treeRowMouseMove(YLMouseEvent::fromMouseEvent(event), m_node, this);
}

void YLTreeRowView::mousePressEvent(QMouseEvent* event)
{
    // Accepted even without a delegate or for other buttons, so the press does not travel on to
    // the parent widget.
    event->accept();
    YLTreeRowViewDelegate* delegate = m_delegate.get();
    if (!delegate)
        return;
    if (event->button() == Qt::LeftButton)
        delegate->treeRowMouseDown(YLMouseEvent::fromMouseEvent(event), m_node, this);
    else if (event->button() == Qt::RightButton)
        delegate->treeRowRightMouseDown(YLMouseEvent::fromMouseEvent(event), m_node, this);
}

void YLTreeRowView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const YLMouseEvent up = YLMouseEvent::fromMouseEvent(event);
    if (event->button() == Qt::RightButton) {
        if (YLTreeRowViewDelegate* delegate = m_delegate.get())
            delegate->treeRowRightMouseUp(up, m_node, this);
        // Right releases stop here and never count towards a click.
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Every mouse-up is reported before any click.
    QPointer<YLTreeRowView> self(this);
    if (YLTreeRowViewDelegate* delegate = m_delegate.get())
        delegate->treeRowMouseUp(up, m_node, this);
    // The mouse-up handler may have destroyed the row, and the recognizer with it.
    if (self)
        m_clicks->mouseUp(up);
}
