/*
 * Draws a text-style row from the record in data: a sample label inside a bordered box, with a
 * one-line summary below it. renderView creates both and wires the box's mouse delegate to the
 * base class, so a press may become a drag, a release ends the press and applies the style, and a
 * right release opens the menu. sampleFont turns the record into the label's font through
 * weightOf. The row needs its width before renderView runs, because the frames are computed there
 * once from width().
 */
#include "Application/Asset/View/List/Item/YLAssetFontItemView.h"

#include "Application/Asset/ViewModel/YLAssetItemActions.h"
#include "Application/Asset/ViewModel/YLAssetItemFormat.h"
#include "Application/Common/YLCommonUtils.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLBoxView.h"
#include "YLCore/YLI18n.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Maps the record's weight steps to Qt's named weights. 6 and 7 share Medium, and 11 to 15 all
// reach Black through the default, because sampleFont replaces values outside 0 to 15 before
// calling.
QFont::Weight weightOf(qint64 weight)
{
    if (weight <= 2)
        return QFont::ExtraLight;
    switch (weight) {
    case 3:
        return QFont::Thin;
    case 4:
        return QFont::Light;
    case 5:
        return QFont::Normal;
    case 6:
    case 7:
        return QFont::Medium;
    case 8:
        return QFont::DemiBold;
    case 9:
        return QFont::Bold;
    case 10:
        return QFont::ExtraBold;
    default:
        return QFont::Black;
    }
}

} // namespace

YLAssetFontItemView::YLAssetFontItemView(QWidget* parent) : YLAssetBaseItemView(parent) {}

YLAssetFontItemView::~YLAssetFontItemView() = default;

QFont YLAssetFontItemView::sampleFont(const QVariantMap& record)
{
    QFont font;
    const QString family = record.value(u"fontFamily"_s).toString();
    if (!family.isEmpty())
        font.setFamily(family);
    // QFont does not accept a pixel size of zero or less, hence the floor of 1.
    font.setPixelSize(std::max(1, YLAssetItemFormat::displaySize(record)));
    const QVariant weight = record.value(u"fontWeight"_s);
    // A missing or null weight counts as 5, which weightOf turns into Normal.
    const qint64 value = weight.isValid() && !weight.isNull() ? weight.toLongLong() : 5;
    // A weight outside the scale draws at the regular weight.
    font.setWeight(value < 0 || value > 15 ? QFont::Normal : weightOf(value));
    return font;
}

void YLAssetFontItemView::renderView()
{
    const int w = width();
    const int s = YLAssetItemFormat::displaySize(data);
    // A colour that does not parse becomes a default-constructed one. Red, green and blue run from
    // 0 to 255 and are divided down, so 128 becomes about 0.5, while alpha is already a fraction.
    // The clamps keep setRgbF within its range.
    const auto rgba =
        YLCommonUtils::stringToRgbaColor(data.value(u"textColor"_s).toString()).value_or(YLModelRgbaColor{});
    QColor color;
    color.setRgbF(std::clamp(rgba.r / 255.0, 0.0, 1.0), std::clamp(rgba.g / 255.0, 0.0, 1.0),
                  std::clamp(rgba.b / 255.0, 0.0, 1.0), std::clamp(rgba.a, 0.0, 1.0));

    m_previewBoxView = new YLBoxView(this);
    m_previewBoxView->setObjectName(u"previewBoxView"_s);
    m_previewBoxView->setGeometry(0, 0, w, 60);
    m_previewBoxView->setBorderWidth(1);
    m_previewBoxView->setBorderColor(YLAssets::loadColor(u"yl-color-lightLine"_s));
    m_previewBoxView->setCornerRadius(8);
    auto* shadow = new QGraphicsDropShadowEffect(m_previewBoxView);
    shadow->setColor(YLAssets::loadColor(u"yl-color-lightLine"_s));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 0);
    m_previewBoxView->setGraphicsEffect(shadow);
    YLBoxViewDelegate delegate;
    delegate.owner = this;
    delegate.handleMouseDown = [this](const YLMouseEvent&, YLBoxView*) { pressDraggable(); };
    delegate.handleMouseUp = [this](const YLMouseEvent&, YLBoxView*) {
        // The press is ended before the style is applied. Without an applyFontStyle callback the
        // click has no further effect.
        releasePress();
        if (const auto& apply = YLAssetItemActions::current().applyFontStyle)
            apply(data);
    };
    delegate.handleRightMouseUp = [this](const YLMouseEvent&, YLBoxView*) { popMenu(QCursor::pos()); };
    m_previewBoxView->setDelegate(delegate);

    m_sampleView = new QLabel(m_previewBoxView);
    m_sampleView->setObjectName(u"sampleView"_s);
    m_sampleView->setTextFormat(Qt::PlainText);
    m_sampleView->setText(data.value(u"name"_s).toString());
    m_sampleView->setFont(sampleFont(data));
    QPalette palette = m_sampleView->palette();
    palette.setColor(QPalette::WindowText, color);
    m_sampleView->setPalette(palette);
    m_sampleView->setAlignment(YLAssetItemFormat::alignment(data.value(u"alignment"_s).toString()) | Qt::AlignVCenter);
    // The height comes from the default font at the display size, not from the sample's own
    // family, so styles of one size get equal label heights. With s = 20 and a metric height of
    // 24, bottom is 20 and the label's top is 60 - 20 - 24 = 16.
    QFont system;
    system.setPixelSize(std::max(1, s));
    const int sampleHeight = QFontMetrics(system).height();
    const int bottom = (60 - s) / 2;
    m_sampleView->setGeometry(10, 60 - bottom - sampleHeight, std::max(0, w - 20), sampleHeight);
    // Clicks on the text must fall through to the box, whose delegate handles them.
    m_sampleView->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_summaryView = new QLabel(this);
    m_summaryView->setObjectName(u"summaryView"_s);
    m_summaryView->setTextFormat(Qt::PlainText);
    QFont small = font();
    small.setPixelSize(12);
    m_summaryView->setFont(small);
    const QString summary =
        YLAssetItemFormat::fontSummary(data, YLI18n::localizedString(u"asset_view_list_item_font_lineHeight"_s));
    const QString shown = QFontMetrics(small).elidedText(summary, Qt::ElideRight, w);
    m_summaryView->setText(shown);
    if (shown != summary)
        m_summaryView->setToolTip(YLAssetItemFormat::plainToolTip(summary));
    m_summaryView->setGeometry(0, 64, w, 16);
    QPalette secondary = m_summaryView->palette();
    secondary.setColor(QPalette::WindowText, secondary.color(QPalette::PlaceholderText));
    m_summaryView->setPalette(secondary);
    buildMenu(false);
}

QWidget* YLAssetFontItemView::dragPart()
{
    // Until renderView has created the box, the whole row stands in for it.
    return m_previewBoxView ? static_cast<QWidget*>(m_previewBoxView) : this;
}
