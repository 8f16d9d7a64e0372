// Time of a design-spec check of every artboard of a document against a reference library, side by
// side with the time to load the same document into the host model.
//
//   yalvo-bench-lint FILE.sketch [REFERENCE.sketch] [RUNS=5]
//
// The reference library is built by the service stand-in (in this process, over loopback) from
// REFERENCE, by default the repository's design-system fixture. Each run loads the document, checks
// every artboard and waits for the end. The check is timed in two parts: fetching the library (the
// stand-in's transfer, which compresses the reply) and linting the artboards, from the library's
// arrival to the last report. Prints "ratio x.xx" (lint / load, medians) last, alone on its line.

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLRequest.h"
#include "Application/Common/YLSketchVersionHelper.h"
#include "Application/Lint/ViewModel/YLLintCheckFlow.h"

#include "YLStandinLintRoutes.h"
#include "YLStandinNetworkAccessManager.h"
#include "YLStandinServer.h"

#include "app/MSDocumentController.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"

#include <QEventLoop>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Ends the event loop at the check's last report.
class Waiter : public YLLintCheckFlowDelegate
{
public:
    void lintFlowProgress(const QString& key, int progress) override
    {
        if (key == LINT_CHECK_PROGRESS_LIB && progress == 100)
            librariesMs = double(timer->nsecsElapsed()) / 1e6;
    }
    void lintFlowError(const QString&, const QString& message) override { error = message; }
    void lintFlowCancel(const QString& message) override
    {
        error = message;
        loop.quit();
    }
    void lintFlowDone() override
    {
        done = true;
        loop.quit();
    }

    QEventLoop loop;
    const QElapsedTimer* timer = nullptr;
    double librariesMs = 0;
    bool done = false;
    QString error;
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        err << "usage: yalvo-bench-lint FILE.sketch [REFERENCE.sketch] [RUNS=5]\n";
        return 2;
    }
    const QString file = QFileInfo(arguments[1]).absoluteFilePath();
    const QString reference = arguments.size() > 2
                                  ? QFileInfo(arguments[2]).absoluteFilePath()
                                  : YLStandinLintRoutes::fixturePath(QStringLiteral("v119-auds-components.sketch"));
    const int runs = arguments.size() > 3 ? std::max(1, arguments[3].toInt()) : 5;
    // As at the plug-in's start-up: the rules follow the running host's release.
    YLSketchVersionHelper::instance().setCurrentVersion(YLCommonUtils::getSketchVersion());

    YLStandinServer standin;
    if (!standin.start()) {
        err << "yalvo-bench-lint: the service stand-in did not start\n";
        return 1;
    }
    const QString libID = QStringLiteral("bench-reference");
    standin.updateData([&](QJsonObject& data) {
        QJsonArray libraries = data.value(QStringLiteral("libraries")).toArray();
        libraries.append(QJsonObject{{QStringLiteral("_id"), libID},
                                     {QStringLiteral("teamID"), QStringLiteral("team-design-1")},
                                     {QStringLiteral("lintFixture"), reference}});
        data.insert(QStringLiteral("libraries"), libraries);
    });
    YLStandinNetworkAccessManager network(standin.port());
    YLRequest request(&network);
    YLRequestConfig config;
    config.version = QStringLiteral("5.0.0");
    config.platform = QStringLiteral("linux");
    config.domain = standin.origin();
    config.token = QStringLiteral("standin-token-mei");
    request.updateConfig(config, true, false);

    MSDocumentController* controller = MSDocumentController::sharedDocumentController();
    std::vector<double> loads;
    std::vector<double> checks;
    std::vector<double> libraries;
    std::vector<double> lints;
    int artboardCount = 0;
    qsizetype kinds = 0;
    // The first run warms the stand-in's library and the fonts; it is not counted.
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        YLHostReadError error;
        std::unique_ptr<MSDocument> loaded = MSDocument::readFromFile(file, &error);
        const double loadMs = double(timer.nsecsElapsed()) / 1e6;
        if (!loaded) {
            err << "yalvo-bench-lint: " << error.message << '\n';
            return 1;
        }
        MSDocument* document = controller->addDocument(std::move(loaded), true);
        QStringList artboards;
        for (const std::shared_ptr<MSPage>& page : document->pages()) {
            for (const MSLayerPtr& layer : YLCommonUtils::getLayerChildren(page.get())) {
                if (YLCommonUtils::isArtboard(layer.get()))
                    artboards.append(layer->objectID());
            }
        }
        if (artboards.isEmpty()) {
            err << "yalvo-bench-lint: the document has no artboards\n";
            return 1;
        }

        Waiter waiter;
        YLLintCheckFlow flow(request);
        flow.setDelegate(&waiter);
        waiter.timer = &timer;
        timer.restart();
        flow.startLintFlow(artboards, QStringList{libID});
        if (!waiter.done && waiter.error.isEmpty())
            waiter.loop.exec();
        const double checkMs = double(timer.nsecsElapsed()) / 1e6;
        if (!waiter.done) {
            err << "yalvo-bench-lint: the check stopped: " << waiter.error << '\n';
            return 1;
        }
        artboardCount = int(artboards.size());
        kinds = flow.classifyResults().size();
        controller->removeDocument(document);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (run == 0)
            continue;
        loads.push_back(loadMs);
        checks.push_back(checkMs);
        libraries.push_back(waiter.librariesMs);
        lints.push_back(checkMs - waiter.librariesMs);
    }

    const double load = median(loads);
    const double lint = median(lints);
    out << "document " << file << '\n';
    out << "reference " << reference << '\n';
    out << "artboards " << artboardCount << ", kinds of error " << kinds << '\n';
    out << QStringLiteral("load %1 ms; check %2 ms: library %3 ms, lint %4 ms (medians of %5 runs)\n")
               .arg(load, 0, 'f', 1)
               .arg(median(checks), 0, 'f', 1)
               .arg(median(libraries), 0, 'f', 1)
               .arg(lint, 0, 'f', 1)
               .arg(runs);
    out << QStringLiteral("ratio %1\n").arg(load > 0 ? lint / load : 0, 0, 'f', 2);
    return 0;
}
