#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <memory>

class MSLayer;
class QPainter;
using MSLayerPtr = std::shared_ptr<MSLayer>;

// Draws layers of the document model with QPainter: fills (colour, gradients, images), borders with
// their positions, dashes, caps and joins, shadows, blurs, combined shapes, masks, opacity and blend
// modes, rotation and flips, text, bitmaps, symbol instances with their overrides, and artboards and
// frames with their backgrounds and clipping.
//
// The painter's transform maps the coordinates the layers are drawn in to device pixels. Layers whose
// bounds miss the painter's visible area are skipped, and every intermediate image is cut to that area,
// so a tile of a huge artboard costs only its own pixels.
//
// A renderer reads the model and changes nothing; it keeps bounds for its own use, so it belongs to one
// thread at a time (make one per export). Decoded images are shared by all renderers (YLHostImageCache).
class YLHostRenderer
{
public:
    struct Options
    {
        // Artboards without a background colour are drawn white, as the canvas shows them; otherwise they
        // are transparent, as an export gives them.
        bool canvasArtboards = false;
        // Draw the background colour of an artboard that does not include it in exports.
        bool allArtboardBackgrounds = false;
    };

    explicit YLHostRenderer(Options options);
    YLHostRenderer();
    ~YLHostRenderer();
    YLHostRenderer(const YLHostRenderer&) = delete;
    YLHostRenderer& operator=(const YLHostRenderer&) = delete;

    // Draws a layer; the painter's transform maps the layer's parent coordinates to the device.
    // The layer is drawn even when hidden (an export asks for it by name).
    void drawLayer(QPainter& painter, const MSLayer& layer);
    // Draws siblings bottom first, with the masks among them (a page's layers, a group's children).
    void drawLayers(QPainter& painter, const QList<MSLayerPtr>& layers);

    // What the layer paints (shadows, borders and blurs included), in its parent's coordinates.
    QRectF influenceRectInParent(const MSLayer& layer);
    // The same in canvas coordinates (a page's coordinates).
    QRectF absoluteInfluenceRect(const MSLayer& layer);

    // From a layer's own coordinates (0, 0 at its frame's corner) to its parent's: rotation and flips
    // about the frame's centre.
    static QTransform localToParent(const MSLayer& layer);
    // From a layer's parent's coordinates to the canvas.
    static QTransform parentToCanvas(const MSLayer& layer);

    // While one lives on a thread, every render on that thread asks it before each layer: once `stop`
    // answers true nothing more is drawn, so a cancelled export ends at its next layer. `layerRead` runs
    // on the rendering thread after each layer's style was read (a test holds a render there).
    // Interruptions nest; the innermost one counts.
    class Interruption
    {
    public:
        explicit Interruption(std::function<bool()> stop, std::function<void(const MSLayer&)> layerRead = {});
        ~Interruption();
        Interruption(const Interruption&) = delete;
        Interruption& operator=(const Interruption&) = delete;

        // The innermost interruption of the calling thread, if any.
        static Interruption* current();
        bool stopRequested() const { return m_stop && m_stop(); }
        void layerRead(const MSLayer& layer) const
        {
            if (m_layerRead)
                m_layerRead(layer);
        }

    private:
        std::function<bool()> m_stop;
        std::function<void(const MSLayer&)> m_layerRead;
        Interruption* m_outer;
    };

    // Internal to the renderer.
    struct Context;
    struct Scope;

private:
    class Private;
    std::unique_ptr<Private> d;
};
