// Time to turn a library document into its design-system resources, beside the time to load it, in
// one run: the shared objects are gathered and parsed, every symbol is exported as SVG, hashed and
// written to a file, and the four resource lists are serialised as they are sent (no network).
//
//   yalvo-bench-library FILE.sketch [RUNS=3]
//
// Prints "ratio x.xx" (resource time / load time, medians) last.

#include "Application/Common/YLAdapterService.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLSketchVersionHelper.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadFlow.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadParse.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostVersion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Counts
{
    qsizetype colors = 0;
    qsizetype fontStyles = 0;
    qsizetype layerStyles = 0;
    qsizetype components = 0;
    qsizetype images = 0;
    qsizetype bytes = 0;
    double parseMs = 0;
    double imagesMs = 0;
    double listsMs = 0;
};

// What the upload does with a loaded document up to the network.
Counts resources(MSDocument* document, const QString& folder)
{
    Counts counts;
    QElapsedTimer stage;
    stage.start();
    YLLibraryUploadParse parser(document, {});
    parser.setUploadParam({});
    const auto swatches = parser.getSwatchReferences();
    const auto textStyles = parser.getTextStyleReferences();
    const auto layerStyles = parser.getLayerStyleReferences();
    const auto symbols = parser.getSymbolReferences();
    YLLibraryUplaodData data;
    data.color = parser.parseSwatchReferences(swatches, {});
    data.fontStyle = parser.parseFontStyleReferences(textStyles, {});
    data.layerStyle = parser.parseLayerStyleReferences(layerStyles, {});
    data.component = parser.parseSymbolReferences(symbols, {});
    counts.parseMs = double(stage.nsecsElapsed()) / 1e6;

    stage.restart();
    const std::atomic<bool> cancelled = false;
    // As the upload does with its own copy of the library, which no one else reads: its layers are drawn.
    const QStringList files = YLLibraryUploadFlow::sliceSymbolImages(
        data.component, document,
        [](const std::shared_ptr<MSLayer>& layer, MSDocument* document) {
            YLAdapterService bridge;
            return bridge.layerExporter(layer, document, QStringLiteral("svg"), {1.0}, false, {});
        },
        folder, cancelled, nullptr);
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (files.at(i).isEmpty())
            continue;
        ++counts.images;
        data.component[i]->URL = QStringLiteral("/files/") + QFileInfo(files.at(i)).fileName();
        data.component[i]->svgURL = data.component[i]->URL;
    }
    counts.imagesMs = double(stage.nsecsElapsed()) / 1e6;
    stage.restart();
    const QJsonObject lists = data.toJson();
    for (const QString& type : {QStringLiteral("component"), QStringLiteral("color"), QStringLiteral("fontStyle"),
                                QStringLiteral("layerStyle")}) {
        QJsonArray list = lists.value(type).toArray();
        if (type == QLatin1String("fontStyle"))
            list = YLLibraryUploadFlow::fontStyleResources(list);
        else if (type == QLatin1String("layerStyle"))
            list = YLLibraryUploadFlow::layerStyleResources(list);
        counts.bytes += QJsonDocument(QJsonObject{{QStringLiteral("resources"), list},
                                                  {QStringLiteral("version"), QStringLiteral("1.0.0")}})
                            .toJson(QJsonDocument::Compact)
                            .size();
    }
    counts.listsMs = double(stage.nsecsElapsed()) / 1e6;
    counts.colors = data.color.size();
    counts.fontStyles = data.fontStyle.size();
    counts.layerStyles = data.layerStyle.size();
    counts.components = data.component.size();
    return counts;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // The plug-in compares with the running host's version, as start-up sets it (YL_HOST_APP_VERSION chooses
    // it): without it colours are skipped as on hosts without swatches, and shadows take the older code.
    YLSketchVersionHelper::instance().setCurrentVersion(YLSketchVersion(YLHostVersion::currentText()));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        err << "usage: yalvo-bench-library FILE.sketch [RUNS=3]\n";
        return 2;
    }
    const QString file = arguments[1];
    const int runs = arguments.size() > 2 ? std::max(1, arguments[2].toInt()) : 3;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        err << "yalvo-bench-library: no temporary folder\n";
        return 1;
    }

    std::vector<double> loads;
    std::vector<double> parses;
    Counts counts;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        YLHostReadError error;
        auto document = MSDocument::readFromFile(file, &error);
        loads.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!document) {
            err << "yalvo-bench-library: " << error.message << '\n';
            return 1;
        }
        // Each upload writes its images into a folder of its own, removed after it (untimed).
        const QString images = QDir(folder.path()).filePath(QString::number(i));
        timer.restart();
        counts = resources(document.get(), images);
        parses.push_back(double(timer.nsecsElapsed()) / 1e6);
        QDir(images).removeRecursively();
    }
    const double loadMs = median(loads);
    const double parseMs = median(parses);
    out << "file " << file << '\n';
    out << "colors " << counts.colors << " text_styles " << counts.fontStyles << " layer_styles " << counts.layerStyles
        << " components " << counts.components << " images " << counts.images << " json_bytes " << counts.bytes << '\n';
    out << "load_ms " << QString::number(loadMs, 'f', 1) << '\n';
    out << "resources_ms " << QString::number(parseMs, 'f', 1) << " (last run: parse "
        << QString::number(counts.parseMs, 'f', 1) << ", images " << QString::number(counts.imagesMs, 'f', 1)
        << ", lists " << QString::number(counts.listsMs, 'f', 1) << ")\n";
    out << "ratio " << QString::number(loadMs > 0 ? parseMs / loadMs : 0, 'f', 2) << '\n';
    return 0;
}
