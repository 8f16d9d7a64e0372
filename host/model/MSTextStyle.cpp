/*
 * Builds the file's JSON form of a text style from a dictionary of platform attributes. Font,
 * colour, paragraph and numeric attributes are each translated into the encoded attributes, which
 * are then wrapped in a style object that belongs to no document.
 */
#include "model/MSTextStyle.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace {

QJsonObject colorJson(const QColor& color)
{
    return QJsonObject{{u"_class"_s, u"color"_s},
                       {u"alpha"_s, color.alphaF()},
                       {u"blue"_s, color.blueF()},
                       {u"green"_s, color.greenF()},
                       {u"red"_s, color.redF()}};
}

} // namespace

QString MSTextStyle::className() const
{
    return u"MSTextStyle"_s;
}

MSTextStyle MSTextStyle::styleWithAttributes(const QVariantMap& attributes)
{
    QJsonObject encoded{{u"textStyleVerticalAlignmentKey"_s, 0}};
    const QVariantMap font = attributes.value(u"NSFont"_s).toMap();
    if (!font.isEmpty()) {
        encoded.insert(
            u"MSAttributedStringFontAttribute"_s,
            QJsonObject{{u"_class"_s, u"fontDescriptor"_s},
                        {u"attributes"_s, QJsonObject{{u"name"_s, font.value(u"NSFontNameAttribute"_s).toString()},
                                                      {u"size"_s, font.value(u"NSFontSizeAttribute"_s).toDouble()}}}});
    }
    const QVariant color = attributes.value(u"NSColor"_s);
    // An invalid QColor still has channel values, so without this test it would be written as if
    // it were a real colour.
    if (color.canConvert<QColor>() && color.value<QColor>().isValid())
        encoded.insert(u"MSAttributedStringColorAttribute"_s, colorJson(color.value<QColor>()));
    QJsonObject paragraph{{u"_class"_s, u"paragraphStyle"_s}};
    const QVariantMap paragraphKeys = attributes.value(u"NSParagraphStyle"_s).toMap();
    // Keys are copied unchanged, so they must already be the file's names, such as
    // "minimumLineHeight". Without any, the paragraph style is still written, holding only its
    // class.
    for (auto it = paragraphKeys.cbegin(); it != paragraphKeys.cend(); ++it)
        paragraph.insert(it.key(), QJsonValue::fromVariant(it.value()));
    encoded.insert(u"paragraphStyle"_s, paragraph);
    const std::pair<const char*, const char*> numbers[] = {
        {"NSKern", "kerning"},
        {"NSUnderline", "underlineStyle"},
        {"NSStrikethrough", "strikethroughStyle"},
        {"MSAttributedStringTextTransformAttribute", "MSAttributedStringTextTransformAttribute"}};
    // Presence decides, not value: a kerning of 0 is written as 0, while a missing one adds no
    // key.
    for (const auto& [attribute, key] : numbers) {
        const QString name = QString::fromLatin1(attribute);
        if (attributes.contains(name))
            encoded.insert(QString::fromLatin1(key), attributes.value(name).toDouble());
    }
    return MSTextStyle(
        QJsonObject{{u"_class"_s, u"textStyle"_s}, {u"encodedAttributes"_s, encoded}, {u"verticalAlignment"_s, 0}},
        Detached{});
}
