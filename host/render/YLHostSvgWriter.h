#pragma once

#include <QByteArray>
#include <QSize>

#include <functional>

class QPainter;

// Draws into an SVG document of a size in pixels. The root element starts with width="W" height="H"
// (plain pixel numbers) before any other attribute, so readers that take the first width they find
// get the image's size.
namespace YLHostSvgWriter {
QByteArray write(const QSize& pixels, const std::function<void(QPainter&)>& draw);
// Rewrites the root element of an SVG document to start with the given pixel size.
QByteArray withRootSize(const QByteArray& svg, const QSize& pixels);
} // namespace YLHostSvgWriter
