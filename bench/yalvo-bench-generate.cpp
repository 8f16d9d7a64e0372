// Scales a document up for the load benchmark: copies of every page's layers, with fresh object ids,
// on new pages, until the document's JSON reaches the size asked for. With --wide-artboard it also adds
// a page with one artboard over 10000 points wide (below the upload's 20000-point question): the first
// artboard with copies of its layers side by side, for the benchmarks of huge artboards.
//
//   yalvo-bench-generate SOURCE.sketch OUT.sketch [MEGABYTES=100] [--wide-artboard]

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first artboard of the document, widened past 10000 points by copies of its layers, on a page of its own.
bool addWideArtboard(MSDocumentData& data)
{
    for (const auto& page : data.pages()) {
        for (const MSLayerPtr& layer : page->layers()) {
            const auto* artboard = dynamic_cast<const MSLayerGroup*>(layer.get());
            if (!artboard || !artboard->isCanvasFrame() || dynamic_cast<const MSSymbolMaster*>(artboard))
                continue;
            const QRectF frame = artboard->frame().rect();
            if (frame.width() < 1)
                continue;
            const int copies = int(std::floor(10000 / frame.width())) + 1;
            auto wide = std::dynamic_pointer_cast<MSLayerGroup>(layer->duplicate(true));
            const auto target = data.addPage(u"Wide artboard"_s);
            wide = std::dynamic_pointer_cast<MSLayerGroup>(target->addLayer(wide));
            for (int copy = 1; copy < copies; ++copy) {
                for (const MSLayerPtr& child : artboard->layers()) {
                    const MSLayerPtr moved = wide->addLayer(child->duplicate(true));
                    moved->setFrame(moved->frame().rect().translated(copy * frame.width(), 0));
                }
            }
            wide->setFrame(QRectF(frame.topLeft(), QSizeF(copies * frame.width(), frame.height())));
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    QStringList arguments = application.arguments();
    const bool wideArtboard = arguments.removeAll(u"--wide-artboard"_s) > 0;
    if (arguments.size() < 3) {
        err << "usage: yalvo-bench-generate SOURCE.sketch OUT.sketch [MEGABYTES=100] [--wide-artboard]\n";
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
    if (wideArtboard && !addWideArtboard(*data)) {
        err << "yalvo-bench-generate: the document has no artboard to widen\n";
        return 1;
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
