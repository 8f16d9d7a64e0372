#pragma once

#include "model/YLHostFontTable.h"

#include <QFont>
#include <QString>

// Chooses the font that stands in for a document's font, named by its PostScript name.
//
// Text must look the same on every machine, so only the families of the fonts the host installs
// (Liberation, Noto, DejaVu) are used: a well-known family maps to its metric twin, any other name to
// a fixed fallback. Line metrics follow the document's font where it is well known, so that line
// heights and baselines match the designer's machine even though the glyphs come from the twin.
class YLHostFontMapper
{
public:
    using Metrics = YLHostFontTable::Metrics;

    // The font for a PostScript name ("Helvetica-Bold", "PingFangSC-Regular") at a size in points.
    static QFont fontForPostScriptName(const QString& postScriptName, double pointSize);
    // The line metrics of the document's font, in ems.
    static Metrics metricsForPostScriptName(const QString& postScriptName);
    // The natural line height in points: ascent, descent and leading each rounded to whole points.
    static double defaultLineHeight(const QString& postScriptName, double pointSize);
    // The family of installed fonts that draws the name (for tests and messages).
    static QString familyForPostScriptName(const QString& postScriptName);
    // The family every unknown name falls back to.
    static QString fallbackFamily();
};
