/*
 * Reads and edits a text layer's JSON, where attributes live in two places: the runs of the
 * attributed string and the encoded attributes of the style's text style. The getters for a single
 * value ask the first run and then fall back to the text style, while attributedStringTree reads
 * the runs alone. setTextColor writes both places so that they agree, setStringValue changes only
 * the string and its runs, and applyTextStyleToText copies from the style to the runs. The editing
 * methods do nothing without JSON and storage.
 */
#include "model/MSTextLayer.h"

#include "model/YLHostDocumentStorage_p.h"

#include <algorithm>
#include <cmath>

namespace {

QString hexColor(const MSColor& color)
{
    // Rounds to the nearest byte and clamps channels outside 0 to 1. Red 1, green 0.5, blue 0,
    // alpha 1 become 255, 128, 0, 255, hence "#ff8000ff".
    auto byte = [](double unit) { return std::clamp(int(std::floor(unit * 255 + 0.5)), 0, 255); };
    // Written by hand: every run of every text layer of a walk asks for one.
    static const char digits[] = "0123456789abcdef";
    char text[9] = {'#'};
    const int bytes[] = {byte(color.red()), byte(color.green()), byte(color.blue()), byte(color.alpha())};
    for (int i = 0; i < 4; ++i) {
        text[1 + 2 * i] = digits[bytes[i] >> 4];
        text[2 + 2 * i] = digits[bytes[i] & 15];
    }
    // The length is given because the nine characters fill the array and leave no terminating
    // zero.
    return QString::fromLatin1(text, 9);
}

YLHostJsonView firstRunAttributes(const YLHostJsonView& layer)
{
    return layer["attributedString"]["attributes"].at(0)["attributes"];
}

YLHostJsonView styleAttributes(const YLHostJsonView& layer)
{
    return layer["style"]["textStyle"]["encodedAttributes"];
}

} // namespace

QString MSTextLayer::stringValue() const
{
    return json()["attributedString"]["string"].toString();
}

bool MSTextLayer::isTextUnreadable() const
{
    const YLHostJsonView attributed = json()["attributedString"];
    // Both conditions matter: a layer with neither a string nor an archive is merely empty, and
    // one with a string is readable even if an archive is there too.
    return !attributed["string"].isString() && attributed.contains("archivedAttributedString");
}

void MSTextLayer::setStringValue(const QString& text)
{
    if (!m_json || !m_storage)
        return;
    YLHostJsonAllocator& allocator = m_storage->allocator();
    auto* layer = static_cast<YLHostJson*>(m_json);
    auto* attributed = const_cast<YLHostJson*>(YLHostJsonRead::member(layer, "attributedString"));
    if (!attributed || !attributed->IsObject()) {
        YLHostJson created(rapidjson::kObjectType);
        created.AddMember("_class", "attributedString", allocator);
        YLHostJsonWrite::set(layer, "attributedString", std::move(created), allocator);
        // Looked up again because the created value was moved into the layer; the edits below must
        // reach the stored object.
        attributed = const_cast<YLHostJson*>(YLHostJsonRead::member(layer, "attributedString"));
    }
    YLHostJsonWrite::setString(attributed, "string", text, allocator);
    // Fetched after the string is set, since adding a missing key can move the object's members in
    // memory and leave an earlier pointer stale. Without runs none is made, and the layer keeps
    // only its text.
    auto* runs = const_cast<YLHostJson*>(YLHostJsonRead::member(attributed, "attributes"));
    if (runs && runs->IsArray() && runs->Size() > 0) {
        // One run over the whole text, with the first run's attributes.
        while (runs->Size() > 1)
            runs->PopBack();
        YLHostJson& run = (*runs)[0];
        YLHostJsonWrite::setNumber(&run, "location", 0, allocator);
        // Counted in UTF-16 units, like the file's locations, so a character outside the basic
        // plane counts as 2.
        YLHostJsonWrite::setNumber(&run, "length", text.size(), allocator);
    }
}

QVariantMap MSTextLayer::attributedStringTree() const
{
    const QString text = stringValue();
    QVariantList runs;
    const YLHostJsonView list = json()["attributedString"]["attributes"];
    for (int i = 0; i < list.size(); ++i) {
        const YLHostJsonView run = list.at(i);
        const YLHostJsonView attributes = run["attributes"];
        // Runs reaching past the text are cut to it. With 5 units of text, location 3 and length
        // 10 give length 2; location 9 becomes 5 with length 0. Clamping the location first keeps
        // the upper bound for the length from going negative, which std::clamp requires.
        const qint64 location = std::clamp<qint64>(run["location"].toInteger(0), 0, text.size());
        const qint64 length = std::clamp<qint64>(run["length"].toInteger(0), 0, text.size() - location);

        QVariantMap entry;
        entry.insert(QStringLiteral("text"), text.mid(location, length));
        entry.insert(QStringLiteral("location"), location);
        entry.insert(QStringLiteral("length"), length);

        const YLHostJsonView font = attributes["MSAttributedStringFontAttribute"]["attributes"];
        const QString postScriptName = font["name"].toString();
        QVariantMap fontAttributes;
        fontAttributes.insert(QStringLiteral("NSFontNameAttribute"), postScriptName);
        fontAttributes.insert(QStringLiteral("NSFontSizeAttribute"), font["size"].toDouble(12));
        QVariantMap nsFont;
        nsFont.insert(QStringLiteral("name"), postScriptName);
        nsFont.insert(QStringLiteral("family"), familyForPostScriptName(postScriptName));
        nsFont.insert(QStringLiteral("attributes"), fontAttributes);
        entry.insert(QStringLiteral("NSFont"), nsFont);

        // The remaining paragraph keys pass through under the file's names; only the class marker
        // goes, and a missing alignment is filled in as 0, so readers find it in each run.
        QVariantMap paragraph = attributes["paragraphStyle"].toVariant().toMap();
        paragraph.remove(QStringLiteral("_class"));
        if (!paragraph.contains(QStringLiteral("alignment")))
            paragraph.insert(QStringLiteral("alignment"), 0);
        entry.insert(QStringLiteral("NSParagraphStyle"), QVariantMap{{QStringLiteral("style"), paragraph}});

        const YLHostJsonView colorJson = attributes["MSAttributedStringColorAttribute"];
        // A run without a colour gets no colour entry; the text style's colour is not filled in
        // here, unlike in textColor().
        if (colorJson.isObject()) {
            const MSColor color = MSColor::fromJson(colorJson);
            QVariantMap colorEntry{{QStringLiteral("value"), hexColor(color)}};
            if (!color.swatchID().isEmpty())
                colorEntry.insert(QStringLiteral("swatchID"), color.swatchID());
            entry.insert(QStringLiteral("MSAttributedStringColorAttribute"), colorEntry);
        }
        // These three test for presence, not value, so a stored 0 is reported while an absent key
        // stays out of the tree.
        if (attributes.contains("kerning"))
            entry.insert(QStringLiteral("NSKern"), attributes["kerning"].toDouble());
        if (attributes.contains("underlineStyle"))
            entry.insert(QStringLiteral("NSUnderline"), attributes["underlineStyle"].toInteger());
        if (attributes.contains("strikethroughStyle"))
            entry.insert(QStringLiteral("NSStrikethrough"), attributes["strikethroughStyle"].toInteger());
        runs.append(entry);
    }
    return {{QStringLiteral("attributes"), runs}};
}

QString MSTextLayer::fontPostScriptName() const
{
    const QString fromRun =
        firstRunAttributes(json())["MSAttributedStringFontAttribute"]["attributes"]["name"].toString();
    if (!fromRun.isEmpty())
        return fromRun;
    return styleAttributes(json())["MSAttributedStringFontAttribute"]["attributes"]["name"].toString();
}

double MSTextLayer::fontSize() const
{
    const YLHostJsonView fromRun = firstRunAttributes(json())["MSAttributedStringFontAttribute"]["attributes"]["size"];
    // Judged by type rather than by value, so a size stored in the run wins whatever it is; 12 is
    // used only when the style has no number either.
    if (fromRun.isNumber())
        return fromRun.toDouble();
    return styleAttributes(json())["MSAttributedStringFontAttribute"]["attributes"]["size"].toDouble(12);
}

MSColor MSTextLayer::textColor() const
{
    const YLHostJsonView fromRun = firstRunAttributes(json())["MSAttributedStringColorAttribute"];
    if (fromRun.isObject())
        return MSColor::fromJson(fromRun);
    const YLHostJsonView fromStyle = textStyleColorAttribute();
    // Opaque black when neither the run nor the style has a colour object.
    return fromStyle.isObject() ? MSColor::fromJson(fromStyle) : MSColor(0, 0, 0, 1);
}

double MSTextLayer::lineHeight() const
{
    YLHostJsonView paragraph = firstRunAttributes(json())["paragraphStyle"];
    // The fallback is for the paragraph style as a whole: a run that has one without line heights
    // answers 0, and the text style is not asked.
    if (!paragraph.isObject())
        paragraph = styleAttributes(json())["paragraphStyle"];
    const YLHostJsonView minimum = paragraph["minimumLineHeight"];
    const YLHostJsonView maximum = paragraph["maximumLineHeight"];
    // Minimum 20 and maximum 20 give 20; 20 and 24 leave a range, so the height is not fixed and
    // the answer is 0.
    if (minimum.isNumber() && maximum.isNumber() && minimum.toDouble() == maximum.toDouble())
        return maximum.toDouble();
    return 0;
}

YLHostJsonView MSTextLayer::textStyleColorAttribute() const
{
    return styleAttributes(json())["MSAttributedStringColorAttribute"];
}

QString MSTextLayer::familyForPostScriptName(const QString& postScriptName)
{
    // A name without a hyphen comes back whole, and an empty one stays empty.
    return postScriptName.section(u'-', 0, 0);
}

namespace {

YLHostJson colorValue(const MSColor& color, YLHostJsonAllocator& allocator)
{
    YLHostJson value(rapidjson::kObjectType);
    value.AddMember("_class", "color", allocator);
    YLHostJsonWrite::setNumber(&value, "alpha", color.alpha(), allocator);
    YLHostJsonWrite::setNumber(&value, "blue", color.blue(), allocator);
    YLHostJsonWrite::setNumber(&value, "green", color.green(), allocator);
    YLHostJsonWrite::setNumber(&value, "red", color.red(), allocator);
    if (!color.swatchID().isEmpty())
        YLHostJsonWrite::setString(&value, "swatchID", color.swatchID(), allocator);
    return value;
}

// The object under `key`, made when missing or not an object.
YLHostJson* objectMember(YLHostJson* object, const char* key, const char* fileClass, YLHostJsonAllocator& allocator)
{
    auto* found = const_cast<YLHostJson*>(YLHostJsonRead::member(object, key));
    if (found && found->IsObject())
        return found;
    YLHostJson created(rapidjson::kObjectType);
    // StringRef keeps the pointer without copying, so the class name must outlive the document;
    // the callers pass literals.
    if (fileClass)
        created.AddMember("_class", rapidjson::StringRef(fileClass), allocator);
    YLHostJsonWrite::set(object, key, std::move(created), allocator);
    // The created value is empty after the move, so the caller gets the stored one, ready to be
    // edited in place.
    return const_cast<YLHostJson*>(YLHostJsonRead::member(object, key));
}

} // namespace

void MSTextLayer::setTextColor(const MSColor& color)
{
    if (!m_json || !m_storage)
        return;
    YLHostJsonAllocator& allocator = m_storage->allocator();
    auto* layer = static_cast<YLHostJson*>(m_json);
    auto* runs =
        const_cast<YLHostJson*>(static_cast<const YLHostJson*>(json()["attributedString"]["attributes"].raw()));
    if (runs && runs->IsArray()) {
        for (YLHostJson& run : runs->GetArray()) {
            if (!run.IsObject())
                continue;
            YLHostJson* attributes = objectMember(&run, "attributes", nullptr, allocator);
            // A fresh value for each run, because rapidjson moves a value when it is inserted and
            // one could not serve several runs.
            YLHostJsonWrite::set(attributes, "MSAttributedStringColorAttribute", colorValue(color, allocator),
                                 allocator);
        }
    }
    // Missing levels are made on the way down, so the colour is stored even for a text without
    // runs, where textColor() falls back to the style.
    YLHostJson* style = objectMember(layer, "style", "style", allocator);
    YLHostJson* textStyle = objectMember(style, "textStyle", "textStyle", allocator);
    YLHostJson* encoded = objectMember(textStyle, "encodedAttributes", nullptr, allocator);
    YLHostJsonWrite::set(encoded, "MSAttributedStringColorAttribute", colorValue(color, allocator), allocator);
}

void MSTextLayer::applyTextStyleToText()
{
    if (!m_json || !m_storage)
        return;
    const auto* encoded = static_cast<const YLHostJson*>(json()["style"]["textStyle"]["encodedAttributes"].raw());
    auto* runs =
        const_cast<YLHostJson*>(static_cast<const YLHostJson*>(json()["attributedString"]["attributes"].raw()));
    // Leaves before the allocator is asked for, so a style without attributes keeps the runs as
    // they are and no edit is counted.
    if (!encoded || !encoded->IsObject() || !runs || !runs->IsArray())
        return;
    YLHostJsonAllocator& allocator = m_storage->allocator();
    for (YLHostJson& run : runs->GetArray()) {
        // The attributes are replaced, not merged: an underline that only the run had is gone
        // afterwards. Location and length stay, so the runs keep their bounds. Each run takes a
        // deep copy, which leaves the style's own attributes in place.
        if (run.IsObject())
            YLHostJsonWrite::set(&run, "attributes", YLHostJsonWrite::deepCopy(*encoded, allocator), allocator);
    }
}
