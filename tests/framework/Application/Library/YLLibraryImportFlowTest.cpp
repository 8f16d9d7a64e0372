#include "Application/Library/ViewModel/LibraryImportFlow/YLLibraryImportFlow.h"

#include "Application/Library/ViewModel/YLLibraryHomeViewModel.h"

#include "YLLibraryWindowTestSupport.h"

#include "app/MSForeignObjectCollector.h"
#include "app/MSForeignSymbolProvider.h"
#include "app/MSSharedLayerStyleProvider.h"
#include "app/MSSharedTextStyleProvider.h"
#include "model/MSDocument.h"

#include "support/YLTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace YLLibraryWindowSeed;

namespace {

// Collects what one flow reports. The calls of the done callback are counted because an empty
// message alone could mean either success or not finished yet.
struct Outcome
{
    QList<int> progress;
    int doneCalls = 0;
    std::optional<QString> message;
};

// What the host offers another document from one library file: symbols, text styles, layer styles.
struct Offered
{
    qsizetype symbols = 0;
    qsizetype textStyles = 0;
    qsizetype layerStyles = 0;
};

// Builds the host's collection for one kind of shared object and returns the size of the first
// entry whose library lies at the path, or 0 if there is none. Only the host's side is cleaned
// before comparing, so the path passed in has to be clean and absolute already.
template <typename Provider> qsizetype offeredBy(MSDocument* document, const QString& path)
{
    MSForeignObjectCollector collector(std::make_shared<Provider>(document));
    for (const MSForeignObjectCollectionEntry& entry : collector.buildCollectionWithFilter()) {
        if (entry.library && QDir::cleanPath(entry.library->locationOnDisk().toLocalFile()) == path)
            return entry.objectRefs.size();
    }
    return 0;
}

// The values are filled in by position, so the three calls must keep the order of the fields in
// Offered; all are of one type and a swap would still compile.
Offered offeredTo(MSDocument* document, const QString& path)
{
    return {offeredBy<MSForeignSymbolProvider>(document, path), offeredBy<MSSharedTextStyleProvider>(document, path),
            offeredBy<MSSharedLayerStyleProvider>(document, path)};
}

// A file that can't be opened reads as an empty array, just like a file with no content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files the download left beside the library file.
QStringList leftovers(const QString& name)
{
    // Hidden files must be listed, since the download's names begin with a dot. The pattern takes
    // names that start with .download- and names with something after .sketch, such as
    // Kit.sketch.Ab12Cd. The finished Kit.sketch and the .updateAt stamp match neither part and
    // are not counted.
    return QDir(YLLibraryHelper::libraryFolder(name))
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
        .filter(QRegularExpression(u"^\\.download-|\\.sketch\\.\\w+$"_s));
}

class YLLibraryImportFlowTest : public YLLibraryStandinTest
{
protected:
    // Reads the cloud data anew on each call, so a change made through changeLibrary shows up in
    // the next param. The fields are filled by position: url, library id, file id, name and update
    // time.
    YLLibraryImportParam param(const QString& libID) const
    {
        const YLLibraryInfo library = cloudLibrary(libID);
        return {library.fileUrl, library.libID, library.fileId, library.name, library.fileUpdateTime};
    }

    // Returns at once, while the import is still running. The callbacks write into outcome by
    // reference, so it must outlive the flow's work. The returned pointer is for cancelling only;
    // the flow belongs to m_flows, and it stays valid when the vector grows because only the
    // owning pointers move.
    YLLibraryImportFlow* start(const YLLibraryImportParam& importParam, Outcome& outcome)
    {
        auto flow = std::make_unique<YLLibraryImportFlow>(*m_request);
        flow->importLibrary(
            importParam, [&outcome](int percent) { outcome.progress.append(percent); },
            [&outcome](const std::optional<QString>& message) {
                ++outcome.doneCalls;
                outcome.message = message;
            });
        m_flows.push_back(std::move(flow));
        return m_flows.back().get();
    }

    // The blocking form of start, for tests that need just the end result.
    Outcome run(const YLLibraryImportParam& importParam)
    {
        Outcome outcome;
        start(importParam, outcome);
        YL_TRY_VERIFY_FOR(outcome.doneCalls == 1, 20000);
        return outcome;
    }

    // The flows hold on to the fixture's request object, so they are destroyed before the base
    // class takes its own state down.
    void TearDown() override
    {
        m_flows.clear();
        YLLibraryStandinTest::TearDown();
    }

    // Keeps each flow alive past the call that started it; destroying one earlier would end its
    // import midway.
    std::vector<std::unique_ptr<YLLibraryImportFlow>> m_flows;
};

} // namespace

// Follows one import from the progress reports to the file, the stamp, the host's entry and the
// objects another document can use.
TEST_F(YLLibraryImportFlowTest, AFirstImportListsTheLibrarySwitchedOnAndOffersItsObjects)
{
    const YLLibraryImportParam first = param(DesignSystem);
    const Outcome outcome = run(first);
    ASSERT_EQ(outcome.message, std::nullopt);
    ASSERT_FALSE(outcome.progress.isEmpty());
    EXPECT_EQ(outcome.progress.last(), 100);
    // Stops one short of the end, because the last value is the 100 checked above. Those before it
    // must lie between 0 and 99 and never fall, so 100 is reported once and only at the end.
    for (qsizetype i = 0; i + 1 < outcome.progress.size(); ++i) {
        EXPECT_GE(outcome.progress[i], 0);
        EXPECT_LE(outcome.progress[i], 99);
        EXPECT_LE(outcome.progress[i], outcome.progress[i + 1]);
    }

    const QString path = YLLibraryHelper::libraryFilePath(first.fileName);
    // The stored file has to match the served fixture byte for byte, and the stamp holds the
    // cloud's update time as plain text.
    EXPECT_EQ(readAll(path), readAll(YLTestSupport::fixturePath(u"v119-auds-components.sketch"_s)));
    EXPECT_EQ(readAll(QFileInfo(path).dir().filePath(u".updateAt"_s)), first.fileUpdateAt.toUtf8());
    MSAssetLibrary* library = hostLibrary(first.fileName);
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->enabled());
    EXPECT_EQ(userLibraryCount(), 1);
    YL_TRY_VERIFY(leftovers(first.fileName).isEmpty());

    // Another open document finds the library's shared objects through the host.
    auto other = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s));
    ASSERT_TRUE(other);
    const Offered offered = offeredTo(other.get(), path);
    EXPECT_GT(offered.symbols, 0);
    EXPECT_GT(offered.textStyles, 0);
    EXPECT_GT(offered.layerStyles, 0);

    // The list of the host compares it as current.
    const QList<YLLocalLibraryInfo> local = YLLibraryHelper::getLocalAllLibraryInfos();
    // This stamp is what the status rule compares with the cloud time. It must come back exactly
    // as it was given, or a fresh import would be offered as an update.
    ASSERT_EQ(local.size(), 1);
    EXPECT_EQ(local[0].updateAt, first.fileUpdateAt);
}

// The same library is imported twice with different content. The other document is opened before
// the update and kept, so the new objects must reach a document that was already open.
TEST_F(YLLibraryImportFlowTest, AnUpdateKeepsTheOneEntryAndOffersTheNewFile)
{
    ASSERT_EQ(run(param(TextKit)).message, std::nullopt);
    const QString path = YLLibraryHelper::libraryFilePath(u"Text Kit"_s);
    MSAssetLibrary* before = hostLibrary(u"Text Kit"_s);
    ASSERT_NE(before, nullptr);
    auto other = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s));
    const Offered old = offeredTo(other.get(), path);
    // The first file has text styles but no symbols, so symbols appearing after the update can
    // come only from the new file.
    EXPECT_EQ(old.symbols, 0);
    EXPECT_GT(old.textStyles, 0);

    // Changes both the served file and its time; the next param picks up the new time.
    changeLibrary(TextKit, {{u"sketchFixture"_s, u"v119-auds-components.sketch"_s},
                            {u"fileUpdateTime"_s, u"2025-06-01T09:00:00.000Z"_s}});
    ASSERT_EQ(run(param(TextKit)).message, std::nullopt);

    EXPECT_EQ(userLibraryCount(), 1);
    // Compares pointers: the update has to keep the host's entry object itself, not replace it
    // with an equal one.
    EXPECT_EQ(hostLibrary(u"Text Kit"_s), before);
    EXPECT_TRUE(before->enabled());
    EXPECT_EQ(readAll(QFileInfo(path).dir().filePath(u".updateAt"_s)), "2025-06-01T09:00:00.000Z");
    const Offered updated = offeredTo(other.get(), path);
    EXPECT_GT(updated.symbols, 0);
    EXPECT_NE(updated.textStyles, old.textStyles);
    YL_TRY_VERIFY(leftovers(u"Text Kit"_s).isEmpty());
}

// Runs the same update against four kinds of failure. Each must end with the one download message
// and leave the working copy exactly as it was, so a later row starts from the same state as the
// first.
TEST_F(YLLibraryImportFlowTest, AFailedUpdateLeavesTheOldCopyStampAndEntry)
{
    const QString fileAddress = cloudLibrary(TextKit).fileUrl;
    struct Row
    {
        const char* name;
        std::function<void()> arrange;
    };
    // Each failure comes after the file has grown past what a nearly full disk can take.
    const QList<Row> rows = {
        {"NotFound", [&] { m_standin.script(u"GET"_s, fileAddress, YLStandinReply::raw(404, "missing")); }},
        {"DroppedConnection", [&] { m_standin.script(u"GET"_s, fileAddress, YLStandinReply::dropped()); }},
        {"NotADocument",
         [&] { m_standin.script(u"GET"_s, fileAddress, YLStandinReply::raw(200, "<html>sign in first</html>")); }},
        {"DiskFull", [] {}},
    };
    ASSERT_EQ(run(param(TextKit)).message, std::nullopt);
    const QString path = YLLibraryHelper::libraryFilePath(u"Text Kit"_s);
    const QString stampPath = QFileInfo(path).dir().filePath(u".updateAt"_s);
    // Taken after the good import, as the reference for each row.
    const QByteArray oldFile = readAll(path);
    const QByteArray oldStamp = readAll(stampPath);
    MSAssetLibrary* entry = hostLibrary(u"Text Kit"_s);
    ASSERT_NE(entry, nullptr);

    YLLibraryImportParam newer = param(TextKit);
    // A later time than the stored one, so a stamp written in spite of the failure would show as a
    // difference.
    newer.fileUpdateAt = u"2025-07-01T00:00:00.000Z"_s;
    changeLibrary(TextKit, {{u"sketchFixture"_s, u"v119-auds-components.sketch"_s}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        const bool diskFull = std::string(row.name) == "DiskFull";
        rlimit saved{};
        // By default SIGXFSZ ends the process when a file grows past the limit. Ignored, it lets
        // the write return an error, which the flow can report.
        if (diskFull) {
            // Writes past 200 KB fail, as they do on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &saved);
            // Only the soft limit is lowered. The hard limit stays, so the old value can be set
            // again without special rights.
            rlimit limit = saved;
            limit.rlim_cur = 200 * 1024;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        const Outcome outcome = run(newer);
        // The limit holds for the whole process, so it is lifted before anything else gets to
        // write a file.
        if (diskFull)
            setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(outcome.message, YLLibraryImportFlow::DownloadError);
        EXPECT_EQ(readAll(path), oldFile);
        EXPECT_EQ(readAll(stampPath), oldStamp);
        EXPECT_EQ(hostLibrary(u"Text Kit"_s), entry);
        EXPECT_TRUE(entry->enabled());
        EXPECT_EQ(userLibraryCount(), 1);
        YL_TRY_VERIFY(leftovers(u"Text Kit"_s).isEmpty());
    }
}

// An empty address is a failure like any other: the done callback still comes, with the download
// message, and the host gets no entry.
TEST_F(YLLibraryImportFlowTest, ALibraryWithoutAFileEndsWithTheMessage)
{
    YLLibraryImportParam noFile = param(TextKit);
    noFile.url.clear();
    EXPECT_EQ(run(noFile).message, YLLibraryImportFlow::DownloadError);
    EXPECT_EQ(userLibraryCount(), 0);
}

// The name comes from outside and is used to build a path, so parent steps in it must not lead out
// of the folder. The import still succeeds, under a changed name.
TEST_F(YLLibraryImportFlowTest, ANameFromTheServiceStaysInsideTheLibraryFolder)
{
    YLLibraryImportParam escaping = param(TextKit);
    escaping.fileName = u"../../../outside"_s;
    EXPECT_EQ(run(escaping).message, std::nullopt);
    const QString path = YLLibraryHelper::libraryFilePath(escaping.fileName);
    // The slash is part of the prefix, so a neighbouring folder whose name merely begins the same
    // way would not pass.
    EXPECT_TRUE(path.startsWith(YLLibraryHelper::librariesFolder() + u'/')) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(QDir(YLLibraryHelper::librariesFolder()).filePath(u"../../outside.sketch"_s)));
    EXPECT_EQ(userLibraryCount(), 1);
}

// A cancel is silent: the done callback is not called, not even with an error, and no file or
// entry is left.
TEST_F(YLLibraryImportFlowTest, ACancelDuringTheDownloadLeavesNothingAndCallsNothing)
{
    const YLLibraryImportParam kit = param(TextKit);
    m_standin.script(u"GET"_s, kit.url,
                     YLStandinReply::raw(200, readAll(YLTestSupport::fixturePath(u"v112-text-styles.sketch"_s)),
                                         "application/octet-stream")
                         .delayed(5000));
    Outcome outcome;
    YLLibraryImportFlow* flow = start(kit, outcome);
    // The cancel has to hit a running download. The request is known to have arrived here, and its
    // delayed reply leaves time before the file comes.
    YL_TRY_VERIFY(!m_standin.received(u"GET"_s, kit.url).isEmpty());
    flow->cancelImportFlow();
    YL_TRY_VERIFY(leftovers(kit.fileName).isEmpty());
    EXPECT_EQ(outcome.doneCalls, 0);
    EXPECT_FALSE(QFileInfo::exists(YLLibraryHelper::libraryFilePath(kit.fileName)));
    EXPECT_EQ(userLibraryCount(), 0);
}

// Two flows share one request object and one host list. Each has its own outcome, so a callback
// that went to the wrong flow would leave one count at 0 or push the other to 2.
TEST_F(YLLibraryImportFlowTest, TwoLibrariesImportSideBySide)
{
    Outcome design;
    Outcome text;
    start(param(DesignSystem), design);
    start(param(TextKit), text);
    YL_TRY_VERIFY_FOR(design.doneCalls == 1 && text.doneCalls == 1, 30000);
    EXPECT_EQ(design.message, std::nullopt);
    EXPECT_EQ(text.message, std::nullopt);
    EXPECT_EQ(userLibraryCount(), 2);
    EXPECT_TRUE(hostLibrary(u"Design System"_s)->enabled());
    EXPECT_TRUE(hostLibrary(u"Text Kit"_s)->enabled());
}

// Takes each awkward name through import, switching, update and deletion, since each of these
// steps has to arrive at the same stored name by itself.
TEST_F(YLLibraryImportFlowTest, NamesTheSafeNameRuleChangesLiveTheirWholeRow)
{
    const QString shared = QString(200, u'n');
    // A slash would split the path, and Kit/A turned into Kit_A would meet the real Kit_A. The two
    // long names share their first 200 characters, so plain cutting would make them one. The 250
    // letters plus .sketch make 257 bytes, above the usual limit of 255 for a file name. The last
    // name holds a right-to-left override, which makes the text after it display reversed.
    const QStringList names = {
        u"UI/UX Kit"_s,     u"Kit/A"_s,         u"Kit_A"_s,
        shared + u" one"_s, shared + u" two"_s, QString(100, QChar(0x5E93)), // 300 bytes
        QString(250, u'k'), u"Kit\u202Egpj"_s,
    };
    const YLLibraryImportParam base = param(TextKit);
    // Reads the host's list again on each call, as a freshly loaded page would, so no result rests
    // on an older state.
    const auto status = [](const QString& name, const QString& fileUpdateTime) {
        YLLibraryInfo library;
        library.name = name;
        library.fileUpdateTime = fileUpdateTime;
        return YLLibraryHomeViewModel::libraryStatus(library, YLLibraryHelper::getLocalAllLibraryInfos());
    };
    // A set, so two names that ended in the same path would leave it smaller than the list of
    // names.
    QSet<QString> files;
    for (const QString& name : names) {
        SCOPED_TRACE(name.left(20).toStdString());
        YLLibraryImportParam import = base;
        import.fileName = name;
        ASSERT_EQ(run(import).message, std::nullopt);
        const QString path = YLLibraryHelper::libraryFilePath(name);
        EXPECT_TRUE(path.endsWith(u".sketch"_s));
        EXPECT_TRUE(QFileInfo(path).isFile());
        EXPECT_FALSE(QFileInfo(path).fileName().contains(QChar(0x202E)));
        files.insert(path);
        // Loaded again, the row shows the library as imported and switched on.
        EXPECT_EQ(status(name, base.fileUpdateAt), LIBRARY_ITEM_STATUS_ENABLED);
    }
    EXPECT_EQ(files.size(), names.size());
    EXPECT_EQ(userLibraryCount(), names.size());

    const QString newer = u"2030-01-01T00:00:00.000Z"_s;
    for (const QString& name : names) {
        SCOPED_TRACE(name.left(20).toStdString());
        // Only the switch changes here. With equal times the status has to follow it both ways.
        ASSERT_TRUE(YLLibraryHelper::changeLibraryEnable(name, false));
        EXPECT_EQ(status(name, base.fileUpdateAt), LIBRARY_ITEM_STATUS_ENABLE);
        ASSERT_TRUE(YLLibraryHelper::changeLibraryEnable(name, true));
        EXPECT_EQ(status(name, base.fileUpdateAt), LIBRARY_ITEM_STATUS_ENABLED);

        // Nothing on the host has changed; the later cloud time alone turns the row into an
        // update, even though the library is switched on.
        EXPECT_EQ(status(name, newer), LIBRARY_ITEM_STATUS_UPDATE);
        // Fetched before the update, to show afterwards that the same entry was kept.
        MSAssetLibrary* entry = hostLibrary(name);
        YLLibraryImportParam update = base;
        update.fileName = name;
        update.fileUpdateAt = newer;
        ASSERT_EQ(run(update).message, std::nullopt);
        EXPECT_EQ(hostLibrary(name), entry);
        EXPECT_EQ(status(name, newer), LIBRARY_ITEM_STATUS_ENABLED);
    }
    EXPECT_EQ(userLibraryCount(), names.size());

    // A cancel during an update leaves the old file, stamp and entry.
    const QString path = YLLibraryHelper::libraryFilePath(names.first());
    // The loop above left this stamp at the 2030 time. The cancelled update carries a 2031 time,
    // so the check further down would notice if that had been written.
    const QString stampPath = QFileInfo(path).dir().filePath(u".updateAt"_s);
    const QByteArray oldFile = readAll(path);
    MSAssetLibrary* entry = hostLibrary(names.first());
    m_standin.script(u"GET"_s, base.url,
                     YLStandinReply::raw(200, readAll(YLTestSupport::fixturePath(u"v119-auds-components.sketch"_s)),
                                         "application/octet-stream")
                         .delayed(5000));
    YLLibraryImportParam cancelled = base;
    cancelled.fileName = names.first();
    cancelled.fileUpdateAt = u"2031-01-01T00:00:00.000Z"_s;
    Outcome outcome;
    YLLibraryImportFlow* flow = start(cancelled, outcome);
    YL_TRY_VERIFY(!m_standin.received(u"GET"_s, base.url).isEmpty());
    flow->cancelImportFlow();
    YL_TRY_VERIFY(leftovers(names.first()).isEmpty());
    EXPECT_EQ(outcome.doneCalls, 0);
    EXPECT_EQ(readAll(path), oldFile);
    EXPECT_EQ(readAll(stampPath), newer.toUtf8());
    EXPECT_EQ(hostLibrary(names.first()), entry);
    EXPECT_EQ(status(names.first(), newer), LIBRARY_ITEM_STATUS_ENABLED);

    // Deleting removes the host's entry and the folder, and the row offers the import again.
    for (const QString& name : names) {
        SCOPED_TRACE(name.left(20).toStdString());
        // The path is taken before the deletion, so the check looks at the folder that really held
        // the file.
        const QString folder = YLLibraryHelper::libraryFolder(name);
        YLLibraryHelper::deleteLibraryFile(name);
        EXPECT_EQ(hostLibrary(name), nullptr);
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(status(name, newer), LIBRARY_ITEM_STATUS_IMPORT);
    }
    EXPECT_EQ(userLibraryCount(), 0);
}

// The folder exists here but holds no finished library and has no entry in the host, so this is
// still a first import.
TEST_F(YLLibraryImportFlowTest, FilesOfAnInterruptedDownloadGoWithTheNextImport)
{
    const YLLibraryImportParam kit = param(TextKit);
    const QDir folder(YLLibraryHelper::libraryFolder(kit.fileName));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    // What a host that quit mid-download leaves: the download's file and the writer's own.
    for (const QString& name : {u".download-0123.sketch"_s, u".download-0123.sketch.Ab12Cd"_s}) {
        QFile stale(folder.filePath(name));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("partial");
    }
    // Shows that the filter sees both files before the import. Without this, the empty result at
    // the end could mean just that it never matched them.
    ASSERT_EQ(leftovers(kit.fileName).size(), 2);
    ASSERT_EQ(run(kit).message, std::nullopt);
    YL_TRY_VERIFY(leftovers(kit.fileName).isEmpty());
    // The cleaning must take the partial files only and spare the library that was just imported.
    EXPECT_TRUE(QFileInfo(YLLibraryHelper::libraryFilePath(kit.fileName)).isFile());
}
