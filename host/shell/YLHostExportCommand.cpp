/*
 * Renders parts of a Sketch document to image files without opening a window. The arguments are
 * checked in full before the document is read; then the layers of the requested kind are collected
 * and paired with formats into a flat list of jobs. Each job is rendered and written on its own,
 * so one failure is reported and counted while the rest continue. File names come from layer
 * names, and a set of used paths, shared by all jobs of a run, keeps them apart.
 */
#include "shell/YLHostExportCommand.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSExportFormat.h"
#include "model/MSPage.h"
#include "model/MSSliceLayer.h"
#include "model/YLHostSafeName.h"
#include "render/MSExporter.h"
#include "render/MSSelfContainedHighLevelExporter.h"

#include <QDir>
#include <QSaveFile>
#include <QSet>

#include <exception>

namespace {

// One file to write: a layer in a single format. A layer exported as PNG at two scales gives two
// jobs.
struct Job
{
    MSLayerPtr layer;
    MSExportFormat format;
};

// Scale 1 gets no suffix, 2 gives "@2x" and 1.5 gives "@1.5x"; the 'g' format drops trailing
// zeros.
QString scaleSuffix(double scale)
{
    if (qFuzzyCompare(scale, 1.0))
        return {};
    return u'@' + QString::number(scale, 'g', 6) + u'x';
}

// The layer's name as folders and a file name, each part made safe; "" when nothing is left.
QString relativePath(const Job& job)
{
    QString name = job.layer->name();
    // A name set on the format replaces the scale suffix rather than adding to it.
    const QString affix = job.format.name().isEmpty() ? scaleSuffix(job.format.scale()) : job.format.name();
    // Naming schemes: 0 suffix, 1 secondary prefix (before the file name), 2 primary prefix (before the path).
    if (job.format.namingScheme() == 2) {
        name = affix + name;
    } else if (job.format.namingScheme() == 1) {
        // "Icons/Home" with the affix "big-" becomes "Icons/big-Home". Without a slash lastIndexOf
        // gives -1, so the affix lands at position 0.
        const qsizetype slash = name.lastIndexOf(u'/');
        name.insert(slash + 1, affix);
    } else {
        name += affix;
    }
    QStringList parts;
    // Slashes in the name or the affix become folders. Empty parts, and parts for which no safe
    // name exists, drop out.
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (const auto safe = YLHostSafeName::fileName(part.trimmed()))
            parts.append(*safe);
    }
    // With nothing usable left, the object ID names the file, and "layer" if even that gives no
    // safe name.
    if (parts.isEmpty())
        parts.append(YLHostSafeName::fileName(job.layer->objectID()).value_or(QStringLiteral("layer")));
    return parts.join(u'/') + u'.' + job.format.fileFormat();
}

// A path no earlier export of this run took: a clash gets a number before the extension ("Card 2.png"),
// so that layers of one name never overwrite each other. Compared without case, as on file systems
// that ignore it.
QString unusedPath(const QString& path, QSet<QString>& used)
{
    // relativePath always ends in an extension, so the last dot is there to split at. Only names
    // of this run are compared: after "Card.png", a layer giving "card.png" is written as "card
    // 2.png", while files from earlier runs are replaced.
    QString candidate = path;
    const qsizetype dot = path.lastIndexOf(u'.');
    for (int number = 2; used.contains(candidate.toCaseFolded()); ++number)
        candidate = path.left(dot) + u' ' + QString::number(number) + path.mid(dot);
    used.insert(candidate.toCaseFolded());
    return candidate;
}

QList<MSLayerPtr> layersOfKind(const MSDocument& document, const QString& kind)
{
    QList<MSLayerPtr> result;
    for (const std::shared_ptr<MSPage>& page : document.pages()) {
        // Artboards are looked for only directly on a page, and symbol masters are left out
        // although they may pass the artboard test.
        if (kind == QLatin1String("artboards")) {
            for (const MSLayerPtr& layer : page->layers()) {
                if (MSSelfContainedHighLevelExporter::isArtboardLike(*layer) &&
                    !layer->isMemberOfClass(QStringLiteral("MSSymbolMaster")))
                    result.append(layer);
            }
            continue;
        }
        for (const MSLayerPtr& layer : page->allDescendants()) {
            const bool slice = dynamic_cast<const MSSliceLayer*>(layer.get()) != nullptr;
            // Slices count even without export formats, and then get the default format in run.
            // Other layers count only when they have formats of their own.
            if (kind == QLatin1String("slices") ? slice : (!slice && !layer->exportOptions().exportFormats().isEmpty()))
                result.append(layer);
        }
    }
    return result;
}

QStringList listValue(const QString& text)
{
    QStringList items = text.split(u',', Qt::SkipEmptyParts);
    for (QString& item : items)
        item = item.trimmed();
    // Splitting skips only parts that are empty from the start. This removes those that trimming
    // emptied, so "1, ,2" gives two items.
    items.removeAll(QString());
    return items;
}

} // namespace

QString YLHostExportCommand::usage()
{
    return QStringLiteral(
        "       yalvo-host export artboards|slices|layers FILE.sketch [--formats png,jpg,svg] [--scales 1,2]\n"
        "                         [--output DIR] [--items ID,...]\n"
        "                                          renders artboards and frames, slices, or layers with export "
        "formats\n");
}

// Returns 2 for unusable arguments, 1 when the document cannot be read, the output folder cannot
// be made or an export failed, and 0 otherwise.
int YLHostExportCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QString kind;
    QString file;
    QStringList formats;
    QStringList scales;
    QStringList items;
    QString output = QStringLiteral(".");
    // Starts at 1 because the first argument is the command word itself.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Takes the next argument and moves the loop past it. When an option stands last it
        // returns false, and the option falls through to the error branch below.
        auto value = [&](QString* target) {
            if (i + 1 >= arguments.size())
                return false;
            *target = arguments[++i];
            return true;
        };
        QString text;
        if (argument == QLatin1String("--formats") && value(&text)) {
            formats = listValue(text.toLower());
        } else if (argument == QLatin1String("--scales") && value(&text)) {
            scales = listValue(text);
        } else if (argument == QLatin1String("--items") && value(&text)) {
            items = listValue(text);
        } else if (argument == QLatin1String("--output") && value(&text)) {
            output = text;
        } else if (!argument.startsWith(QLatin1String("--")) && kind.isEmpty()) {
            kind = argument;
        } else if (!argument.startsWith(QLatin1String("--")) && file.isEmpty()) {
            file = argument;
        } else {
            err << "yalvo-host: unexpected argument \"" << argument << "\"\n" << usage();
            return 2;
        }
    }
    const QStringList kinds = {QStringLiteral("artboards"), QStringLiteral("slices"), QStringLiteral("layers")};
    if (!kinds.contains(kind) || file.isEmpty()) {
        err << usage();
        return 2;
    }
    for (const QString& format : formats) {
        if (format != QLatin1String("png") && format != QLatin1String("jpg") && format != QLatin1String("svg")) {
            err << "yalvo-host: unsupported format \"" << format << "\" (png, jpg or svg)\n";
            return 2;
        }
    }
    QList<double> scaleValues;
    for (const QString& scale : scales) {
        bool ok = false;
        const double value = scale.toDouble(&ok);
        // !(value > 0) also refuses "nan", which converts without error.
        if (!ok || !(value > 0) || value > 100) {
            err << "yalvo-host: invalid scale \"" << scale << "\"\n";
            return 2;
        }
        scaleValues.append(value);
    }

    YLHostReadError error;
    const std::unique_ptr<MSDocument> document = MSDocument::readFromFile(file, &error);
    if (!document) {
        err << "yalvo-host: " << error.message << '\n';
        return 1;
    }
    for (const QString& warning : document->warnings())
        err << "yalvo-host: warning: " << warning << '\n';

    QList<Job> jobs;
    // An empty set means no filter. IDs that match no layer of the chosen kind are skipped without
    // a message.
    const QSet<QString> wanted(items.cbegin(), items.cend());
    for (const MSLayerPtr& layer : layersOfKind(*document, kind)) {
        if (!wanted.isEmpty() && !wanted.contains(layer->objectID()))
            continue;
        QList<MSExportFormat> layerFormats;
        // The layer's own formats apply only when neither --formats nor --scales is given, and
        // never for artboards. Otherwise each format is combined with each scale: "png,svg" with
        // "1,2" makes four jobs per layer, and a missing list counts as PNG or scale 1.
        if (formats.isEmpty() && scaleValues.isEmpty() && kind != QLatin1String("artboards"))
            layerFormats = layer->exportOptions().exportFormats();
        if (layerFormats.isEmpty()) {
            for (const QString& format : formats.isEmpty() ? QStringList{QStringLiteral("png")} : formats) {
                for (double scale : scaleValues.isEmpty() ? QList<double>{1} : scaleValues)
                    layerFormats.append(MSExportFormat::formatWithScale(scale, QString(), format));
            }
        }
        for (const MSExportFormat& format : layerFormats)
            jobs.append({layer, format});
    }

    const QDir outputDir(output);
    if (!outputDir.exists() && !QDir().mkpath(output)) {
        err << "yalvo-host: cannot create \"" << output << "\"\n";
        return 1;
    }
    int failures = 0;
    MSSelfContainedHighLevelExporter exporter;
    QSet<QString> usedPaths;
    for (const Job& job : jobs) {
        // The path is reserved before rendering, so a failed job keeps its name and the numbering
        // of later files does not depend on failures.
        const QString path = outputDir.filePath(unusedPath(relativePath(job), usedPaths));
        try {
            const QList<MSExportRequest> requests =
                exporter.exportRequestsForLayer(job.layer, std::nullopt, {job.format});
            const QByteArray data =
                MSExporter::exporterForRequest(requests.first(), QColorSpace(QColorSpace::SRgb), exporter.driver())
                    ->data();
            // Slashes in a layer name put the file in subfolders, which may not exist yet.
            const QString folder = QFileInfo(path).absolutePath();
            if (!QDir().mkpath(folder))
                throw std::runtime_error(QStringLiteral("cannot create the folder \"%1\"").arg(folder).toStdString());
            // QSaveFile writes to a temporary file and replaces the target only on commit, so a
            // failed write leaves an existing image as it was.
            QSaveFile target(path);
            if (!target.open(QIODevice::WriteOnly) || target.write(data) != data.size() || !target.commit())
                throw std::runtime_error(QStringLiteral("cannot write \"%1\": %2")
                                             .arg(QDir::cleanPath(path), target.errorString())
                                             .toStdString());
            out << "Exported " << QDir::cleanPath(path) << '\n';
        } catch (const std::exception& exception) {
            err << "yalvo-host: could not export \"" << job.layer->name() << "\": " << exception.what() << '\n';
            ++failures;
        }
    }
    // Finding nothing is reported but is not a failure; the exit code stays 0.
    if (jobs.isEmpty())
        err << "yalvo-host: nothing to export\n";
    return failures ? 1 : 0;
}
