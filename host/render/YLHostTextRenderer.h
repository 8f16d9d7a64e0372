#pragma once

#include "model/YLHostJsonView.h"

#include <QBrush>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class MSTextLayer;
class QPainter;

// Lays out and draws a text layer: runs of mixed fonts, colours, kerning and decorations; paragraph
// alignment, fixed or natural line heights, paragraph spacing; wrapping by the layer's text behaviour and
// vertical alignment in a fixed-size frame.
//
// Baselines follow the host's rule: a natural line puts its leading above the ascent, a fixed line height
// puts the extra space above the text.
class YLHostTextRenderer
{
public:
    struct Overrides
    {
        std::optional<QString> text;             // replaces the text; the whole text takes the first run's attributes
        std::optional<YLHostJsonView> textStyle; // a text style's encoded attributes applied to the whole text
        std::optional<QBrush> glyphBrush;        // the layer's fills, painting every glyph
        std::optional<QPen> glyphOutline;        // the layer's border, drawn along every glyph's outline
    };

    // A layer's text laid out once, to be measured and then drawn (laying out costs more than drawing).
    // Belongs to the thread that made it.
    class Layout
    {
    public:
        Layout(const MSTextLayer& layer, const QSizeF& size, const Overrides& overrides);
        ~Layout();
        Layout(const Layout&) = delete;
        Layout& operator=(const Layout&) = delete;

        // The rectangle the glyphs can cover, in the layer's coordinates (the frame, or more when text
        // overflows).
        QRectF inkBounds() const;
        // Draws the text in the layer's own coordinates (0, 0 to size) with the painter's current transform.
        void draw(QPainter& painter) const;

    private:
        struct Data;
        std::unique_ptr<Data> d;
    };

    // The natural line height of the layer's first font, in points.
    static double defaultLineHeight(const MSTextLayer& layer);
};
