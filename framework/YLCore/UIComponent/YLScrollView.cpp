/*
 * Keeps the document at least as large as the visible area and mirrors the hidden built-in scroll
 * bar in one that floats over the content. A new document, changed content insets, a changed
 * content height and a resize all lead to fitDocument, which sizes the document. The inner bar's
 * range follows from that size, and its rangeChanged signal sets up, shows and places the floating
 * bar.
 */
#include "YLCore/UIComponent/YLScrollView.h"

#include "YLCore/UIComponent/YLOutlineView.h"

#include <QScrollBar>

#include <cmath>

namespace {
constexpr int SCROLLER_WIDTH = 10;
}

YLScrollView::YLScrollView(QWidget* parent) : QScrollArea(parent), m_scroller(new QScrollBar(Qt::Vertical, this))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);

    m_scroller->setObjectName(QStringLiteral("overlayScroller"));
    m_scroller->hide();
    QScrollBar* inner = verticalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, [this](int minimum, int maximum) {
        m_scroller->setRange(minimum, maximum);
        m_scroller->setPageStep(verticalScrollBar()->pageStep());
        m_scroller->setVisible(maximum > minimum);
        placeScroller();
    });
    connect(inner, &QScrollBar::valueChanged, m_scroller, &QScrollBar::setValue);
    // The two bars drive each other; this settles because setValue emits valueChanged only when
    // the value really changes.
    connect(m_scroller, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
}

void YLScrollView::setDocumentView(YLOutlineView* document)
{
    m_document = document;
    setWidget(document);
    document->setAutoFillBackground(false);
    connect(document, &YLOutlineView::contentHeightChanged, this, &YLScrollView::fitDocument);
    fitDocument();
}

void YLScrollView::setContentInsets(const QMarginsF& insets)
{
    m_contentInsets = insets;
    if (m_document)
        m_document->setContentInsets(insets);
    fitDocument();
}

void YLScrollView::setScrollerInsets(const QMarginsF& insets)
{
    m_scrollerInsets = insets;
    placeScroller();
}

void YLScrollView::scrollToPoint(double y)
{
    // The bar limits the value to its range, so a point past the end scrolls only as far as the
    // content goes.
    verticalScrollBar()->setValue(int(std::lround(y)));
}

void YLScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    fitDocument();
    placeScroller();
}

void YLScrollView::fitDocument()
{
    if (!m_document)
        return;
    // Before it is shown the viewport is not laid out yet; the area's own size is what it will get.
    const QSize visible = maximumViewportSize();
    // With 300 visible, content of 420.2 gives 421 and scrolls, while content of 120 gives 300 and
    // fills the view.
    const int height = std::max(visible.height(), int(std::ceil(m_document->contentHeight())));
    m_document->resize(visible.width(), height);
    m_document->updateVisibleRows();
}

void YLScrollView::placeScroller()
{
    // The scroller runs along the content's edge moved by its insets: with insets that undo the
    // content's, along the whole height of the view.
    const QMarginsF margins = m_contentInsets + m_scrollerInsets;
    // A top content inset of 40 and a scroller inset of -40 add up to 0, so the bar starts at the
    // top of the view.
    const QRectF area = QRectF(rect()).marginsRemoved(margins);
    m_scroller->setGeometry(QRectF(area.right() - SCROLLER_WIDTH, area.top(), SCROLLER_WIDTH, area.height()).toRect());
    m_scroller->raise();
}
