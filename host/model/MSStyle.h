#pragma once

#include "model/MSGraphicsContextSettings.h"
#include "model/MSStyleBlur.h"
#include "model/MSStyleBorder.h"
#include "model/MSStyleBorderOptions.h"
#include "model/MSStyleFill.h"
#include "model/MSStylePart.h"
#include "model/MSStyleShadow.h"

#include <QList>
#include <QVariantMap>

#include <optional>

// A layer's or shared style's style. Both shapes of the shadow and blur interface are offered from the
// same file data: hosts before 2025.1.1 read shadows()/innerShadows()/blur(), later hosts read
// dropShadows()/blurs().
class MSStyle : public MSStylePart
{
public:
    using MSStylePart::MSStylePart;
    QString className() const override { return QStringLiteral("MSStyle"); }

    QList<MSStyleFill> fills() const;
    QList<MSStyleBorder> borders() const;
    MSStyleBorderOptions borderOptions() const { return part<MSStyleBorderOptions>("borderOptions"); }
    MSGraphicsContextSettings contextSettings() const { return part<MSGraphicsContextSettings>("contextSettings"); }

    // Drop shadows only (inner shadows of a 2025 file's list are left out).
    QList<MSStyleShadow> shadows() const;
    // Inner shadows: the file's own list, then the flagged entries of a 2025 file's shadow list.
    QList<MSStyleShadow> innerShadows() const;
    // The one list of newer hosts: the file's shadows in order, then the old inner-shadow list, each
    // answering isInnerShadow().
    QList<MSStyleShadow> dropShadows() const;

    // The single blur of older hosts: the file's "blur", else the first of its "blurs".
    std::optional<MSStyleBlur> blur() const;
    // The blur list of newer hosts: the file's "blurs", else [blur]; nothing when the style has neither.
    std::optional<QList<MSStyleBlur>> blurs() const;

    // Arrowheads: 0 none, 1 open arrow, 2 filled arrow, 3 line, 4 open circle, 5 filled circle,
    // 6 open square, 7 filled square.
    int startMarkerType() const { return int(json()["startMarkerType"].toInteger(0)); }
    int endMarkerType() const { return int(json()["endMarkerType"].toInteger(0)); }

    // The text style (for text layers and shared text styles), as stored.
    YLHostJsonView textStyle() const { return json()["textStyle"]; }
    bool hasTextStyle() const { return json()["textStyle"].isObject(); }
    // The text style's attributes as the host's dictionary, keyed like one run of
    // MSTextLayer::attributedStringTree: "NSFont" (only when the style names a font),
    // "NSParagraphStyle" {"style": {...}} (only when it has a paragraph style),
    // "MSAttributedStringColorAttribute" {"value": "#rrggbbaa", "red", "green", "blue", "alpha",
    // "swatchID"}, "NSKern", "MSAttributedStringTextTransformAttribute" (each only when stored).
    // Empty without a text style.
    QVariantMap textStyleAttributes() const;
    // 0 top, 1 centre, 2 bottom.
    int textStyleVerticalAlignment() const;
    int windingRule() const { return int(json()["windingRule"].toInteger(1)); }
    double miterLimit() const { return json()["miterLimit"].toDouble(10); }
};
