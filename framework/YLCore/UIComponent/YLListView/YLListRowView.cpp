/*
 * Turns mouse input on one row into delegate calls that carry the node and the row. Presses and
 * releases are forwarded directly. Left releases also go to the click recognizer, whose two
 * callbacks report single and double clicks. The content comes from the delegate through
 * renderView, so a row without a delegate stays empty and silent. Node and row point at each
 * other, and setNode keeps the two links in step.
 */
#include "YLCore/UIComponent/YLListView/YLListRowView.h"

#include "YLCore/UIComponent/YLClickRecognizer.h"
#include "YLCore/UIComponent/YLKitImageView.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLSubviews.h"
#include "YLCore/UIComponent/YLViewGeometry.h"

#include <QMouseEvent>

YLListRowView::YLListRowView(const QRectF& frame, const YLListNodePtr& node, QWidget* parent)
    : QWidget(parent), m_clicks(new YLClickRecognizer(this))
{
    setGeometry(frame.toRect());
    setMouseTracking(true);
    setNode(node);
    m_clicks->onClick = [this](const YLMouseEvent& event) {
        if (YLListRowViewDelegate* delegate = m_delegate.get())
            delegate->listRowClickAction(event, m_node, this);
    };
    m_clicks->onDoubleClick = [this](const YLMouseEvent& event) {
        if (YLListRowViewDelegate* delegate = m_delegate.get())
            delegate->listRowDblClickAction(event, m_node, this);
    };
}

void YLListRowView::setNode(const YLListNodePtr& node)
{
    // The old node's link is cleared only if it still points here. Another row may have taken that
    // node since, and its link must survive.
    if (m_node && m_node->view == this)
        m_node->view = nullptr;
    m_node = node;
    if (m_node)
        m_node->view = this;
}

bool YLListRowView::isAwaitingSecondClick() const
{
    return m_clicks->isWaiting();
}

void YLListRowView::renderView()
{
    // Old children go first, since the delegate adds its views to whatever the row still holds.
    YLSubviews::removeAll(this);
    if (YLListRowViewDelegate* delegate = m_delegate.get())
        delegate->customRowView(m_node, this);
}

void YLListRowView::defaultRowUI(YLListRowView* row, const YLListNodePtr& node)
{
    if (!row || !node)
        return;
    const float width = float(row->width());
    const float height = float(row->height());
    const bool hasPrefix = !node->prefixIcon.isEmpty();
    const bool hasSuffix = !node->suffixIcon.isEmpty();
    // Centres a 20 high icon: a row height of 30 gives 5.
    const float iconY = (height - 20) / 2;

    if (hasPrefix) {
        auto* icon = new YLKitImageView(row);
        icon->setObjectName(QStringLiteral("prefixIcon"));
        icon->setImageNamed(node->prefixIcon);
        YLViewGeometry::setFrame(icon, QRectF(5, iconY, 20, 20), height);
        icon->show();
    }
    if (hasSuffix) {
        auto* icon = new YLKitImageView(row);
        icon->setObjectName(QStringLiteral("suffixIcon"));
        icon->setImageNamed(node->suffixIcon);
        YLViewGeometry::setFrame(icon, QRectF(width - 35, iconY, 20, 20), height);
        icon->show();
    }

    auto* label = new YLKitLabel(node->label, row);
    label->setObjectName(QStringLiteral("label"));
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    const float labelX = hasPrefix ? 35 : 5;
    // The label takes what the margins and icons leave. In a row 200 wide with both icons it
    // starts at 35 and is 130 wide, ending at 165 where the suffix icon begins. With no icons it
    // starts at 5 and is 190 wide. Very narrow rows would give a negative width, hence the clamp
    // to 0.
    const float labelWidth = width - 10 - (hasPrefix ? 30 : 0) - (hasSuffix ? 30 : 0);
    YLViewGeometry::setFrame(label, QRectF(labelX, (height - 16) / 2, std::max(0.0f, labelWidth), 16), height);
    label->show();
}

void YLListRowView::enterEvent(QEnterEvent* event)
{
    if (YLListRowViewDelegate* delegate = m_delegate.get())
        delegate->listRowMouseEntered(YLMouseEvent::fromEnterEvent(event), m_node, this);
}

void YLListRowView::leaveEvent(QEvent*)
{
    if (YLListRowViewDelegate* delegate = m_delegate.get())
        delegate->listRowMouseExited(YLMouseEvent::leaveFor(this), m_node, this);
}

void YLListRowView::mousePressEvent(QMouseEvent* event)
{
    // Accepted even without a delegate, so the press does not travel on to the parent widgets.
    event->accept();
    YLListRowViewDelegate* delegate = m_delegate.get();
    if (!delegate)
        return;
    if (event->button() == Qt::LeftButton)
        delegate->listRowMouseDown(YLMouseEvent::fromMouseEvent(event), m_node, this);
    else if (event->button() == Qt::RightButton)
        delegate->listRowRightMouseDown(YLMouseEvent::fromMouseEvent(event), m_node, this);
}

void YLListRowView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const YLMouseEvent up = YLMouseEvent::fromMouseEvent(event);
    if (event->button() == Qt::RightButton) {
        if (YLListRowViewDelegate* delegate = m_delegate.get())
            delegate->listRowRightMouseUp(up, m_node, this);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Every mouse-up is reported before any click.
    QPointer<YLListRowView> self(this);
    if (YLListRowViewDelegate* delegate = m_delegate.get())
        delegate->listRowMouseUp(up, m_node, this);
    // The mouse-up handler runs the owner's code, which may delete this row. The recognizer is a
    // member, so it may be reached only while the row still exists.
    if (self)
        m_clicks->mouseUp(up);
}
