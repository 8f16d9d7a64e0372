#include "Application/Lint/ViewModel/YLLintCheckFlow.h"

#include "Application/Lint/Model/YLLintCache.h"
#include "Application/Lint/Model/YLLintHelper.h"
#include "YLCore/YLI18n.h"

#include "../Common/YLHostVersionScope.h"
#include "support/YLStandinSession.h"
#include "support/YLTestSketchDocument.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include "app/MSDocumentController.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QPointer>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
namespace Doc = YLTestSketchDocument;

namespace {

const QString kColors = u"lib-lint-colors"_s;   // swatches #ff0000ff and one blue
const QString kTextStyles = u"lib-lint-text"_s; // one text style
const QString kLayerStyles = u"lib-lint-layer-styles"_s;
// Red is a swatch of kColors and passes when that library is used; white and green are not in it,
// so each visible fill in them is an error.
const QJsonObject kRed = Doc::color(1, 0, 0);
const QJsonObject kWhite = Doc::color(1, 1, 1);
const QJsonObject kGreen = Doc::color(0, 1, 0);

// Used both to script an answer and to look up the requests received, so the two refer to the same
// path. The id goes in unencoded.
QString libraryPath(const QString& libID)
{
    return u"qv/lib/single/new/"_s + libID;
}

// Everything a check told its page, in order.
class Recorder : public YLLintCheckFlowDelegate
{
public:
    void lintFlowProgress(const QString& key, int progress) override
    {
        // Gives text such as "lint_check_progress_lib 50", with the key in front so that count()
        // can select by key whatever the value.
        events.append(u"%1 %2"_s.arg(key).arg(progress));
        // Runs inside the flow's own report and after the event is stored, so a test can cancel or
        // drop the flow at that point and the triggering event still counts.
        if (onProgress)
            onProgress(key);
    }
    // An error does not end a check: ended() passes over it and waits for the cancel that follows.
    void lintFlowError(const QString& channel, const QString& message) override
    {
        events.append(u"error %1 %2"_s.arg(channel, message));
    }
    void lintFlowCancel(const QString& message) override { events.append(u"cancel "_s + message); }
    void lintFlowDone() override { events.append(u"done"_s); }

    // Looks at the last event alone. The emptiness test has to come first, because last() needs a
    // non-empty list.
    bool ended() const
    {
        return !events.isEmpty() && (events.last() == u"done"_s || events.last().startsWith(u"cancel "_s));
    }
    qsizetype count(const QString& prefix) const
    {
        return std::count_if(events.begin(), events.end(),
                             [&](const QString& event) { return event.startsWith(prefix); });
    }

    QStringList events;
    std::function<void(const QString& key)> onProgress;
};

QJsonObject hidden(QJsonObject layer)
{
    layer.insert(u"isVisible"_s, false);
    return layer;
}

QJsonObject filled(const QString& id, const QJsonObject& color)
{
    return Doc::rectangle(id, {0, 0, 10, 10}, Doc::style({Doc::fill(color)}));
}

// An unset list and an empty one both give no ids; a test that cares about the difference has to
// look at the optional itself.
QStringList idsOf(const std::optional<QList<std::shared_ptr<YLLintResultLayerNode>>>& nodes)
{
    QStringList ids;
    for (const auto& node : nodes.value_or(QList<std::shared_ptr<YLLintResultLayerNode>>()))
        ids.append(node->layerID);
    return ids;
}

class YLLintCheckFlowTest : public testing::Test, public YLStandinSession
{
protected:
    void SetUp() override { ASSERT_TRUE(startStandin()); }

    void TearDown() override { MSDocumentController::sharedDocumentController()->closeAllDocuments(); }

    // Ownership moves to the controller. The returned pointer is borrowed and is not to be used
    // once the document has been closed.
    MSDocument* open(std::unique_ptr<MSDocument> document)
    {
        return MSDocumentController::sharedDocumentController()->addDocument(std::move(document), true);
    }

    // Runs one check to its end.
    std::unique_ptr<YLLintCheckFlow> check(Recorder& recorder, const std::optional<QStringList>& artboardIDs,
                                           const std::optional<QStringList>& libIDs)
    {
        auto flow = std::make_unique<YLLintCheckFlow>(*m_request);
        // The flow is handed a plain pointer, so callers declare the recorder before the flow they
        // receive and it is destroyed after it.
        flow->setDelegate(&recorder);
        // A nullopt artboard list makes the check use the document's selection, and a nullopt
        // library list makes it use the one stored in YLLintCache.
        flow->startLintFlow(artboardIDs, libIDs);
        YL_TRY_VERIFY(recorder.ended());
        return flow;
    }

    // Makes the service offer one more library beside those it already has. A detailCode of 0
    // serves the fixture as the library's content; the tests pass 403 or 1 to have the library
    // refused. The fixture may be a bare file name or a full path.
    void addLibrary(const QString& libID, const QString& fixture, int detailCode)
    {
        m_standin.updateData([&](QJsonObject& data) {
            QJsonArray libraries = data.value(u"libraries"_s).toArray();
            libraries.append(QJsonObject{{u"_id"_s, libID},
                                         {u"name"_s, libID},
                                         {u"teamID"_s, u"team-design-1"_s},
                                         {u"lintFixture"_s, fixture},
                                         {u"detailCode"_s, detailCode}});
            // toArray() gave a copy, so the longer array has to be put back to take effect.
            data.insert(u"libraries"_s, libraries);
        });
    }
};

} // namespace

TEST_F(YLLintCheckFlowTest, WalksArtboardsIntoATreeAndKinds)
{
    // Children are listed bottom first, as the file keeps them.
    open(Doc::withLayers({
        hidden(Doc::artboard(u"hiddenBoard"_s, {0, 0, 100, 100}, {filled(u"unseen"_s, kWhite)})),
        Doc::artboard(u"board"_s, {200, 0, 100, 100},
                      {Doc::group(u"allHidden"_s, {0, 0, 10, 10}, {hidden(filled(u"h1"_s, kWhite))}),
                       Doc::group(u"empty"_s, {0, 0, 10, 10}, {}),
                       Doc::group(u"stack"_s, {0, 0, 50, 50},
                                  {filled(u"low"_s, kWhite), filled(u"mid"_s, kRed), filled(u"high"_s, kGreen),
                                   filled(u"again"_s, kWhite)})}),
    }));
    Recorder recorder;
    // An id the document no longer holds is left out.
    const auto flow = check(recorder, QStringList{u"hiddenBoard"_s, u"gone"_s, u"board"_s}, QStringList{kColors});
    // The single library is 1 of 1, hence 100 at once. The id "gone" is dropped before counting,
    // which leaves two artboards: 1 of 2 gives 50 and 2 of 2 gives 100.
    EXPECT_EQ(recorder.events, (QStringList{u"lint_check_progress_lib 100"_s, u"lint_check_progress_check 50"_s,
                                            u"lint_check_progress_check 100"_s, u"done"_s}));

    const auto roots = flow->layerResults();
    ASSERT_EQ(roots.size(), 2);
    const auto& hiddenBoard = *roots[0];
    EXPECT_EQ(hiddenBoard.layerID, u"hiddenBoard"_s);
    // A hidden artboard stays in the tree but is not entered: it becomes a leaf with its list
    // unset, and the white fill inside it is not counted.
    EXPECT_TRUE(hiddenBoard.isLeaf);
    EXPECT_FALSE(hiddenBoard.layers);
    EXPECT_EQ(hiddenBoard.errorCount, 0);

    const auto& board = *roots[1];
    EXPECT_FALSE(board.isLeaf);
    // The tree lists the topmost layer first, the reverse of the order in which the artboard was
    // built.
    EXPECT_EQ(idsOf(board.layers), (QStringList{u"stack"_s, u"empty"_s, u"allHidden"_s}));
    // A parent's count sums what lies below it. Here again, high and low fail, mid passes as red,
    // and h1 is skipped because it is hidden, which makes 3, all from the stack group.
    EXPECT_EQ(board.errorCount, 3);
    const auto& stack = *board.layers->at(0);
    EXPECT_EQ(idsOf(stack.layers), (QStringList{u"again"_s, u"high"_s, u"mid"_s, u"low"_s}));
    EXPECT_EQ(stack.errorCount, 3);
    EXPECT_EQ(stack.layers->at(2)->errorInfos.size(), 0); // red is a library colour
    EXPECT_EQ(stack.layers->at(0)->errorInfos,
              (QList<YLLintResultErrorInfo>{{u"again"_s, u"#ffffff_100%"_s, YLLintErrorType::FillColor}}));
    const auto& empty = *board.layers->at(1);
    EXPECT_FALSE(empty.isLeaf);
    EXPECT_FALSE(empty.layers);
    // Its list is present but empty, while that of the group without children is unset. Both are
    // still groups and not leaves.
    const auto& allHidden = *board.layers->at(2);
    EXPECT_FALSE(allHidden.isLeaf);
    ASSERT_TRUE(allHidden.layers);
    EXPECT_TRUE(allHidden.layers->isEmpty());
    EXPECT_EQ(allHidden.errorCount, 0);

    // Kinds follow the host's bottom-to-top order; one colour on two layers is one kind.
    const auto kinds = flow->classifyResults();
    ASSERT_EQ(kinds.size(), 2);
    EXPECT_EQ(kinds[0].message, u"#ffffff_100%"_s);
    // The walk meets low first and opens the white kind, passes mid, opens the green kind at high,
    // then adds again to the white kind already there.
    EXPECT_EQ(kinds[0]._ids, (QStringList{u"low"_s, u"again"_s}));
    EXPECT_EQ(kinds[1].message, u"#00ff00_100%"_s);
    EXPECT_EQ(kinds[1].type, YLLintErrorType::FillColor);
}

TEST_F(YLLintCheckFlowTest, TextsInLibraryStylesPassWhateverTheirFace)
{
    // The library holds one text style per face; the document's texts follow them, and one text has
    // its own size.
    QJsonArray styles;
    QJsonArray texts;
    int row = 0;
    for (const Doc::FontFace& face : Doc::fontFaces) {
        const QString name = QString::fromLatin1(face.postScriptName);
        const QString styleID = u"STYLE-"_s + name;
        styles.append(Doc::sharedTextStyle(styleID, name, name, 14));
        // The rows are 20 apart and each text is 18 high, so the texts don't overlap; after the
        // loop, row is the next free place and takes the resized text.
        QJsonObject text = Doc::textInFont(u"text-"_s + name, {0, row++ * 20.0, 100, 18}, u"Text"_s, name, 14, {});
        text.insert(u"sharedStyleID"_s, styleID);
        texts.append(text);
    }
    QJsonObject resized = Doc::textInFont(u"resized"_s, {0, row * 20.0, 100, 18}, u"Text"_s, u"Inter-Medium"_s, 17, {});
    // Keeps its link to the style but has size 17 where the style has 14. It must fail, so the
    // font rule has to compare the text's own font and can't accept the link as proof.
    resized.insert(u"sharedStyleID"_s, u"STYLE-Inter-Medium"_s);
    texts.append(resized);
    const auto library = Doc::withLayers({Doc::artboard(u"board"_s, {0, 0, 200, 400}, texts)}, Doc::textStyles(styles));
    ASSERT_TRUE(library);
    const QString libraryPath = QDir(YLTestSupport::homePath()).filePath(u"faces.sketch"_s);
    ASSERT_TRUE(library->writeToFile(libraryPath));
    addLibrary(u"lib-faces"_s, libraryPath, 0);
    // The same file is served as the library and opened as the document, so the font names on both
    // sides have gone through the same writing and reading.
    open(MSDocument::readFromFile(libraryPath));

    Recorder recorder;
    const auto flow = check(recorder, QStringList{u"board"_s}, QStringList{u"lib-faces"_s});
    ASSERT_EQ(recorder.events.last(), u"done"_s);
    QStringList fontErrors;
    for (const YLLintResultClassifyNode& kind : flow->classifyResults()) {
        // Other kinds are left out because the library brings no colours, and a text that follows
        // a shared style is still held to the colour rule.
        if (kind.type == YLLintErrorType::Font)
            fontErrors.append(kind._ids);
    }
    EXPECT_EQ(fontErrors, QStringList{u"resized"_s});
}

TEST_F(YLLintCheckFlowTest, ShadowRulesFollowTheHostRelease)
{
    const struct
    {
        const char* host;
        // The expected kinds in order. The inner shadow is still judged for 2025.1.0 and no longer
        // for 2025.1.1, so the last two rows sit on either side of the boundary.
        QList<quint32> types;
    } rows[] = {
        {"100.3", {YLLintErrorType::ShadowColor, YLLintErrorType::InnerShadowColor}},
        {"2025.1.0", {YLLintErrorType::ShadowColor, YLLintErrorType::InnerShadowColor}},
        {"2025.1.1", {YLLintErrorType::ShadowColor}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.host);
        // Has to be in place before the check starts, since the rules depend on the host version.
        YLHostVersionScope host(QString::fromLatin1(row.host));
        // The outer shadow is white and the inner one green, neither of them in kColors, so
        // whichever shadow rule runs reports an error.
        QJsonObject style = Doc::style({}, {}, {Doc::shadow(kWhite, 0, 1, 2)});
        style.insert(u"innerShadows"_s, QJsonArray{Doc::shadow(kGreen, 0, 1, 2)});
        open(Doc::withLayers(
            {Doc::artboard(u"board"_s, {0, 0, 100, 100}, {Doc::rectangle(u"shadowed"_s, {0, 0, 10, 10}, style)})}));
        Recorder recorder;
        const auto flow = check(recorder, QStringList{u"board"_s}, QStringList{kColors});
        ASSERT_EQ(recorder.events.last(), u"done"_s);
        QList<quint32> types;
        for (const YLLintResultClassifyNode& kind : flow->classifyResults())
            types.append(kind.type);
        EXPECT_EQ(types, row.types);
        // TearDown runs once for the whole table, so each row closes its own document before the
        // next one opens another.
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
}

TEST_F(YLLintCheckFlowTest, StopsBeforeAnyRequestWhenThereIsNothingToCheck)
{
    Recorder noDocument;
    YLLintCheckFlow first(*m_request);
    first.setDelegate(&noDocument);
    // Neither a document nor an artboard is given, yet the message expected is the one about the
    // document, so that condition is tested first.
    first.startLintFlow(std::nullopt, QStringList{kColors});
    EXPECT_EQ(noDocument.events,
              QStringList{u"cancel "_s + YLI18n::localizedString(u"lint_tips_please_select_document"_s)});

    open(Doc::withLayers({Doc::artboard(u"board"_s, {0, 0, 100, 100}, {filled(u"a"_s, kRed)})}));
    const struct
    {
        const char* name;
        // There are two ways to end up without artboards: nullopt falls back to a selection, and
        // nothing is selected here; a list whose ids are all unknown is empty once they are
        // dropped. Both give the same message.
        std::optional<QStringList> artboardIDs;
        // Here nullopt means the stored list, so that row relies on the cache holding no
        // libraries, while an empty list is taken as given and not replaced by the stored one.
        std::optional<QStringList> libIDs;
        const char* key;
    } rows[] = {
        {"NothingSelected", std::nullopt, QStringList{kColors}, "lint_tips_please_select_artboard"},
        {"NoArtboardIdStillInTheDocument", QStringList{u"gone"_s}, QStringList{kColors},
         "lint_tips_please_select_artboard"},
        {"NoLibraryStored", QStringList{u"board"_s}, std::nullopt, "lint_tips_please_select_library"},
        {"EmptyLibraryList", QStringList{u"board"_s}, QStringList(), "lint_tips_please_select_library"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Recorder recorder;
        YLLintCheckFlow flow(*m_request);
        flow.setDelegate(&recorder);
        flow.startLintFlow(row.artboardIDs, row.libIDs);
        // Compared straight after the call without waiting, so startLintFlow has to report these
        // cancels before it returns.
        EXPECT_EQ(recorder.events, QStringList{u"cancel "_s + YLI18n::localizedString(QString::fromLatin1(row.key))});
    }
    // Covers the run without a document as well: none of the five starts may have asked for the
    // library.
    EXPECT_TRUE(m_standin.receivedApi(u"GET"_s, libraryPath(kColors)).isEmpty());
}

TEST_F(YLLintCheckFlowTest, ChecksTheSelectionWithTheStoredLibrariesAndIgnores)
{
    MSDocument* document = open(Doc::withLayers(
        {Doc::artboard(u"board"_s, {0, 0, 100, 100}, {filled(u"white"_s, kWhite), filled(u"green"_s, kGreen)})}));
    // Only the white layer is selected, yet the green one is reported below. A selected layer
    // stands for the artboard that holds it, and the whole artboard is checked.
    document->setSelectedLayers({document->documentData()->layerWithID(u"white"_s)});
    YLLintCache::setCheckLibs({kColors});
    YLLintCache::setIgnoreItems({{YLLintErrorType::FillColor, u"#ffffff_100%"_s}});

    Recorder window;
    const auto windowCheck = check(window, std::nullopt, std::nullopt);
    ASSERT_EQ(window.events.last(), u"done"_s);
    ASSERT_EQ(windowCheck->classifyResults().size(), 1);
    // White fails the colour rule too but matches the stored ignore item by type and message,
    // which leaves green alone.
    EXPECT_EQ(windowCheck->classifyResults()[0]._ids, QStringList{u"green"_s});

    // The upload's step names its artboards and applies no ignore rules.
    Recorder upload;
    const auto uploadCheck = check(upload, QStringList{u"board"_s}, QStringList{kColors});
    ASSERT_EQ(upload.events.last(), u"done"_s);
    // Both colours are back although the ignore item is still stored.
    EXPECT_EQ(uploadCheck->classifyResults().size(), 2);
}

TEST_F(YLLintCheckFlowTest, RefusedLibrariesAreDroppedAndTheCheckGoesOn)
{
    // The code 403 makes the service refuse this library's content while the library itself stays
    // listed.
    addLibrary(u"lib-refused"_s, u"lint-swatch-fills.sketch"_s, 403);
    open(Doc::withLayers({Doc::artboard(u"board"_s, {0, 0, 100, 100}, {filled(u"red"_s, kRed)})}));

    // The stored list loses the refused id; a list of the upload's step is not the stored one.
    YLLintCache::setCheckLibs({u"lib-refused"_s, kColors, u"lib-kept"_s});
    Recorder recorder;
    const auto flow = check(recorder, QStringList{u"board"_s}, QStringList{u"lib-refused"_s, kColors});
    // A refused library counts as dealt with, so progress still reaches 100: 1 of 2 is 50, 2 of 2
    // is 100. The one artboard then gives 100 in a single step.
    EXPECT_EQ(recorder.events, (QStringList{u"lint_check_progress_lib 50"_s, u"lint_check_progress_lib 100"_s,
                                            u"lint_check_progress_check 100"_s, u"done"_s}));
    EXPECT_EQ(flow->libs().size(), 1);
    EXPECT_TRUE(flow->classifyResults().isEmpty());
    // The id lib-kept was stored but not part of this run. That it survives shows the refused id
    // was taken out of the stored list, and the list was not overwritten with the run's libraries.
    EXPECT_EQ(YLLintCache::checkLibs(), (QStringList{kColors, u"lib-kept"_s}));

    // With every library refused there is no specification, so the red fill fails too.
    Recorder allRefused;
    const auto bare = check(allRefused, QStringList{u"board"_s}, QStringList{u"lib-refused"_s});
    // Even with no library left the check goes on to the walk and ends normally; a refusal is not
    // a failed fetch.
    EXPECT_EQ(allRefused.events.last(), u"done"_s);
    EXPECT_TRUE(bare->libs().isEmpty());
    ASSERT_EQ(bare->classifyResults().size(), 1);
    EXPECT_EQ(bare->classifyResults()[0].message, u"#ff0000_100%"_s);
}

TEST_F(YLLintCheckFlowTest, WithoutSpecificationsSymbolFontAndTextColourFail)
{
    QJsonObject instance = Doc::rectangle(u"instance"_s, {0, 0, 10, 10}, Doc::style({}));
    // Swapping the class turns the rectangle into a symbol instance. Its master belongs to the
    // document itself, and no library supplies it.
    instance.insert(u"_class"_s, u"symbolInstance"_s);
    instance.insert(u"symbolID"_s, u"master-SYMBOL"_s);
    open(Doc::withLayers(
        {Doc::symbolMaster(u"master"_s, {500, 0, 10, 10}, {}),
         Doc::artboard(u"board"_s, {0, 0, 100, 100},
                       {instance, Doc::text(u"text"_s, {0, 0, 50, 20}, u"Hi"_s, 14, Doc::style({}))})}));
    // Refused with 1 where the test above uses 403, and again the check carries on without a
    // specification.
    addLibrary(u"lib-refused"_s, u"lint-swatch-fills.sketch"_s, 1);
    Recorder recorder;
    const auto flow = check(recorder, QStringList{u"board"_s}, QStringList{u"lib-refused"_s});
    ASSERT_EQ(recorder.events.last(), u"done"_s);
    QList<quint32> types;
    for (const YLLintResultClassifyNode& kind : flow->classifyResults())
        types.append(kind.type);
    // The instance lies below the text and so comes first; within the text, the font is judged
    // before the colour.
    EXPECT_EQ(types,
              (QList<quint32>{YLLintErrorType::SymbolInstance, YLLintErrorType::Font, YLLintErrorType::TextColor}));
}

TEST_F(YLLintCheckFlowTest, AnUnreadableLibraryBodyIsAFailedFetch)
{
    // A body cut short or not JSON is not a library without rules: the check ends as on a lost connection.
    open(Doc::withLayers({Doc::artboard(u"board"_s, {0, 0, 100, 100}, {filled(u"red"_s, kRed)})}));
    // The bad body is scripted under each API root, so it is served whichever root the client
    // uses. Its status is 200, so the failure has to be noticed while reading the body and not
    // from the status.
    for (const QString& root : YLStandinServer::apiRoots())
        m_standin.script(u"GET"_s, root + u'/' + libraryPath(kTextStyles), YLStandinReply::raw(200, "not json"));
    Recorder recorder;
    const auto flow = check(recorder, QStringList{u"board"_s}, QStringList{kTextStyles, kColors});
    const QString message = YLI18n::localizedString(u"common_http_error_request_desc"_s);
    // The same message as for a dropped connection. The other library, kColors, is fine but does
    // not rescue the check.
    EXPECT_EQ(recorder.count(u"cancel "_s + message), 1);
    EXPECT_EQ(recorder.count(u"done"_s), 0);
    EXPECT_TRUE(flow->classifyResults().isEmpty());
}

TEST_F(YLLintCheckFlowTest, TransportFailureCancelsOnce)
{
    open(Doc::withLayers({Doc::artboard(u"board"_s, {0, 0, 100, 100}, {filled(u"red"_s, kRed)})}));
    m_standin.scriptApi(u"GET"_s, libraryPath(kTextStyles), YLStandinReply::dropped());
    // Two requests fail, so there is a second failure that could report again; the counts of one
    // below show that it stays silent.
    m_standin.scriptApi(u"GET"_s, libraryPath(kLayerStyles), YLStandinReply::dropped());
    Recorder recorder;
    const auto flow = check(recorder, QStringList{u"board"_s}, QStringList{kColors, kTextStyles, kLayerStyles});
    // Every request reached the service; whatever came back after the first failure changes nothing.
    YL_TRY_VERIFY(m_standin.pendingScripts() == 0 && m_standin.receivedApi(u"GET"_s, libraryPath(kColors)).size() == 1);
    // Lets anything still queued be delivered before the events are counted; otherwise a late
    // second report could be missed.
    QCoreApplication::processEvents();
    const QString message = YLI18n::localizedString(u"common_http_error_request_desc"_s);
    // One failure gives two reports, an error on the http channel and the cancel that ends the
    // check.
    EXPECT_EQ(recorder.count(u"error http "_s + message), 1);
    EXPECT_EQ(recorder.count(u"cancel "_s + message), 1);
    EXPECT_EQ(recorder.count(u"done"_s), 0);
    EXPECT_EQ(recorder.count(u"lint_check_progress_check"_s), 0);
    EXPECT_TRUE(flow->isCancel());
}

TEST_F(YLLintCheckFlowTest, CancelDuringTheLibraryRequestsReportsNothing)
{
    open(Doc::withLayers({Doc::artboard(u"board"_s, {0, 0, 100, 100}, {filled(u"red"_s, kRed)})}));
    // The first check's answer is slow; the second's is slower, so the second ending proves the first's
    // answer had its chance to arrive.
    m_standin.scriptApi(u"GET"_s, libraryPath(kColors),
                        YLStandinReply::ok(QJsonObject{{u"color"_s, QJsonArray()}}).delayed(200));
    m_standin.scriptApi(u"GET"_s, libraryPath(kColors),
                        YLStandinReply::ok(QJsonObject{{u"color"_s, QJsonArray()}}).delayed(400));
    Recorder cancelled;
    YLLintCheckFlow first(*m_request);
    first.setDelegate(&cancelled);
    first.startLintFlow(QStringList{u"board"_s}, QStringList{kColors});
    // The cancel waits until the service has the request, so an answer really is on its way when
    // the flow stops listening.
    YL_TRY_VERIFY(m_standin.receivedApi(u"GET"_s, libraryPath(kColors)).size() == 1);
    first.cancelLintFlow();

    Recorder sentinel;
    const auto second = check(sentinel, QStringList{u"board"_s}, QStringList{kColors});
    EXPECT_EQ(sentinel.events.last(), u"done"_s);
    // A cancel asked for by the caller is silent: not even a cancel event arrives, unlike a check
    // that ends itself after a failure.
    EXPECT_TRUE(cancelled.events.isEmpty()) << cancelled.events.join(u", "_s).toStdString();
    EXPECT_TRUE(first.layerResults().isEmpty());
}

namespace {

// Many artboards, so that the walk is still running when the first one comes back.
std::unique_ptr<MSDocument> manyArtboards(QStringList* ids)
{
    QJsonArray boards;
    // 60 artboards of 30 layers make 1800 layers to walk.
    for (int board = 0; board < 60; ++board) {
        QJsonArray layers;
        for (int layer = 0; layer < 30; ++layer)
            layers.append(filled(u"l-%1-%2"_s.arg(board).arg(layer), layer % 2 ? kWhite : kRed));
        const QString id = u"board-%1"_s.arg(board);
        boards.append(Doc::artboard(id, {board * 200.0, 0, 100, 100}, layers));
        ids->append(id);
    }
    return Doc::withLayers(boards);
}

} // namespace

TEST_F(YLLintCheckFlowTest, CancelDuringTheWalkStopsEveryReport)
{
    QStringList ids;
    open(manyArtboards(&ids));
    Recorder recorder;
    YLLintCheckFlow flow(*m_request);
    flow.setDelegate(&recorder);
    recorder.onProgress = [&](const QString& key) {
        // Library progress comes first and has to be let through; cancelling on it would stop the
        // check before the walk began.
        if (key == LINT_CHECK_PROGRESS_CHECK)
            flow.cancelLintFlow();
    };
    flow.startLintFlow(ids, QStringList{kColors});
    YL_TRY_VERIFY(recorder.count(LINT_CHECK_PROGRESS_CHECK) == 1);
    // Wait for the walking thread to stop first, then process the events it may have queued. In
    // the other order a report could still arrive after the counts were taken.
    YL_TRY_VERIFY(!flow.isWalking());
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.count(LINT_CHECK_PROGRESS_CHECK), 1);
    EXPECT_EQ(recorder.count(u"done"_s), 0);
    // The first artboard had already been reported, yet a cancelled check offers no partial
    // results.
    EXPECT_TRUE(flow.layerResults().isEmpty());
    EXPECT_TRUE(flow.classifyResults().isEmpty());
}

TEST_F(YLLintCheckFlowTest, OwnerGoneMidWalkEndsTheCheck)
{
    QStringList ids;
    open(manyArtboards(&ids));
    Recorder recorder;
    auto* owner = new QObject;
    // The flow is a child of owner and is deleted with it; the QPointer turns null at that moment
    // and tells the test when it has happened.
    QPointer<YLLintCheckFlow> flow = new YLLintCheckFlow(*m_request, owner);
    flow->setDelegate(&recorder);
    recorder.onProgress = [&](const QString& key) {
        if (key == LINT_CHECK_PROGRESS_CHECK && owner) {
            // Deletion is deferred because this runs inside a call made by the flow, which must
            // not be destroyed under its own feet. Clearing owner stops a further report from
            // asking again.
            owner->deleteLater();
            owner = nullptr;
        }
    };
    qsizetype reported = -1;
    // Notes how many events had arrived when the flow was destroyed. The signal comes from the
    // QObject destructor, when the flow's own part is already gone, so the handler touches nothing
    // but the recorder.
    QObject::connect(flow, &QObject::destroyed, [&] { reported = recorder.events.size(); });
    flow->startLintFlow(ids, QStringList{kColors});
    YL_TRY_VERIFY(flow.isNull());
    EXPECT_GE(reported, 1);

    // A later check runs to its end; nothing of the first arrives meanwhile.
    Recorder sentinel;
    const auto next = check(sentinel, ids.mid(0, 1), QStringList{kColors});
    EXPECT_EQ(sentinel.events.last(), u"done"_s);
    // An unchanged count means that the walk delivered nothing to the recorder after its flow was
    // gone.
    EXPECT_EQ(recorder.events.size(), reported);
}

TEST_F(YLLintCheckFlowTest, LibraryCallsEncodeIdsAndListTheTeamsLibraries)
{
    YLLintApi api(*m_request);
    QObject context;
    QJsonValue libraries;
    api.getAllLibrariesByTeam(
        u"team-design-1"_s, &context, [&](const QJsonValue& reply) { libraries = reply; }, [](const YLError&) {});
    // Success and failure both count as answered, since this part is about the request sent and
    // not about the reply.
    bool answered = false;
    api.getLibraryDetail(
        u"a/b?c"_s, &context, [&](const QJsonValue&) { answered = true; }, [&](const YLError&) { answered = true; });
    // The variable becomes an object only in the success callback, so a failed team listing does
    // not satisfy this wait.
    YL_TRY_VERIFY(answered && libraries.isObject());

    QStringList ids;
    for (const QJsonValue& library : libraries.toObject().value(u"payload"_s).toArray())
        ids.append(library.toObject().value(u"_id"_s).toString());
    EXPECT_TRUE(ids.contains(kColors));
    const auto listed = m_standin.receivedApi(u"GET"_s, u"qv/all/team-design-1"_s);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].queryValue(u"platform"_s), u"web"_s);
    // The id stays one path segment: the service never sees a query or another endpoint.
    const auto detail = m_standin.receivedApi(u"GET"_s, u"qv/lib/single/new/a/b?c"_s);
    ASSERT_EQ(detail.size(), 1);
    // The lookup above uses the readable path, so the raw target is checked too: the slash must be
    // sent as %2F and the question mark as %3F.
    EXPECT_TRUE(detail[0].target.endsWith("/qv/lib/single/new/a%2Fb%3Fc")) << detail[0].target.toStdString();
    EXPECT_TRUE(detail[0].query.isEmpty());
}

TEST_F(YLLintCheckFlowTest, ClosingTheDocumentEndsTheCheckBeforeTheDocumentGoes)
{
    const QString message = YLI18n::localizedString(u"lint_tips_document_closed"_s);
    // The false run closes the document while the library answer is outstanding; the true run
    // closes it once the walk is known to have begun.
    for (const bool duringWalk : {false, true}) {
        SCOPED_TRACE(duringWalk ? "during the walk" : "while the libraries load");
        QStringList ids;
        const QPointer<MSDocument> document = open(manyArtboards(&ids));
        Recorder recorder;
        YLLintCheckFlow flow(*m_request);
        flow.setDelegate(&recorder);
        // The walk holds at its first layer until the check is cancelled, so the close lands mid-walk.
        QSemaphore reached;
        std::atomic<bool> first = true;
        flow.setLayerHookForTesting([&] {
            // exchange() returns true for the first caller alone, so one layer is held and any
            // later one passes straight through.
            if (!first.exchange(false))
                return;
            reached.release();
            // This spins on the walking thread until the flow is cancelled. Closing therefore has
            // to cancel the flow before it waits for the walk, or the two would wait for each
            // other forever.
            while (!flow.isCancel())
                std::this_thread::yield();
        });
        flow.startLintFlow(ids, QStringList{kColors});
        if (duringWalk)
            YL_TRY_VERIFY(reached.available() == 1);
        document->close();
        // Tested with no event processing in between, so the walk must have ended by the time
        // close() returns. The document is deleted only after that.
        EXPECT_FALSE(flow.isWalking());
        YL_TRY_VERIFY(document.isNull());
        QCoreApplication::processEvents();
        EXPECT_EQ(recorder.events.last(), u"cancel "_s + message);
        EXPECT_EQ(recorder.count(u"cancel "_s), 1);
        EXPECT_EQ(recorder.count(u"done"_s), 0);
        // The walk was held at its first layer or had not begun, so no artboard can have been
        // completed.
        EXPECT_EQ(recorder.count(LINT_CHECK_PROGRESS_CHECK), 0);
        EXPECT_TRUE(flow.layerResults().isEmpty());
    }
}

namespace {

// The error types of each checked layer, by its id.
void collectTypes(const std::shared_ptr<YLLintResultLayerNode>& node, QHash<QString, QList<quint32>>& types)
{
    // A layer gets an entry only when it has an error, and its types keep the order in which the
    // rules reported them.
    for (const YLLintResultErrorInfo& error : node->errorInfos)
        types[node->layerID].append(error.type);
    for (const auto& child : node->layers.value_or(QList<std::shared_ptr<YLLintResultLayerNode>>()))
        collectTypes(child, types);
}

} // namespace

TEST_F(YLLintCheckFlowTest, EachLayerClassGetsItsOwnRules)
{
    const QJsonObject layerStyles{
        {u"layerStyles"_s,
         QJsonObject{{u"_class"_s, u"sharedStyleContainer"_s},
                     {u"objects"_s, QJsonArray{QJsonObject{{u"_class"_s, u"sharedStyle"_s},
                                                           {u"do_objectID"_s, u"LS"_s},
                                                           {u"name"_s, u"Card"_s},
                                                           {u"value"_s, Doc::style({Doc::fill(kWhite)})}}}}}}};
    QJsonObject shared = layerStyles;
    // textStyles() returns a wrapping object, so its inner container is taken out and placed
    // beside the layer styles, giving one object with both.
    shared.insert(
        u"layerTextStyles"_s,
        Doc::textStyles({Doc::sharedTextStyle(u"TS"_s, u"Body"_s, u"Helvetica"_s, 14)}).value(u"layerTextStyles"_s));
    // The library holds the two shared styles and nothing else.
    const auto library = Doc::withLayers({}, shared);
    const QString libraryPath = QDir(YLTestSupport::homePath()).filePath(u"styles.sketch"_s);
    ASSERT_TRUE(library && library->writeToFile(libraryPath));
    addLibrary(u"lib-styles"_s, libraryPath, 0);

    const auto withStyle = [](QJsonObject layer, const QString& styleID) {
        layer.insert(u"sharedStyleID"_s, styleID);
        return layer;
    };
    QJsonObject instance = Doc::rectangle(u"instance"_s, {0, 0, 10, 10}, Doc::style({Doc::fill(kWhite)}));
    // Keeps the white fill that makes the plain rectangle fail. The expected result has no fill
    // error for the instance, so its fills are not judged.
    instance.insert(u"_class"_s, u"symbolInstance"_s);
    instance.insert(u"symbolID"_s, u"master-SYMBOL"_s);
    // The document carries the same shared styles as the library. The rectangles styled and plain
    // have the same white fill and differ in the style link, and the two texts differ in size, 14
    // as in the style against 20, so each pair isolates one rule.
    open(Doc::withLayers(
        {Doc::symbolMaster(u"master"_s, {500, 0, 10, 10}, {}),
         Doc::artboard(
             u"board"_s, {0, 0, 200, 200},
             {withStyle(Doc::rectangle(u"styled"_s, {0, 0, 10, 10}, Doc::style({Doc::fill(kWhite)})), u"LS"_s),
              Doc::rectangle(u"plain"_s, {0, 20, 10, 10}, Doc::style({Doc::fill(kWhite)})), instance,
              Doc::slice(u"slice"_s, {0, 40, 10, 10}),
              withStyle(Doc::textInFont(u"text"_s, {0, 60, 50, 20}, u"Hi"_s, u"Helvetica"_s, 14, {}), u"TS"_s),
              withStyle(Doc::textInFont(u"bigger"_s, {0, 90, 50, 20}, u"Hi"_s, u"Helvetica"_s, 20, {}), u"TS"_s)})},
        shared));

    Recorder recorder;
    const auto flow = check(recorder, QStringList{u"board"_s}, QStringList{u"lib-styles"_s});
    ASSERT_EQ(recorder.events.last(), u"done"_s);
    QHash<QString, QList<quint32>> types;
    for (const auto& root : flow->layerResults())
        collectTypes(root, types);
    using Type = QList<quint32>;
    const struct
    {
        const char* layer;
        QList<quint32> types;
    } rows[] = {
        // A shared layer style is judged alone, not its fills.
        {"styled", Type{}},
        {"plain", Type{YLLintErrorType::FillColor}},
        // An instance is judged by its master only.
        {"instance", Type{YLLintErrorType::SymbolInstance}},
        {"slice", Type{}},
        // A shared text style still gets the font and colour rules.
        {"text", Type{YLLintErrorType::TextColor}},
        {"bigger", Type{YLLintErrorType::Font, YLLintErrorType::TextColor}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layer);
        // value() gives an empty list for an id without an entry, which is what the rows with no
        // expected errors compare against.
        EXPECT_EQ(types.value(QString::fromLatin1(row.layer)), row.types);
    }
}
