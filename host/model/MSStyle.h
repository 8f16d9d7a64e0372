#pragma once

#include "model/MSGraphicsContextSettings.h"
#include "model/MSStyleBlur.h"
#include "model/MSStyleBorder.h"
#include "model/MSStyleBorderOptions.h"
#include "model/MSStyleFill.h"
#include "model/MSStylePart.h"
#include "model/MSStyleShadow.h"
#include "model/MSTextStyle.h"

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

    // A new empty style of no document, in the running host's form (a blur list and one shadow list
    // from 2025.1.1; a single blur and separate inner shadows before).
    static MSStyle create();
    // A deep copy of no document, with a fresh object id.
    MSStyle copy() const;

    // Writers: each gives the style copies of the parts.
    void setFills(const QList<MSStyleFill>& fills) { writeParts("fills", pointers(fills)); }
    void setBorders(const QList<MSStyleBorder>& borders) { writeParts("borders", pointers(borders)); }
    void setBorderOptions(const MSStyleBorderOptions& options) { writePart("borderOptions", options); }
    void setContextSettings(const MSGraphicsContextSettings& settings) { writePart("contextSettings", settings); }
    void setStartMarkerType(int type) { writeNumber("startMarkerType", type); }
    void setEndMarkerType(int type) { writeNumber("endMarkerType", type); }
    // Older hosts: the drop shadows (the inner shadows stay), and the inner shadows in their own list.
    void setShadows(const QList<MSStyleShadow>& shadows);
    void setInnerShadows(const QList<MSStyleShadow>& shadows);
    // Newer hosts: the one list of every shadow, each flagged by isInnerShadow(); replaces both lists.
    void setDropShadows(const QList<MSStyleShadow>& shadows);
    // Older hosts: the single blur. Newer hosts: the blur list. Each replaces the other's key.
    void setBlur(const MSStyleBlur& blur);
    void setBlurs(const QList<MSStyleBlur>& blurs);
    void setTextStyle(const MSTextStyle& textStyle) { writePart("textStyle", textStyle); }

private:
    void writeShadows(const char* key, const QList<MSStyleShadow>& shadows, std::optional<bool> flag);
};
