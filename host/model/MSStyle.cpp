/*
 * Turns the lists and objects of a style's JSON into typed parts and writes them back. The JSON
 * comes in two layouts: inner shadows are either flagged in the common list or kept in their own,
 * and blur is either one object or a list. The getters accept both layouts, while a setter writes
 * one. The blur setters and setDropShadows also remove the key of the other layout, so that later
 * reads do not find old data there. A new style gets its layout from the host version.
 */
#include "model/MSStyle.h"

#include "model/MSDocumentData.h"
#include "model/MSTextLayer.h"
#include "model/YLHostDocumentStorage_p.h"
#include "model/YLHostVersion.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Values that are not objects are skipped, so a part's place in the result can differ from its
// place in the file: [object, null, object] gives two parts.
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
        // Inner shadows flagged in the common list are left for innerShadows().
        if (!shadow.isInnerShadow())
            result.append(shadow);
    }
    return result;
}

QList<MSStyleShadow> MSStyle::innerShadows() const
{
    QList<MSStyleShadow> result;
    // Entries of this list are inner by where they sit, hence the true below; those in "shadows"
    // must say so themselves. With one plain and one flagged entry in "shadows" and one entry
    // here, shadows() gives 1, innerShadows() 2 and dropShadows() 3.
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
    // Takes both kinds without a filter, the common list first; innerShadows() puts its own list
    // first.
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
    // The single object wins here while blurs() prefers the list, so the two can differ for a file
    // that holds both keys.
    if (json()["blur"].isObject())
        return part<MSStyleBlur>("blur");
    const YLHostJsonView list = json()["blurs"];
    // The first object in the list stands for the whole list.
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).isObject())
            return MSStyleBlur(m_storage, list.at(i).raw());
    }
    return std::nullopt;
}

std::optional<QList<MSStyleBlur>> MSStyle::blurs() const
{
    // An empty array gives an empty list and not nullopt, which is kept for a style that has
    // neither form.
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
        result.insert(u"NSFont"_s, QVariantMap{{u"name"_s, postScriptName},
                                               {u"family"_s, MSTextLayer::familyForPostScriptName(postScriptName)},
                                               {u"attributes"_s,
                                                QVariantMap{{u"NSFontNameAttribute"_s, postScriptName},
                                                            {u"NSFontSizeAttribute"_s, font["size"].toDouble(12)}}}});
    }
    if (attributes["paragraphStyle"].isObject()) {
        QVariantMap paragraph = attributes["paragraphStyle"].toVariant().toMap();
        paragraph.remove(u"_class"_s);
        // Callers find an alignment in the paragraph style even where the file leaves it out.
        if (!paragraph.contains(u"alignment"_s))
            paragraph.insert(u"alignment"_s, 0);
        result.insert(u"NSParagraphStyle"_s, QVariantMap{{u"style"_s, paragraph}});
    }
    const YLHostJsonView colorJson = attributes["MSAttributedStringColorAttribute"];
    if (colorJson.isObject()) {
        const MSColor color = MSColor::fromJson(colorJson);
        // Rounds to the nearest byte and clamps: 0.5 gives 128, written as 80, and 1.2 gives 306,
        // cut to 255. White with alpha 0.5 becomes #ffffff80, alpha last.
        auto byte = [](double unit) { return std::clamp(int(std::floor(unit * 255 + 0.5)), 0, 255); };
        const QString value = u"#%1%2%3%4"_s.arg(byte(color.red()), 2, 16, QLatin1Char('0'))
                                  .arg(byte(color.green()), 2, 16, QLatin1Char('0'))
                                  .arg(byte(color.blue()), 2, 16, QLatin1Char('0'))
                                  .arg(byte(color.alpha()), 2, 16, QLatin1Char('0'));
        QVariantMap entry{{u"value"_s, value},
                          {u"red"_s, color.red()},
                          {u"green"_s, color.green()},
                          {u"blue"_s, color.blue()},
                          {u"alpha"_s, color.alpha()}};
        if (!color.swatchID().isEmpty())
            entry.insert(u"swatchID"_s, color.swatchID());
        result.insert(u"MSAttributedStringColorAttribute"_s, entry);
    }
    // An absent key gets no entry, so an explicit kerning of 0 can be told from none.
    if (attributes.contains("kerning"))
        result.insert(u"NSKern"_s, attributes["kerning"].toDouble());
    if (attributes.contains("MSAttributedStringTextTransformAttribute"))
        result.insert(u"MSAttributedStringTextTransformAttribute"_s,
                      attributes["MSAttributedStringTextTransformAttribute"].toInteger());
    return result;
}

int MSStyle::textStyleVerticalAlignment() const
{
    const YLHostJsonView textStyle = json()["textStyle"];
    // Presence decides, not the value: an explicit 0 here is returned without a look at the
    // encoded attributes.
    if (textStyle.contains("verticalAlignment"))
        return int(textStyle["verticalAlignment"].toInteger(0));
    return int(textStyle["encodedAttributes"]["textStyleVerticalAlignmentKey"].toInteger(0));
}

MSStyle MSStyle::create()
{
    QJsonObject style{
        {u"_class"_s, u"style"_s},
        {u"do_objectID"_s, MSDocumentData::generateObjectID()},
        {u"endMarkerType"_s, 0},
        {u"miterLimit"_s, 10},
        {u"startMarkerType"_s, 0},
        {u"windingRule"_s, 1},
        {u"borderOptions"_s, QJsonObject{{u"_class"_s, u"borderOptions"_s},
                                         {u"isEnabled"_s, true},
                                         {u"dashPattern"_s, QJsonArray()},
                                         {u"lineCapStyle"_s, 0},
                                         {u"lineJoinStyle"_s, 0}}},
        {u"borders"_s, QJsonArray()},
        {u"colorControls"_s, QJsonObject{{u"_class"_s, u"colorControls"_s},
                                         {u"isEnabled"_s, false},
                                         {u"brightness"_s, 0},
                                         {u"contrast"_s, 1},
                                         {u"hue"_s, 0},
                                         {u"saturation"_s, 1}}},
        {u"contextSettings"_s,
         QJsonObject{{u"_class"_s, u"graphicsContextSettings"_s}, {u"blendMode"_s, 0}, {u"opacity"_s, 1}}},
        {u"fills"_s, QJsonArray()},
        {u"shadows"_s, QJsonArray()}};
    // Hosts with canvas frames get an empty "blurs" list and no "innerShadows" key; others get a
    // single "blur" object and an "innerShadows" list.
    if (YLHostVersion::hasCanvasFrames()) {
        style.insert(u"blurs"_s, QJsonArray());
    } else {
        QJsonObject blur = MSStyleBlur::create().json().toJsonValue().toObject();
        // Switched off, so that a new style has the blur object but no active blur.
        blur.insert(u"isEnabled"_s, false);
        style.insert(u"blur"_s, blur);
        style.insert(u"innerShadows"_s, QJsonArray());
    }
    return MSStyle(style, Detached{});
}

MSStyle MSStyle::copy() const
{
    MSStyle copied(*this, Detached{});
    // A fresh id keeps the copy from sharing the original's id; an invalid style gets none.
    if (copied.isValid())
        copied.writeString("do_objectID", MSDocumentData::generateObjectID());
    return copied;
}

// flag selects the layout. With nullopt the list holds one kind and its entries carry no flag;
// with false the list is mixed and each entry keeps its own kind; true would mark every entry as
// inner.
void MSStyle::writeShadows(const char* key, const QList<MSStyleShadow>& shadows, std::optional<bool> flag)
{
    // Read before the old list goes: a shadow may be an entry of it. Invalid handles are not written.
    QList<bool> inner;
    for (const MSStyleShadow& shadow : shadows) {
        // Skipping invalid handles keeps inner in line with the written entries: [invalid, inner,
        // plain] gives {true, false} for two entries.
        if (shadow.isValid())
            inner.append(shadow.isInnerShadow());
    }
    writeParts(key, pointers(shadows));
    // Each entry says what it is in the file: the flag of the one list, or the class of its own list.
    auto* written = const_cast<YLHostJson*>(static_cast<const YLHostJson*>(json()[key].raw()));
    // Without a written array there is nothing to label, and m_storage is not touched.
    if (!written || !written->IsArray())
        return;
    YLHostJsonAllocator& allocator = m_storage->allocator();
    const bool innerList = std::strcmp(key, "innerShadows") == 0;
    for (rapidjson::SizeType i = 0; i < written->Size() && int(i) < inner.size(); ++i) {
        YLHostJson& entry = (*written)[i];
        if (flag) {
            YLHostJsonWrite::setString(&entry, "_class", u"shadow"_s, allocator);
            // With flag false the entry's earlier state decides, so an inner shadow taken from its
            // own list stays inner in the mixed one.
            YLHostJsonWrite::setBool(&entry, "isInnerShadow", *flag || inner.at(int(i)), allocator);
        } else {
            // An entry that came from the other list would otherwise keep the class it had there.
            YLHostJsonWrite::setString(&entry, "_class", innerList ? u"innerShadow"_s : u"shadow"_s, allocator);
            // A leftover flag could make shadows() filter out an entry that was written to the
            // plain list.
            entry.RemoveMember("isInnerShadow");
        }
    }
}

void MSStyle::setShadows(const QList<MSStyleShadow>& shadows)
{
    // Replaces the whole "shadows" list, flagged inner entries included, and leaves "innerShadows"
    // alone.
    writeShadows("shadows", shadows, std::nullopt);
}

void MSStyle::setInnerShadows(const QList<MSStyleShadow>& shadows)
{
    writeShadows("innerShadows", shadows, std::nullopt);
}

void MSStyle::setDropShadows(const QList<MSStyleShadow>& shadows)
{
    writeShadows("shadows", shadows, false);
    // Removed last, since the given shadows may be entries of this list. Left in place, its
    // entries would be added again by dropShadows().
    removeKey("innerShadows");
}

void MSStyle::setBlur(const MSStyleBlur& blur)
{
    writePart("blur", blur);
    // Removed after the write, because blur may be an entry of this list. blurs() looks here first
    // and would otherwise still return the old list.
    removeKey("blurs");
}

void MSStyle::setBlurs(const QList<MSStyleBlur>& blurs)
{
    writeParts("blurs", pointers(blurs));
    // blur() looks at this key first, so a leftover object would hide the new list from it.
    removeKey("blur");
}
