#pragma once

#include "model/MSModelObject.h"

#include <QColor>

// A colour with components from 0 to 1, and the swatch it refers to (if any).
class MSColor : public MSModelObject
{
public:
    MSColor() = default;
    MSColor(double red, double green, double blue, double alpha)
        : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha)
    {
    }
    static MSColor colorWithRed(double red, double green, double blue, double alpha)
    {
        return MSColor(red, green, blue, alpha);
    }
    // Reads a file colour object {"red", "green", "blue", "alpha", "swatchID"}; missing parts are 0 (alpha 1).
    static MSColor fromJson(const YLHostJsonView& color);

    QString className() const override { return QStringLiteral("MSColor"); }

    double red() const { return m_red; }
    double green() const { return m_green; }
    double blue() const { return m_blue; }
    double alpha() const { return m_alpha; }
    // The swatch this colour comes from, "" when none.
    QString swatchID() const { return m_swatchID; }
    void setSwatchID(const QString& swatchID) { m_swatchID = swatchID; }
    QColor toQColor() const;

    bool operator==(const MSColor& other) const
    {
        return m_red == other.m_red && m_green == other.m_green && m_blue == other.m_blue && m_alpha == other.m_alpha &&
               m_swatchID == other.m_swatchID;
    }

private:
    double m_red = 0;
    double m_green = 0;
    double m_blue = 0;
    double m_alpha = 1;
    QString m_swatchID;
};
