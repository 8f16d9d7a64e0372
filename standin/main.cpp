// yalvo-standin: runs the service stand-in on a loopback port until it is told to stop.
#include "YLStandinServer.h"
#include "YLStandinStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <QFile>
#include <QJsonDocument>

#include <csignal>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

// Returns 2 for an unusable port and 1 when the seed, the store, listening or a final write fails.
// Standard output carries just the port number, for a calling program to read; messages go to
// standard error.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("yalvo-standin"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Stand-in for the cloud service on 127.0.0.1. Prints the port it listens on, "
                       "then serves until SIGINT or SIGTERM."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Seed file of users, teams, apps, libraries."),
                                        QStringLiteral("file"), YLStandinServer::defaultSeedPath());
    const QCommandLineOption publishedOption(
        QStringLiteral("published"),
        QStringLiteral("On stop, write what was published (pages, groups, stored objects, source files) as JSON."),
        QStringLiteral("file"));
    const QCommandLineOption storeOption(
        u"store"_s,
        u"Keep what is stored (objects, files, the published record) under this folder: read at start, written "
        "on stop."_s,
        u"dir"_s);
    parser.addOption(portOption);
    parser.addOption(seedOption);
    parser.addOption(publishedOption);
    parser.addOption(storeOption);
    parser.process(app);

    bool portValid = false;
    const uint port = parser.value(portOption).toUInt(&portValid);
    // The range is checked before the cast to quint16 below, which would otherwise turn 65537 into
    // port 1.
    if (!portValid || port > 65535) {
        std::fprintf(stderr, "yalvo-standin: invalid port %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    // Block the stop stopSignals before any thread starts, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the mask of the thread that creates them. One without it could take the
    // signal with its default action, which ends the process before anything is written.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    YLStandinServer server(parser.value(seedOption));
    if (!server.seedError().isEmpty()) {
        std::fprintf(stderr, "yalvo-standin: %s\n", qPrintable(server.seedError()));
        return 1;
    }
    const QString store = parser.value(storeOption);
    if (!store.isEmpty()) {
        QString error;
        // Done before the server starts, so no request is answered from the bare seed. The error
        // leaves the lambda through the captured local.
        server.updateState([&](YLStandinState& state) { error = YLStandinStore::load(store, state); });
        if (!error.isEmpty()) {
            std::fprintf(stderr, "yalvo-standin: %s\n", qPrintable(error));
            return 1;
        }
    }
    if (!server.start(quint16(port))) {
        std::fprintf(stderr, "yalvo-standin: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    // With port 0 the system picks a free one, so the number is asked of the server and not taken
    // from the option.
    std::printf("%u\n", unsigned(server.port()));
    // Output to a pipe is buffered in full, so without the flush a parent process would wait for
    // the port until this one ends.
    std::fflush(stdout);
    std::fprintf(stderr, "yalvo-standin: listening on %s\n", qPrintable(server.origin()));

    int received = 0;
    // The main thread sleeps here and runs no Qt event loop of its own.
    sigwait(&stopSignals, &received);
    server.stop();
    int status = 0;
    // Copied after stop(), so both outputs below describe the same final state.
    const YLStandinState state = server.state();
    if (parser.isSet(publishedOption)) {
        QFile file(parser.value(publishedOption));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(QJsonDocument(YLStandinStore::published(state)).toJson()) < 0) {
            std::fprintf(stderr, "yalvo-standin: cannot write %s\n", qPrintable(parser.value(publishedOption)));
            // A failure here does not end the run: the store is still saved, and the exit status
            // tells of the failure.
            status = 1;
        }
    }
    if (!store.isEmpty()) {
        if (const QString error = YLStandinStore::save(state, store); !error.isEmpty()) {
            std::fprintf(stderr, "yalvo-standin: %s\n", qPrintable(error));
            status = 1;
        } else {
            std::fprintf(stderr, "yalvo-standin: kept what it stores in %s\n", qPrintable(store));
        }
    }
    return status;
}
