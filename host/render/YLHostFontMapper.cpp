#include "render/YLHostFontMapper.h"

#include "model/YLHostFontTable.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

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

// "Helvetica-BoldOblique" → weight Bold, italic. The style part is searched longest name first.
void applyStyle(const QString& postScriptName, QFont& font)
{
    QString style = postScriptName.section(u'-', 1).toLower();
    const QString family = postScriptName.section(u'-', 0, 0).toLower();
    // Some names carry the weight in the family part ("HelveticaNeueBold" is rare, "ArialMT" common).
    if (style.isEmpty())
        style = family.endsWith(u"bold"_s) ? u"bold"_s : QString();
    font.setItalic(style.contains(u"italic"_s) || style.contains(u"oblique"_s));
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
    return QString::fromLatin1(YLHostFontTable::SansFamily);
}

QString YLHostFontMapper::familyForPostScriptName(const QString& postScriptName)
{
    if (const QString shipped = shippedFamilyFor(postScriptName); !shipped.isEmpty())
        return shipped;
    if (const YLHostFontTable::KnownFont* known = YLHostFontTable::find(postScriptName))
        return QString::fromLatin1(known->family);
    return fallbackFamily();
}

QFont YLHostFontMapper::fontForPostScriptName(const QString& postScriptName, double pointSize)
{
    QFont font;
    // Characters the family lacks (CJK in a Latin font) come from fixed fallbacks, in this order.
    font.setFamilies({familyForPostScriptName(postScriptName), QString::fromLatin1(YLHostFontTable::CjkFamily),
                      u"Noto Sans"_s, u"DejaVu Sans"_s});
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
    return YLHostFontTable::metricsForPostScriptName(postScriptName);
}

double YLHostFontMapper::defaultLineHeight(const QString& postScriptName, double pointSize)
{
    return YLHostFontTable::defaultLineHeight(postScriptName, pointSize);
}
