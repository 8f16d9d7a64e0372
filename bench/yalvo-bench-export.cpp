// Exports every artboard of a document at 1x and 2x as PNG and compares, in the same run, the time to
// encode the same pixels as PNG without rendering (with Qt's writer and ours, alone and helped by idle
// cores), and the speed-up from 1 to 4 threads (no helpers: each thread alone).
//
// The first figure is one cold export (no image read yet) of the first artboard, which shows what
// reading a document's images costs: on a document with many entries and many image references,
// every image read must not go through the whole archive again.
//
// usage: yalvo-bench-export FILE.sketch [--rounds N]
// Prints figures, then the 1-thread ratio (render and encode over encode only) alone on the last line.
#include "model/MSDocument.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"
#include "render/MSExporter.h"
#include "render/MSSelfContainedHighLevelExporter.h"
#include "render/YLHostImageCache.h"
#include "render/YLHostParallel.h"
#include "render/YLHostPngWriter.h"
#include "model/YLHostZipArchive_p.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

struct Job
{
    MSLayerPtr artboard;
    double scale;
};

MSExportRequest requestFor(const Job& job)
{
    MSSelfContainedHighLevelExporter exporter;
    return exporter
        .exportRequestsForLayer(job.artboard, std::nullopt,
                                {MSExportFormat::formatWithScale(job.scale, QString(), QStringLiteral("png"))})
        .first();
}

QByteArray qtPng(const QImage& image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return buffer.data();
}

// Runs every job on `threads` workers; returns the wall time in milliseconds.
template <typename Work> double timeJobs(int count, int threads, const Work& work)
{
    std::atomic<int> next{0};
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = next++; i < count; i = next++)
                work(i);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    return timer.nsecsElapsed() / 1e6;
}

// The best of several rounds: the machine is shared, the minimum is the least disturbed figure.
template <typename Work> double bestOf(int rounds, int count, int threads, const Work& work)
{
    double best = 1e300;
    for (int round = 0; round < rounds; ++round)
        best = std::min(best, timeJobs(count, threads, work));
    return best;
}

} // namespace

int main(int argc, char* argv[])
{
    // Text needs the font database of a GUI application; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    int rounds = 3;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--rounds")); at >= 0 && at + 1 < arguments.size()) {
        rounds = std::max(1, arguments[at + 1].toInt());
        arguments.remove(at, 2);
    }
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: yalvo-bench-export FILE.sketch [--rounds N]\n");
        return 2;
    }
    YLHostReadError error;
    const std::unique_ptr<MSDocument> document = MSDocument::readFromFile(arguments.first(), &error);
    if (!document) {
        std::fprintf(stderr, "yalvo-bench-export: %s\n", qPrintable(error.message));
        return 1;
    }
    std::vector<Job> jobs;
    for (const std::shared_ptr<MSPage>& page : document->pages()) {
        for (const MSLayerPtr& layer : page->layers()) {
            if (!MSSelfContainedHighLevelExporter::isArtboardLike(*layer) ||
                layer->isMemberOfClass(QStringLiteral("MSSymbolMaster")))
                continue;
            for (double scale : {1.0, 2.0})
                jobs.push_back({layer, scale});
        }
    }
    if (jobs.empty()) {
        std::fprintf(stderr, "yalvo-bench-export: the document has no artboards\n");
        return 1;
    }
    // What opening and indexing the archive costs: once per document now, once per image read before.
    QElapsedTimer openTimer;
    openTimer.start();
    qsizetype entryCount = 0;
    {
        YLHostZipArchive archive;
        if (archive.openFile(arguments.first(), YLHostReadOptions(), nullptr))
            entryCount = qsizetype(archive.entries().size());
    }
    const double openOnce = openTimer.nsecsElapsed() / 1e6;

    YLHostImageCache::clear();
    QElapsedTimer coldTimer;
    coldTimer.start();
    const qint64 coldBytes = MSExporter(requestFor(jobs.front())).data().size();
    const double cold = coldTimer.nsecsElapsed() / 1e6;

    // Largest first, so that no thread is left with a big export at the end.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        const QSizeF sa = a.artboard->frame().rect().size() * a.scale;
        const QSizeF sb = b.artboard->frame().rect().size() * b.scale;
        return sa.width() * sa.height() > sb.width() * sb.height();
    });
    const int count = int(jobs.size());

    // The pixels of every export, made once, for the encode-only side.
    std::vector<QImage> images;
    qint64 pixels = 0;
    for (const Job& job : jobs) {
        images.push_back(MSExporter(requestFor(job)).image());
        pixels += qint64(images.back().width()) * images.back().height();
    }
    std::vector<qint64> sizes(jobs.size());
    auto renderAndEncode = [&](int i) { sizes[i] = MSExporter(requestFor(jobs[i])).data().size(); };
    auto encodeOnly = [&](int i) { sizes[i] = YLHostPngWriter::write(images[i]).size(); };
    auto qtEncode = [&](int i) { sizes[i] = qtPng(images[i]).size(); };

    // The PNG writer on one thread: Qt's, ours alone, ours with idle cores filtering rows (the same bytes).
    const double qtWriter = bestOf(rounds, count, 1, qtEncode);
    const double helped = bestOf(rounds, count, 1, encodeOnly);
    // Every figure after this one runs on as many threads as it says.
    YLHostParallel::setHelperLimit(0);
    const double encode1 = bestOf(rounds, count, 1, encodeOnly);
    const double render1 = bestOf(rounds, count, 1, renderAndEncode);
    const double render2 = bestOf(rounds, count, 2, renderAndEncode);
    const double render4 = bestOf(rounds, count, 4, renderAndEncode);
    const double encode4 = bestOf(rounds, count, 4, encodeOnly);

    std::printf("document        %s\n", qPrintable(arguments.first()));
    std::printf("archive         %lld entries, opened and indexed in %.1f ms (once per document)\n",
                (long long)entryCount, openOnce);
    std::printf("cold export     first artboard at 1x %9.1f ms (%lld bytes of PNG)\n", cold, (long long)coldBytes);
    std::printf("exports         %d (%d artboards at 1x and 2x), %.1f megapixels\n", count, count / 2, pixels / 1e6);
    std::printf("png writer      Qt's %9.1f ms   ours alone %9.1f ms   ours helped by idle cores %9.1f ms\n", qtWriter,
                encode1, helped);
    std::printf("encode only     1 thread %9.1f ms   4 threads %9.1f ms\n", encode1, encode4);
    std::printf("render+encode   1 thread %9.1f ms   2 threads %9.1f ms   4 threads %9.1f ms\n", render1, render2,
                render4);
    std::printf("speed-up        2 threads %.2f   4 threads %.2f\n", render1 / render2, render1 / render4);
    std::printf("4-thread ratio  %.2f\n", render4 / encode4);
    std::printf("ratio %.2f\n", render1 / encode1);
    return 0;
}
