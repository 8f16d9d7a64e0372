#include "model/MSStyle.h"

#include "model/MSTextLayer.h"

#include <algorithm>
#include <cmath>

namespace {

template <typename Part>
QList<Part> partsOf(const std::shared_ptr<YLHostDocumentStorage>& storage, const YLHostJsonView& list)
{
    QList<Part> parts;
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).isObject())
            parts.append(Part(storage, list.at(i).raw()));
    }
    return parts;
}

} // namespace

QList<MSStyleFill> MSStyle::fills() const
{
    return partsOf<MSStyleFill>(m_storage, json()["fills"]);
}

QList<MSStyleBorder> MSStyle::borders() const
{
    return partsOf<MSStyleBorder>(m_storage, json()["borders"]);
}

QList<MSStyleShadow> MSStyle::shadows() const
{
    QList<MSStyleShadow> result;
    for (const MSStyleShadow& shadow : partsOf<MSStyleShadow>(m_storage, json()["shadows"])) {
        if (!shadow.isInnerShadow())
            result.append(shadow);
    }
    return result;
}

QList<MSStyleShadow> MSStyle::innerShadows() const
{
    QList<MSStyleShadow> result;
    const YLHostJsonView innerList = json()["innerShadows"];
    for (int i = 0; i < innerList.size(); ++i) {
        if (innerList.at(i).isObject())
            result.append(MSStyleShadow(m_storage, innerList.at(i).raw(), true));
    }
    for (const MSStyleShadow& shadow : partsOf<MSStyleShadow>(m_storage, json()["shadows"])) {
        if (shadow.isInnerShadow())
            result.append(shadow);
    }
    return result;
}

QList<MSStyleShadow> MSStyle::dropShadows() const
{
    QList<MSStyleShadow> result = partsOf<MSStyleShadow>(m_storage, json()["shadows"]);
    const YLHostJsonView innerList = json()["innerShadows"];
    for (int i = 0; i < innerList.size(); ++i) {
        if (innerList.at(i).isObject())
            result.append(MSStyleShadow(m_storage, innerList.at(i).raw(), true));
    }
    return result;
}

std::optional<MSStyleBlur> MSStyle::blur() const
{
    if (json()["blur"].isObject())
        return part<MSStyleBlur>("blur");
    const YLHostJsonView list = json()["blurs"];
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).isObject())
            return MSStyleBlur(m_storage, list.at(i).raw());
    }
    return std::nullopt;
}

std::optional<QList<MSStyleBlur>> MSStyle::blurs() const
{
    if (json()["blurs"].isArray())
        return partsOf<MSStyleBlur>(m_storage, json()["blurs"]);
    if (json()["blur"].isObject())
        return QList<MSStyleBlur>{part<MSStyleBlur>("blur")};
    return std::nullopt;
}

QVariantMap MSStyle::textStyleAttributes() const
{
    const YLHostJsonView attributes = json()["textStyle"]["encodedAttributes"];
    if (!attributes.isObject())
        return {};
    QVariantMap result;
    const YLHostJsonView font = attributes["MSAttributedStringFontAttribute"]["attributes"];
    if (font.isObject()) {
        const QString postScriptName = font["name"].toString();
        result.insert(QStringLiteral("NSFont"),
                      QVariantMap{{QStringLiteral("name"), postScriptName},
                                  {QStringLiteral("family"), MSTextLayer::familyForPostScriptName(postScriptName)},
                                  {QStringLiteral("attributes"),
                                   QVariantMap{{QStringLiteral("NSFontNameAttribute"), postScriptName},
                                               {QStringLiteral("NSFontSizeAttribute"), font["size"].toDouble(12)}}}});
    }
    if (attributes["paragraphStyle"].isObject()) {
        QVariantMap paragraph = attributes["paragraphStyle"].toVariant().toMap();
        paragraph.remove(QStringLiteral("_class"));
        if (!paragraph.contains(QStringLiteral("alignment")))
            paragraph.insert(QStringLiteral("alignment"), 0);
        result.insert(QStringLiteral("NSParagraphStyle"), QVariantMap{{QStringLiteral("style"), paragraph}});
    }
    const YLHostJsonView colorJson = attributes["MSAttributedStringColorAttribute"];
    if (colorJson.isObject()) {
        const MSColor color = MSColor::fromJson(colorJson);
        auto byte = [](double unit) { return std::clamp(int(std::floor(unit * 255 + 0.5)), 0, 255); };
        const QString value = QStringLiteral("#%1%2%3%4")
                                  .arg(byte(color.red()), 2, 16, QLatin1Char('0'))
                                  .arg(byte(color.green()), 2, 16, QLatin1Char('0'))
                                  .arg(byte(color.blue()), 2, 16, QLatin1Char('0'))
                                  .arg(byte(color.alpha()), 2, 16, QLatin1Char('0'));
        QVariantMap entry{{QStringLiteral("value"), value},
                          {QStringLiteral("red"), color.red()},
                          {QStringLiteral("green"), color.green()},
                          {QStringLiteral("blue"), color.blue()},
                          {QStringLiteral("alpha"), color.alpha()}};
        if (!color.swatchID().isEmpty())
            entry.insert(QStringLiteral("swatchID"), color.swatchID());
        result.insert(QStringLiteral("MSAttributedStringColorAttribute"), entry);
    }
    if (attributes.contains("kerning"))
        result.insert(QStringLiteral("NSKern"), attributes["kerning"].toDouble());
    if (attributes.contains("MSAttributedStringTextTransformAttribute"))
        result.insert(QStringLiteral("MSAttributedStringTextTransformAttribute"),
                      attributes["MSAttributedStringTextTransformAttribute"].toInteger());
    return result;
}

int MSStyle::textStyleVerticalAlignment() const
{
    const YLHostJsonView textStyle = json()["textStyle"];
    if (textStyle.contains("verticalAlignment"))
        return int(textStyle["verticalAlignment"].toInteger(0));
    return int(textStyle["encodedAttributes"]["textStyleVerticalAlignmentKey"].toInteger(0));
}
