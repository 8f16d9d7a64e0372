#pragma once

#include <QString>

// The well-known document fonts: the installed family that stands in for each, and the font's own
// line metrics. The model answers line heights from it; the renderer picks fonts from it.
namespace YLHostFontTable {

struct Metrics
{
    double ascent = 0;  // in ems
    double descent = 0; // in ems, positive
    double leading = 0; // in ems
};

struct KnownFont
{
    const char* prefix; // the PostScript family part, compared case-insensitively
    const char* family; // the installed family that draws it
    Metrics metrics;
};

// The family every unknown name falls back to, and the fixed fallback for CJK characters.
inline constexpr char SansFamily[] = "Liberation Sans";
inline constexpr char CjkFamily[] = "Noto Sans CJK SC";

// The entry for a PostScript name ("Helvetica-Bold"), or null for a font the table does not know.
const KnownFont* find(const QString& postScriptName);
// The line metrics of the document's font; the fallback's own for an unknown one.
Metrics metricsForPostScriptName(const QString& postScriptName);
// The natural line height in points: ascent, descent and leading each rounded to whole points.
double defaultLineHeight(const QString& postScriptName, double pointSize);

} // namespace YLHostFontTable
