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
// The same in a face given by its PostScript name.
QJsonObject textInFont(const QString& id, const QRectF& frame, const QString& string, const QString& postScriptName,
                       double size, const QJsonObject& style);
// A shared text style in a face, for the document extras' "layerTextStyles" (see textStyles).
QJsonObject sharedTextStyle(const QString& id, const QString& name, const QString& postScriptName, double size);
QJsonObject textStyles(const QJsonArray& styles);
QJsonObject slice(const QString& id, const QRectF& frame);

// Faces by PostScript name and the one weight (0-15) that the lint, the library upload and the
// service's library items give each.
struct FontFace
{
    const char* postScriptName;
    int weight;
};
inline constexpr FontFace fontFaces[] = {
    {"Helvetica-Bold", 9},     {"Arial-BoldMT", 9}, {"Helvetica-BoldOblique", 9},
    {"Arial-BoldItalicMT", 9}, {"Inter-Light", 3},  {"Inter-ExtraLight", 3},
    {"Inter-Thin", 2},         {"Inter-Black", 12}, {"Inter-Heavy", 11},
    {"Inter-Medium", 6},       {"Helvetica", 5},    {"Inter-Squiggly", 5},
};

} // namespace YLTestSketchDocument
