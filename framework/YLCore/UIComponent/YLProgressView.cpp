/*
 * Draws the ring, its arc and the optional percentage in one paint pass from the stored fields.
 * updateProgrss stores a value and asks for a repaint; paintEvent then derives the geometry from
 * the current size and line width, so nothing has to be recomputed after a resize. The arc uses
 * the limited progress and the text the unlimited one: at 150 the ring is full and the text reads
 * 150%.
 */
#include "YLCore/UIComponent/YLProgressView.h"

#include "YLCore/UIComponent/YLAppearance.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

YLProgressView::YLProgressView(QWidget* parent) : QWidget(parent)
{
    resize(50, 50);
    m_fontColor = YLAppearance::instance()->accentColor();
    connect(YLAppearance::instance(), &YLAppearance::changed, this, qOverload<>(&QWidget::update));
}

void YLProgressView::updateProgrss(double progress)
{
    m_progress = progress;
    updateView();
}

void YLProgressView::updateView()
{
    update();
}

QPointF YLProgressView::ringCenter() const
{
    return QPointF(float(width()) / 2, float(height()) / 2);
}

double YLProgressView::ringRadius() const
{
    // Half the shorter side less a whole line width: 50 by 50 with a line of 6 gives 19, and the
    // stroke, centred on the circle, reaches out to 22. A thick line in a small view can make this
    // zero or negative, and paintEvent then leaves out the ring.
    return std::min(float(width()), float(height())) / 2 - float(m_lineWidth);
}

double YLProgressView::arcStartAngle(double progress)
{
    // A progress that is not a number draws no sweep.
    const float limited = std::isnan(progress) ? 0.0f : std::clamp(float(progress), 0.0f, 100.0f);
    // 25 gives 0 degrees and 50 gives -90; paintEvent subtracts this from 90 and gets sweeps of 90
    // and 180.
    return 90.0 - 3.6 * limited;
}

QString YLProgressView::progressText(double progress)
{
    // Outside the range of an int the text holds the nearest one (and NaN 0) rather than garbage.
    double whole = std::isnan(progress) ? 0 : std::trunc(progress);
    // Converting a double outside the range of an int is undefined, so the limit has to come
    // before the cast.
    whole = std::clamp(whole, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    return QStringLiteral("%1%").arg(int(whole));
}

QFont YLProgressView::textFont(int fontSize, bool pingFangInstalled)
{
    QFont font;
    if (pingFangInstalled) {
        font = QFont(QStringLiteral("PingFang SC"));
        font.setWeight(QFont::DemiBold);
    }
    font.setPixelSize(std::max(1, fontSize));
    return font;
}

void YLProgressView::paintEvent(QPaintEvent*)
{
    // The track follows the appearance at every draw.
    const int grey = YLAppearance::instance()->isDark() ? 26 : 230;
    m_gridColor = QColor(grey, grey, grey);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF center = ringCenter();
    const double radius = ringRadius();
    const QRectF circle(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);

    if (radius > 0) {
        QPen track(m_gridColor, m_lineWidth, Qt::SolidLine, Qt::SquareCap);
        painter.setPen(track);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);

        // From the top, clockwise on screen, over the limited progress.
        const double sweep = 90.0 - arcStartAngle(m_progress);
        // With its round cap an empty arc could still leave a dot at the top.
        if (sweep > 0) {
            QPen arc(YLAppearance::instance()->accentColor(), m_lineWidth, Qt::SolidLine, Qt::RoundCap);
            painter.setPen(arc);
            QPainterPath path;
            path.arcMoveTo(circle, 90);
            // arcTo takes positive sweeps as counter-clockwise, hence the minus.
            path.arcTo(circle, 90, -sweep);
            painter.drawPath(path);
        }
    }

    if (m_showText) {
        const double textHeight = m_fontSize * 1.4;
        const QRectF box(0, (height() - textHeight) / 2, width(), textHeight);
        painter.setPen(m_fontColor);
        painter.setFont(textFont(m_fontSize, QFontDatabase::hasFamily(QStringLiteral("PingFang SC"))));
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, progressText(m_progress));
    }
}
