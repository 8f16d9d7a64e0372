#include "render/YLHostFontMapper.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <cmath>

namespace {

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";
constexpr const char* kCJK = "Noto Sans CJK SC";

struct KnownFamily
{
    const char* prefix; // the PostScript family part, compared case-insensitively
    const char* family; // the installed family that draws it
    YLHostFontMapper::Metrics metrics;
};

// Well-known document fonts: their installed stand-in and their own line metrics (hhea, in ems).
const KnownFamily kKnownFamilies[] = {
    {"HelveticaNeue", kSans, {0.952, 0.213, 0.028}},
    {"Helvetica", kSans, {0.77, 0.23, 0.2}},
    {"Arial", kSans, {0.905, 0.212, 0.033}},
    {"SFProText", kSans, {0.952, 0.241, 0}},
    {"SFProDisplay", kSans, {0.952, 0.241, 0}},
    {"SFUIText", kSans, {0.952, 0.241, 0}},
    {"SFUIDisplay", kSans, {0.952, 0.241, 0}},
    {".SFNS", kSans, {0.952, 0.241, 0}},
    {"Roboto", kSans, {0.927, 0.244, 0}},
    {"AvenirNext", kSans, {1.0, 0.366, 0}},
    {"Avenir", kSans, {1.0, 0.366, 0}},
    {"Poppins", kSans, {1.05, 0.35, 0.1}},
    {"AmazonEmber", kSans, {0.939, 0.26, 0}},
    {"Verdana", kSans, {1.005, 0.21, 0}},
    {"Times", kSerif, {0.75, 0.25, 0}},
    {"Georgia", kSerif, {0.917, 0.219, 0}},
    {"Courier", kMono, {0.754, 0.246, 0}},
    {"Menlo", kMono, {0.928, 0.236, 0}},
    {"Monaco", kMono, {1.0, 0.25, 0}},
    {"AndaleMono", kMono, {0.905, 0.212, 0}},
    {"SFMono", kMono, {0.952, 0.241, 0}},
    {"PingFang", kCJK, {1.06, 0.34, 0}},
    {"HiraginoSans", kCJK, {0.88, 0.12, 0.5}},
    {"STHeiti", kCJK, {0.86, 0.14, 0}},
    {"MicrosoftYaHei", kCJK, {1.06, 0.28, 0}},
    {"SourceHanSans", kCJK, {1.16, 0.288, 0}},
    {"NotoSansCJK", kCJK, {1.16, 0.288, 0}},
};

// Installed families the host ships; others on a machine are never chosen, so output is the same everywhere.
const char* kShippedFamilyPrefixes[] = {"Liberation ", "Noto ", "DejaVu "};

struct Weight
{
    const char* suffix;
    QFont::Weight weight;
};

const Weight kWeights[] = {
    {"ultralight", QFont::ExtraLight},
    {"extralight", QFont::ExtraLight},
    {"thin", QFont::Thin},
    {"light", QFont::Light},
    {"regular", QFont::Normal},
    {"roman", QFont::Normal},
    {"book", QFont::Normal},
    {"medium", QFont::Medium},
    {"semibold", QFont::DemiBold},
    {"demibold", QFont::DemiBold},
    {"extrabold", QFont::ExtraBold},
    {"ultrabold", QFont::ExtraBold},
    {"heavy", QFont::ExtraBold},
    {"bold", QFont::Bold},
    {"black", QFont::Black},
};

const KnownFamily* knownFamily(const QString& postScriptName)
{
    const QString family = postScriptName.section(u'-', 0, 0);
    for (const KnownFamily& known : kKnownFamilies) {
        if (family.startsWith(QLatin1String(known.prefix), Qt::CaseInsensitive))
            return &known;
    }
    return nullptr;
}

// "Helvetica-BoldOblique" → weight Bold, italic. The style part is searched longest name first.
void applyStyle(const QString& postScriptName, QFont& font)
{
    QString style = postScriptName.section(u'-', 1).toLower();
    const QString family = postScriptName.section(u'-', 0, 0).toLower();
    // Some names carry the weight in the family part ("HelveticaNeueBold" is rare, "ArialMT" common).
    if (style.isEmpty())
        style = family.endsWith(QLatin1String("bold")) ? QStringLiteral("bold") : QString();
    font.setItalic(style.contains(QLatin1String("italic")) || style.contains(QLatin1String("oblique")));
    QFont::Weight weight = QFont::Normal;
    int best = 0;
    for (const Weight& entry : kWeights) {
        const int length = int(qstrlen(entry.suffix));
        if (length > best && style.contains(QLatin1String(entry.suffix))) {
            weight = entry.weight;
            best = length;
        }
    }
    font.setWeight(weight);
}

bool isShippedFamily(const QString& family)
{
    for (const char* prefix : kShippedFamilyPrefixes) {
        if (family.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// A shipped family named by the PostScript name itself ("NotoSans-Bold" → "Noto Sans"), else "".
QString shippedFamilyFor(const QString& postScriptName)
{
    static QMutex mutex;
    static QHash<QString, QString> cache;
    const QString key = postScriptName.section(u'-', 0, 0);
    QMutexLocker locker(&mutex);
    if (auto found = cache.constFind(key); found != cache.cend())
        return *found;
    QString result;
    QString spaced;
    for (int i = 0; i < key.size(); ++i) {
        if (i > 0 && key[i].isUpper() && key[i - 1].isLower())
            spaced += u' ';
        spaced += key[i];
    }
    if (isShippedFamily(spaced) && QFontDatabase::hasFamily(spaced))
        result = spaced;
    cache.insert(key, result);
    return result;
}

} // namespace

QString YLHostFontMapper::fallbackFamily()
{
    return QString::fromLatin1(kSans);
}

QString YLHostFontMapper::familyForPostScriptName(const QString& postScriptName)
{
    if (const QString shipped = shippedFamilyFor(postScriptName); !shipped.isEmpty())
        return shipped;
    if (const KnownFamily* known = knownFamily(postScriptName))
        return QString::fromLatin1(known->family);
    return fallbackFamily();
}

QFont YLHostFontMapper::fontForPostScriptName(const QString& postScriptName, double pointSize)
{
    QFont font;
    // Characters the family lacks (CJK in a Latin font) come from fixed fallbacks, in this order.
    font.setFamilies({familyForPostScriptName(postScriptName), QString::fromLatin1(kCJK), QStringLiteral("Noto Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(pointSize > 0 ? pointSize : 12);
    applyStyle(postScriptName, font);
    // Unhinted outlines: glyph advances do not depend on the export scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferOutline));
    font.setKerning(true);
    return font;
}

YLHostFontMapper::Metrics YLHostFontMapper::metricsForPostScriptName(const QString& postScriptName)
{
    if (const KnownFamily* known = knownFamily(postScriptName))
        return known->metrics;
    // The fallback's own metrics (Liberation Sans).
    return {0.905, 0.212, 0.033};
}

double YLHostFontMapper::defaultLineHeight(const QString& postScriptName, double pointSize)
{
    const Metrics metrics = metricsForPostScriptName(postScriptName);
    auto whole = [](double value) { return std::floor(value + 0.5); };
    return whole(metrics.ascent * pointSize) + whole(metrics.descent * pointSize) + whole(metrics.leading * pointSize);
}
