#include "shell/YLHostCommandLine.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    // The command line needs no display.
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (YLHostCommandLine::handles(arguments) || arguments.isEmpty()) return YLHostCommandLine::run(arguments, out, err);
    err << "yalvo-host: unknown command \"" << arguments.first() << "\"\n" << YLHostCommandLine::usage();
    return 2;
}
