/*
 * Starts the yalvo-host program as a child process and judges its list and dump commands by exit
 * code, standard output and standard error. Each test hands yalvoHost() a fixture or a document it
 * writes itself, sometimes with a pretended host version, then reads the output as tab-separated
 * lines or as JSON. The exit code is asserted first where the output is parsed, since a failed run
 * has nothing useful to parse.
 */
#include "YLBuildPaths.h"
#include "support/YLSketchFileBuilder.h"
#include "support/YLTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct HostRun
{
    int exitCode = -1;
    // Kept as raw bytes because one test checks that they are valid UTF-8.
    QByteArray out;
    QString err;
};

HostRun yalvoHost(const QStringList& arguments, const QString& hostVersion = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An empty version leaves the variable as the test process has it.
    if (!hostVersion.isEmpty())
        environment.insert(u"YL_HOST_APP_VERSION"_s, hostVersion);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(YL_BUILD_DIR) + u"/bin/yalvo-host"_s, arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

TEST(YLHostCommandLineTest, ListsPagesContainersStylesAndSwatchesOneALine)
{
    const HostRun run = yalvoHost({u"list"_s, YLTestSupport::fixturePath(u"v173-stack-row-center.sketch"_s)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList kinds;
    // Trimming drops the last newline, which would otherwise add an empty line and fail the check
    // for three fields.
    for (const QByteArray& line : run.out.trimmed().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        ASSERT_EQ(fields.size(), 3) << line.toStdString();
        EXPECT_FALSE(fields[1].isEmpty());
        kinds.append(QString::fromUtf8(fields[0]));
    }
    // The page, its frame and its symbol master, then the document's shared objects.
    ASSERT_GE(kinds.size(), 3);
    EXPECT_EQ(kinds.mid(0, 3), (QStringList{u"page"_s, u"frame"_s, u"symbol"_s}));
}

TEST(YLHostCommandLineTest, ListsArtboardsOnAnOlderHost)
{
    const HostRun run =
        yalvoHost({u"list"_s, YLTestSupport::fixturePath(u"v146-render-artboard-multi.sketch"_s)}, u"100"_s);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The tab ties the word to the end of a field, so a name such as "artboard 1" is not counted.
    EXPECT_EQ(run.out.count("artboard\t"), 2);
    EXPECT_EQ(run.out.count("frame\t"), 0);
}

TEST(YLHostCommandLineTest, DumpsTheDocumentWithItsPagesInline)
{
    const HostRun run = yalvoHost({u"dump"_s, YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonObject dump = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(dump[u"meta"_s][u"version"_s].toInt(), 139);
    const QJsonArray pages = dump[u"document"_s][u"pages"_s].toArray();
    // Without a page the loop below would check nothing and pass.
    ASSERT_FALSE(pages.isEmpty());
    for (const QJsonValue& page : pages)
        EXPECT_EQ(page[u"_class"_s].toString(), u"page"_s);
}

TEST(YLHostCommandLineTest, DumpWritesValidUtf8WhateverTheNamesHold)
{
    // Raw bytes that are not UTF-8 (a stray byte, an overlong "/", an encoded surrogate) and a lone
    // surrogate escape.
    const QByteArray names[] = {"stray \xff byte", "overlong \xc0\xaf", "surrogate \xed\xa0\x80", "half \\ud83d"};
    QByteArray layers;
    for (int i = 0; i < int(std::size(names)); ++i) {
        // Joined by hand because QJsonDocument writes valid UTF-8 and would lose the broken bytes;
        // the layers get the ids R0 to R3.
        layers += (i ? "," : "") + QByteArray(R"({"_class":"rectangle","do_objectID":"R)") + QByteArray::number(i) +
                  R"(","name":")" + names[i] + R"("})";
    }
    const QByteArray page = R"({"_class":"page","do_objectID":")" + YLSketchFileBuilder::pageId().toUtf8() +
                            R"(","name":"P","layers":[)" + layers + "]}";
    const QString path = YLSketchFileBuilder::minimalDocument(146, {})
                             .add(u"pages/"_s + YLSketchFileBuilder::pageId() + u".json"_s, page)
                             .writeTo(u"names.sketch"_s);
    // Both commands write valid UTF-8; the dump has at least one U+FFFD for each name.
    QList<qsizetype> replaced;
    for (const QString& command : {u"dump"_s, u"list"_s}) {
        const HostRun run = yalvoHost({command, path});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Stateless makes a sequence cut off at the end an error instead of input held for a next
        // call. A new decoder for each command keeps an earlier error from counting.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(run.out);
        EXPECT_FALSE(decoder.hasError()) << command.toStdString();
        replaced.append(text.count(QChar(0xFFFD)));
        if (command == u"dump"_s) {
            QJsonParseError error;
            QJsonDocument::fromJson(run.out, &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        }
    }
    // The dump came first, so index 0 is its count. Four is the least, as one broken sequence may
    // become several U+FFFD.
    EXPECT_GE(replaced[0], qsizetype(std::size(names)));
}

TEST(YLHostCommandLineTest, RefusedDocumentsFailWithTheReason)
{
    const QString old = QDir(YLTestSupport::homePath()).filePath(u"old.sketch"_s);
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length 16 takes in the zero byte after "3"; without it the header would end there.
    file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\0'));
    file.close();
    HostRun run = yalvoHost({u"list"_s, old});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"SQLite"_s)) << run.err.toStdString();

    // The pretended host 101 is older than this file needs, and the refusal must leave standard
    // output empty.
    run = yalvoHost({u"dump"_s, YLTestSupport::fixturePath(u"v168-text-render.sketch"_s)}, u"101"_s);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"newer version"_s)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

} // namespace
