/*
 * Reads a document file and prints it as a list or as JSON, or hands over to the export command.
 * handles() tells whether the arguments belong here and run() carries them out, with results going
 * to out and warnings and errors to err. For list and dump the exit code is 0 on success, 1 when
 * the file cannot be read and 2 for wrong usage.
 */
#include "shell/YLHostCommandLine.h"

#include "shell/YLHostExportCommand.h"

#include "model/MSArtboardGroup.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostVersion.h"

#include <QFile>

#include <cstdio>

namespace {

const QStringList kCommands = {QStringLiteral("list"), QStringLiteral("dump"), QStringLiteral("export")};

// Names may hold tabs or line breaks; one object stays on one line.
QString oneLine(QString text)
{
    text.replace(u'\t', u' ');
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

QString containerKind(const MSLayer& layer)
{
    // Asked first, so that a symbol master that also counts as an artboard group is still listed
    // as a symbol.
    if (dynamic_cast<const MSSymbolMaster*>(&layer))
        return QStringLiteral("symbol");
    if (dynamic_cast<const MSArtboardGroup*>(&layer))
        return QStringLiteral("artboard");
    if (auto* group = dynamic_cast<const MSLayerGroup*>(&layer); group && group->isCanvasFrame()) {
        // The class name used in the file is asked before the behaviour, so a frame stored as an
        // artboard is listed as one whatever its groupBehavior().
        if (layer.fileClass() == QLatin1String("artboard"))
            return QStringLiteral("artboard");
        return group->groupBehavior() == 2 ? QStringLiteral("graphic") : QStringLiteral("frame");
    }
    // An empty kind tells list() to leave the layer out.
    return {};
}

void list(const MSDocument& document, QTextStream& out)
{
    auto line = [&out](const QString& kind, const QString& id, const QString& name) {
        out << kind << '\t' << id << '\t' << oneLine(name) << '\n';
    };
    MSDocumentData* data = document.documentData();
    for (const std::shared_ptr<MSPage>& page : data->pages()) {
        line(QStringLiteral("page"), page->objectID(), page->name());
        // Only direct children of the page are looked at; containers deeper down get no line.
        for (const MSLayerPtr& layer : page->layers()) {
            const QString kind = containerKind(*layer);
            if (!kind.isEmpty())
                line(kind, layer->objectID(), layer->name());
        }
    }
    for (const MSSharedStyle& style : data->layerStyles())
        line(QStringLiteral("layer-style"), style.objectID(), style.name());
    for (const MSSharedStyle& style : data->layerTextStyles())
        line(QStringLiteral("text-style"), style.objectID(), style.name());
    for (const MSSwatch& swatch : data->allSwatches())
        line(QStringLiteral("swatch"), swatch.objectID(), swatch.name());
    for (const MSForeignSymbol& foreign : data->foreignSymbols()) {
        // An entry without a symbol master has no id or name to print and is passed over.
        if (foreign.symbolMaster())
            line(QStringLiteral("foreign-symbol"), foreign.symbolMaster()->objectID(), foreign.symbolMaster()->name());
    }
}

} // namespace

// Only the first argument decides, so a file path before the command is not recognised. An empty
// list is not handled either, though run() would answer it with the usage text.
bool YLHostCommandLine::handles(const QStringList& arguments)
{
    return !arguments.isEmpty() &&
           (kCommands.contains(arguments.first()) || arguments.first() == QLatin1String("--help"));
}

QString YLHostCommandLine::usage()
{
    // The numbers decide which text goes where: %2 stands first but takes the second argument.
    // Both are filled in one pass, so a percent sign in the export usage is not taken for a place
    // to fill.
    return QStringLiteral("usage: yalvo-host list FILE.sketch        pages, artboards/frames, symbols, shared styles "
                          "and swatches, one a line:\n"
                          "                                          kind<TAB>object id<TAB>name\n"
                          "       yalvo-host dump [--pretty] FILE.sketch   the document as JSON\n"
                          "%2"
                          "The host version comes from YL_HOST_APP_VERSION (default %1).\n")
        .arg(QLatin1String(YLHostVersion::kDefault), YLHostExportCommand::usage());
}

int YLHostCommandLine::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help")) {
        out << usage();
        // Help that was asked for is a success; a missing command is wrong usage, though both
        // print the same text.
        return arguments.isEmpty() ? 2 : 0;
    }
    const QString command = arguments.first();
    // Export gets the whole list, its own name included, and must branch off before the check for
    // a single file below.
    if (command == QLatin1String("export"))
        return YLHostExportCommand::run(arguments, out, err);
    QStringList rest = arguments.mid(1);
    // The option is taken out wherever it stands, before or after the file, so exactly one
    // argument, the path, must be left.
    const bool pretty = rest.removeAll(QStringLiteral("--pretty")) > 0;
    if (rest.size() != 1) {
        err << usage();
        return 2;
    }
    YLHostReadError error;
    std::unique_ptr<MSDocument> document = MSDocument::readFromFile(rest.first(), &error);
    if (!document) {
        err << "yalvo-host: " << error.message << '\n';
        return 1;
    }
    // Warnings do not stop the command, and they go to err so that a program reading the output
    // does not meet them.
    for (const QString& warning : document->warnings())
        err << "yalvo-host: warning: " << warning << '\n';
    // Any command other than list is treated as a dump from here on, which relies on the caller
    // having asked handles() first.
    if (command == QLatin1String("list")) {
        list(*document, out);
    } else {
        // The JSON bypasses this stream, so text still waiting in it has to be written first to
        // keep the order.
        out.flush();
        // Written as bytes: the dump can be large, and it is UTF-8 already.
        const QByteArray json = document->documentData()->dumpJSON(pretty);
        QFile stdoutFile;
        // QFile does not close a handle it is given unless told to, so stdout stays open for later
        // output.
        if (stdoutFile.open(stdout, QIODevice::WriteOnly)) {
            stdoutFile.write(json);
            stdoutFile.write("\n");
        }
    }
    return 0;
}
