/*
 * Matches a PostScript font name against a fixed, ordered table to choose an installed family and
 * line metrics. find() picks the entry, metricsForPostScriptName() turns a miss into the
 * fallback's metrics, and defaultLineHeight() scales and rounds those. The table is constant, so
 * calls share no mutable state.
 */
#include "model/YLHostFontTable.h"

#include <cmath>

namespace YLHostFontTable {

namespace {

constexpr const char* Sans = SansFamily;
constexpr const char* Serif = "Liberation Serif";
constexpr const char* Mono = "Liberation Mono";
constexpr const char* Cjk = CjkFamily;

// Their line metrics are the fonts' own (hhea, in ems).
const KnownFont KnownFonts[] = {
    {"HelveticaNeue", Sans, {0.952, 0.213, 0.028}},
    {"Helvetica", Sans, {0.77, 0.23, 0.2}},
    {"Arial", Sans, {0.905, 0.212, 0.033}},
    {"SFProText", Sans, {0.952, 0.241, 0}},
    {"SFProDisplay", Sans, {0.952, 0.241, 0}},
    {"SFUIText", Sans, {0.952, 0.241, 0}},
    {"SFUIDisplay", Sans, {0.952, 0.241, 0}},
    {".SFNS", Sans, {0.952, 0.241, 0}},
    {"Roboto", Sans, {0.927, 0.244, 0}},
    {"AvenirNext", Sans, {1.0, 0.366, 0}},
    {"Avenir", Sans, {1.0, 0.366, 0}},
    {"Poppins", Sans, {1.05, 0.35, 0.1}},
    {"AmazonEmber", Sans, {0.939, 0.26, 0}},
    {"Verdana", Sans, {1.005, 0.21, 0}},
    {"Times", Serif, {0.75, 0.25, 0}},
    {"Georgia", Serif, {0.917, 0.219, 0}},
    {"Courier", Mono, {0.754, 0.246, 0}},
    {"Menlo", Mono, {0.928, 0.236, 0}},
    {"Monaco", Mono, {1.0, 0.25, 0}},
    {"AndaleMono", Mono, {0.905, 0.212, 0}},
    {"SFMono", Mono, {0.952, 0.241, 0}},
    {"PingFang", Cjk, {1.06, 0.34, 0}},
    {"HiraginoSans", Cjk, {0.88, 0.12, 0.5}},
    {"STHeiti", Cjk, {0.86, 0.14, 0}},
    {"MicrosoftYaHei", Cjk, {1.06, 0.28, 0}},
    {"SourceHanSans", Cjk, {1.16, 0.288, 0}},
    {"NotoSansCJK", Cjk, {1.16, 0.288, 0}},
};

} // namespace

// The first matching prefix wins, so a longer prefix must stand before a shorter one that begins
// it: "HelveticaNeue" before "Helvetica", "AvenirNext" before "Avenir". The pointer refers to the
// static table and is never owned by the caller.
const KnownFont* find(const QString& postScriptName)
{
    // A name without a hyphen is kept whole.
    const QString family = postScriptName.section(u'-', 0, 0);
    for (const KnownFont& known : KnownFonts) {
        if (family.startsWith(QLatin1StringView(known.prefix), Qt::CaseInsensitive))
            return &known;
    }
    return nullptr;
}

Metrics metricsForPostScriptName(const QString& postScriptName)
{
    if (const KnownFont* known = find(postScriptName))
        return known->metrics;
    // The fallback's own metrics (Liberation Sans).
    return {0.905, 0.212, 0.033};
}

double defaultLineHeight(const QString& postScriptName, double pointSize)
{
    const Metrics metrics = metricsForPostScriptName(postScriptName);
    // Halves round up. Rounding each part can differ from rounding the sum: Poppins at 16 points
    // gives 16.8, 5.6 and 1.6, so 17 + 6 + 2 = 25, while the sum is 24.
    auto whole = [](double value) { return std::floor(value + 0.5); };
    return whole(metrics.ascent * pointSize) + whole(metrics.descent * pointSize) + whole(metrics.leading * pointSize);
}

} // namespace YLHostFontTable
