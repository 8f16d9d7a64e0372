#include "model/MSStyle.h"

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
