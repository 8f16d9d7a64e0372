// Parses every artboard of a document into design data (walk, records, JSON files, content hashes) and,
// side by side in the same run, loads the same document into the model. Prints the ratio last.
//
//   yalvo-bench-parse FILE [--runs N]
// (yalvo-bench-generate makes a large document from a fixture.)
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParse.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLSketchVersionHelper.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThreadPool>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <ctime>

namespace {

long currentRssKiB()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

QList<std::shared_ptr<MSLayer>> artboardsOf(MSDocument& document)
{
    QList<std::shared_ptr<MSLayer>> artboards;
    for (const std::shared_ptr<MSPage>& page : document.pages()) {
        for (const std::shared_ptr<MSLayer>& layer : page->layers()) {
            const auto* group = dynamic_cast<const MSLayerGroup*>(layer.get());
            if (group && group->isCanvasFrame() && !dynamic_cast<const MSSymbolMaster*>(group))
                artboards.append(layer);
        }
    }
    return artboards;
}

// Processor time of the whole process and of the calling thread, in milliseconds.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Page faults of the process so far: memory touched for the first time.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Processor time spent in the kernel so far, in milliseconds.
double systemCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
}

struct ParseRun
{
    qint64 milliseconds = 0;
    double cpuMs = 0; // all threads
    long faults = 0;
    double systemMs = 0;
    double mainCpuMs = 0; // the main thread (its share of the walk: swapping detached groups in)
    int artboards = 0;
    qint64 jsonBytes = 0;
    int exports = 0;
};

ParseRun parseOnce(MSDocument& document, const QString& name, const QString& folder)
{
    auto data = std::make_shared<YLDesignUploadData>();
    auto param = std::make_shared<YLDesignUploadParam>();
    data->parseDocument = &document;
    data->documentID = document.documentData()->objectID();
    data->documentName = name;
    param->jsonFileDirPath = folder;
    param->pluginVersion = QStringLiteral("5.0.0");
    data->parseArtboards = artboardsOf(document);
    for (const std::shared_ptr<MSLayer>& artboard : data->parseArtboards) {
        YLDesignUploadArtboardInfo info;
        info.frame = artboard->frame().rect();
        param->artboards.append(artboard->objectID());
        data->parseArtboardInfos.insert(artboard->objectID(), info);
    }
    auto step = std::make_shared<YLDesignUploadFlowParse>(data, param);
    step->setDocument(&document);
    QEventLoop loop;
    QTimer stopped;
    // A parse that stopped without calling back (a failure) ends the wait as well.
    QObject::connect(&stopped, &QTimer::timeout, &loop, [&] {
        if (step->queue()->activeThreadCount() == 0)
            loop.quit();
    });
    stopped.start(50);
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = processCpuMs();
    const double mainBefore = threadCpuMs();
    const long faultsBefore = minorFaults();
    const double systemBefore = systemCpuMs();
    // The walk asks the main thread for changes to the copy, so the main thread runs its event loop meanwhile.
    step->continueParseArtboards(data->parseArtboards, [&] { loop.quit(); });
    loop.exec();
    ParseRun run;
    run.milliseconds = clock.elapsed();
    run.cpuMs = processCpuMs() - cpuBefore;
    run.mainCpuMs = threadCpuMs() - mainBefore;
    run.faults = minorFaults() - faultsBefore;
    run.systemMs = systemCpuMs() - systemBefore;
    // The walkers' last messages release the step; they go before the next run starts.
    step->queue()->waitForDone();
    QCoreApplication::sendPostedEvents();
    run.artboards = int(data->artboardInfos.size());
    for (const YLModelArtboardInfoPtr& info : data->artboardInfos)
        run.exports += int(info->exports->size());
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        run.jsonBytes += file.size();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    YLSketchVersionHelper::instance().setCurrentVersion(
        YLSketchVersionHelper::parseSketchVersionWithString(YLHostVersion::currentText()));
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: yalvo-bench-parse FILE [--runs N]\n");
        return 2;
    }
    const QString path = arguments[1];
    const int runs =
        arguments.size() > 3 && arguments[2] == QLatin1String("--runs") ? std::max(1, arguments[3].toInt()) : 3;

    QList<qint64> loads;
    QList<qint64> parses;
    ParseRun last;
    long rssBeforeParse = 0;
    double loadCpuMs = 0;
    long peakDuringParse = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = processCpuMs();
        std::unique_ptr<MSDocument> document = MSDocument::readFromFile(path);
        loads.append(clock.elapsed());
        loadCpuMs = processCpuMs() - cpuBefore;
        if (!document) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        QTemporaryDir folder;
        rssBeforeParse = currentRssKiB();
        // Sampled while the parse runs: the process peak would include the load.
        std::atomic<bool> parsing{true};
        std::atomic<long> peak{rssBeforeParse};
        std::thread sampler([&] {
            while (parsing.load()) {
                peak = std::max(peak.load(), currentRssKiB());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        last = parseOnce(*document, QFileInfo(path).fileName(), folder.path());
        parsing = false;
        sampler.join();
        peakDuringParse = peak.load();
        parses.append(last.milliseconds);
    }
    std::sort(loads.begin(), loads.end());
    std::sort(parses.begin(), parses.end());
    const double load = std::max<qint64>(1, loads[loads.size() / 2]);
    const double parse = parses[parses.size() / 2];
    std::printf("document        %s\n", qPrintable(QFileInfo(path).fileName()));
    std::printf("artboards       %d\n", last.artboards);
    std::printf("export jobs     %d\n", last.exports);
    std::printf("design data     %.1f MB\n", last.jsonBytes / 1048576.0);
    std::printf("load (median)   %.0f ms\n", load);
    std::printf("parse (median)  %.0f ms\n", parse);
    std::printf("processor time  load %.0f ms, parse %.0f ms (main thread %.0f ms, kernel %.0f ms, %ld page faults) "
                "(last run)\n",
                loadCpuMs, last.cpuMs, last.mainCpuMs, last.systemMs, last.faults);
    std::printf("memory          %.1f MB after the load, %.1f MB at most while parsing (last run)\n",
                rssBeforeParse / 1024.0, peakDuringParse / 1024.0);
    std::printf("ratio %.2f\n", parse / load);
    return 0;
}
