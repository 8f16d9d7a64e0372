#pragma once

#include <QStringList>
#include <QTextStream>

// The command-line face of yalvo-host: `list` and `dump` of a document, for scripts and benchmarks.
class YLHostCommandLine
{
public:
    // Whether the arguments (without the program name) name a command of this face.
    static bool handles(const QStringList& arguments);
    // Runs the command; returns the process exit code. Output and errors go to the given streams.
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
    static QString usage();
};
