#pragma once

#include "Application/Common/YLColorHelper.h"

#include <QString>
#include <QVariantMap>

// What the item views show of a resource record, worked out without widgets.
class YLAssetItemFormat
{
public:
    // The colour text of a colour record: its "value", or the first gradient stop's.
    static QString colorText(const QVariantMap& record);
    // The colour read from a colour text; an unreadable text gives transparent black.
    static YLColorHelper colorHelper(const QString& text);
    // "RGBA" → "HEXA" → "HSLA" → "RGBA".
    static QString nextColorMode(const QString& mode);
    static int colorModeNotation(const QString& mode);

    // The weight's name on the 0-15 scale; "Black" outside it.
    static QString weightName(qint64 weight);
    // Whole points of the sample, at most 48.
    static int displaySize(const QVariantMap& record);
    // "family - weight - size - colour - [line height: n - ]alignment".
    static QString fontSummary(const QVariantMap& record, const QString& lineHeightLabel);
    // Qt alignment for an alignment text; unknown texts align left.
    static Qt::Alignment alignment(const QString& text);

    // A tooltip that shows the text as it stands, never as markup.
    static QString plainToolTip(const QString& text);

    // The thumbnail's address: "thumbURL", or "URL" when that is missing or empty.
    static QString thumbAddress(const QVariantMap& record);
};
