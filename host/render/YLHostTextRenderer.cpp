/*
 * Lays out the text of a text layer with QTextLayout and draws or measures the result. The JSON
 * attributes are read into runs, the text is split into paragraphs at its line breaks, and each
 * paragraph becomes one QTextLayout whose lines are placed by the metrics of the document's fonts
 * rather than Qt's own. All of this happens in the constructor of Layout; inkBounds and draw only
 * read what it stored. Text marked unreadable is not laid out, so it draws nothing and measures as
 * its box.
 */
#include "render/YLHostTextRenderer.h"

#include "model/MSColor.h"
#include "model/MSTextLayer.h"
#include "render/YLHostFontMapper.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Attributes shared by a stretch of text, from `start` up to but not including `end`, in UTF-16
// units of the whole text with its line breaks. The defaults hold for whatever the attributes
// leave out.
struct Run
{
    int start = 0;
    int end = 0;
    QString postScriptName;
    double size = 12;
    QColor color = Qt::black;
    double kerning = 0;
    bool underline = false;
    bool strikethrough = false;
    int alignment = 0;
    // Zero means no limit, for both line heights.
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
    double paragraphSpacing = 0;
};

// Overwrites only what the attributes contain, so calls can be stacked from general to specific:
// the text style first, then the run, then an override.
void readAttributes(const YLHostJsonView& attributes, Run& run)
{
    const YLHostJsonView font = attributes["MSAttributedStringFontAttribute"]["attributes"];
    if (font.isObject()) {
        run.postScriptName = font["name"].toString(run.postScriptName);
        run.size = font["size"].toDouble(run.size);
    }
    const YLHostJsonView color = attributes["MSAttributedStringColorAttribute"];
    if (color.isObject())
        run.color = MSColor::fromJson(color).toQColor();
    if (attributes["kerning"].isNumber())
        run.kerning = attributes["kerning"].toDouble();
    // Tested by presence, so that an explicit 0 switches off an underline taken from a more
    // general style.
    if (attributes.contains("underlineStyle"))
        run.underline = attributes["underlineStyle"].toInteger() != 0;
    if (attributes.contains("strikethroughStyle"))
        run.strikethrough = attributes["strikethroughStyle"].toInteger() != 0;
    const YLHostJsonView paragraph = attributes["paragraphStyle"];
    if (paragraph.isObject()) {
        run.alignment = int(paragraph["alignment"].toInteger(run.alignment));
        run.minimumLineHeight = paragraph["minimumLineHeight"].toDouble(run.minimumLineHeight);
        run.maximumLineHeight = paragraph["maximumLineHeight"].toDouble(run.maximumLineHeight);
        run.paragraphSpacing = paragraph["paragraphSpacing"].toDouble(run.paragraphSpacing);
    }
}

QString transformed(const QString& text, const YLHostJsonView& attributes)
{
    // 1 is upper case and 2 lower case; other values leave the text as it is. "straße" has 6 units
    // and "STRASSE" 7, so that word stays unchanged.
    const qint64 transform = attributes["MSAttributedStringTextTransformAttribute"].toInteger(0);
    QString result = transform == 1 ? text.toUpper() : transform == 2 ? text.toLower() : text;
    // Run ranges count UTF-16 units; a change of length (ß to SS) would shift every later run.
    return result.size() == text.size() ? result : text;
}

// A paint device at 72 dots per inch: font point sizes are then layer units.
QPaintDevice* layoutDevice()
{
    // One image per thread, so layouts made on different threads do not share a device.
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 72 dots per inch are 72 / 0.0254 = 2834.6 dots per metre, rounded to a whole number.
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

// The lines of every paragraph are positioned from the top of the whole text, not of their
// paragraph, so one offset moves them all. `height` is the sum of line heights and paragraph
// spacings.
struct LaidText
{
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    double height = 0;
};

// Works in two stages: it first builds the runs and applies case changes, then breaks the text
// into paragraphs and lines while `y` runs down the page. The width limits and aligns the lines;
// the height of `size` is not used here.
LaidText layOut(const MSTextLayer& layer, const QSizeF& size, const YLHostTextRenderer::Overrides& overrides)
{
    LaidText result;
    const YLHostJsonView json = layer.json();
    const YLHostJsonView defaults =
        overrides.textStyle ? *overrides.textStyle : json["style"]["textStyle"]["encodedAttributes"];
    const YLHostJsonView runList = json["attributedString"]["attributes"];

    QString text = overrides.text ? *overrides.text : layer.stringValue();
    std::vector<Run> runs;
    Run base;
    readAttributes(json["style"]["textStyle"]["encodedAttributes"], base);
    // Run ranges count units of the stored text and would not fit a replaced one, and a replaced
    // style applies to all of it.
    if (overrides.text || overrides.textStyle || runList.size() == 0) {
        // One run: the first run's attributes (or the text style's) over the whole text.
        Run run = base;
        const YLHostJsonView first = runList.at(0)["attributes"];
        // Also covers an empty run list, where there is no first run to read.
        if (first.isObject())
            readAttributes(first, run);
        if (overrides.textStyle)
            readAttributes(*overrides.textStyle, run);
        run.end = int(text.size());
        // The case change comes from a single source: the override, else the first run, else the
        // layer's text style.
        text = transformed(text, overrides.textStyle ? *overrides.textStyle : first.isObject() ? first : defaults);
        runs.push_back(run);
    } else {
        for (int i = 0; i < runList.size(); ++i) {
            const YLHostJsonView entry = runList.at(i);
            Run run = base;
            readAttributes(entry["attributes"], run);
            // Ranges are cut to the text: with 10 units, location 8 and length 5 give 8 to 10. A
            // negative length gives an empty run.
            run.start = int(std::clamp<qint64>(entry["location"].toInteger(), 0, text.size()));
            run.end = int(std::clamp<qint64>(run.start + entry["length"].toInteger(), run.start, text.size()));
            // Replaced in place; this works because transformed() keeps the length, so the ranges
            // of later runs still fit.
            if (run.end > run.start)
                text.replace(run.start, run.end - run.start,
                             transformed(text.mid(run.start, run.end - run.start), entry["attributes"]));
            runs.push_back(run);
        }
        if (runs.empty())
            runs.push_back(base);
    }

    // Positions outside all runs need an answer too: the empty paragraph after a final line break
    // starts at text.size() and takes the last run.
    auto runAt = [&runs](int position) -> const Run& {
        for (const Run& run : runs) {
            if (position >= run.start && position < run.end)
                return run;
        }
        return position <= 0 ? runs.front() : runs.back();
    };

    const bool wraps = layer.textBehaviour() != 0;
    double y = 0;
    int paragraphStart = 0;
    // The comparison includes text.size(), so empty text and a trailing line break still get a
    // paragraph with one empty line that adds height.
    while (paragraphStart <= text.size()) {
        int paragraphEnd = paragraphStart;
        while (paragraphEnd < text.size()) {
            const QChar c = text[paragraphEnd];
            if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029))
                break;
            ++paragraphEnd;
        }
        // The run at the paragraph's start decides what holds for the whole paragraph: alignment,
        // line height limits, spacing and the base font.
        const Run& first = runAt(paragraphStart);
        auto layout = std::make_unique<QTextLayout>(
            text.mid(paragraphStart, paragraphEnd - paragraphStart),
            YLHostFontMapper::fontForPostScriptName(first.postScriptName, first.size), layoutDevice());
        QList<QTextLayout::FormatRange> formats;
        for (const Run& run : runs) {
            // The part of the run inside this paragraph, then counted from its start: run 3 to 9
            // in paragraph 5 to 12 gives start 0 and length 4.
            const int start = std::max(run.start, paragraphStart);
            const int end = std::min(run.end, paragraphEnd);
            if (end <= start)
                continue;
            QTextLayout::FormatRange range;
            range.start = start - paragraphStart;
            range.length = end - start;
            QFont font = YLHostFontMapper::fontForPostScriptName(run.postScriptName, run.size);
            if (run.kerning != 0)
                font.setLetterSpacing(QFont::AbsoluteSpacing, run.kerning);
            range.format.setFont(font);
            // A brush from the overrides replaces the colours of all runs.
            range.format.setForeground(overrides.glyphBrush ? *overrides.glyphBrush : QBrush(run.color));
            if (overrides.glyphOutline)
                range.format.setTextOutline(*overrides.glyphOutline);
            range.format.setFontUnderline(run.underline);
            range.format.setFontStrikeOut(run.strikethrough);
            formats.append(range);
        }
        layout->setFormats(formats);
        QTextOption option;
        // Glyph widths come from the fonts' design metrics rather than from the coarse 72 dpi
        // device.
        option.setUseDesignMetrics(true);
        // A word wider than the line is broken inside when wrapping is on.
        option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        static const Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify,
                                                    Qt::AlignLeft};
        option.setAlignment(first.alignment >= 0 && first.alignment <= 4 ? kAlignments[first.alignment]
                                                                         : Qt::AlignLeft);
        layout->setTextOption(option);

        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // This fills the line with text, so it has to come before textLength() and ascent()
            // are read. The minimum of 1 covers layers without a width.
            line.setLineWidth(std::max(1.0, size.width()));
            // Line metrics from the document's fonts of the runs on this line.
            double ascent = 0;
            double descent = 0;
            double leading = 0;
            const int lineStart = paragraphStart + line.textStart();
            // An empty line counts as one unit long, so the run holding its line break gives it a
            // height.
            const int lineEnd = std::max(lineStart + 1, lineStart + line.textLength());
            for (const Run& run : runs) {
                if (run.end <= lineStart || run.start >= lineEnd)
                    continue;
                const YLHostFontMapper::Metrics metrics =
                    YLHostFontMapper::metricsForPostScriptName(run.postScriptName);
                // Metrics are fractions of the font size, rounded to whole units: 0.9 and 0.25 at
                // size 14 give 12.6 and 3.5, so 13 and 4. Each maximum is taken separately, so a
                // line of mixed runs can be taller than any one of them.
                ascent = std::max(ascent, std::floor(metrics.ascent * run.size + 0.5));
                descent = std::max(descent, std::floor(metrics.descent * run.size + 0.5));
                leading = std::max(leading, std::floor(metrics.leading * run.size + 0.5));
            }
            // No run gave metrics, as on the empty line at the end of the text, so the paragraph's
            // first run stands in.
            if (ascent == 0 && descent == 0) {
                const YLHostFontMapper::Metrics metrics =
                    YLHostFontMapper::metricsForPostScriptName(first.postScriptName);
                ascent = std::floor(metrics.ascent * first.size + 0.5);
                descent = std::floor(metrics.descent * first.size + 0.5);
                leading = std::floor(metrics.leading * first.size + 0.5);
            }
            const double natural = ascent + descent + leading;
            double height = natural;
            double baseline = leading + ascent;
            if (first.maximumLineHeight > 0 || first.minimumLineHeight > 0) {
                // The maximum is applied last and wins over the minimum. The descent stays at the
                // bottom and the difference goes above the text: ascent 13 and descent 4 with both
                // limits at 24 put the baseline at 20 instead of 13.
                height = std::max(natural, first.minimumLineHeight);
                if (first.maximumLineHeight > 0)
                    height = std::min(height, first.maximumLineHeight);
                baseline = height - descent;
            }
            // setPosition takes the top of Qt's line, so Qt's own ascent is subtracted to bring
            // the baseline to y + baseline, whatever font Qt drew with.
            line.setPosition(QPointF(0, y + baseline - line.ascent()));
            y += height;
        }
        layout->endLayout();
        result.paragraphs.push_back(std::move(layout));
        // Leaving before the spacing is added keeps it out from under the last paragraph.
        if (paragraphEnd >= text.size())
            break;
        y += first.paragraphSpacing;
        // "\r\n" is one break.
        paragraphStart =
            paragraphEnd +
            ((text[paragraphEnd] == u'\r' && paragraphEnd + 1 < text.size() && text[paragraphEnd + 1] == u'\n') ? 2
                                                                                                                : 1);
    }
    result.height = y;
    return result;
}

// Only behaviour 2 aligns vertically; otherwise the text starts at the top. Text taller than the
// box gets a negative offset: 60 in a box of 40 starts at -10 when centred and at -20 when aligned
// to the bottom.
double verticalOffset(const MSTextLayer& layer, const QSizeF& size, double height)
{
    if (layer.textBehaviour() != 2)
        return 0;
    const qint64 alignment = layer.json()["style"]["textStyle"]["verticalAlignment"].toInteger(0);
    if (alignment == 1)
        return (size.height() - height) / 2;
    if (alignment == 2)
        return size.height() - height;
    return 0;
}

} // namespace

struct YLHostTextRenderer::Layout::Data
{
    QSizeF size;
    bool readable = false;
    LaidText laid;
    QPointF offset;
};

YLHostTextRenderer::Layout::Layout(const MSTextLayer& layer, const QSizeF& size, const Overrides& overrides)
    : d(std::make_unique<Data>())
{
    d->size = size;
    d->readable = !layer.isTextUnreadable();
    if (!d->readable)
        return;
    // The offset depends on the laid out height, so the layout has to come first.
    d->laid = layOut(layer, size, overrides);
    d->offset = QPointF(0, verticalOffset(layer, size, d->laid.height));
}

YLHostTextRenderer::Layout::~Layout() = default;

// Starts from the layer's box and grows by each line, since unwrapped or overflowing lines can
// reach beyond it.
QRectF YLHostTextRenderer::Layout::inkBounds() const
{
    QRectF bounds(QPointF(0, 0), d->size);
    for (const auto& paragraph : d->laid.paragraphs) {
        for (int i = 0; i < paragraph->lineCount(); ++i) {
            const QTextLine line = paragraph->lineAt(i);
            bounds |= line.naturalTextRect().translated(d->offset);
        }
    }
    return bounds;
}

void YLHostTextRenderer::Layout::draw(QPainter& painter) const
{
    for (const auto& paragraph : d->laid.paragraphs)
        paragraph->draw(&painter, d->offset);
}

// Uses the layer's own font name and size; runs and line height limits play no part.
double YLHostTextRenderer::defaultLineHeight(const MSTextLayer& layer)
{
    return YLHostFontMapper::defaultLineHeight(layer.fontPostScriptName(), layer.fontSize());
}
