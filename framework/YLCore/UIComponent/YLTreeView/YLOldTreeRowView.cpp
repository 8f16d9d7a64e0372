/*
 * Shows one tree node as a row and passes clicks and the add button to a delegate together with
 * the node. setData ties node and row together and builds the child views; the look is then chosen
 * by updateRowStyle, which selection, the mouse entering or leaving, and a deferred call after the
 * build all go through. The label exists twice in the same place: a box of segments with the
 * search key highlighted for the plain look, and one full label for the hovered and selected
 * looks. The selected state is kept in the node, so it must be current before the mouse handlers
 * or appearanceChanged read it.
 */
#include "YLCore/UIComponent/YLTreeView/YLOldTreeRowView.h"

#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLClickRecognizer.h"
#include "YLCore/UIComponent/YLDisclosureButton.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLKitImageView.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLOutlineView.h"
#include "YLCore/UIComponent/YLSubviews.h"
#include "YLCore/UIComponent/YLUIKitTimings.h"
#include "YLCore/UIComponent/YLViewGeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

constexpr float ROW_HEIGHT = 34;

QFont labelFont(const QWidget* widget)
{
    // The same font measures the segments and draws them, so their computed widths fit the text.
    QFont font = widget->font();
    font.setPixelSize(14);
    return font;
}

// A template image drawn in the given colour.
QIcon tinted(const QIcon& icon, const QColor& color, const QSize& size)
{
    QPixmap pixmap = icon.pixmap(size, 2.0);
    if (pixmap.isNull())
        return icon;
    QPainter painter(&pixmap);
    // SourceIn keeps the image's transparency and replaces its colour, so only the shape is
    // filled.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

YLOldTreeRowView::YLOldTreeRowView(const QRectF& frame, QWidget* parent)
    : QWidget(parent), m_clicks(new YLClickRecognizer(this))
{
    setGeometry(frame.toRect());
    setMouseTracking(true);
    // Delegate and node are read when the click is reported, not when the row is made, so these
    // handlers follow a later setData.
    m_clicks->onClick = [this](const YLMouseEvent& event) {
        if (YLOldTreeRowViewDelegate* delegate = m_delegate.get())
            delegate->treeRowClickAction(event, m_node);
    };
    m_clicks->onDoubleClick = [this](const YLMouseEvent& event) {
        if (YLOldTreeRowViewDelegate* delegate = m_delegate.get())
            delegate->treeRowDblClickAction(event, m_node);
    };
    connect(YLAppearance::instance(), &YLAppearance::changed, this, &YLOldTreeRowView::appearanceChanged);
}

bool YLOldTreeRowView::isAwaitingSecondClick() const
{
    return m_clicks->isWaiting();
}

void YLOldTreeRowView::setData(const YLOldTreeNodePtr& node)
{
    m_node = node;
    if (m_node)
        m_node->view = this;
    setupUI();
}

QString YLOldTreeRowView::currentKey() const
{
    const YLOldTreeRowViewDelegate* delegate = m_delegate.get();
    const QString key = delegate ? delegate->searchKey() : QString();
    // Turns a null key into an empty one, so a missing delegate and a missing key both give a
    // label without highlights.
    return key.isNull() ? QStringLiteral("") : key;
}

void YLOldTreeRowView::setupUI()
{
    if (!m_node)
        return;
    const float height = ROW_HEIGHT;
    // Level 2 puts the icon at 50 and the label at 75. In a row 300 wide the label gets 300 - (20
    // + 75 + 10) = 195, which leaves the add button 270 to 290 and a margin of 10. refreshView
    // repeats this sum, so the two must change together.
    const float x0 = 20 * float(m_node->level) + 10;

    auto* icon = new YLKitImageView(this);
    icon->setObjectName(QStringLiteral("node_icon"));
    icon->setImageNamed(m_node->icon);
    YLViewGeometry::setFrame(icon, QRectF(x0, 7, 20, 20), height);
    icon->show();
    m_rowIconView = icon;

    const float x1 = x0 + 25;
    const float labelWidth = float(width()) - (20 + x1 + 10);
    // The segment box is made before the full label and the add button, so both of those lie above
    // it.
    searchKeyStyle(currentKey(), x1, labelWidth);

    auto* full = new YLKitLabel(m_node->label, this);
    full->setObjectName(QStringLiteral("labelTooltip"));
    full->setFont(labelFont(this));
    full->setTextColor(YLAppearance::instance()->accentColor());
    YLViewGeometry::setFrame(full, QRectF(x1, 8, std::max(0.0f, labelWidth), 18), height);
    full->show();
    m_labelTooltipView = full;

    auto* add = new QToolButton(this);
    add->setObjectName(QStringLiteral("add_icon"));
    add->setAutoRaise(true);
    add->setCheckable(true);
    add->setToolButtonStyle(Qt::ToolButtonIconOnly);
    add->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    add->setIcon(YLAssets::loadImage(QStringLiteral("NSAddTemplate")));
    add->setIconSize(QSize(16, 16));
    YLViewGeometry::setFrame(add, QRectF(x1 + labelWidth, 7, 20, 20), height);
    add->hide();
    connect(add, &QToolButton::clicked, this, [this, add] { handleAddAction(add); });
    m_addIconView = add;

    // Both label forms are visible until this runs and picks one. The node is looked up again at
    // that time, and with the row as context the call is dropped if the row is destroyed first.
    QTimer::singleShot(YLUIKitTimings::current().deferralMs, this, [this] {
        if (m_node)
            updateRowStyle(m_node->isSelected, false);
    });
}

void YLOldTreeRowView::searchKeyStyle(const QString& key, float offsetX, float width)
{
    // A new box keeps the old one's visibility, which the row look decided.
    const bool hidden = m_labelBoxView && m_labelBoxView->isHidden();
    // The old box is marked and hidden now but deleted later, so m_labelBoxView has to point to
    // the new one from here on.
    if (m_labelBoxView)
        YLSubviews::remove(m_labelBoxView);
    auto* box = new YLKitBox(this);
    box->setObjectName(QStringLiteral("labelBox"));
    // Lets presses on the text go through to the row, which handles the clicks.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    YLViewGeometry::setFrame(box, QRectF(offsetX, 8, std::max(0.0f, width), 18), ROW_HEIGHT);
    box->setVisible(!hidden);
    m_labelBoxView = box;

    const QString label = m_node ? m_node->label : QString();
    // An empty key would split between every character; the whole label is one plain part then.
    const QStringList parts = key.isEmpty() ? QStringList{label} : label.split(key);
    const QFont font = labelFont(this);
    const QFontMetricsF metrics(font);
    float x = 0;
    float remaining = width;
    // Places one segment at x and returns false once the width is used up, which ends the whole
    // layout. A row too narrow for its label gives a width of zero or less; the first segment then
    // counts as the last and gets width 0.
    auto layOut = [&](const QString& text, bool isKey) {
        auto* segment = new YLKitLabel(text, box);
        segment->setObjectName(isKey ? QStringLiteral("keySegment") : QStringLiteral("segment"));
        segment->setFont(font);
        segment->setTextInset(0);
        segment->setTextColor(isKey ? std::optional<QColor>(YLAppearance::instance()->accentColor()) : std::nullopt);
        const float textWidth = float(std::ceil(metrics.horizontalAdvance(text))) + 1;
        // With 95 left, a text of 80 reaches 79.5 and becomes the last segment, taking all 95 and
        // cutting its tail if needed. A text of 79 keeps its own width and leaves 16, so more than
        // 15.5 always remains for the next segment.
        const bool last = textWidth >= remaining - 15.5f;
        segment->setTruncatesTail(last);
        YLViewGeometry::setFrame(segment, QRectF(x, 0, last ? std::max(0.0f, remaining) : textWidth, 18), 18);
        segment->show();
        if (last)
            return false;
        remaining -= textWidth;
        x += textWidth;
        return true;
    };
    // The split drops the keys, so one is put back between each pair of parts. "foobar" with key
    // "foo" splits into an empty part and "bar": the empty part is skipped, then "foo" and "bar"
    // are laid out. Matching is case-sensitive.
    for (int i = 0; i < parts.size(); ++i) {
        if (!parts[i].isEmpty() && !layOut(parts[i], false))
            return;
        if (i + 1 < parts.size() && !layOut(key, true))
            return;
    }
}

void YLOldTreeRowView::refreshView()
{
    if (!m_node)
        return;
    const float x1 = 20 * float(m_node->level) + 10 + 25;
    searchKeyStyle(currentKey(), x1, float(width()) - (20 + x1 + 10));
    // The rebuilt box is the newest child and would lie on top, so the full label and the add
    // button are raised above it again.
    if (m_labelTooltipView)
        m_labelTooltipView->raise();
    if (m_addIconView)
        m_addIconView->raise();
}

void YLOldTreeRowView::tintButtons(const QColor& color)
{
    if (m_addIconView)
        m_addIconView->setIcon(tinted(YLAssets::loadImage(QStringLiteral("NSAddTemplate")), color, QSize(16, 16)));
    // This button is looked up by name at each call rather than kept, and may be absent. One
    // already removed is not found.
    auto* disclosure = qobject_cast<YLDisclosureButton*>(
        YLSubviews::withIdentifier(this, YLOutlineView::disclosureButtonIdentifier()));
    if (disclosure)
        disclosure->setTintColor(color);
}

// Selection wins over hover: a selected row looks the same with the mouse inside or outside. This
// changes only the look; the node's own flag is written by updateSelected.
void YLOldTreeRowView::updateRowStyle(bool selected, bool hover)
{
    if (!m_node)
        return;
    const YLAppearance* appearance = YLAppearance::instance();
    if (selected) {
        if (m_labelBoxView)
            m_labelBoxView->hide();
        if (m_labelTooltipView) {
            m_labelTooltipView->show();
            m_labelTooltipView->setTextColor(QColor(Qt::white));
        }
        // The selected image is found by name: a node with icon "a" needs an image called
        // "a_selected".
        if (m_rowIconView)
            m_rowIconView->setImageNamed(m_node->icon + QStringLiteral("_selected"));
        tintButtons(Qt::white);
        m_background = appearance->accentColor();
    } else {
        if (m_labelBoxView)
            m_labelBoxView->setVisible(!hover);
        if (m_labelTooltipView) {
            m_labelTooltipView->setVisible(hover);
            m_labelTooltipView->setTextColor(hover ? std::optional<QColor>(appearance->accentColor()) : std::nullopt);
        }
        if (m_rowIconView)
            m_rowIconView->setImageNamed(m_node->icon);
        tintButtons(hover ? appearance->accentColor() : appearance->labelColor());
        m_background = Qt::transparent;
    }
    update();
}

void YLOldTreeRowView::updateSelected(bool selected)
{
    // The node is updated along with the look because later enter and leave events restore the
    // look from its flag. Without this the selection would vanish at the next mouse move across
    // the row.
    if (m_node)
        m_node->isSelected = selected;
    updateRowStyle(selected, false);
}

void YLOldTreeRowView::handleAddAction(QObject* sender)
{
    if (YLOldTreeRowViewDelegate* delegate = m_delegate.get())
        delegate->treeRowAddAction(sender, m_node);
}

void YLOldTreeRowView::handleMenuAction(QObject* sender)
{
    if (YLOldTreeRowViewDelegate* delegate = m_delegate.get())
        delegate->treeRowMenuAction(sender, m_node);
}

void YLOldTreeRowView::appearanceChanged()
{
    if (!m_node)
        return;
    // A selected row holds the accent colour in m_background, so it has to be fetched again. In
    // other rows the background is transparent and the icon is loaded anew under its plain name.
    if (m_node->isSelected) {
        m_background = YLAppearance::instance()->accentColor();
        update();
    } else if (m_rowIconView) {
        m_rowIconView->setImageNamed(m_node->icon);
    }
}

void YLOldTreeRowView::paintEvent(QPaintEvent*)
{
    // The unselected look sets a transparent background, so nothing is painted then.
    if (m_background.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(path, m_background);
}

void YLOldTreeRowView::enterEvent(QEnterEvent*)
{
    if (!m_node)
        return;
    updateRowStyle(m_node->isSelected, true);
    // The button appears only for nodes that ask for it; leaveEvent hides it again under the same
    // condition.
    if (m_node->showAddIcon && m_addIconView)
        m_addIconView->show();
}

void YLOldTreeRowView::leaveEvent(QEvent*)
{
    if (!m_node)
        return;
    updateRowStyle(m_node->isSelected, false);
    if (m_node->showAddIcon && m_addIconView)
        m_addIconView->hide();
}

void YLOldTreeRowView::mousePressEvent(QMouseEvent* event)
{
    // An ignored press would pass on to the parent, and the matching release would then not reach
    // this row.
    event->accept();
}

void YLOldTreeRowView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Only releases of the left button count; the recognizer decides whether they make a single or
    // a double click.
    if (event->button() == Qt::LeftButton)
        m_clicks->mouseUp(YLMouseEvent::fromMouseEvent(event));
}
