/*
 * Reads colours from file JSON and converts them for Qt; components are stored as read and clamped
 * only in toQColor, where 1.2 becomes 1 and -0.1 becomes 0.
 */
#include "model/MSColor.h"

#include <algorithm>

MSColor MSColor::fromJson(const YLHostJsonView& color)
{
    MSColor result(color["red"].toDouble(), color["green"].toDouble(), color["blue"].toDouble(),
                   color["alpha"].toDouble(1));
    result.m_swatchID = color["swatchID"].toString();
    return result;
}

QColor MSColor::toQColor() const
{
    auto unit = [](double value) { return std::clamp(value, 0.0, 1.0); };
    return QColor::fromRgbF(float(unit(m_red)), float(unit(m_green)), float(unit(m_blue)), float(unit(m_alpha)));
}
