// Load time of a .sketch document into the host model, side by side with the official npm reader
// (@sketch-hq/sketch-file, fromFile) on the same file, and our peak memory against the JSON size.
//
//   yalvo-bench-load FILE.sketch [RUNS=5]
//
// The npm reader is looked for in $YL_NPM_DIR (default: the "npm" folder of the build tree, where
// scripts/bench-load installs it). Prints "ratio 0.xx" (our time / the npm reader's) last.

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

// Resident memory figures of this process in KiB ("VmRSS", "VmHWM").
qint64 statusKiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

QString npmFolder()
{
    const QByteArray fromEnvironment = qgetenv("YL_NPM_DIR");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    // The executable lives in <build>/bin.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../npm"));
}

// Runs the npm reader in node; returns its median time in ms, or -1.
double npmMilliseconds(const QString& file, int runs, QTextStream& err)
{
    const QString script =
        QStringLiteral(
            "const {fromFile} = require('@sketch-hq/sketch-file');"
            "(async () => { const times = [];"
            "  for (let i = 0; i < %1; ++i) { const t = process.hrtime.bigint(); await fromFile(process.argv[1]);"
            "    times.push(Number(process.hrtime.bigint() - t) / 1e6); }"
            "  times.sort((a, b) => a - b); console.log(times[Math.floor(times.length / 2)]); })()"
            ".catch(e => { console.error(String(e)); process.exit(1); });")
            .arg(runs);
    QProcess node;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODE_PATH"), QDir(npmFolder()).filePath(QStringLiteral("node_modules")));
    node.setProcessEnvironment(environment);
    node.start(QStringLiteral("node"), {QStringLiteral("-e"), script, QFileInfo(file).absoluteFilePath()});
    if (!node.waitForFinished(-1) || node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0) {
        err << "npm reader failed: " << node.readAllStandardError() << '\n';
        return -1;
    }
    bool ok = false;
    const double ms = node.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        err << "usage: yalvo-bench-load FILE.sketch [RUNS=5]\n";
        return 2;
    }
    const QString file = arguments[1];
    const int runs = arguments.size() > 2 ? std::max(1, arguments[2].toInt()) : 5;

    // First load alone, for the memory figure.
    const qint64 rssBefore = statusKiB("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    YLHostReadError error;
    auto document = MSDocument::readFromFile(file, &error);
    std::vector<double> ours{double(timer.nsecsElapsed()) / 1e6};
    if (!document) {
        err << "yalvo-bench-load: " << error.message << '\n';
        return 1;
    }
    const qint64 peakKiB = statusKiB("VmHWM:") - rssBefore;
    qint64 jsonBytes = 0;
    for (const QString& entry :
         {QStringLiteral("document.json"), QStringLiteral("meta.json"), QStringLiteral("user.json")})
        jsonBytes += document->documentData()->dataForEntry(entry).size();
    const YLHostJsonView references = document->documentData()->json()["pages"];
    for (int i = 0; i < references.size(); ++i)
        jsonBytes += document->documentData()
                         ->dataForEntry(references.at(i)["_ref"].toString() + QStringLiteral(".json"))
                         .size();
    const int pages = int(document->pages().size());
    document.reset();

    for (int i = 1; i < runs; ++i) {
        timer.restart();
        auto again = MSDocument::readFromFile(file, &error);
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double oursMs = median(ours);
    const double npmMs = npmMilliseconds(file, runs, err);

    out << "file " << file << '\n';
    out << "json_mb " << QString::number(double(jsonBytes) / (1024 * 1024), 'f', 1) << " pages " << pages << '\n';
    out << "ours_ms " << QString::number(oursMs, 'f', 1) << '\n';
    out << "npm_ms " << (npmMs < 0 ? QStringLiteral("unavailable") : QString::number(npmMs, 'f', 1)) << '\n';
    out << "peak_memory_over_json "
        << QString::number(double(peakKiB) * 1024 / double(std::max<qint64>(jsonBytes, 1)), 'f', 2) << '\n';
    out << "ratio " << (npmMs <= 0 ? QStringLiteral("unavailable") : QString::number(oursMs / npmMs, 'f', 2)) << '\n';
    return npmMs < 0 ? 1 : 0;
}
