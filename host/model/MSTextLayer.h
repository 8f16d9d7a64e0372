#pragma once

#include "model/MSColor.h"
#include "model/MSImmutableTextLayer.h"
#include "model/MSStyledLayer.h"

#include <QVariantMap>

// A text layer. Its runs come from the file's "attributedString" (UTF-16 locations, as QString).
// Documents saved by hosts 43-50 keep the text as an archived binary; the model cannot decode it,
// so such a layer answers isTextUnreadable() and an empty text, and the document carries a warning.
class MSTextLayer : public MSStyledLayer
{
public:
    QString className() const override { return QStringLiteral("MSTextLayer"); }

    QString stringValue() const;
    // Replaces the text; the whole text takes the attributes of the first run.
    void setStringValue(const QString& text);
    bool isTextUnreadable() const;

    // The attributed string as the host's dictionary tree: {"attributes": [run, ...]}, each run
    // {"text", "location", "length", "NSFont": {"name", "family", "attributes": {"NSFontNameAttribute",
    // "NSFontSizeAttribute"}}, "NSParagraphStyle": {"style": {"alignment", ...}},
    // "MSAttributedStringColorAttribute": {"value": "#rrggbbaa", "swatchID"}, "NSKern", "NSUnderline",
    // "NSStrikethrough"}. Alignment: 0 left, 1 right, 2 centre, 3 justified, 4 natural.
    QVariantMap attributedStringTree() const;

    // The first run's font (PostScript name) and size, else the text style's.
    QString fontPostScriptName() const;
    double fontSize() const;
    // The first run's colour, else the text style's.
    MSColor textColor() const;
    // The fixed line height (minimum = maximum) of the first run, 0 when the height is automatic.
    double lineHeight() const;
    // 0 auto width, 1 fixed width, 2 fixed size.
    int textBehaviour() const { return int(json()["textBehaviour"].toInteger(0)); }
    // The text style's own colour attribute (with its swatch id), as stored.
    YLHostJsonView textStyleColorAttribute() const;
    // The colour of the whole text and of the text style (main thread).
    void setTextColor(const MSColor& color);
    // Every run of the text takes the style's text style attributes (after the style changed).
    void applyTextStyleToText();

    // The read-only twin, for text layout questions (defaultLineHeight).
    std::shared_ptr<MSImmutableTextLayer> immutableModelObject() const
    {
        return std::make_shared<MSImmutableTextLayer>(*this);
    }

    // The family of a PostScript name as the document names it: the part before the first "-"
    // ("Arial-BoldMT" → "Arial"). The same on every machine, whatever fonts are installed.
    static QString familyForPostScriptName(const QString& postScriptName);

protected:
    using MSStyledLayer::MSStyledLayer;
    friend class YLHostLayerFactory;
};
