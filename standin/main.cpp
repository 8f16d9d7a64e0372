// yalvo-standin: runs the service stand-in on a loopback port until it is told to stop.
#include "YLStandinServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <cstdio>

namespace {

// What the service holds after a run, for a person or a script to read: the design pages, the
// apps' group trees, the source files and every stored object's key and size.
void writePublished(const YLStandinState& state, const QString& path)
{
    QJsonObject groups;
    for (const QJsonValue& app : state.data.value(QStringLiteral("apps")).toArray())
        if (!app.toObject().value(QStringLiteral("groups")).toArray().isEmpty())
            groups[app.toObject().value(QStringLiteral("_id")).toString()] =
                app.toObject().value(QStringLiteral("groups"));
    QJsonArray objects;
    for (auto bucket = state.buckets.cbegin(); bucket != state.buckets.cend(); ++bucket)
        for (auto object = bucket->cbegin(); object != bucket->cend(); ++object)
            objects.append(QJsonObject{{QStringLiteral("bucket"), bucket.key()},
                                       {QStringLiteral("key"), object.key()},
                                       {QStringLiteral("size"), qint64(object->data.size())}});
    for (auto file = state.files.cbegin(); file != state.files.cend(); ++file)
        objects.append(QJsonObject{{QStringLiteral("bucket"), QString()},
                                   {QStringLiteral("key"), file.key()},
                                   {QStringLiteral("size"), qint64(file->data.size())}});
    const QJsonObject published{{QStringLiteral("pages"), state.data.value(QStringLiteral("designPages"))},
                                {QStringLiteral("groups"), groups},
                                {QStringLiteral("sourceFiles"), state.data.value(QStringLiteral("designSourceFiles"))},
                                {QStringLiteral("objects"), objects}};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(QJsonDocument(published).toJson()) < 0)
        std::fprintf(stderr, "yalvo-standin: cannot write %s\n", qPrintable(path));
}

} // namespace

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
    parser.addOption(portOption);
    parser.addOption(seedOption);
    parser.addOption(publishedOption);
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
    if (parser.isSet(publishedOption))
        writePublished(server.state(), parser.value(publishedOption));
    return 0;
}
