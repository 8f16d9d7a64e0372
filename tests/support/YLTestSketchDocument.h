#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QRectF>
#include <QString>

#include <memory>

class MSDocument;

// Small documents for tests, written as a .sketch archive in memory and read by the model.
namespace YLTestSketchDocument {

// A document with one page holding the given layers (file JSON, bottom first); the extras are added
// to its document.json (shared styles, swatches, ...).
std::unique_ptr<MSDocument> withLayers(const QJsonArray& layers, const QJsonObject& documentExtras = {});

QJsonObject color(double red, double green, double blue, double alpha = 1);
QJsonObject fill(const QJsonObject& color);
// position: 0 centre, 1 inside, 2 outside.
QJsonObject border(const QJsonObject& color, double thickness, int position);
QJsonObject shadow(const QJsonObject& color, double x, double y, double blur, double spread = 0);
QJsonObject gaussianBlur(double radius);
QJsonObject style(const QJsonArray& fills, const QJsonArray& borders = {}, const QJsonArray& shadows = {},
                  const QJsonObject& blur = {});

QJsonObject rectangle(const QString& id, const QRectF& frame, const QJsonObject& style);
QJsonObject group(const QString& id, const QRectF& frame, const QJsonArray& layers);
QJsonObject artboard(const QString& id, const QRectF& frame, const QJsonArray& layers,
                     const QJsonObject& background = {});
QJsonObject symbolMaster(const QString& id, const QRectF& frame, const QJsonArray& layers);
// Helvetica in black, auto width.
QJsonObject text(const QString& id, const QRectF& frame, const QString& string, double size, const QJsonObject& style);
QJsonObject slice(const QString& id, const QRectF& frame);

} // namespace YLTestSketchDocument
