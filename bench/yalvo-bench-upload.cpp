// The whole design upload of every artboard of a document against the service stand-in on loopback (copy,
// parse, change check, image export, uploads, publishing), beside the parts no upload can avoid, timed in
// the same process: loading and parsing the same document, exporting the same images with the same
// threads, and the stand-in receiving the same bytes with as many requests in flight. Then a second upload
// of the unchanged document, which finds everything stored, beside the parse alone.
//
//   yalvo-bench-upload FILE.sketch [ROUNDS=5]
//
// Each round has a fresh stand-in and a fresh copy of the document, and times the run and its parts one
// after another, so that what the machine does meanwhile falls on both sides alike. Prints each round,
// then the medians over the rounds: "export-speedup x.xx" (the plan's images exported one after another
// on one thread, no core helping within an image, over the same exported by as many workers as the run's
// image step uses, idle cores helping to encode; after the speed-up no number of workers can pass: the one
// thread's time over the workers' longest image), "stall x ms" (the longest gap
// of a 10 ms heartbeat timer on the main thread during the whole upload), "incremental x.xx" (second
// upload / load and parse) and, last and alone on its line, "ratio x.xx" (whole upload / sum of the parts,
// the export part with the step's workers).

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParse.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowSlice.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadHelper.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlow.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowApi.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLAdapterService.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLSketchVersionHelper.h"

#include "app/MSDocumentController.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostVersion.h"
#include "render/YLHostParallel.h"

#include "YLStandinNetworkAccessManager.h"
#include "YLStandinServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QSemaphore>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

const QString kTeam = u"team-design-1"_s;
const QString kApp = u"app-shop-1"_s;

// Records a run's ending and answers nothing: an unchanged document ends the second run by itself.
class Ending final : public QObject, public YLDesignUploadFlowDelegate
{
public:
    QString ending;
    QVariantMap failure;
    QElapsedTimer clock;
    // Each step's first and last report, in ms since the start: where the run spends its time.
    QList<std::tuple<QString, double, double>> steps;
    void uploadProgress(const QString& step, int, int) override
    {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        if (steps.isEmpty() || std::get<0>(steps.last()) != step)
            steps.append({step, now, now});
        else
            std::get<2>(steps.last()) = now;
    }
    void uploadArtboardNumber(int, int) override {}
    void artboardExceedLimit(const std::optional<QString>&) override { ending = u"limit"_s; }
    void whetherContinueUpload() override { ending = u"question"_s; }
    void bigArtboardContinueUpload(const QString&) override { ending = u"question"_s; }
    void chooseUploadCover(const QVariantMap&) override { ending = u"question"_s; }
    void whetherSyncDeleteArtboards(int) override { ending = u"question"_s; }
    void uploadFailure(const QVariantMap& record) override
    {
        failure = record;
        ending = record.value(DESIGN_UPLOAD_FAILURE_TYPE).toString();
    }
    void uploadSuccess(const QVariantMap&) override { ending = u"success"_s; }
};

void waitUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

QList<std::shared_ptr<MSLayer>> artboardsOf(MSDocument* document)
{
    QList<std::shared_ptr<MSLayer>> list;
    for (const std::shared_ptr<MSPage>& page : document->pages()) {
        for (const std::shared_ptr<MSLayer>& layer : page->layers()) {
            const auto* group = dynamic_cast<const MSLayerGroup*>(layer.get());
            if (group && group->isCanvasFrame() && !dynamic_cast<const MSSymbolMaster*>(group))
                list.append(layer);
        }
    }
    return list;
}

YLDesignUploadParam settings(MSDocument* document)
{
    YLDesignUploadParam param;
    for (const std::shared_ptr<MSLayer>& artboard : artboardsOf(document))
        param.artboards.append(artboard->objectID());
    param.teamID = kTeam;
    param.appID = kApp;
    param.uploadType = DESIGN_UPLOAD_TYPE_ALL_PAGES;
    param.loginType = u"pd"_s;
    param.userLang = u"zh-cn"_s;
    param.device = u"ios2x"_s;
    param.sliceScale = 2;
    param.artboardScale = 1;
    param.pluginVersion = u"5.0.0"_s;
    return param;
}

// One whole upload of the open document; its time in ms, or a negative time when it did not end as expected.
double upload(MSDocument* source, YLRequest& request, const QString& expected, QString* how, QString* steps)
{
    Ending ending;
    QElapsedTimer timer;
    timer.start();
    ending.clock.start();
    {
        YLDesignUploadFlow flow(source, request);
        flow.setDelegate(&ending);
        flow.uploadStart(settings(source));
        waitUntil([&] { return !ending.ending.isEmpty(); });
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    for (const auto& [step, first, last] : ending.steps)
        *steps += QString::asprintf("  %-12s %9.1f .. %9.1f ms\n", qPrintable(step), first, last);
    *how = ending.ending;
    if (ending.ending != expected)
        *how += u" ("_s + ending.failure.value(DESIGN_UPLOAD_FAILURE_ERROR).toString() + u')';
    return ending.ending == expected ? ms : -1;
}

struct Parsed
{
    std::unique_ptr<MSDocument> document;
    std::shared_ptr<YLDesignUploadData> data = std::make_shared<YLDesignUploadData>();
    std::shared_ptr<YLDesignUploadParam> param = std::make_shared<YLDesignUploadParam>();
};

// Loads the document and parses every artboard as the run does, into `folder`.
double loadAndParse(const QString& path, const QString& folder, Parsed& parsed)
{
    QElapsedTimer timer;
    timer.start();
    parsed.document = MSDocument::readFromFile(path);
    if (!parsed.document)
        return -1;
    *parsed.param = settings(parsed.document.get());
    parsed.param->jsonFileDirPath = folder;
    parsed.data->sourceDocument = parsed.document.get();
    parsed.data->parseDocument = parsed.document.get();
    parsed.data->documentName = QFileInfo(path).fileName();
    parsed.data->parseArtboards = artboardsOf(parsed.document.get());
    auto parse = std::make_shared<YLDesignUploadFlowParse>(parsed.data, parsed.param);
    bool done = false;
    parse->parseArtboards(parsed.document.get(), [&] { done = true; });
    waitUntil([&] { return done; });
    return double(timer.nsecsElapsed()) / 1e6;
}

// The longest time the main thread kept a 10 ms timer waiting while it lived.
class Heartbeat
{
public:
    Heartbeat()
    {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start(10);
    }
    double longestGapMs() const { return double(m_longest) / 1e6; }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// One image of the plan: a layer in an option, or a tile of a huge artboard (`area`, at `option`'s scale).
struct PlannedImage
{
    YLModelLayerExportPtr job;
    YLModelLayerExportOption option;
    std::optional<QRectF> area;
};

// The images the image step makes of a job's option: huge artboards as their tiles and a quarter image.
void planImages(const YLModelLayerExportPtr& job, const YLModelLayerExportOption& option, const QString& device,
                QList<PlannedImage>* plan)
{
    const QRectF frame = job->exportLayer ? job->exportLayer->frame().rect() : QRectF();
    const bool huge = job->isArtboard && (float(frame.width()) > YLDesignUploadFlowSlice::HugeArtboardSide ||
                                          float(frame.height()) > YLDesignUploadFlowSlice::HugeArtboardSide);
    if (!huge) {
        plan->append({job, option, std::nullopt});
        return;
    }
    const bool small = device == u"ios1x"_s || device == u"mdpi"_s || device == u"hdpi"_s;
    const double scale = small && (frame.width() < 600 || frame.height() < 600) ? 2 : 1;
    for (const MSRect& tile : YLCommonUtils::sliceHugeLayerWithFrame(MSRect(0, 0, frame.width(), frame.height())))
        plan->append({job, {u"png"_s, {}, {scale}}, tile.rect()});
    plan->append({job, {u"png"_s, {}, {0.25}}, std::nullopt});
}

// Exports the plan's images with `workers` threads, each taking the next image, as the image step does; the
// longest time one image took goes to `longest`.
QList<std::pair<QByteArray, QString>> exportPlan(const QList<PlannedImage>& plan, int workers,
                                                 double* longest = nullptr)
{
    QList<std::pair<QByteArray, QString>> images(plan.size());
    QList<double> times(plan.size());
    std::atomic<int> next = 0;
    const auto work = [&] {
        for (int index = next++; index < plan.size(); index = next++) {
            QElapsedTimer timer;
            timer.start();
            const PlannedImage& image = plan[index];
            YLAdapterService* bridge = YLAdapterService::instance();
            images[index] = {image.area ? bridge->layerAreaExporter(image.job->exportLayer, image.option.format,
                                                                    image.option.scales.value(0, 1), *image.area)
                                        : bridge->layerExporter(image.job->exportLayer, nullptr, image.option.format,
                                                                image.option.scales, false, MSRect()),
                             image.option.format};
            times[index] = double(timer.nsecsElapsed()) / 1e6;
        }
    };
    // On the threads the image step uses.
    const auto finished = std::make_shared<QSemaphore>();
    for (int worker = 0; worker < workers; ++worker) {
        YLAdapterService::exportPool()->start([&work, finished] {
            work();
            finished->release();
        });
    }
    finished->acquire(workers);
    if (longest)
        *longest = times.isEmpty() ? 0 : *std::max_element(times.cbegin(), times.cend());
    return images;
}

// The plan's images one after another on one thread, no core helping with any image.
void exportAlone(const QList<PlannedImage>& plan)
{
    const int helpers = YLHostParallel::helperLimit();
    YLHostParallel::setHelperLimit(0);
    exportPlan(plan, 1);
    YLHostParallel::setHelperLimit(helpers);
}

// The images the image step makes of a parsed document.
QList<PlannedImage> planOf(const Parsed& parsed)
{
    QList<PlannedImage> plan;
    const QString device = parsed.param->device.value_or(QString());
    for (const YLModelArtboardInfoPtr& info : parsed.data->artboardInfos) {
        const YLModelLayerExportList jobs =
            YLDesignUploadHelper::getNeedExportLayers(*info, false, false, device, 1, 2);
        for (const YLModelLayerExportPtr& job : jobs) {
            for (const YLModelLayerExportOption& option : job->options.value_or(QList<YLModelLayerExportOption>()))
                planImages(job, option, device, &plan);
        }
    }
    return plan;
}

struct Round
{
    double whole = 0;
    double exportOne = 0;
    double longestImage = 0;
    double stall = 0;
    double parse = 0;
    double exportMs = 0;
    double receive = 0;
    double again = 0;
    QString wholeSteps;
    QString againSteps;
    QString summary;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.isEmpty() ? 0 : values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Exports every image of the plan, untimed, on one thread and then on the step's workers, so that neither the
// run nor the parts pay alone for what a process does once (fonts of each export thread, image codecs).
void warmUp(const QString& path)
{
    QTemporaryDir folder;
    Parsed warm;
    if (loadAndParse(path, folder.path(), warm) < 0)
        return;
    const QList<PlannedImage> plan = planOf(warm);
    exportAlone(plan);
    exportPlan(plan, YLDesignUploadFlowSlice(warm.data, warm.param).exportWidth());
}

// One round: the whole upload, the parts alone, then the second upload, against a stand-in of its own.
std::optional<Round> runRound(const QString& path, const QString& folder, QString* error)
{
    YLStandinServer standin;
    if (!standin.start()) {
        *error = u"the stand-in did not start"_s;
        return std::nullopt;
    }
    YLStandinNetworkAccessManager network(standin.port());
    YLRequest request(&network);
    YLRequestConfig config;
    config.version = u"5.0.0"_s;
    config.platform = u"linux"_s;
    config.domain = standin.origin();
    config.token = u"standin-token-mei"_s;
    request.updateConfig(config, false, false);

    // The user's document, a copy the run may save.
    QDir().mkpath(folder);
    const QString sourcePath = QDir(folder).filePath(QFileInfo(path).fileName());
    QFile::copy(path, sourcePath);
    QFile::setPermissions(sourcePath, QFile::ReadOwner | QFile::WriteOwner);
    MSDocument* source = MSDocumentController::sharedDocumentController()->openDocument(sourcePath, true);
    if (!source) {
        *error = u"cannot open "_s + path;
        return std::nullopt;
    }
    const int artboards = int(artboardsOf(source).size());

    Round round;
    QString how;
    {
        const Heartbeat heartbeat;
        round.whole = upload(source, request, u"success"_s, &how, &round.wholeSteps);
        round.stall = heartbeat.longestGapMs();
    }
    if (round.whole < 0) {
        *error = u"the upload ended with "_s + how;
        return std::nullopt;
    }
    const qsizetype imagesSent = standin.receivedApi(u"POST"_s, u"file/image/"_s + kTeam).size();

    // The parts alone.
    QTemporaryDir jsons;
    Parsed parsed;
    round.parse = loadAndParse(path, jsons.path(), parsed);
    if (round.parse < 0) {
        *error = u"cannot read "_s + path;
        return std::nullopt;
    }
    const QList<PlannedImage> plan = planOf(parsed);
    // The same plan, exported one image after another, then by the image step's workers.
    QElapsedTimer timer;
    timer.start();
    exportAlone(plan);
    round.exportOne = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    QList<std::pair<QByteArray, QString>> files;
    for (const auto& image :
         exportPlan(plan, YLDesignUploadFlowSlice(parsed.data, parsed.param).exportWidth(), &round.longestImage)) {
        if (!image.first.isEmpty())
            files.append(image);
    }
    round.exportMs = double(timer.nsecsElapsed()) / 1e6;

    // The same bytes to a fresh team's folder of the stand-in, ten at a time: the run sends equal images once.
    QList<std::pair<QByteArray, QString>> distinct;
    QSet<QByteArray> seen;
    for (const auto& file : std::as_const(files)) {
        if (!seen.contains(file.first)) {
            seen.insert(file.first);
            distinct.append(file);
        }
    }
    QList<QByteArray> designData;
    for (const YLModelArtboardInfoPtr& info : parsed.data->artboardInfos) {
        QFile file(QDir(jsons.path()).filePath(info->artboardID.value_or(QString()) + u".json"_s));
        if (file.open(QIODevice::ReadOnly))
            designData.append(file.readAll());
    }
    YLDesignUploadFlowApi api(request);
    timer.restart();
    int next = 0;
    int inFlight = 0;
    int finished = 0;
    const int total = int(distinct.size() + designData.size());
    std::function<void()> pump = [&] {
        while (inFlight < 10 && next < total) {
            const int index = next++;
            ++inFlight;
            const auto done = [&](const auto&) {
                --inFlight;
                ++finished;
                pump();
            };
            if (index < distinct.size())
                api.uploadImage(u"team-bench"_s, distinct[index].first, distinct[index].second, false, false, {}, done,
                                done);
            else
                api.uploadJSONFile(u"team-bench"_s, designData[index - distinct.size()], false, false, done, done);
        }
    };
    pump();
    waitUntil([&] { return finished == total; });
    round.receive = double(timer.nsecsElapsed()) / 1e6;

    // Everything is stored now: the unchanged document stops after the change check.
    round.again = upload(source, request, DESIGN_UPLOAD_FAILURE_DISCONTINUE, &how, &round.againSteps);
    if (round.again < 0) {
        *error = u"the second upload ended with "_s + how;
        return std::nullopt;
    }
    round.summary = u"document %1, %2 artboards, %3 images, %4 distinct (%5 sent by the run), %6 design-data files"_s
                        .arg(QFileInfo(path).fileName())
                        .arg(artboards)
                        .arg(files.size())
                        .arg(distinct.size())
                        .arg(imagesSent)
                        .arg(designData.size());
    MSDocumentController::sharedDocumentController()->closeAllDocuments();
    standin.stop();
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The plug-in compares with the running host's version, as start-up sets it (YL_HOST_APP_VERSION chooses it).
    YLSketchVersionHelper::instance().setCurrentVersion(YLSketchVersion(YLHostVersion::currentText()));
    QTextStream out(stdout);
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    if (argc < 2 || rounds < 1) {
        out << "usage: yalvo-bench-upload FILE.sketch [ROUNDS=5]\n";
        return 2;
    }
    const QString path = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QTemporaryDir home;
    qputenv("TMPDIR", QFile::encodeName(home.path()));
    warmUp(path);

    QList<double> wholes, parses, exports, receives, agains, ratios, incrementals, speedups, bounds, stalls;
    for (int index = 0; index < rounds; ++index) {
        QString error;
        const std::optional<Round> round = runRound(path, QDir(home.path()).filePath(QString::number(index)), &error);
        if (!round) {
            out << error << "\n";
            return 1;
        }
        if (index == 0)
            out << round->summary << "\n";
        out << QString::asprintf(
            "round %d: whole %.1f, load and parse %.1f, export %.1f (its longest image %.1f; one worker %.1f), "
            "receive %.1f, second %.1f ms, stall %.1f ms\n",
            index + 1, round->whole, round->parse, round->exportMs, round->longestImage, round->exportOne,
            round->receive, round->again, round->stall);
        if (index == rounds - 1)
            out << "steps of the last whole upload\n"
                << round->wholeSteps << "steps of the last second upload\n"
                << round->againSteps;
        out.flush();
        wholes.append(round->whole);
        parses.append(round->parse);
        exports.append(round->exportMs);
        receives.append(round->receive);
        speedups.append(round->exportMs > 0 ? round->exportOne / round->exportMs : 0);
        bounds.append(round->longestImage > 0 ? round->exportOne / round->longestImage : 0);
        stalls.append(round->stall);
        agains.append(round->again);
        ratios.append(round->whole / (round->parse + round->exportMs + round->receive));
        incrementals.append(round->parse > 0 ? round->again / round->parse : 0);
    }
    out << QString::asprintf("medians of %d rounds\n", rounds);
    out << QString::asprintf("whole upload       %9.1f ms\n", median(wholes));
    out << QString::asprintf("load and parse     %9.1f ms\n", median(parses));
    out << QString::asprintf("export images      %9.1f ms\n", median(exports));
    out << QString::asprintf("stand-in receives  %9.1f ms\n", median(receives));
    out << QString::asprintf("second upload      %9.1f ms\n", median(agains));
    // No number of workers exports the plan faster than its longest image takes.
    out << QString::asprintf("speed-up bound     %9.2f (one worker over the workers' longest image)\n", median(bounds));
    out << QString::asprintf("export-speedup %.2f\n", median(speedups));
    out << QString::asprintf("stall %.0f ms\n", median(stalls));
    out << QString::asprintf("incremental %.2f\n", median(incrementals));
    out << QString::asprintf("ratio %.2f\n", median(ratios));
    out.flush();
    return 0;
}
