#include "render/YLHostSvgWriter.h"

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace YLHostSvgWriter {

QByteArray write(const QSize& pixels, const std::function<void(QPainter&)>& draw)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(pixels);
        generator.setViewBox(QRect(QPoint(0, 0), pixels));
        generator.setResolution(72);
        QPainter painter(&generator);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        draw(painter);
    }
    return withRootSize(buffer.data(), pixels);
}

QByteArray withRootSize(const QByteArray& svg, const QSize& pixels)
{
    const qsizetype start = svg.indexOf("<svg");
    if (start < 0)
        return svg;
    const qsizetype end = svg.indexOf('>', start);
    if (end < 0)
        return svg;
    QString tag = QString::fromUtf8(svg.mid(start + 4, end - start - 4));
    // The generator writes sizes in millimetres; drop them and any other width or height of the root.
    static const QRegularExpression sizeAttribute(QStringLiteral(R"(\s(width|height)\s*=\s*"[^"]*")"));
    tag.remove(sizeAttribute);
    const QByteArray root =
        QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(pixels.width()).arg(pixels.height()).toUtf8() +
        tag.toUtf8();
    return svg.left(start) + root + svg.mid(end);
}

} // namespace YLHostSvgWriter
