/*
 * Draws a layer style by stacking one small square for each enabled entry in the record's shadows,
 * innerShadows, fills and borders. The squares are children of the preview box, so the order of
 * creation is the stacking order: shadows lie at the back and borders in front. The box ignores
 * the mouse, which leaves presses and releases to the tile itself. A left release applies the
 * style after the base class has handled the event.
 */
#include "Application/Asset/View/List/Item/YLAssetLayerItemView.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetItemActions.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLColorView.h"
#include "YLCore/UIComponent/YLKitBox.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace {

// Centred in the 80 by 80 preview box: 24 + 32 + 24 = 80.
const QRect SquareFrame(24, 24, 32, 32);

// An entry without the flag counts as disabled, since an invalid QVariant converts to false.
bool enabled(const QVariantMap& entry)
{
    return entry.value(u"enabled"_s).toBool();
}

} // namespace

YLAssetLayerItemView::YLAssetLayerItemView(QWidget* parent) : YLAssetBaseItemView(parent)
{
    resize(80, 100);
}

YLAssetLayerItemView::~YLAssetLayerItemView() = default;

// Finds the squares by the ending of their object name, in the order children() holds them, which
// is the order renderView created them. A new kind of square must keep the "Square" ending to be
// listed. Before renderView the list is empty.
QList<QWidget*> YLAssetLayerItemView::styleSquares() const
{
    QList<QWidget*> squares;
    if (!m_previewBoxView)
        return squares;
    for (QObject* child : m_previewBoxView->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->objectName().endsWith(u"Square"_s))
            squares.append(widget);
    }
    return squares;
}

void YLAssetLayerItemView::renderView()
{
    m_previewBoxView = new YLKitBox(this);
    m_previewBoxView->setObjectName(u"previewBoxView"_s);
    m_previewBoxView->setGeometry(0, 0, 80, 80);
    m_previewBoxView->setBorderWidth(1);
    m_previewBoxView->setBorderColor(YLAssets::loadColor(u"yl-color-lightLine"_s));
    m_previewBoxView->setCornerRadius(4);
    // Mouse events must reach the tile, because mouseReleaseEvent below is what applies the style.
    m_previewBoxView->setAttribute(Qt::WA_TransparentForMouseEvents);

    // A widget holds only one graphics effect, so two enabled shadows need two squares rather than
    // two effects on one.
    const auto shadowSquares = [this](const QString& listKey, const QString& name, bool inner) {
        for (const QVariant& value : data.value(listKey).toList()) {
            const QVariantMap entry = value.toMap();
            if (!enabled(entry))
                continue;
            auto* square = new YLKitBox(m_previewBoxView);
            square->setObjectName(name);
            square->setGeometry(SquareFrame);
            // The drop shadow is cast from the pixels the square paints, so the square needs a
            // fill to cast one.
            square->setFillColor(YLAssets::loadColor(u"yl-color-upper"_s));
            auto* shadow = new QGraphicsDropShadowEffect(square);
            shadow->setColor(YLAssetHelper::stringColorToNSColor(entry.value(u"color"_s).toString()));
            const double blur = entry.value(u"blur"_s).toDouble();
            shadow->setBlurRadius(std::max(0.0, inner ? -blur : blur));
            // The offset's y grows upwards in the style, downwards on screen.
            shadow->setOffset(entry.value(u"x"_s).toDouble(), -entry.value(u"y"_s).toDouble());
            square->setGraphicsEffect(shadow);
        }
    };
    shadowSquares(u"shadows"_s, u"shadowSquare"_s, false);
    shadowSquares(u"innerShadows"_s, u"innerShadowSquare"_s, true);

    for (const QVariant& value : data.value(u"fills"_s).toList()) {
        const QVariantMap entry = value.toMap();
        if (!enabled(entry))
            continue;
        auto* square = new YLColorView(m_previewBoxView);
        square->setObjectName(u"fillSquare"_s);
        square->setGeometry(SquareFrame);
        const QString fillType = entry.value(u"fillType"_s).toString();
        // An entry of another fill type still adds a square, but gets neither a colour nor a
        // gradient.
        if (fillType == u"Color"_s) {
            square->setFillColor(YLAssetHelper::stringColorToNSColor(entry.value(u"color"_s).toString()));
        } else if (fillType == u"Gradient"_s) {
            const QVariantMap source = entry.value(u"gradient"_s).toMap();
            YLColorViewGradient gradient;
            const QString kind = source.value(u"gradientType"_s).toString();
            // A gradient kind other than Radial or Angular, including a missing one, is drawn as
            // Linear.
            gradient.gradientType = kind == u"Radial"_s    ? YLColorViewGradient::Radial
                                    : kind == u"Angular"_s ? YLColorViewGradient::Conic
                                                           : YLColorViewGradient::Linear;
            const QVariantMap from = source.value(u"from"_s).toMap();
            const QVariantMap to = source.value(u"to"_s).toMap();
            gradient.from = QPointF(from.value(u"x"_s).toDouble(), from.value(u"y"_s).toDouble());
            gradient.to = QPointF(to.value(u"x"_s).toDouble(), to.value(u"y"_s).toDouble());
            for (const QVariant& stop : source.value(u"stops"_s).toList()) {
                const QVariantMap map = stop.toMap();
                gradient.stops.append({map.value(u"position"_s).toDouble(),
                                       YLAssetHelper::stringColorToNSColor(map.value(u"color"_s).toString())});
            }
            square->setGradient(gradient);
        }
    }
    for (const QVariant& value : data.value(u"borders"_s).toList()) {
        const QVariantMap entry = value.toMap();
        if (!enabled(entry))
            continue;
        auto* square = new YLKitBox(m_previewBoxView);
        square->setObjectName(u"borderSquare"_s);
        square->setGeometry(SquareFrame);
        // Keeps thick borders from swamping the 32-pixel square: a thickness of 20 is drawn as 14,
        // and a negative one as 0.
        square->setBorderWidth(std::clamp(entry.value(u"thickness"_s).toDouble(), 0.0, MaxBorderWidth));
        const QString fillType = entry.value(u"fillType"_s).toString();
        // A gradient border is simplified to the entry's single colour. Other fill types take the
        // palette's Mid colour, so the border still shows.
        square->setBorderColor(fillType == u"Color"_s || fillType == u"Gradient"_s
                                   ? YLAssetHelper::stringColorToNSColor(entry.value(u"color"_s).toString())
                                   : palette().color(QPalette::Mid));
    }
    makeNameButton();
    buildMenu(false);
}

// Falls back to the whole tile while the preview box does not exist.
QWidget* YLAssetLayerItemView::dragPart()
{
    return m_previewBoxView ? static_cast<QWidget*>(m_previewBoxView) : this;
}

void YLAssetLayerItemView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class goes first so that its own press handling is finished before the style is
    // applied. Other buttons stop after it, so a right click never applies the style.
    YLAssetBaseItemView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto& apply = YLAssetItemActions::current().applyLayerStyle)
        apply(data);
}
