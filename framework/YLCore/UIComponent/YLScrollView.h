#pragma once

#include <QMarginsF>
#include <QScrollArea>

class QScrollBar;
class YLOutlineView;

// The scroll view around an outline view: no border, no background, a vertical scroller that
// floats over the content and shows only while there is something to scroll.
class YLScrollView final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLScrollView)

public:
    explicit YLScrollView(QWidget* parent = nullptr);

    YLOutlineView* documentView() const { return m_document; }
    void setDocumentView(YLOutlineView* document);
    // Insets of the content; the outline view keeps them around its rows.
    QMarginsF contentInsets() const { return m_contentInsets; }
    void setContentInsets(const QMarginsF& insets);
    // Insets of the scroller from the content's edges; negative ones reach over the content insets.
    QMarginsF scrollerInsets() const { return m_scrollerInsets; }
    void setScrollerInsets(const QMarginsF& insets);
    QScrollBar* overlayScroller() const { return m_scroller; }

    // Scrolls so that the given point of the document lies at the top-left of the visible area.
    void scrollToPoint(double y);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitDocument();
    void placeScroller();

    YLOutlineView* m_document = nullptr;
    QScrollBar* m_scroller;
    QMarginsF m_contentInsets;
    QMarginsF m_scrollerInsets;
};
