// The export and slicing operations of YLCommonUtils.
#include "Application/Common/YLCommonUtils.h"

#include "Application/Common/YLAdapterService.h"
#include "Application/Common/YLSketchVersionHelper.h"
#include "app/MSLayerArray.h"
#include "model/MSDocument.h"
#include "model/MSImmutableTextLayer.h"
#include "model/MSPage.h"
#include "model/MSExportOptions.h"
#include "model/MSLayerGroup.h"
#include "model/MSTextLayer.h"

#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <cmath>

namespace {

// Longest side a tile may have. The limit is inclusive, so a side of exactly 3000 is left whole.
constexpr int kTileSize = 3000;

// The SVG size rule: the first `name=` with a quotation mark and a value anywhere in the text (any
// letter case), then the leading integer of that match with the exact lower-case `name=` and its mark removed.
int svgDimension(const QString& text, const QString& name)
{
    const QRegularExpression pattern(QRegularExpression::escape(name) + QStringLiteral("=\"\\S+"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return 0;
    QString value = match.captured(0);
    // This removal minds letter case although the match did not: `WIDTH="80"` keeps its prefix and
    // ends as 0, while `width="120.5px"` is cut to `120.5px"` and gives 120.
    value.remove(name + QStringLiteral("=\""));
    static const QRegularExpression leadingInteger(QStringLiteral("^[+-]?\\d+"));
    const QRegularExpressionMatch number = leadingInteger.match(value);
    // toInt answers 0 for digits too large for an int, the same as for no number at all.
    return number.hasMatch() ? number.captured(0).toInt() : 0;
}

} // namespace

QByteArray YLCommonUtils::layerExporter(const std::shared_ptr<MSLayer>& layer, MSDocument* document,
                                        const QString& format, const QList<double>& scales, bool isCut,
                                        const MSRect& rect)
{
    return YLAdapterService::instance()->layerExporter(layer, document, format, scales, isCut, rect);
}

QSize YLCommonUtils::getImageSize(const QByteArray& data, const QString& format)
{
    if (format == QLatin1String("png")) {
        // The two fields read below end at byte 24 (16 + 4 + 4); shorter data would be read past
        // its end.
        if (data.size() < 24)
            return {0, 0};
        // The image header chunk: width and height as big-endian 32-bit numbers.
        const quint32 width = qFromBigEndian<quint32>(data.constData() + 16);
        const quint32 height = qFromBigEndian<quint32>(data.constData() + 20);
        // QSize holds signed ints, so a value above INT_MAX is capped where a plain cast could
        // turn it negative.
        return {int(std::min<quint32>(width, INT_MAX)), int(std::min<quint32>(height, INT_MAX))};
    }
    if (format == QLatin1String("svg")) {
        const QString text = QString::fromUtf8(data);
        return {svgDimension(text, QStringLiteral("width")), svgDimension(text, QStringLiteral("height"))};
    }
    return {0, 0};
}

QSize YLCommonUtils::getSliceRealSizeFromImage(const QByteArray& data, const QString& format, double scale)
{
    // Written as a negated test so that NaN, which fails the comparison, is refused together with
    // zero and negative scales before the division.
    if (!(scale > 0) || !std::isfinite(scale))
        return {0, 0};
    const QSize size = getImageSize(data, format);
    // A width of 101 at scale 2 gives 50.5, which rounds away from zero to 51.
    return {int(std::round(size.width() / scale)), int(std::round(size.height() / scale))};
}

// Walks down through nested groups and changes only slices met as children. A root that is null or
// not a group is left untouched.
void YLCommonUtils::setSliceExportOptions(const std::shared_ptr<MSLayer>& layer)
{
    auto* group = dynamic_cast<MSLayerGroup*>(layer.get());
    if (!group)
        return;
    for (const MSLayerPtr& child : group->layers()) {
        if (child->isMemberOfClass(QStringLiteral("MSSliceLayer")))
            child->exportOptions().setLayerOptions(2);
        else
            setSliceExportOptions(child);
    }
}

// Cuts by width first, then cuts each column by height, so tiles come column by column from top to
// bottom. A 7000 by 4000 frame gives columns 3000, 3000 and 1000 wide, each split into rows of
// 3000 and 1000: six tiles.
QList<MSRect> YLCommonUtils::sliceHugeLayerWithFrame(const MSRect& frame)
{
    // A non-finite number becomes 0, which also keeps an infinite side from running the loops
    // below without end.
    auto truncated = [](double value) { return std::isfinite(value) ? std::trunc(value) : 0.0; };
    QList<MSRect> columns;
    const double width = truncated(frame.width());
    if (width <= kTileSize) {
        // A frame narrow enough is passed on with its fractions; only pieces that are cut get
        // truncated numbers.
        columns.append(frame);
    } else {
        double x = truncated(frame.x());
        // The last step also takes off a full tile, so the remainder ends at or below zero: 4000,
        // 1000, -2000.
        for (double remaining = width; remaining > 0; remaining -= kTileSize) {
            const double columnWidth = std::min(remaining, double(kTileSize));
            columns.append(MSRect(x, truncated(frame.y()), columnWidth, truncated(frame.height())));
            x += columnWidth;
        }
    }
    QList<MSRect> tiles;
    for (const MSRect& column : columns) {
        const double height = truncated(column.height());
        if (height <= kTileSize) {
            tiles.append(column);
            continue;
        }
        double y = truncated(column.y());
        for (double remaining = height; remaining > 0; remaining -= kTileSize) {
            const double rowHeight = std::min(remaining, double(kTileSize));
            // The column may be the uncut frame from the first branch, so its x and width are
            // truncated here as well.
            tiles.append(MSRect(truncated(column.x()), y, truncated(column.width()), rowHeight));
            y += rowHeight;
        }
    }
    return tiles;
}

QList<MSRect> YLCommonUtils::getAllArtboardFrame(MSDocument* document, bool isUploadSymbol)
{
    QList<MSRect> frames;
    if (!document)
        return frames;
    QSet<QString> taken;
    // Adds a frame once per object ID, in the order first met. Symbol masters pass only when
    // isUploadSymbol is set.
    auto take = [&](const MSLayer* layer) {
        if (!layer || taken.contains(layer->objectID()))
            return;
        if (!isUploadSymbol && layer->isMemberOfClass(QStringLiteral("MSSymbolMaster")))
            return;
        frames.append(layer->frame());
        taken.insert(layer->objectID());
    };
    const MSLayerArray selection = document->selectedLayers();
    // Newer hosts count a layer array with count, older ones with containedLayersCount.
    const int count = YLSketchVersionHelper::instance().isGreateAndEqualWithString(QStringLiteral("2025.1.1"))
                          ? selection.count()
                          : selection.containedLayersCount();
    // A selection decides alone: if none of its layers yields a frame, the result is empty and the
    // pages are not searched.
    if (count > 0) {
        for (int i = 0; i < count; ++i) {
            const MSLayerPtr layer = selection.layerAtIndex(i);
            take(layer ? layer->parentArtboard() : nullptr);
        }
        return frames;
    }
    for (const std::shared_ptr<MSPage>& page : document->pages()) {
        for (const MSLayerPtr& layer : page->layers())
            take(layer.get());
    }
    return frames;
}

// Immutable text answers directly, and editable text through its immutable counterpart. Null and
// non-text objects give 0.
double YLCommonUtils::getDefaultLineHeight(const MSModelObject* layer)
{
    if (auto* immutable = dynamic_cast<const MSImmutableTextLayer*>(layer))
        return immutable->defaultLineHeight();
    auto* text = dynamic_cast<const MSTextLayer*>(layer);
    if (!text)
        return 0;
    try {
        return text->immutableModelObject()->defaultLineHeight();
    } catch (const std::exception&) {
        // The host could not lay the text out; its stored line height stands in.
        return text->lineHeight();
    }
}
