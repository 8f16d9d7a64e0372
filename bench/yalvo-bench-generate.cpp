// Scales a document up for the load benchmark: copies of every page's layers, with fresh object ids,
// on new pages, until the document's JSON reaches the size asked for.
//
//   yalvo-bench-generate SOURCE.sketch OUT.sketch [MEGABYTES=100]

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cmath>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3) {
        err << "usage: yalvo-bench-generate SOURCE.sketch OUT.sketch [MEGABYTES=100]\n";
        return 2;
    }
    const double megabytes = arguments.size() > 3 ? arguments[3].toDouble() : 100;
    YLHostReadError error;
    const auto document = MSDocument::readFromFile(arguments[1], &error);
    if (!document) {
        err << "yalvo-bench-generate: " << error.message << '\n';
        return 1;
    }
    MSDocumentData* data = document->documentData();
    const qint64 sourceSize = data->dumpJSON().size();
    const qint64 target = qint64(megabytes * 1024 * 1024);
    const int copies =
        std::max(0, int(std::ceil(double(target - sourceSize) / double(std::max<qint64>(sourceSize, 1)))));

    const auto sourcePages = data->pages();
    for (int copy = 1; copy <= copies; ++copy) {
        for (const auto& source : sourcePages) {
            const auto page = data->addPage(QStringLiteral("%1 (%2)").arg(source->name()).arg(copy));
            for (const MSLayerPtr& layer : source->layers())
                page->addLayer(layer->duplicate(true));
        }
    }
    QString writeError;
    if (!document->writeToFile(arguments[2], &writeError)) {
        err << "yalvo-bench-generate: " << writeError << '\n';
        return 1;
    }
    QTextStream(stdout) << "wrote " << arguments[2] << ": " << data->pages().size() << " pages, "
                        << QString::number(double(data->dumpJSON().size()) / (1024 * 1024), 'f', 1) << " MB of JSON\n";
    return 0;
}
