// `yalvo-host export`, run as the program it is.
#include "support/YLTestSupport.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun yalvoHost(const QStringList& arguments)
{
    QProcess process;
    // The program is built next to the test suites.
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/yalvo-host"), arguments);
    if (!process.waitForFinished(120000))
        return {-1, {}, process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

TEST(YLHostExportCommandTest, ExportsEveryArtboardInEachFormatAndScale)
{
    QTemporaryDir output;
    const ProgramRun run =
        yalvoHost({QStringLiteral("export"), QStringLiteral("artboards"),
                   YLTestSupport::fixturePath(QStringLiteral("v146-render-artboard-multi.sketch")),
                   QStringLiteral("--formats"), QStringLiteral("png,svg"), QStringLiteral("--scales"),
                   QStringLiteral("1,2"), QStringLiteral("--output"), output.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(filesUnder(output.path()),
              QStringList({"1.png", "1.svg", "1@2x.png", "1@2x.svg", "2.png", "2.svg", "2@2x.png", "2@2x.svg"}));
    EXPECT_EQ(QImage(output.filePath(QStringLiteral("2@2x.png"))).size(), QSize(286, 202));
    EXPECT_EQ(run.out.count(QStringLiteral("Exported ")), 8);
}

TEST(YLHostExportCommandTest, RefusesUnknownKindsFormatsAndScales)
{
    const QString file = YLTestSupport::fixturePath(QStringLiteral("v146-render-artboard-multi.sketch"));
    EXPECT_EQ(yalvoHost({QStringLiteral("export"), QStringLiteral("pages"), file}).exitCode, 2);
    EXPECT_EQ(yalvoHost({QStringLiteral("export"), QStringLiteral("artboards"), file, QStringLiteral("--formats"),
                         QStringLiteral("gif")})
                  .exitCode,
              2);
    EXPECT_EQ(yalvoHost({QStringLiteral("export"), QStringLiteral("artboards"), file, QStringLiteral("--scales"),
                         QStringLiteral("0")})
                  .exitCode,
              2);
    EXPECT_EQ(yalvoHost({QStringLiteral("export"), QStringLiteral("artboards"), QStringLiteral("/nonexistent.sketch")})
                  .exitCode,
              1);
}

} // namespace
