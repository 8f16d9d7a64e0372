#pragma once

#include "model/MSColor.h"
#include "model/MSGraphicsContextSettings.h"
#include "model/MSStylePart.h"

// A drop shadow or an inner shadow. Files before 2025 keep inner shadows in their own list; newer ones
// keep one list with "isInnerShadow" on each entry. The class name follows the kind.
class MSStyleShadow : public MSStylePart
{
public:
    MSStyleShadow() = default;
    MSStyleShadow(const std::shared_ptr<YLHostDocumentStorage>& storage, const void* json, bool fromInnerList = false)
        : MSStylePart(storage, json), m_fromInnerList(fromInnerList)
    {
    }

    QString className() const override
    {
        return isInnerShadow() ? QStringLiteral("MSStyleInnerShadow") : QStringLiteral("MSStyleShadow");
    }
    bool isInnerShadow() const { return m_fromInnerList || json()["isInnerShadow"].toBool(false); }
    double offsetX() const { return json()["offsetX"].toDouble(); }
    double offsetY() const { return json()["offsetY"].toDouble(); }
    double blurRadius() const { return json()["blurRadius"].toDouble(); }
    double spread() const { return json()["spread"].toDouble(); }
    MSColor color() const { return MSColor::fromJson(json()["color"]); }
    MSGraphicsContextSettings contextSettings() const { return part<MSGraphicsContextSettings>("contextSettings"); }

    void setOffsetX(double offset) { writeNumber("offsetX", offset); }
    void setOffsetY(double offset) { writeNumber("offsetY", offset); }
    void setBlurRadius(double radius) { writeNumber("blurRadius", radius); }
    void setSpread(double spread) { writeNumber("spread", spread); }
    void setColor(const MSColor& color) { writeColor("color", color); }
    // The flag of newer hosts' one shadow list.
    void setIsInnerShadow(bool inner)
    {
        writeBool("isInnerShadow", inner);
        m_fromInnerList = m_fromInnerList && inner;
    }

    // A new drop shadow (black at 50 %, 0/2 offset, blur 4), or inner shadow (MSStyleInnerShadow), of no
    // document, switched on.
    static MSStyleShadow create(bool inner = false);

private:
    MSStyleShadow(const QJsonObject& json, bool fromInnerList)
        : MSStylePart(json, Detached{}), m_fromInnerList(fromInnerList)
    {
    }

    bool m_fromInnerList = false;
};
