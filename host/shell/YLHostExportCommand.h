#pragma once

#include <QStringList>
#include <QTextStream>

// `yalvo-host export artboards|slices|layers FILE [--formats png,svg] [--scales 1,2] [--output DIR]
// [--items ID,...]`: renders a document's artboards and frames, slices, or layers with export formats into
// image files, as the host's own command-line tool does.
//
// Without --formats and --scales, slices and layers use their own export formats (artboards: PNG at 1x).
// Files are named after the layer, with "@2x" and the like for scales other than 1; "/" in a name makes
// folders. Layers that would share a file name get a number ("Card 2.png"); nothing written in one run is
// overwritten. A file that cannot be written makes the command fail (exit 1). Text needs the font database, so the
// caller runs this inside a GUI application (offscreen).
class YLHostExportCommand
{
public:
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
    static QString usage();
};
