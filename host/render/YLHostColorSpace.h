#pragma once

#include <QColorSpace>

// The colour space of a document ("colorSpace": 0 unmanaged, 1 sRGB, 2 Display P3) as the renderer takes
// it. Exports are drawn and written in sRGB: colours of P3 documents are used as stored, unconverted.
class YLHostColorSpace
{
public:
    static YLHostColorSpace colorSpaceForSketchColorSpace(int sketchColorSpace);
    int sketchColorSpace() const { return m_sketchColorSpace; }
    // The colour space handed to the renderer.
    QColorSpace CGColorSpace() const
    {
        return m_sketchColorSpace == 2 ? QColorSpace(QColorSpace::DisplayP3) : QColorSpace(QColorSpace::SRgb);
    }

private:
    int m_sketchColorSpace = 1;
};
