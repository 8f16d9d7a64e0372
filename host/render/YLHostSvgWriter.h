#pragma once

#include <QByteArray>
#include <QSize>

#include <functional>

class QImage;
class QPainter;
class QPointF;
class QRectF;

// Draws into an SVG document of a size in pixels. The root element starts with width="W" height="H"
// (plain pixel numbers) before any other attribute, so readers that take the first width they find
// get the image's size.
namespace YLHostSvgWriter {
QByteArray write(const QSize& pixels, const std::function<void(QPainter&)>& draw);
// Rewrites the root element of an SVG document to start with the given pixel size.
QByteArray withRootSize(const QByteArray& svg, const QSize& pixels);

// Draw an image as QPainter::drawImage does, on any device. Into a document that write() is making,
// the image's PNG text is taken from the process's encodings of equal images (the document's bytes
// are the same as the painter's own): symbols of a library repeat the same shadows and pictures.
void drawImage(QPainter& painter, const QPointF& origin, const QImage& image);
void drawImage(QPainter& painter, const QRectF& target, const QImage& image);
// Forgets the encodings kept for later documents.
void clearEncodings();
constexpr qint64 EncodingBudgetBytes = qint64(64) << 20;
} // namespace YLHostSvgWriter
