#include "YLCore/UIComponent/YLKitLabel.h"

#include "YLCore/UIComponent/YLAppearance.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

YLKitLabel::YLKitLabel(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    connect(YLAppearance::instance(), &YLAppearance::changed, this, qOverload<>(&QWidget::update));
    updateToolTip();
}

void YLKitLabel::setText(const QString& text)
{
    m_text = text;
    updateToolTip();
    update();
}

QColor YLKitLabel::textColor() const
{
    return m_color.value_or(YLAppearance::instance()->labelColor());
}

void YLKitLabel::setTextColor(std::optional<QColor> color)
{
    m_color = std::move(color);
    update();
}

void YLKitLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void YLKitLabel::setTruncatesTail(bool truncates)
{
    m_truncatesTail = truncates;
    updateToolTip();
    update();
}

void YLKitLabel::setTextInset(int inset)
{
    m_inset = inset;
    updateToolTip();
    update();
}

int YLKitLabel::naturalWidth() const
{
    return int(std::ceil(fontMetrics().horizontalAdvance(m_text))) + 2 * m_inset;
}

QString YLKitLabel::displayedText() const
{
    if (!m_truncatesTail)
        return m_text;
    // One line: line breaks in the text show as spaces.
    QString line = m_text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const int room = std::max(0, width() - 2 * m_inset);
    // A text as wide as the room fits; eliding measures with its own rounding and would cut it.
    if (fontMetrics().horizontalAdvance(line) <= room)
        return line;
    return fontMetrics().elidedText(line, Qt::ElideRight, room);
}

void YLKitLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(textColor());
    painter.setFont(font());
    painter.drawText(rect().adjusted(m_inset, 0, -m_inset, 0), int(m_alignment) | Qt::TextSingleLine, displayedText());
}

void YLKitLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateToolTip();
}

void YLKitLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateToolTip();
}

void YLKitLabel::updateToolTip()
{
    // The whole text as a tool tip only while it is cut; escaped inside markup, so a text that
    // looks like markup still shows as it is.
    const bool cut = m_truncatesTail && displayedText() != QString(m_text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    setToolTip(cut ? QStringLiteral("<qt>%1</qt>").arg(m_text.toHtmlEscaped()) : QString());
}
