/*
 * Draws a tree of design layers through a QPainter and works out the area each layer can paint.
 * The public draw calls wrap the painter in a Context; drawLayer then culls the layer, chooses
 * direct or offscreen painting and passes on to drawContent, which branches by layer class and
 * comes back to drawLayer through drawChildren. Effects on a layer as a whole are painted into an
 * Offscreen under the same world transform and blended back at its device origin. A stack of
 * Scopes holds overrides, resized frames and cached geometry: drawInstance pushes one for its
 * master and pops it afterwards. Caches are not cleared within a scope, so layers must not change
 * between calls on one renderer.
 */
#include "render/YLHostRenderer.h"

#include "model/MSArtboardGroup.h"
#include "model/MSBitmapLayer.h"
#include "model/MSDocumentData.h"
#include "model/MSHotspotLayer.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSShapeGroup.h"
#include "model/MSShapePathLayer.h"
#include "model/MSSliceLayer.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"
#include "model/MSTextLayer.h"
#include "model/YLHostLayerFactory_p.h"
#include "render/YLHostBlur.h"
#include "render/YLHostImageCache.h"
#include "render/YLHostShapePath.h"
#include "render/YLHostSvgWriter.h"
#include "render/YLHostTextRenderer.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

// What one level of drawing paints into. An Offscreen brings its own Context, so the code below it
// works in the smaller image without having to know about it.
struct YLHostRenderer::Context
{
    QPainter* painter = nullptr;
    // Counted in the pixels of this painter's own device, so inside an Offscreen it starts at (0,
    // 0).
    QRectF visible;           // the device pixels that matter
    QImage* device = nullptr; // the image drawn into, when there is one (for background blurs)
};

// Geometry and overrides that hold for one pass over a master. Two instances of the same master
// can differ in size and overrides, so cached values must not be shared between them. The keys are
// plain pointers, so the layers have to outlive the scope.
struct YLHostRenderer::Scope
{
    // For layers inside nested instances the key starts with the ids of those instances, each
    // followed by a slash; drawInstance strips one id per level.
    QVariantMap overrides;                     // "<layer id>_<property>" for the master being drawn
    // Filled by resizeChildren alone; a layer without an entry keeps its stored frame, see
    // frameOf.
    QHash<const MSLayer*, QRectF> frames;      // frames of a master's layers resized for the instance
    QHash<const MSLayer*, QRectF> influence;   // cached bounds in the parent's coordinates
    QHash<const MSLayer*, QRectF> local;       // cached bounds in the layer's own coordinates
    QHash<const MSLayer*, QPainterPath> paths; // cached outlines of shapes at their frame's size
};

namespace {

// Used both as a tolerance when comparing and as a floor that keeps sizes and scales from reaching
// zero.
constexpr double kEpsilon = 1e-6;

// A premultiplied image at 72 dots per inch, cleared.
QImage makeImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // 72 dots per inch is 72 / 0.0254 = 2834.6 dots per metre, rounded to 2835.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    // A new QImage has undefined pixels, and the masks and blends below count on untouched pixels
    // being transparent.
    image.fill(Qt::transparent);
    return image;
}

// One length factor for transforms that may scale the axes differently: the square root of the
// area factor, so scales of 2 and 8 give 4. The absolute value is needed because a flip has a
// negative determinant.
double deviceScale(const QTransform& transform)
{
    return std::sqrt(std::abs(transform.determinant()));
}

// Maps a distance instead of a point: subtracting the mapped origin cancels the translation. At
// scale 2, (3, 4) becomes (6, 8) wherever the layer lies.
QPointF deviceVector(const QTransform& transform, double dx, double dy)
{
    return transform.map(QPointF(dx, dy)) - transform.map(QPointF(0, 0));
}

// Blend modes of the file; those QPainter lacks (hue, saturation, colour, luminosity, plus darker) draw normally.
QPainter::CompositionMode compositionFor(int blendMode)
{
    switch (blendMode) {
    case 1:
        return QPainter::CompositionMode_Darken;
    case 2:
        return QPainter::CompositionMode_Multiply;
    case 3:
        return QPainter::CompositionMode_ColorBurn;
    case 4:
        return QPainter::CompositionMode_Lighten;
    case 5:
        return QPainter::CompositionMode_Screen;
    case 6:
        return QPainter::CompositionMode_ColorDodge;
    case 7:
        return QPainter::CompositionMode_Overlay;
    case 8:
        return QPainter::CompositionMode_SoftLight;
    case 9:
        return QPainter::CompositionMode_HardLight;
    case 10:
        return QPainter::CompositionMode_Difference;
    case 11:
        return QPainter::CompositionMode_Exclusion;
    case 17:
        return QPainter::CompositionMode_Plus;
    // Mode 0 lands here too, which is why drawLayer can treat it as needing no blending.
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

// Guards the composition modes, which are set only when painting to an image, and the casts of the
// paint device to QImage in the public draw calls.
bool isRasterDevice(const QPainter& painter)
{
    return painter.device() && painter.device()->devType() == QInternal::Image;
}

// An image of part of the device, painted with the same world transform, to be blended back.
struct Offscreen
{
    // The painter and the context point at members of this object, so it has to stay where it was
    // built; the QPainter member already rules out copying.
    Offscreen(const QRect& rect, const QTransform& world) : origin(rect.topLeft()), image(makeImage(rect.size()))
    {
        painter.begin(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The left factor applies first, so points go to device pixels and are then shifted by the
        // origin. A point that the world transform puts at (110, 60) lands on pixel (10, 10) when
        // the origin is (100, 50).
        painter.setTransform(world * QTransform::fromTranslate(-origin.x(), -origin.y()));
        context.painter = &painter;
        context.visible = QRectF(QPointF(0, 0), rect.size());
        context.device = &image;
    }
    // Can run twice: callers end painting by hand before blending the image, and the destructor
    // calls it again.
    void end()
    {
        if (painter.isActive())
            painter.end();
    }
    ~Offscreen() { end(); }

    QPoint origin;
    QImage image;
    // Declared after the image so that it is destroyed first; a QPainter must not outlive the
    // device it paints on.
    QPainter painter;
    YLHostRenderer::Context context;
};

// Blends an image at a device position; the painter's clip still applies.
void blendImage(QPainter& painter, const QImage& image, const QPoint& origin, double opacity,
                QPainter::CompositionMode mode)
{
    painter.save();
    // The image is already in device pixels, so the layer's transform must not be applied a second
    // time.
    painter.resetTransform();
    // Multiplied with the opacity already set on the painter: 0.5 within 0.5 gives 0.25.
    painter.setOpacity(painter.opacity() * opacity);
    if (isRasterDevice(painter))
        painter.setCompositionMode(mode);
    YLHostSvgWriter::drawImage(painter, QPointF(origin), image);
    painter.restore();
}

// Keeps only what lies inside a path (drawn with the painter's world transform, anti-aliased).
void keepInside(Offscreen& offscreen, const QPainterPath& path, const QTransform& world)
{
    // Same size as the offscreen image, so the two line up pixel for pixel when the mask is drawn
    // at (0, 0).
    QImage mask = makeImage(offscreen.image.size());
    {
        // The block ends this painter before the mask is drawn from below.
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        // The caller's transform is used, not the offscreen painter's own, because drawMasked
        // passes an outline in the mask layer's coordinates.
        painter.setTransform(world * QTransform::fromTranslate(-offscreen.origin.x(), -offscreen.origin.y()));
        // Only the alpha of the mask counts, so the colour is of no importance.
        painter.fillPath(path, Qt::black);
    }
    offscreen.painter.save();
    offscreen.painter.resetTransform();
    // Multiplies what is there by the mask's alpha: an edge pixel half covered by the path keeps
    // half its alpha, and pixels outside the path become transparent.
    offscreen.painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    offscreen.painter.drawImage(0, 0, mask);
    offscreen.painter.restore();
}

// The shape of an image's alpha, in one colour.
QImage tinted(const QImage& image, const QColor& color)
{
    // A deep copy, since the caller still needs the untinted image for further shadows and for the
    // content itself.
    QImage result = image.copy();
    QPainter painter(&result);
    // The colour is scaled by the alpha already present, so a half transparent colour over a half
    // covered pixel ends at a quarter.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

// Widens a path by a positive amount and narrows it by a negative one, by adding or removing a
// stroke along its outline.
QPainterPath grown(const QPainterPath& path, double amount)
{
    if (std::abs(amount) < kEpsilon)
        return path;
    QPainterPathStroker stroker;
    // Half of a stroke lies on each side of the outline, hence the doubling: an amount of 3 needs
    // a width of 6 to reach 3 units out. The round joins give outward corners a rounded shape.
    stroker.setWidth(std::abs(amount) * 2);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath ring = stroker.createStroke(path);
    return amount > 0 ? path.united(ring) : path.subtracted(ring);
}

// Channels are clamped to 0 to 1. A missing colour channel counts as 0 and a missing alpha as 1,
// so a value that is not a map gives opaque black.
QColor colorFromVariant(const QVariant& value)
{
    const QVariantMap map = value.toMap();
    auto unit = [&map](const char* key, double fallback) {
        return std::clamp(map.value(QLatin1String(key), fallback).toDouble(), 0.0, 1.0);
    };
    return QColor::fromRgbF(float(unit("red", 0)), float(unit("green", 0)), float(unit("blue", 0)),
                            float(unit("alpha", 1)));
}

// True for an empty list as well, so a group without radii can take the plain clip in drawClipped.
bool isPlainRect(const QList<double>& radii)
{
    return std::all_of(radii.cbegin(), radii.cend(), [](double radius) { return radius <= 0; });
}

// Rotation and flips about the frame's centre, then the move to the frame's origin.
QTransform frameTransform(const QRectF& frame, double rotation, bool flipH, bool flipV)
{
    QTransform transform = QTransform::fromTranslate(frame.x(), frame.y());
    if (std::abs(rotation) > kEpsilon || flipH || flipV) {
        const QPointF centre(frame.width() / 2, frame.height() / 2);
        // QTransform's translate, rotate and scale act before what is already there, so read these
        // steps from the bottom up: centre to origin, flip, turn, back. A frame at (10, 20) of 100
        // by 50 turned by 90 sends its top left corner to (25, 75) in the frame's space and so to
        // (35, 95) in the parent.
        QTransform about;
        about.translate(centre.x(), centre.y());
        // Positive angles turn counter-clockwise on screen.
        about.rotate(-rotation);
        about.scale(flipH ? -1 : 1, flipV ? -1 : 1);
        about.translate(-centre.x(), -centre.y());
        // Turn and flip come first and the move to the frame's origin last; the other order would
        // turn the layer about a point of the parent.
        transform = about * transform;
    }
    return transform;
}

// Flips and quarter turns fail the test too, since both diagonal factors must be positive. Such
// layers are then clipped through a mask.
bool isAxisAligned(const QTransform& transform)
{
    return std::abs(transform.m12()) < kEpsilon && std::abs(transform.m21()) < kEpsilon && transform.m11() > 0 &&
           transform.m22() > 0;
}

} // namespace

class YLHostRenderer::Private
{
public:
    // The bottom scope, for layers outside any instance, must exist from the start because scope()
    // takes the last element without a check.
    explicit Private(Options options) : options(options) { scopes.emplace_back(); }

    Options options;
    std::vector<Scope> scopes;

    // The reference points into a vector that drawInstance grows, so it must not be kept across
    // drawing that can reach a nested instance.
    Scope& scope() { return scopes.back(); }

    // --- Geometry -------------------------------------------------------------------------------

    QRectF frameOf(const MSLayer& layer)
    {
        // Every size used for drawing has to come from here; reading layer.frame() directly would
        // lose the layout made for a resized instance.
        const auto found = scope().frames.constFind(&layer);
        return found != scope().frames.cend() ? *found : layer.frame().rect();
    }

    QTransform localToParent(const MSLayer& layer)
    {
        return frameTransform(frameOf(layer), layer.rotation(), layer.isFlippedHorizontal(), layer.isFlippedVertical());
    }

    // --- Overrides ------------------------------------------------------------------------------

    QVariant override(const MSLayer& layer, const char* property)
    {
        // Overrides exist only while a master is being drawn, so the bottom scope has none. For a
        // layer with id A1 and the property image the key is "A1_image"; an invalid QVariant tells
        // the caller that there is no override.
        if (scopes.size() < 2)
            return {};
        return scope().overrides.value(layer.objectID() + u'_' + QLatin1String(property));
    }

    MSStyle styleOf(const MSLayer& layer)
    {
        // A shared style chosen by an override replaces the layer's own as a whole. If its id is
        // empty or not found in the document, the code falls through to the layer's own style.
        const QVariant shared = override(layer, "layerStyle");
        if (shared.isValid() && !shared.toString().isEmpty()) {
            if (MSDocumentData* data = layer.documentData()) {
                if (const auto style = data->layerStyleWithID(shared.toString()))
                    return style->value();
            }
        }
        // The style as stored: an older artboard's background is drawn from its own keys, which also
        // say whether exports include it.
        if (layer.fileClass() == QLatin1String("artboard") && layer.isKindOfClass(QStringLiteral("MSStyledLayer"))) {
            const YLHostJsonView stored = layer.json()["style"];
            return stored.isObject() ? MSStyle(YLHostModelAccess::storage(layer), stored.raw()) : MSStyle();
        }
        return layer.style();
    }

    std::optional<QColor> colorOverride(const MSLayer& layer, const QString& part)
    {
        // The part is such as "fill-0", which makes the full key "<layer id>_color:fill-0". The
        // temporary Latin-1 bytes live until the call has returned, so passing their pointer is
        // valid.
        const QVariant value = override(layer, QStringLiteral("color:%1").arg(part).toLatin1().constData());
        if (!value.isValid())
            return std::nullopt;
        return colorFromVariant(value);
    }

    // --- Images ---------------------------------------------------------------------------------

    // Images are shared by all renders: the document's id and the image's entry (named by its SHA-1)
    // say which bytes they are.
    QImage imageForReference(const MSLayer& layer, const YLHostJsonView& reference)
    {
        // A reference either names an entry of the document or carries its bytes inline as base64.
        // A named entry takes precedence, and without a document it gives a null image.
        const QString entry = reference["_ref"].toString();
        MSDocumentData* data = layer.documentData();
        if (!entry.isEmpty()) {
            if (!data)
                return {};
            return YLHostImageCache::image(data->objectID() + u'|' + entry, [data, &entry] {
                QByteArray bytes = data->dataForEntry(entry);
                // Some documents name the entry without its extension.
                if (bytes.isEmpty() && !entry.contains(u'.'))
                    bytes = data->dataForEntry(entry + QStringLiteral(".png"));
                return bytes;
            });
        }
        if (!reference["data"].isObject())
            return {};
        const QString digest = reference["sha1"]["_data"].toString();
        const QString inlineData = reference["data"]["_data"].toString();
        // Inline bytes are keyed by digest alone, without the document's id, so equal images in
        // two documents get the same key.
        return YLHostImageCache::image(digest.isEmpty() ? QString() : QStringLiteral("sha1|") + digest,
                                       [&inlineData] { return QByteArray::fromBase64(inlineData.toLatin1()); });
    }

    QImage imageOverride(const MSLayer& layer)
    {
        const QVariant value = override(layer, "image");
        // A null image means no usable override, and drawBitmap then turns to the layer's own
        // image.
        if (!value.isValid())
            return {};
        const QString entry = value.toMap().value(QStringLiteral("_ref")).toString();
        MSDocumentData* data = layer.documentData();
        if (entry.isEmpty() || !data)
            return {};
        return YLHostImageCache::image(data->objectID() + u'|' + entry,
                                       [data, &entry] { return data->dataForEntry(entry); });
    }

    // --- Brushes --------------------------------------------------------------------------------

    std::optional<QBrush> brushFor(const MSLayer& layer, const MSStyleBasicFill& fill, const QSizeF& size,
                                   const std::optional<QColor>& colorOverride)
    {
        switch (fill.fillType()) {
        case 0:
            // An overriding colour replaces only a solid fill; gradients and patterns ignore it.
            return QBrush(colorOverride ? *colorOverride : fill.color().toQColor());
        case 1:
            return gradientBrush(fill.gradient(), size);
        case 4: {
            const QImage image = imageForReference(layer, fill.json()["image"]);
            // No brush is different from a transparent one: callers skip the fill, and drawText
            // goes on to the next one below.
            if (image.isNull())
                return std::nullopt;
            // Without stored values the image fills the layer, since 1 reaches the default case of
            // patternBrush, and keeps its own scale.
            return patternBrush(image, int(fill.json()["patternFillType"].toInteger(1)),
                                fill.json()["patternTileScale"].toDouble(1), size);
        }
        default:
            // Noise fills are not drawn.
            return std::nullopt;
        }
    }

    static QBrush gradientBrush(const MSGradient& gradient, const QSizeF& size)
    {
        QGradientStops stops;
        for (const MSGradientStop& stop : gradient.stops())
            stops.append({std::clamp(stop.position(), 0.0, 1.0), stop.color().toQColor()});
        // QGradient expects positions from 0 to 1 in ascending order, and the stored stops are not
        // taken to be in order.
        std::sort(stops.begin(), stops.end(),
                  [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
        // A QGradient without stops runs from black to white, so transparent ones are set to paint
        // nothing visible.
        if (stops.isEmpty())
            stops = {{0, Qt::transparent}, {1, Qt::transparent}};
        const QPointF from = gradient.from();
        const QPointF to = gradient.to();
        // Gradient points are stored as fractions of the layer's size. The floor keeps a layer of
        // no width or height from giving a transform that cannot be inverted.
        const QTransform unitToLayer =
            QTransform::fromScale(std::max(size.width(), kEpsilon), std::max(size.height(), kEpsilon));
        switch (gradient.gradientType()) {
        case 1: {
            // A circle in unit coordinates around `from` through `to`, squashed across the axis, then
            // stretched with the layer.
            const QPointF axis = to - from;
            const double radius = std::hypot(axis.x(), axis.y());
            QRadialGradient radial(QPointF(0, 0), 1);
            radial.setStops(stops);
            QTransform placement;
            placement.translate(from.x(), from.y());
            placement.rotateRadians(std::atan2(axis.y(), axis.x()));
            const double ellipse = gradient.elipseLength() > 0 ? gradient.elipseLength() : 1;
            // The unit circle is scaled, then turned to the axis, then moved to the start point.
            // From (0.5, 0.5) to (0.5, 1) the radius is 0.5; with a ratio of 1 on a layer of 200
            // by 100 the final ellipse is centred and reaches 100 units sideways and 50 up and
            // down.
            placement.scale(std::max(radius, kEpsilon), std::max(radius * ellipse, kEpsilon));
            QBrush brush(radial);
            brush.setTransform(placement * unitToLayer);
            return brush;
        }
        case 2: {
            // Angular: around the layer's centre, clockwise from the right.
            QConicalGradient conical(QPointF(0, 0), 0);
            QGradientStops reversed;
            // Qt's conical gradient runs counter-clockwise, so positions are mirrored: 0.25
            // becomes 0.75. Prepending keeps the mirrored stops in ascending order.
            for (const QGradientStop& stop : stops)
                reversed.prepend({1 - stop.first, stop.second});
            conical.setStops(reversed);
            QBrush brush(conical);
            // The centre is fixed at the middle of the layer; the gradient's end points play no
            // part in this type.
            brush.setTransform(QTransform::fromTranslate(0.5, 0.5) * unitToLayer);
            return brush;
        }
        default: {
            // The end points are mapped themselves, with no transform on the brush. The colour
            // bands thus stay at right angles to the axis on a layer that is not square, where
            // stretching the brush would slant them.
            QLinearGradient linear(unitToLayer.map(from), unitToLayer.map(to));
            linear.setStops(stops);
            return QBrush(linear);
        }
        }
    }

    static QBrush patternBrush(const QImage& image, int patternFillType, double tileScale, const QSizeF& size)
    {
        QBrush brush(image);
        // The image is not null here, as brushFor has checked, so the divisions below have
        // non-zero divisors.
        const double w = image.width();
        const double h = image.height();
        QTransform placement;
        switch (patternFillType) {
        case 0: // tile
            placement.scale(tileScale, tileScale);
            break;
        case 2: // stretch
            placement.scale(size.width() / w, size.height() / h);
            break;
        case 3: { // fit
            // The smaller ratio shows the whole image: 100 by 50 in a layer of 200 by 200 is
            // scaled by 2 and moved down by 50.
            const double scale = std::min(size.width() / w, size.height() / h);
            placement.translate((size.width() - w * scale) / 2, (size.height() - h * scale) / 2);
            placement.scale(scale, scale);
            break;
        }
        default: { // fill
            // The larger ratio leaves no gap: 100 by 50 in a layer of 200 by 200 is scaled by 4 to
            // 400 by 200 and moved left by 100, so it overhangs equally on both sides.
            const double scale = std::max(size.width() / w, size.height() / h);
            // Set before the scale so that the offset stays in layer units; the scale then applies
            // to the image's pixels first.
            placement.translate((size.width() - w * scale) / 2, (size.height() - h * scale) / 2);
            placement.scale(scale, scale);
            break;
        }
        }
        brush.setTransform(placement);
        return brush;
    }

    // --- Bounds ---------------------------------------------------------------------------------

    // Bounds in the layer's own coordinates, effects included.
    QRectF localInfluence(const MSLayer& layer)
    {
        // Cached because culling asks for the bounds at every level of the tree, and each answer
        // for a group may need those of its children.
        if (const auto found = scope().local.constFind(&layer); found != scope().local.cend())
            return *found;
        const QRectF bounds = ownInfluence(layer);
        scope().local.insert(&layer, bounds);
        return bounds;
    }

    QRectF ownInfluence(const MSLayer& layer)
    {
        const QRectF frame = frameOf(layer);
        QRectF bounds(QPointF(0, 0), frame.size());
        if (auto* shape = dynamic_cast<const MSShapePathLayer*>(&layer)) {
            // The outline's box replaces the frame, since a path may reach outside its frame or
            // leave part of it empty.
            bounds = shapePath(*shape, frame.size()).boundingRect();
        } else if (auto* group = dynamic_cast<const MSLayerGroup*>(&layer);
                   group && !dynamic_cast<const MSShapeGroup*>(&layer)) {
            // Children can widen a group only when it does not clip them. Shape groups and pages
            // keep to their frame as well.
            if (!group->clipsContents() && !dynamic_cast<const MSPage*>(&layer)) {
                for (const MSLayerPtr& child : group->layers()) {
                    if (child->isVisible() && !isNotDrawn(*child))
                        bounds |= influenceInParent(*child);
                }
            }
        }
        // Effects are added last, so a group's own shadow or blur surrounds the children's bounds
        // too.
        return bounds.united(effectsBounds(layer, bounds));
    }

    // The extent added by borders, shadows and blurs around a rectangle.
    QRectF effectsBounds(const MSLayer& layer, const QRectF& bounds)
    {
        // Works outwards in steps: borders, then shadows of the bordered box, then blur. A box of
        // 100 by 50 with an outside border of 4 spans (-4, -4) to (104, 54); a shadow 10 down with
        // blur 6 and spread 2 brings that to (-12, -4) to (112, 72).
        const MSStyle style = styleOf(layer);
        if (!style.isValid())
            return bounds;
        QRectF result = bounds;
        const bool isText = dynamic_cast<const MSTextLayer*>(&layer) != nullptr;
        double borderOut = 0;
        if (!isText) {
            for (const MSStyleBorder& border : style.borders()) {
                if (!border.isEnabled())
                    continue;
                const double thickness = std::max(0.0, border.thickness());
                // Borders follow the same outline, so the widest reach counts and not their sum. A
                // centred border (0) reaches out by half its thickness, an outside one (2) by all
                // of it, any other by nothing.
                borderOut = std::max(borderOut, border.position() == 0   ? thickness / 2
                                                : border.position() == 2 ? thickness
                                                                         : 0);
            }
        }
        result.adjust(-borderOut, -borderOut, borderOut, borderOut);
        // Kept apart so that each shadow is measured from the bordered box and not from the
        // shadows before it.
        const QRectF withBorders = result;
        for (const MSStyleShadow& shadow : style.shadows()) {
            if (!shadow.isEnabled())
                continue;
            const double extent = std::max(0.0, shadow.blurRadius() + shadow.spread());
            result |=
                withBorders.translated(shadow.offsetX(), shadow.offsetY()).adjusted(-extent, -extent, extent, extent);
        }
        // Type 3 blurs what lies behind the shape and stays inside it, so it adds nothing. The
        // factors 4 and 3 must match those in drawLayer; a smaller box here would cut off the soft
        // edge.
        if (const auto blur = style.blur(); blur && blur->isEnabled() && blur->type() != 3) {
            const double reach = blur->radius() * (blur->type() == 2 ? 4 : 3);
            result.adjust(-reach, -reach, reach, reach);
        }
        return result;
    }

    QRectF influenceInParent(const MSLayer& layer)
    {
        if (const auto found = scope().influence.constFind(&layer); found != scope().influence.cend())
            return *found;
        // For a turned layer this is the upright box around the turned bounds, so it can be larger
        // than the area painted.
        const QRectF bounds = localToParent(layer).mapRect(localInfluence(layer));
        scope().influence.insert(&layer, bounds);
        return bounds;
    }

    // Slices and hotspots sit in the layer tree but paint nothing, so they must also stay out of
    // bounds, outlines and masks.
    static bool isNotDrawn(const MSLayer& layer)
    {
        return dynamic_cast<const MSSliceLayer*>(&layer) || dynamic_cast<const MSHotspotLayer*>(&layer);
    }

    // --- Paths ----------------------------------------------------------------------------------

    // A shape's outline at its frame's size in this scope; outlines are needed for bounds, drawing and masks.
    QPainterPath shapePath(const MSShapePathLayer& layer, const QSizeF& size)
    {
        // The key is the layer without the size, so all callers in a scope have to pass the size
        // from frameOf; another size would return the outline cached for the first one.
        if (const auto found = scope().paths.constFind(&layer); found != scope().paths.cend())
            return *found;
        const QPainterPath path = YLHostShapePath::pathForShape(layer, size);
        scope().paths.insert(&layer, path);
        return path;
    }

    // A combined shape: each child's outline in the group's coordinates, joined by its operation.
    QPainterPath shapeGroupPath(const MSShapeGroup& group)
    {
        const MSStyle style = group.style();
        // A rule stored in the style wins over the group's own. 0 fills by winding; other values
        // use even-odd, which leaves overlapping parts open.
        const int windingRule =
            style.isValid() && style.json().contains("windingRule") ? style.windingRule() : group.windingRule();
        QPainterPath result;
        result.setFillRule(windingRule == 0 ? Qt::WindingFill : Qt::OddEvenFill);
        // Hidden children do not count, so the lowest visible child becomes the base.
        bool first = true;
        for (const MSLayerPtr& child : group.layers()) {
            if (!child->isVisible())
                continue;
            const QPainterPath path = localToParent(*child).map(outlineOf(*child));
            // The first outline is the base whatever its operation.
            result = YLHostShapePath::combine(result, path, first ? -1 : child->booleanOperation());
            first = false;
        }
        return result;
    }

    // The outline of any layer in its own coordinates: shapes by their path, others by their frame.
    QPainterPath outlineOf(const MSLayer& layer)
    {
        const QSizeF size = frameOf(layer).size();
        if (auto* shape = dynamic_cast<const MSShapePathLayer*>(&layer))
            return shapePath(*shape, size);
        if (auto* group = dynamic_cast<const MSShapeGroup*>(&layer))
            return shapeGroupPath(*group);
        if (auto* group = dynamic_cast<const MSLayerGroup*>(&layer)) {
            const QList<double> radii = YLHostShapePath::styleCornerRadii(layer);
            // A group with corner radii or clipping is outlined by its own rounded frame, whatever
            // its children look like.
            if (!radii.isEmpty() || group->clipsContents())
                return YLHostShapePath::roundedRect(size, radii, YLHostShapePath::styleCornerStyle(layer));
            QPainterPath united;
            for (const MSLayerPtr& child : group->layers()) {
                // The outlines are gathered into one path as they are, without the operations that
                // shape groups use.
                if (child->isVisible() && !isNotDrawn(*child))
                    united.addPath(localToParent(*child).map(outlineOf(*child)));
            }
            return united;
        }
        QPainterPath path;
        path.addRect(QRectF(QPointF(0, 0), size));
        return path;
    }

    // --- Drawing --------------------------------------------------------------------------------

    void drawLayer(Context& context, const MSLayer& layer, bool evenIfHidden = false)
    {
        // Checked before each layer. A stop raises no error: the remaining layers are just left
        // out, so the picture is incomplete once a stop has been requested.
        const Interruption* interruption = Interruption::current();
        if (interruption && interruption->stopRequested())
            return;
        // The flag covers only the layer that was asked for by name; children reached from here
        // are still left out when hidden.
        if ((!layer.isVisible() && !evenIfHidden) || isNotDrawn(layer))
            return;
        // At this point the painter's transform is the parent's, so a point goes from the layer to
        // its parent and on to the device.
        const QTransform world = localToParent(layer) * context.painter->transform();
        const QRectF local = localInfluence(layer);
        // Text may run past its frame when the stand-in font is wider: keep a margin before culling.
        const QRectF cullBounds = dynamic_cast<const MSTextLayer*>(&layer)
                                      ? local.adjusted(-local.height(), -local.height() / 2,
                                                       local.width() / 2 + local.height(), local.height() / 2)
                                      : local;
        // For a text of 100 by 20 the tested box reaches 20 further left, 70 further right, and 10
        // further up and down.
        const QRectF deviceBounds = world.mapRect(cullBounds);
        if (!deviceBounds.intersects(context.visible))
            return;

        const MSStyle style = styleOf(layer);
        // Reported after culling and before the opacity test, so a layer in view counts as read
        // even when it turns out fully transparent.
        if (interruption)
            interruption->layerRead(layer);
        const double opacity = style.isValid() ? std::clamp(style.contextSettings().opacity(), 0.0, 1.0) : 1.0;
        if (opacity <= 0)
            return;
        const int blendMode = style.isValid() ? style.contextSettings().blendMode() : 0;
        std::optional<MSStyleBlur> blur;
        if (style.isValid()) {
            // Background blur (type 3) is left out here because drawStyledPath paints it as one of
            // the layer's own parts.
            if (auto found = style.blur(); found && found->isEnabled() && found->type() != 3 && found->radius() > 0)
                blur = found;
        }
        const bool raster = isRasterDevice(*context.painter);
        // A blend mode forces the detour only on an image; on other devices it could not be
        // applied anyway, so the layer is painted directly and stays free of an intermediate
        // image.
        const bool simple = opacity >= 1 && (blendMode == 0 || !raster) && !blur;
        if (simple) {
            context.painter->save();
            context.painter->setTransform(world);
            drawContent(context, layer, style);
            context.painter->restore();
            return;
        }
        // Drawn apart, then blended as one: opacity, blend mode and blur apply to the whole layer.
        const double scale = deviceScale(world);
        // Margin in device pixels, rounded up with 2 to spare: a plain blur of radius 5 at scale 2
        // needs 5 * 3 * 2 + 2 = 32.
        const int reach = blur ? int(std::ceil(blur->radius() * (blur->type() == 2 ? 4 : 3) * scale)) + 2 : 0;
        // The view is widened by the margin because pixels just outside it are blurred into it.
        // Without a blur only what is visible gets painted, which bounds the image's size.
        const QRect rect =
            deviceBounds.intersected(context.visible.adjusted(-reach, -reach, reach, reach)).toAlignedRect();
        if (rect.isEmpty())
            return;
        Offscreen offscreen(rect, world);
        // Content is painted at full strength; opacity is applied once, at the blend, so
        // overlapping parts of the layer do not show through each other. A background blur within
        // sees only this image.
        drawContent(offscreen.context, layer, style);
        offscreen.end();
        if (blur) {
            const double radius = blur->radius() * scale;
            if (blur->type() == 1)
                YLHostBlur::motion(offscreen.image, radius * 2, blur->motionAngle());
            else if (blur->type() == 2)
                YLHostBlur::zoom(offscreen.image, radius);
            else
                YLHostBlur::gaussian(offscreen.image, radius);
        }
        blendImage(*context.painter, offscreen.image, offscreen.origin, opacity, compositionFor(blendMode));
    }

    // Draws the layer's own content; the painter's transform is the layer's (local to device).
    void drawContent(Context& context, const MSLayer& layer, const MSStyle& style)
    {
        const QSizeF size = frameOf(layer).size();
        // The order of the casts matters: a shape group also passes as a layer group, so it must
        // be tested before the general group at the end. A layer of a class not named here paints
        // nothing.
        if (auto* shape = dynamic_cast<const MSShapePathLayer*>(&layer)) {
            drawStyledPath(context, layer, style, shapePath(*shape, size), {});
        } else if (auto* group = dynamic_cast<const MSShapeGroup*>(&layer)) {
            drawStyledPath(context, layer, style, shapeGroupPath(*group), {});
        } else if (auto* text = dynamic_cast<const MSTextLayer*>(&layer)) {
            drawText(context, *text, style, size);
        } else if (auto* bitmap = dynamic_cast<const MSBitmapLayer*>(&layer)) {
            QPainterPath rect;
            rect.addRect(QRectF(QPointF(0, 0), size));
            // The last argument puts the picture under the fills, so that a fill on a bitmap
            // covers or tints it.
            drawStyledPath(
                context, layer, style, rect, [this, bitmap, size](Context& inner) { drawBitmap(inner, *bitmap, size); },
                false);
        } else if (auto* instance = dynamic_cast<const MSSymbolInstance*>(&layer)) {
            drawInstance(context, *instance, style, size);
        } else if (auto* group = dynamic_cast<const MSLayerGroup*>(&layer)) {
            drawGroup(context, *group, style, size);
        }
    }

    void drawBitmap(Context& context, const MSBitmapLayer& layer, const QSizeF& size)
    {
        // An override that gives no image falls back to the layer's own, and with neither the
        // picture is left out while the layer's shadows, fills and borders still appear.
        QImage image = imageOverride(layer);
        if (image.isNull())
            image = imageForReference(layer, layer.json()["image"]);
        if (image.isNull())
            return;
        YLHostSvgWriter::drawImage(*context.painter, QRectF(QPointF(0, 0), size), image);
    }

    // Shadows, background blur, fills, content, inner shadows and borders of an outlined layer.
    void drawStyledPath(Context& context, const MSLayer& layer, const MSStyle& style, const QPainterPath& path,
                        const std::function<void(Context&)>& content, bool fillsUnderContent = true)
    {
        QPainter& painter = *context.painter;
        const QSizeF size = frameOf(layer).size();
        if (!style.isValid()) {
            if (content)
                content(context);
            return;
        }
        const QList<MSStyleFill> fills = style.fills();
        const QList<MSStyleBorder> borders = style.borders();
        const MSStyleBorderOptions borderOptions = style.borderOptions();
        bool hasFill = false;
        for (const MSStyleFill& fill : fills)
            hasFill = hasFill || fill.isEnabled();

        // What casts a shadow: the filled shape, or the borders of an unfilled one.
        QPainterPath shadowSource = path;
        // With content present the full outline casts the shadow even without a fill, because the
        // content is taken to cover it.
        if (!hasFill && !content) {
            shadowSource = QPainterPath();
            for (int i = 0; i < borders.size(); ++i) {
                if (borders[i].isEnabled())
                    shadowSource = shadowSource.united(borderArea(path, borders[i], borderOptions, style));
            }
        }
        for (const MSStyleShadow& shadow : style.shadows()) {
            if (shadow.isEnabled() && !shadowSource.isEmpty())
                drawDropShadow(context, shadowSource, shadow);
        }
        // Runs after the drop shadows, which are thus part of the blurred backdrop, and before the
        // fills, so that a translucent fill lies over the blur.
        if (const auto blur = style.blur(); blur && blur->isEnabled() && blur->type() == 3 && blur->radius() > 0)
            drawBackgroundBlur(context, path, blur->radius());

        if (content && !fillsUnderContent)
            content(context);
        for (int i = 0; i < fills.size(); ++i) {
            const MSStyleFill& fill = fills[i];
            if (!fill.isEnabled())
                continue;
            // The index counts disabled fills too, so it must be the position in the stored list
            // for the override key to match.
            const auto brush = brushFor(layer, fill, size, colorOverride(layer, QStringLiteral("fill-%1").arg(i)));
            if (!brush)
                continue;
            painter.save();
            if (fill.hasContextSettings()) {
                // Multiplies into the opacity already on the painter, and the surrounding save and
                // restore keep it from reaching the next fill.
                painter.setOpacity(painter.opacity() * std::clamp(fill.contextSettings().opacity(), 0.0, 1.0));
                if (isRasterDevice(painter))
                    painter.setCompositionMode(compositionFor(fill.contextSettings().blendMode()));
            }
            painter.fillPath(path, *brush);
            painter.restore();
        }
        if (content && fillsUnderContent)
            content(context);
        // Painted over fills and content but under the borders, so a border is not darkened by the
        // shadow inside the shape.
        for (const MSStyleShadow& shadow : style.innerShadows()) {
            if (shadow.isEnabled())
                drawInnerShadow(context, path, shadow);
        }
        for (int i = 0; i < borders.size(); ++i) {
            const MSStyleBorder& border = borders[i];
            if (!border.isEnabled() || border.thickness() <= 0)
                continue;
            const auto brush = brushFor(layer, border, size, colorOverride(layer, QStringLiteral("border-%1").arg(i)));
            if (!brush)
                continue;
            painter.save();
            if (border.hasContextSettings()) {
                painter.setOpacity(painter.opacity() * std::clamp(border.contextSettings().opacity(), 0.0, 1.0));
                if (isRasterDevice(painter))
                    painter.setCompositionMode(compositionFor(border.contextSettings().blendMode()));
            }
            painter.fillPath(borderArea(path, border, borderOptions, style), *brush);
            painter.restore();
        }
    }

    // The area a border paints: centred on the outline, or inside or outside a closed one.
    static QPainterPath borderArea(const QPainterPath& path, const MSStyleBorder& border,
                                   const MSStyleBorderOptions& options, const MSStyle& style)
    {
        const double thickness = border.thickness();
        const int position = border.position();
        // A path counts as closed when it ends exactly where it starts. An open one has no inside,
        // so its borders are centred whatever their position says.
        const bool closed = path.elementCount() > 0 && path.currentPosition() == path.elementAt(0);
        const bool sided = closed && (position == 1 || position == 2);
        QPainterPathStroker stroker;
        // A border on one side is stroked at double width and then cut at the outline: thickness 4
        // gives a stroke of 8, of which 4 remain.
        stroker.setWidth(sided ? thickness * 2 : thickness);
        static const Qt::PenCapStyle kCaps[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
        static const Qt::PenJoinStyle kJoins[] = {Qt::MiterJoin, Qt::RoundJoin, Qt::BevelJoin};
        const int cap = options.isValid() ? options.lineCapStyle() : 0;
        const int join = options.isValid() ? options.lineJoinStyle() : 0;
        stroker.setCapStyle(cap >= 0 && cap <= 2 ? kCaps[cap] : Qt::FlatCap);
        stroker.setJoinStyle(join >= 0 && join <= 2 ? kJoins[join] : Qt::MiterJoin);
        stroker.setMiterLimit(std::max(1.0, style.miterLimit()));
        if (options.isValid()) {
            const QList<double> dashes = options.dashPattern();
            bool anyDash = false;
            for (double dash : dashes)
                anyDash = anyDash || dash > 0;
            // A pattern with only zeros means a solid line, so it is not set at all.
            if (anyDash) {
                QList<qreal> pattern;
                // The stroker measures dashes in stroke widths: lengths 6 and 3 at width 2 become
                // 3 and 1.5, and at the doubled width of 4 they become 1.5 and 0.75, the same
                // length on screen. The floor keeps a zero entry as a very short dash or gap.
                for (double dash : dashes)
                    pattern.append(std::max(dash, 0.01) / stroker.width());
                // Qt expects dash and gap in pairs, so an odd list is repeated: 5, 2, 1 becomes 5,
                // 2, 1, 5, 2, 1.
                if (pattern.size() % 2 == 1)
                    pattern += pattern;
                stroker.setDashPattern(pattern);
            }
        }
        QPainterPath solid = path;
        // The cut uses the winding rule so that overlaps within the outline that run the same way
        // count as inside.
        solid.setFillRule(Qt::WindingFill);
        const QPainterPath stroke = stroker.createStroke(path);
        if (!sided)
            return stroke;
        if (position == 1)
            return stroke.intersected(solid);
        return stroke.subtracted(solid);
    }

    void drawDropShadow(Context& context, const QPainterPath& source, const MSStyleShadow& shadow)
    {
        QPainter& painter = *context.painter;
        const QTransform world = painter.transform();
        // The spread is applied before the offset, so it changes the shape evenly around its own
        // outline.
        const QPainterPath shape = grown(source, shadow.spread()).translated(shadow.offsetX(), shadow.offsetY());
        const QColor color = shadow.color().toQColor();
        // The standard deviation is half the blur radius, in device pixels: a blur of 10 at scale
        // 2 gives 10.
        const double sigma = std::max(0.0, shadow.blurRadius()) / 2 * deviceScale(world);
        // Below about a third of a pixel a blur would hardly show, so the shadow is filled
        // directly and needs no image.
        if (sigma < 0.3) {
            painter.fillPath(shape, color);
            return;
        }
        const int reach = YLHostBlur::reach(sigma);
        // The shape's box grows by the blur's reach, and so does the view: a shape that is itself
        // out of view can still throw a soft edge into it.
        const QRect rect = world.mapRect(shape.boundingRect())
                               .adjusted(-reach, -reach, reach, reach)
                               .intersected(context.visible.adjusted(-reach, -reach, reach, reach))
                               .toAlignedRect();
        if (rect.isEmpty())
            return;
        Offscreen offscreen(rect, world);
        offscreen.painter.fillPath(shape, color);
        offscreen.end();
        YLHostBlur::gaussian(offscreen.image, sigma);
        blendImage(painter, offscreen.image, offscreen.origin, 1, QPainter::CompositionMode_SourceOver);
    }

    void drawInnerShadow(Context& context, const QPainterPath& path, const MSStyleShadow& shadow)
    {
        QPainter& painter = *context.painter;
        const QTransform world = painter.transform();
        const double sigma = std::max(0.0, shadow.blurRadius()) / 2 * deviceScale(world);
        const int reach = YLHostBlur::reach(sigma);
        // No room for the blur is added here, because an inner shadow shows only within the
        // outline's box.
        const QRect rect = world.mapRect(path.boundingRect()).intersected(context.visible).toAlignedRect();
        if (rect.isEmpty())
            return;
        Offscreen offscreen(rect, world);
        // Everything around the shape, moved by the offset and narrowed by the spread, casts the shadow.
        QPainterPath outside;
        // The ring around the shape must be wide enough that its outer edge, once moved and
        // blurred, cannot show inside. The blur's reach is in device pixels and is divided by the
        // scale to match the other terms.
        const double margin = std::abs(shadow.offsetX()) + std::abs(shadow.offsetY()) + std::abs(shadow.spread()) +
                              shadow.blurRadius() * 2 + reach / std::max(deviceScale(world), kEpsilon) + 1;
        outside.addRect(path.boundingRect().adjusted(-margin, -margin, margin, margin));
        // A positive spread shrinks the hole, which makes the shadow reach further in from the
        // edge.
        outside = outside.subtracted(grown(path, -shadow.spread()).translated(shadow.offsetX(), shadow.offsetY()));
        offscreen.painter.fillPath(outside, shadow.color().toQColor());
        YLHostBlur::gaussian(offscreen.image, sigma);
        // Cut after the blur, since blurring afterwards would carry the shadow out over the
        // outline again.
        keepInside(offscreen, path, world);
        offscreen.end();
        blendImage(painter, offscreen.image, offscreen.origin, 1, QPainter::CompositionMode_SourceOver);
    }

    // What lies behind the shape on the device, blurred, inside the shape. Only a raster device has it.
    void drawBackgroundBlur(Context& context, const QPainterPath& path, double radius)
    {
        if (!context.device)
            return;
        QPainter& painter = *context.painter;
        const QTransform world = painter.transform();
        // The full radius is used as the deviation here, unlike the shadows, which take half.
        const double sigma = radius * deviceScale(world);
        const int reach = YLHostBlur::reach(sigma);
        const QRect rect = world.mapRect(path.boundingRect()).toAlignedRect().intersected(context.device->rect());
        if (rect.isEmpty())
            return;
        // The sample is larger than the shape by the blur's reach, so that colours just outside it
        // flow in; at the device's edge it is cut to what exists.
        const QRect source = rect.adjusted(-reach, -reach, reach, reach).intersected(context.device->rect());
        // Blurred as a copy, so the pixels around the shape on the device stay sharp.
        QImage backdrop = context.device->copy(source);
        YLHostBlur::gaussian(backdrop, sigma);
        Offscreen offscreen(rect, world);
        offscreen.painter.save();
        offscreen.painter.resetTransform();
        // The backdrop starts up and left of the image by the sampled margin: with the shape at
        // (50, 50) and a reach of 30 it is sampled from (20, 20) and drawn at (-30, -30).
        offscreen.painter.drawImage(source.topLeft() - rect.topLeft(), backdrop);
        offscreen.painter.restore();
        keepInside(offscreen, path, world);
        offscreen.end();
        blendImage(painter, offscreen.image, offscreen.origin, 1, QPainter::CompositionMode_SourceOver);
    }

    // Drop shadows taken from what the content paints (groups, text, instances).
    void drawWithContentShadows(Context& context, const MSStyle& style, const QRectF& localBounds,
                                const std::function<void(Context&)>& content)
    {
        QList<MSStyleShadow> shadows;
        if (style.isValid()) {
            for (const MSStyleShadow& shadow : style.shadows()) {
                if (shadow.isEnabled())
                    shadows.append(shadow);
            }
        }
        // Without shadows the content goes straight to the given context, which saves an image and
        // lets it see the real device behind it.
        if (shadows.isEmpty()) {
            content(context);
            return;
        }
        QPainter& painter = *context.painter;
        const QTransform world = painter.transform();
        const double scale = deviceScale(world);
        double extent = 0;
        for (const MSStyleShadow& shadow : shadows) {
            // The blur term is three standard deviations, as each one is half the blur radius.
            extent = std::max(extent,
                              std::abs(shadow.offsetX()) + std::abs(shadow.offsetY()) + shadow.blurRadius() * 1.5 + 1);
        }
        const int margin = int(std::ceil(extent * scale));
        // The view is widened because content just outside it can cast a shadow that falls inside.
        const QRect rect = world.mapRect(localBounds)
                               .intersected(context.visible.adjusted(-margin, -margin, margin, margin))
                               .toAlignedRect();
        if (rect.isEmpty())
            return;
        Offscreen offscreen(rect, world);
        // Painted once and used for all the shadows and for the final blend, so content with many
        // layers is not drawn again per shadow.
        content(offscreen.context);
        offscreen.end();
        for (const MSStyleShadow& shadow : shadows) {
            QImage cast = tinted(offscreen.image, shadow.color().toQColor());
            YLHostBlur::gaussian(cast, shadow.blurRadius() / 2 * scale);
            // The offset follows the layer's scale and rotation and is then rounded to whole
            // pixels, as the image is placed by pixel.
            const QPointF offset = deviceVector(world, shadow.offsetX(), shadow.offsetY());
            blendImage(painter, cast, offscreen.origin + offset.toPoint(), 1, QPainter::CompositionMode_SourceOver);
        }
        // Comes last so that the content covers its own shadows.
        blendImage(painter, offscreen.image, offscreen.origin, 1, QPainter::CompositionMode_SourceOver);
    }

    void drawText(Context& context, const MSTextLayer& layer, const MSStyle& style, const QSizeF& size)
    {
        YLHostTextRenderer::Overrides overrides;
        if (const QVariant text = override(layer, "stringValue"); text.isValid())
            overrides.text = text.toString();
        if (const QVariant shared = override(layer, "textStyle"); shared.isValid() && !shared.toString().isEmpty()) {
            if (MSDocumentData* data = layer.documentData()) {
                // An unknown style id leaves the attributes unset, so the text keeps its own.
                if (const auto textStyle = data->textStyleWithID(shared.toString()))
                    overrides.textStyle = textStyle->value().textStyle()["encodedAttributes"];
            }
        }
        if (style.isValid()) {
            // Enabled fills paint the glyphs; the topmost one wins.
            const QList<MSStyleFill> fills = style.fills();
            // Later entries lie on top, so the search runs from the end. A fill that gives no
            // brush is passed over and the next one below is tried.
            for (int i = int(fills.size()) - 1; i >= 0; --i) {
                if (!fills[i].isEnabled())
                    continue;
                if (auto brush =
                        brushFor(layer, fills[i], size, colorOverride(layer, QStringLiteral("fill-%1").arg(i)))) {
                    overrides.glyphBrush = brush;
                    break;
                }
            }
        }
        // Comes after the fills on purpose: an overriding text colour replaces the brush they
        // chose.
        if (const QVariant color = override(layer, "textColor"); color.isValid())
            overrides.glyphBrush = QBrush(colorFromVariant(color));
        if (style.isValid()) {
            // The topmost enabled border outlines the glyphs (centred on their outlines).
            const QList<MSStyleBorder> borders = style.borders();
            for (int i = int(borders.size()) - 1; i >= 0; --i) {
                if (!borders[i].isEnabled() || borders[i].thickness() <= 0)
                    continue;
                if (auto brush =
                        brushFor(layer, borders[i], size, colorOverride(layer, QStringLiteral("border-%1").arg(i)))) {
                    overrides.glyphOutline = QPen(*brush, borders[i].thickness());
                    break;
                }
            }
        }
        // Laid out before anything is painted, because the shadows need the bounds of the glyphs,
        // which can reach outside the frame.
        const YLHostTextRenderer::Layout text(layer, size, overrides);
        drawWithContentShadows(context, style, text.inkBounds(), [&](Context& inner) { text.draw(*inner.painter); });
    }

    // Groups, artboards, frames and masters: background, clipping and children.
    void drawGroup(Context& context, const MSLayerGroup& group, const MSStyle& style, const QSizeF& size)
    {
        const QList<double> radii = YLHostShapePath::styleCornerRadii(group);
        const QPainterPath outline =
            YLHostShapePath::roundedRect(size, radii, YLHostShapePath::styleCornerStyle(group));
        // Holds references to locals of this call, so it may run only before drawGroup returns, as
        // it does in the branches below.
        auto children = [this, &group, &outline, &radii, size](Context& inner) {
            drawArtboardBackground(inner, group, size);
            // The background is painted outside the clipping step; only the children are cut to
            // the outline.
            drawClipped(inner, group.clipsContents(), isPlainRect(radii), outline, [this, &group](Context& clipped) {
                drawChildren(clipped, group.layers(), 0, int(group.layers().size()));
            });
        };
        // Frames, graphics and artboards paint their fills behind their children; a plain group's fills
        // tint what its children paint.
        const bool container =
            group.groupBehavior() != 0 || group.isCanvasFrame() || dynamic_cast<const MSArtboardGroup*>(&group);
        const bool hasOwnPaint =
            container && style.isValid() && (hasEnabled(style.fills()) || hasEnabled(style.borders()));
        if (hasOwnPaint) {
            // With the children as content, the group's fills lie beneath them and its inner
            // shadows and borders above.
            drawStyledPath(context, group, style, outline, children);
        } else if (!container && style.isValid() && hasEnabled(style.fills())) {
            // The tinting happens inside the shadow step, so the shadow is taken from the tinted
            // result.
            drawWithContentShadows(context, style, localInfluence(group),
                                   [&](Context& target) { drawTinted(target, group, style, size, children); });
        } else {
            drawWithContentShadows(context, style, localInfluence(group), children);
        }
    }

    // Paints the fills in place of the content's colours, keeping its shape and alpha.
    void drawTinted(Context& context, const MSLayer& layer, const MSStyle& style, const QSizeF& size,
                    const std::function<void(Context&)>& content)
    {
        QPainter& painter = *context.painter;
        const QTransform world = painter.transform();
        const QRect rect = world.mapRect(localInfluence(layer)).intersected(context.visible).toAlignedRect();
        if (rect.isEmpty())
            return;
        Offscreen offscreen(rect, world);
        content(offscreen.context);
        const QList<MSStyleFill> fills = style.fills();
        for (int i = 0; i < fills.size(); ++i) {
            if (!fills[i].isEnabled())
                continue;
            const auto brush = brushFor(layer, fills[i], size, colorOverride(layer, QStringLiteral("fill-%1").arg(i)));
            if (!brush)
                continue;
            offscreen.painter.save();
            // Source-atop keeps the alpha already present, so the fill takes hold only where the
            // content has painted.
            offscreen.painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            if (fills[i].hasContextSettings())
                offscreen.painter.setOpacity(std::clamp(fills[i].contextSettings().opacity(), 0.0, 1.0));
            // The brush is laid out in the layer's coordinates, so the painter keeps its transform
            // and the image's rectangle is mapped back into them. For a turned layer that gives a
            // larger box which still covers all pixels.
            offscreen.painter.fillRect(offscreen.painter.transform().inverted().mapRect(QRectF(offscreen.image.rect())),
                                       *brush);
            offscreen.painter.restore();
        }
        offscreen.end();
        blendImage(painter, offscreen.image, offscreen.origin, 1, QPainter::CompositionMode_SourceOver);
    }

    template <typename Part> static bool hasEnabled(const QList<Part>& parts)
    {
        for (const Part& part : parts) {
            if (part.isEnabled())
                return true;
        }
        return false;
    }

    // Artboards (read as artboards or as canvas frames) and masters keep their background colour in the
    // file; other groups paint their fills instead.
    void drawArtboardBackground(Context& context, const MSLayerGroup& group, const QSizeF& size)
    {
        const QRectF rect(QPointF(0, 0), size);
        const YLHostJsonView json = group.json();
        const bool hasBackground = json["hasBackgroundColor"].toBool(false);
        const QColor background = MSColor::fromJson(json["backgroundColor"]).toQColor();
        if (dynamic_cast<const MSSymbolMaster*>(&group)) {
            // A master that has a background colour paints it whatever the export settings say;
            // drawInstance does not come through here and has its own test.
            if (hasBackground)
                context.painter->fillRect(rect, background);
            return;
        }
        if (group.fileClass() != QLatin1String("artboard"))
            return;
        // Counts as included when the file does not say.
        const bool included = json["includeBackgroundColorInExport"].toBool(true);
        // A background left out of exports is still painted when either option asks for it. White
        // is the canvas fallback, reached only when the artboard has no background colour of its
        // own.
        if (hasBackground && (included || options.allArtboardBackgrounds || options.canvasArtboards))
            context.painter->fillRect(rect, background);
        else if (options.canvasArtboards)
            context.painter->fillRect(rect, Qt::white);
    }

    // Runs `draw` cut to an outline (in the painter's current coordinates) when `clips` is set.
    void drawClipped(Context& context, bool clips, bool plainRect, const QPainterPath& outline,
                     const std::function<void(Context&)>& draw)
    {
        if (!clips) {
            draw(context);
            return;
        }
        QPainter& painter = *context.painter;
        const QTransform world = painter.transform();
        const QRectF outlineBounds = outline.boundingRect();
        // An upright rectangle can use the painter's own clip, with no image or mask in between,
        // so the content still paints on the real device and a background blur can see what lies
        // behind.
        if (plainRect && isAxisAligned(world)) {
            const QRectF device = world.mapRect(outlineBounds);
            painter.save();
            painter.setClipRect(outlineBounds, Qt::IntersectClip);
            // A copy, so that the narrowed view ends with this call while the painter and device
            // stay shared. Layers outside the clip are then culled early.
            Context inner = context;
            inner.visible = context.visible.intersected(device);
            if (!inner.visible.isEmpty())
                draw(inner);
            painter.restore();
            return;
        }
        const QRect rect = world.mapRect(outlineBounds).intersected(context.visible).toAlignedRect();
        if (rect.isEmpty())
            return;
        Offscreen offscreen(rect, world);
        draw(offscreen.context);
        // Rounded, turned or flipped outlines are cut with an anti-aliased mask after painting,
        // which gives smooth edges.
        keepInside(offscreen, outline, world);
        offscreen.end();
        blendImage(painter, offscreen.image, offscreen.origin, 1, QPainter::CompositionMode_SourceOver);
    }

    // Children bottom first. A mask cuts the layers above it until one breaks the chain; a later mask
    // in the chain cuts within the earlier one.
    void drawChildren(Context& context, const QList<MSLayerPtr>& layers, int begin, int end)
    {
        for (int i = begin; i < end; ++i) {
            const MSLayer& layer = *layers[i];
            // A hidden mask does not mask: the layers above it are drawn as if it were not there.
            if (!layer.hasClippingMask() || !layer.isVisible() || isNotDrawn(layer)) {
                drawLayer(context, layer);
                continue;
            }
            // For layers A, M, B, C where M is a mask and C breaks the chain, the end stops at C:
            // B is cut by M, and C is drawn normally in the next round.
            int chainEnd = i + 1;
            while (chainEnd < end && !layers[chainEnd]->shouldBreakMaskChain())
                ++chainEnd;
            const bool alpha = layer.clippingMaskMode() == 1;
            // An outline mask shows its own fills under what it masks; an alpha mask only lends its alpha.
            if (!alpha)
                drawLayer(context, layer);
            if (chainEnd > i + 1)
                drawMasked(context, layer, alpha, layers, i + 1, chainEnd);
            // Set to the last masked layer, because the loop's own step then moves on to the one
            // that broke the chain.
            i = chainEnd - 1;
        }
    }

    void drawMasked(Context& context, const MSLayer& mask, bool alpha, const QList<MSLayerPtr>& layers, int begin,
                    int end)
    {
        QPainter& painter = *context.painter;
        const QTransform world = painter.transform();
        // A mask's frame is given in the parent's coordinates, like those of the layers it cuts,
        // so its own transform is needed only for its outline.
        const QTransform maskWorld = localToParent(mask) * world;
        const QRectF maskBounds =
            alpha ? influenceInParent(mask) : localToParent(mask).mapRect(outlineOf(mask).boundingRect());
        // Nothing outside the mask can survive, so the image need not be larger than the mask's
        // visible part.
        const QRect rect = world.mapRect(maskBounds).intersected(context.visible).toAlignedRect();
        if (rect.isEmpty())
            return;
        Offscreen offscreen(rect, world);
        // Goes back through drawChildren on the masked range, so a further mask in it cuts its own
        // followers inside this image first.
        drawChildren(offscreen.context, layers, begin, end);
        if (alpha) {
            Offscreen maskImage(rect, world);
            // The mask is drawn with its effects and opacity, so a mask at half opacity lets half
            // of the masked layers through.
            drawLayer(maskImage.context, mask);
            maskImage.end();
            offscreen.painter.save();
            offscreen.painter.resetTransform();
            offscreen.painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            offscreen.painter.drawImage(0, 0, maskImage.image);
            offscreen.painter.restore();
        } else {
            keepInside(offscreen, outlineOf(mask), maskWorld);
        }
        offscreen.end();
        blendImage(painter, offscreen.image, offscreen.origin, 1, QPainter::CompositionMode_SourceOver);
    }

    // --- Symbols --------------------------------------------------------------------------------

    void drawInstance(Context& context, const MSSymbolInstance& instance, const MSStyle& style, const QSizeF& size)
    {
        QString symbolID = instance.symbolID();
        // Looked up in the surrounding scope, as the instance is itself a layer of the master
        // being drawn.
        if (const QVariant swapped = override(instance, "symbolID"); swapped.isValid()) {
            symbolID = swapped.toString();
            // An empty swap hides the nested instance.
            if (symbolID.isEmpty())
                return;
        }
        MSDocumentData* data = instance.documentData();
        const std::shared_ptr<MSSymbolMaster> master = data ? data->symbolWithID(symbolID) : nullptr;
        // Ends a master that contains itself, directly or through others: with the bottom scope
        // included, at most 32 instances can be nested.
        if (!master || scopes.size() > 32)
            return;

        // Overrides from outside reach into this instance by paths that start with its id.
        Scope inner;
        // In instance I1 the key "I1/L2_image" becomes "L2_image", and "I1/I2/L3_image" becomes
        // "I2/L3_image" for the next level to strip.
        const QString prefix = instance.objectID() + u'/';
        const QVariantMap own = instance.overrides();
        // The instance's own overrides go in first, because the insert further down replaces equal
        // keys and so lets the outer instance win.
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            inner.overrides.insert(it.key(), it.value());
        if (scopes.size() > 1) {
            // This reference must not be used after the push below, which can move the scopes in
            // memory.
            const QVariantMap& outer = scope().overrides;
            for (auto it = outer.cbegin(); it != outer.cend(); ++it) {
                if (it.key().startsWith(prefix))
                    inner.overrides.insert(it.key().mid(prefix.size()), it.value());
            }
        }
        // The stored size, since this is what the children's stored frames were laid out for.
        const QSizeF masterSize = master->frame().rect().size();
        // Pushed before the layout, because resizeChildren writes its frames into the current
        // scope. Nothing between here and the pop at the end may return early, or later layers
        // would be drawn with this master's overrides.
        scopes.push_back(std::move(inner));
        if (std::abs(masterSize.width() - size.width()) > kEpsilon ||
            std::abs(masterSize.height() - size.height()) > kEpsilon)
            resizeChildren(*master, masterSize, size);

        const QPainterPath outline = YLHostShapePath::roundedRect(size, YLHostShapePath::styleCornerRadii(*master),
                                                                  YLHostShapePath::styleCornerStyle(*master));
        auto content = [&](Context& target) {
            // A master's background colour shows in an instance only when the file asks for it
            // explicitly.
            if (master->hasBackgroundColor() && master->json()["includeBackgroundColorInInstance"].toBool(false))
                target.painter->fillRect(QRectF(QPointF(0, 0), size), master->backgroundColor().toQColor());
            const MSStyle masterStyle = master->style();
            if (masterStyle.isValid() && hasEnabled(masterStyle.fills())) {
                QPainterPath background = outline;
                for (const MSStyleFill& fill : masterStyle.fills()) {
                    if (!fill.isEnabled())
                        continue;
                    // No colour override is passed, so the master's own fills keep their stored
                    // colours.
                    if (auto brush = brushFor(*master, fill, size, std::nullopt))
                        target.painter->fillPath(background, *brush);
                }
            }
            const QList<MSLayerPtr> children = master->layers();
            drawClipped(target, master->clipsContents(), isPlainRect(YLHostShapePath::styleCornerRadii(*master)),
                        outline, [&](Context& clipped) { drawChildren(clipped, children, 0, int(children.size())); });
        };
        // The instance's style was read in the outer scope, while the content runs with the inner
        // one still on the stack.
        drawWithContentShadows(context, style, QRectF(QPointF(0, 0), size), content);
        scopes.pop_back();
    }

    // Lays a master's layers out for another size by their resizing constraints (pinned edges and
    // fixed sizes keep their distances; free ones scale), recursively through groups.
    void resizeChildren(const MSLayerGroup& group, const QSizeF& from, const QSizeF& to)
    {
        // A group of no width or height cannot be scaled by ratio, so its free children keep their
        // sizes along that axis.
        const double sx = from.width() > 0 ? to.width() / from.width() : 1;
        const double sy = from.height() > 0 ? to.height() / from.height() : 1;
        for (const MSLayerPtr& child : group.layers()) {
            const QRectF frame = child->frame().rect();
            const int constraint = child->resizingConstraint();
            // A cleared bit pins: 1 right, 2 width, 4 left, 8 bottom, 16 height, 32 top.
            auto axis = [](double position, double length, double parent, double newParent, double scale, bool pinStart,
                           bool pinEnd, bool fixedLength) {
                // For a parent going from 100 to 200 and a child at 10 with length 30, this margin
                // is 60. Both edges pinned gives position 10, length 130; start and fixed length
                // 10, 30; end and fixed length 110, 30; start alone 10, 60; end alone 80, 60;
                // fixed length alone 35, 30; nothing pinned 20, 60.
                const double endMargin = parent - position - length;
                // Tested first, so two pinned edges win over a fixed length; the length stops at
                // zero when the parent becomes too small.
                if (pinStart && pinEnd)
                    return std::pair(position, std::max(0.0, newParent - position - endMargin));
                if (pinStart && fixedLength)
                    return std::pair(position, length);
                if (pinEnd && fixedLength)
                    return std::pair(newParent - endMargin - length, length);
                if (pinStart)
                    return std::pair(position, length * scale);
                if (pinEnd)
                    return std::pair(newParent - endMargin - length * scale, length * scale);
                // The centre scales with the parent and the length stays, so the child keeps its
                // relative place.
                if (fixedLength)
                    return std::pair((position + length / 2) * scale - length / 2, length);
                return std::pair(position * scale, length * scale);
            };
            // With all six bits set nothing is pinned; negative values are read the same way.
            const bool all = constraint == 63 || constraint < 0;
            // A constraint of 59 is 63 without 4, so only the left edge is pinned and the width
            // scales.
            const auto [x, w] = axis(frame.x(), frame.width(), from.width(), to.width(), sx, !all && !(constraint & 4),
                                     !all && !(constraint & 1), !all && !(constraint & 2));
            const auto [y, h] = axis(frame.y(), frame.height(), from.height(), to.height(), sy,
                                     !all && !(constraint & 32), !all && !(constraint & 8), !all && !(constraint & 16));
            const QRectF resized(x, y, w, h);
            // Must be in place before the layer's bounds or outline are first asked for in this
            // scope, as those are cached from this frame.
            scope().frames.insert(child.get(), resized);
            auto* childGroup = dynamic_cast<const MSLayerGroup*>(child.get());
            // A group that kept its size leaves its children where they are. The stored sizes are
            // passed as the starting point, matching the stored frames that the next level reads.
            if (childGroup && (std::abs(w - frame.width()) > kEpsilon || std::abs(h - frame.height()) > kEpsilon))
                resizeChildren(*childGroup, frame.size(), resized.size());
        }
    }
};

namespace {

// One chain for each thread, so a stop request set on one thread does not affect drawing on
// another.
thread_local YLHostRenderer::Interruption* t_interruption = nullptr;

} // namespace

// Takes effect on construction and remembers the one it covers. Only the innermost is consulted
// while drawing, so an outer stop function is not asked in the meantime.
YLHostRenderer::Interruption::Interruption(std::function<bool()> stop, std::function<void(const MSLayer&)> layerRead)
    : m_stop(std::move(stop)), m_layerRead(std::move(layerRead)), m_outer(t_interruption)
{
    t_interruption = this;
}

// Puts the covered one back, which requires that nested objects go in reverse order and on the
// thread that made them.
YLHostRenderer::Interruption::~Interruption()
{
    t_interruption = m_outer;
}

// Null when no interruption is in force on this thread, and drawing then runs to its end.
YLHostRenderer::Interruption* YLHostRenderer::Interruption::current()
{
    return t_interruption;
}

YLHostRenderer::YLHostRenderer(Options options) : d(std::make_unique<Private>(options)) {}

YLHostRenderer::YLHostRenderer() : YLHostRenderer(Options{}) {}

YLHostRenderer::~YLHostRenderer() = default;

// Draws one layer even when it is hidden. The painter must be active, with a transform that leads
// from the layer's parent to the device.
void YLHostRenderer::drawLayer(QPainter& painter, const MSLayer& layer)
{
    Context context;
    context.painter = &painter;
    // Stays null for devices other than images, which turns background blurs off.
    context.device = isRasterDevice(painter) ? static_cast<QImage*>(painter.device()) : nullptr;
    const QRectF deviceRect(0, 0, painter.device()->width(), painter.device()->height());
    // The clip is reported in the painter's logical coordinates, so it is mapped to pixels before
    // being cut to the device. Layers outside it are then culled.
    context.visible = painter.hasClipping()
                          ? painter.transform().mapRect(painter.clipBoundingRect()).intersected(deviceRect)
                          : deviceRect;
    d->drawLayer(context, layer, true);
}

// Takes siblings from the bottom up in one call, so that masks among them act on the ones above;
// drawing them one by one with drawLayer would lose that. Hidden layers are left out.
void YLHostRenderer::drawLayers(QPainter& painter, const QList<MSLayerPtr>& layers)
{
    Context context;
    context.painter = &painter;
    context.device = isRasterDevice(painter) ? static_cast<QImage*>(painter.device()) : nullptr;
    const QRectF deviceRect(0, 0, painter.device()->width(), painter.device()->height());
    context.visible = painter.hasClipping()
                          ? painter.transform().mapRect(painter.clipBoundingRect()).intersected(deviceRect)
                          : deviceRect;
    d->drawChildren(context, layers, 0, int(layers.size()));
}

QRectF YLHostRenderer::influenceRectInParent(const MSLayer& layer)
{
    return d->influenceInParent(layer);
}

// The bounds are measured in the parent's coordinates and then carried up through its ancestors.
QRectF YLHostRenderer::absoluteInfluenceRect(const MSLayer& layer)
{
    return parentToCanvas(layer).mapRect(d->influenceInParent(layer));
}

// Uses the stored frame, unlike the inner method of the same name, which takes a frame resized for
// an instance when there is one.
QTransform YLHostRenderer::localToParent(const MSLayer& layer)
{
    return frameTransform(layer.frame().rect(), layer.rotation(), layer.isFlippedHorizontal(),
                          layer.isFlippedVertical());
}

QTransform YLHostRenderer::parentToCanvas(const MSLayer& layer)
{
    // The nearest parent applies first and the page itself is left out, so the result is in the
    // page's coordinates. For a layer in a group at (10, 10) on an artboard at (100, 0), neither
    // turned nor flipped, it is a move by (110, 10).
    QTransform transform;
    for (const MSLayerGroup* group = layer.parentGroup(); group && !dynamic_cast<const MSPage*>(group);
         group = group->parentGroup())
        transform = transform * localToParent(*group);
    return transform;
}
