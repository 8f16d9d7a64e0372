// yalvo-standin: runs the service stand-in on a loopback port until it is told to stop.
#include "YLStandinServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>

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
    parser.addOption(portOption);
    parser.addOption(seedOption);
    parser.process(app);

    bool portValid = false;
    const uint port = parser.value(portOption).toUInt(&portValid);
    if (!portValid || port > 65535) {
        std::fprintf(stderr, "yalvo-standin: invalid port %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    // Block the stop stopSignals before any thread starts, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    YLStandinServer server(parser.value(seedOption));
    if (!server.seedError().isEmpty()) {
        std::fprintf(stderr, "yalvo-standin: %s\n", qPrintable(server.seedError()));
        return 1;
    }
    if (!server.start(quint16(port))) {
        std::fprintf(stderr, "yalvo-standin: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    std::fprintf(stderr, "yalvo-standin: listening on %s\n", qPrintable(server.origin()));

    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
