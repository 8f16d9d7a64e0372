#include "shell/YLHostCommandLine.h"
#include "shell/YLHostDesktop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("export")) {
        // Exports draw text, which needs the font database of a GUI application, but never a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return YLHostCommandLine::run(arguments, out, err);
    }
    if (YLHostCommandLine::handles(arguments)) {
        // The command line needs no display.
        QCoreApplication application(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return YLHostCommandLine::run(arguments, out, err);
    }
    // Anything else is the desktop: options and the documents to open.
    if (!arguments.isEmpty() && !arguments.first().startsWith(QLatin1Char('-')) &&
        !arguments.first().endsWith(QLatin1String(".sketch"), Qt::CaseInsensitive)) {
        QTextStream err(stderr);
        err << "yalvo-host: unknown command \"" << arguments.first() << "\"\n"
            << YLHostCommandLine::usage() << YLHostDesktop::usage();
        return 2;
    }
    QApplication application(argc, argv);
    return YLHostDesktop::run(arguments);
}
