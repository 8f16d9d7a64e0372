// `yalvo-host export`, run as the program it is.
#include "support/YLSketchFileBuilder.h"
#include "support/YLTestSupport.h"

#include <QJsonArray>
#include <QJsonObject>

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

// Starts the program without a shell and collects both outputs once it has ended. If it cannot
// start or runs longer than two minutes, the result is -1 with the reason from QProcess in err;
// the tests expect 0, 1 or 2, so such a run matches none of them.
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

// Lists the files at any depth by their path relative to folder. The iterator promises no order,
// so the list is sorted to be compared as a whole.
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
    // At scale 2 an artboard of 143 by 101 gives 286 by 202.
    EXPECT_EQ(QImage(output.filePath(QStringLiteral("2@2x.png"))).size(), QSize(286, 202));
    EXPECT_EQ(run.out.count(QStringLiteral("Exported ")), 8);
}

// An empty artboard whose width marks it: 10 + x / 100 in whole numbers gives 10, 11, 12 and 13
// for x at 0, 100, 200 and 300. The step of 100 also keeps the artboards from overlapping.
QJsonObject artboard(const QString& id, const QString& name, int x)
{
    return {{QStringLiteral("_class"), QStringLiteral("artboard")},
            {QStringLiteral("do_objectID"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("layers"), QJsonArray()},
            {QStringLiteral("frame"), QJsonObject{{QStringLiteral("_class"), QStringLiteral("rect")},
                                                  {QStringLiteral("x"), x},
                                                  {QStringLiteral("y"), 0},
                                                  {QStringLiteral("width"), 10 + x / 100},
                                                  {QStringLiteral("height"), 10}}}};
}

TEST(YLHostExportCommandTest, ArtboardsOfOneNameGiveNumberedFilesAndNothingIsOverwritten)
{
    // Three of one name (one in another case), and one whose own name is what a clash would be numbered to.
    const QString file =
        YLSketchFileBuilder::minimalDocument(146, {artboard(QStringLiteral("A1"), QStringLiteral("Card"), 0),
                                                   artboard(QStringLiteral("A2"), QStringLiteral("Card"), 100),
                                                   artboard(QStringLiteral("A3"), QStringLiteral("card"), 200),
                                                   artboard(QStringLiteral("A4"), QStringLiteral("Card 2"), 300)})
            .writeTo(QStringLiteral("same-names.sketch"));
    QTemporaryDir output;
    // Neither formats nor scales are given, so the defaults apply, a PNG without a scale suffix
    // for each artboard.
    const ProgramRun run = yalvoHost(
        {QStringLiteral("export"), QStringLiteral("artboards"), file, QStringLiteral("--output"), output.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList files = filesUnder(output.path());
    EXPECT_EQ(files.size(), 4) << files.join(u' ').toStdString();
    EXPECT_EQ(run.out.count(QStringLiteral("Exported ")), 4);
    // Each artboard's own width tells which file it went to.
    QList<int> widths;
    for (const QString& name : files)
        widths.append(QImage(output.filePath(name)).width());
    // Which artboard gets which number is left open, so only the set of widths counts. An
    // overwritten artboard would leave its width out, and an unreadable image would add a 0.
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, QList<int>({10, 11, 12, 13}));
    // Only these two names are fixed; how the other two files are numbered is left open.
    EXPECT_TRUE(files.contains(QStringLiteral("Card.png")));
    EXPECT_TRUE(files.contains(QStringLiteral("Card 2.png")));
}

TEST(YLHostExportCommandTest, AFileThatCannotBeWrittenFailsTheCommand)
{
    QTemporaryDir output;
    // A folder where the image should go: no permission setting stops a privileged user, this does.
    ASSERT_TRUE(QDir(output.path()).mkpath(QStringLiteral("1.png")));
    const ProgramRun run = yalvoHost({QStringLiteral("export"), QStringLiteral("artboards"),
                                      YLTestSupport::fixturePath(QStringLiteral("v146-render-artboard-multi.sketch")),
                                      QStringLiteral("--output"), output.path()});
    // The failure of one file sets the exit code, and the message names it, but the other artboard
    // is still written.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("1.png"))) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo(output.filePath(QStringLiteral("2.png"))).isFile());
}

// Exit code 2 means the arguments were refused, 1 that a well-formed request failed. The first
// three calls name a readable document, so only the kind, the format or the scale can be at fault.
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
