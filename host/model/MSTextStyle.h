#pragma once

#include "model/MSStylePart.h"

#include <QVariantMap>

// The text style of a style: the attributes the whole text of a text layer takes.
class MSTextStyle : public MSStylePart
{
public:
    using MSStylePart::MSStylePart;
    QString className() const override;

    // A new text style of no document from the platform's attribute dictionary:
    // "NSFont" {"NSFontNameAttribute": PostScript name, "NSFontSizeAttribute": points},
    // "NSColor" (QColor), "NSParagraphStyle" {"alignment", "minimumLineHeight", "maximumLineHeight",
    // "paragraphSpacing"}, "NSKern", "NSUnderline", "NSStrikethrough",
    // "MSAttributedStringTextTransformAttribute". Keys left out are left out of the style.
    static MSTextStyle styleWithAttributes(const QVariantMap& attributes);
};
