#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// A one-line, non-editable label that truncates at its tail with an ellipsis and then shows the
// whole text as its tool tip. Its text is always plain, never rich text.
class YLKitLabel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLKitLabel)

public:
    explicit YLKitLabel(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // The colour set, or the appearance's label colour when none is set.
    QColor textColor() const;
    void setTextColor(std::optional<QColor> color);
    bool hasOwnTextColor() const { return m_color.has_value(); }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // Truncated at the tail (the default), or cut at the edge.
    void setTruncatesTail(bool truncates);
    // Space between the edges and the text; 2 unless set.
    void setTextInset(int inset);

    // The width the label needs to show its whole text on one line.
    int naturalWidth() const;
    // The text as it is drawn at the current width.
    QString displayedText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateToolTip();

    QString m_text;
    std::optional<QColor> m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_truncatesTail = true;
    int m_inset = 2;
};
