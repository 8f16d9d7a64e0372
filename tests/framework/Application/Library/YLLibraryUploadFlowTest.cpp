#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadFlow.h"

#include "../Common/YLHostVersionScope.h"
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Library/ViewModel/YLLibraryApi.h"
#include "YLCore/YLI18n.h"

#include "app/AppController.h"
#include "app/MSAssetLibrary.h"
#include "app/MSAssetLibraryController.h"
#include "app/MSDocumentController.h"
#include "model/MSDocument.h"
#include "model/MSSymbolMaster.h"
#include "model/MSDocumentData.h"

#include "support/YLStandinSession.h"
#include "support/YLSketchFileBuilder.h"
#include "support/YLTestSketchDocument.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QPointer>
#include <QSemaphore>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The team id is also the last segment of the file and image upload paths, so scripted routes such
// as "file/base64/" + kTeam match only while the flow's teamID is this same value.
const QString kTeam = u"team-design-1"_s;

// Every report of a flow, in order, as text.
class Recorder final : public YLLibraryUploadFlowDelegate
{
public:
    // An entry is the kind followed by its details, for example "error file sketch file not
    // save!". Progress is kept out of this list so that a test can compare the whole sequence
    // exactly.
    QStringList events;
    QList<int> parseProgress;
    QList<int> infoProgress;
    // Overwritten by each step report and still default-constructed until the first one, so its
    // library may be read only after a step that carries one.
    YLLibraryUploadStepParam lastParam;
    // Errors, cancels and completion share one counter. Tests wait for it to reach 1 whatever the
    // outcome, and a flow that reported a second ending would show up as 2.
    int endings = 0;

    void libraryUploadFlow(YLLibraryUploadFlow*, const QString& step, const YLLibraryUploadStepParam& param) override
    {
        events.append(u"step "_s + step);
        lastParam = param;
    }
    void libraryUploadProgress(YLLibraryUploadFlow*, const QString& channel, int progress) override
    {
        // Only the parse and info channels are kept, each in its own list, so the order within a
        // channel can be compared without depending on how the two interleave.
        if (channel == u"parse"_s)
            parseProgress.append(progress);
        if (channel == u"info"_s)
            infoProgress.append(progress);
    }
    void libraryUploadError(YLLibraryUploadFlow*, const QString& channel, const QString& message) override
    {
        events.append(u"error %1 %2"_s.arg(channel, message));
        ++endings;
    }
    void libraryUploadCancel(YLLibraryUploadFlow*, const QString& message) override
    {
        events.append(u"cancel "_s + message);
        ++endings;
    }
    void libraryUploadDone(YLLibraryUploadFlow*) override
    {
        events.append(u"done"_s);
        ++endings;
    }
};

// Masters are 100 wide and placed 200 apart, so they never overlap. The red part of the fill is
// index / 30, which gives each master its own colour: index 24, the highest used here, gives 0.8.
// The index also forms the id "M<index>" that the exporters in the tests look at.
QJsonObject masterJson(int index)
{
    return YLTestSketchDocument::symbolMaster(
        u"M%1"_s.arg(index), QRectF(index * 200, 0, 100, 80),
        {YLTestSketchDocument::rectangle(u"R%1"_s.arg(index), QRectF(0, 0, 100, 80),
                                         YLTestSketchDocument::style({YLTestSketchDocument::fill(
                                             YLTestSketchDocument::color(index / 30.0, 0, 0))}))});
}

// A library document saved in the test's home with `symbols` masters, a text style without kerning and a
// layer style with one fill.
QString writeLibraryDocument(const QString& fileName, int symbols, const QJsonArray& extraLayers = {})
{
    // Extra layers come ahead of the masters. With none given and no symbols, the document still
    // carries its shared styles and its swatch.
    QJsonArray layers = extraLayers;
    for (int i = 0; i < symbols; ++i)
        layers.append(masterJson(i));
    YLSketchFileBuilder builder = YLSketchFileBuilder::minimalDocument(139, layers);
    // The first build is read back only to obtain its document.json. The styles and swatches below
    // are added to that object, so the entries the builder put there are kept.
    const auto base = MSDocument::readFromData(builder.build());
    QJsonObject document = QJsonDocument::fromJson(base->documentData()->dataForEntry(u"document.json"_s)).object();
    // A shared text style holds the same kind of style object as a text layer, so one is borrowed
    // from a throwaway layer. The create test relies on it having neither kerning nor line height:
    // both must reach the service as null.
    const QJsonObject textStyle =
        YLTestSketchDocument::text(u"T"_s, {0, 0, 10, 10}, u"x"_s, 14, {})[u"style"].toObject();
    document[u"layerTextStyles"] = QJsonObject{{u"_class"_s, u"sharedTextStyleContainer"_s},
                                               {u"objects"_s, QJsonArray{QJsonObject{{u"_class"_s, u"sharedStyle"_s},
                                                                                     {u"do_objectID"_s, u"TS1"_s},
                                                                                     {u"name"_s, u"Body"_s},
                                                                                     {u"value"_s, textStyle}}}}};
    // The single fill is made from a colour alone. The create test expects it to be sent with a
    // pattern whose image is null.
    document[u"layerStyles"] = QJsonObject{
        {u"_class"_s, u"sharedStyleContainer"_s},
        {u"objects"_s, QJsonArray{QJsonObject{{u"_class"_s, u"sharedStyle"_s},
                                              {u"do_objectID"_s, u"LS1"_s},
                                              {u"name"_s, u"Cards/Shadowed"_s},
                                              {u"value"_s, YLTestSketchDocument::style({YLTestSketchDocument::fill(
                                                               YLTestSketchDocument::color(0, 0, 1))})}}}}};
    // The slash separates group from item: "Brand/Blue" is sent as the path "Brand,Blue". The
    // replace test depends on this too, since that path is what ties the local swatch to its cloud
    // entry.
    document[u"sharedSwatches"] =
        QJsonObject{{u"_class"_s, u"swatchContainer"_s},
                    {u"objects"_s, QJsonArray{QJsonObject{{u"_class"_s, u"swatch"_s},
                                                          {u"do_objectID"_s, u"SW1"_s},
                                                          {u"name"_s, u"Brand/Blue"_s},
                                                          {u"value"_s, YLTestSketchDocument::color(0, 0, 1)}}}}};
    builder.addJson(u"document.json"_s, document);
    return builder.writeTo(fileName);
}

// Plain values instead of library pointers, so a snapshot can still be compared after the host has
// removed or recreated its library objects.
struct LibrarySnapshot
{
    QString location;
    bool enabled;
    // Memberwise equality lets two lists be compared directly. A changed order, a missing entry or
    // a flipped enabled state each makes them differ.
    bool operator==(const LibrarySnapshot&) const = default;
};

// Reads libraries() and not just userLibraries(), so a change to the host's other entries would
// show as well.
QList<LibrarySnapshot> librarySnapshot()
{
    QList<LibrarySnapshot> snapshot;
    for (MSAssetLibrary* library : AppController::sharedInstance()->librariesController()->libraries())
        snapshot.append({library->locationOnDisk().toLocalFile(), library->enabled()});
    return snapshot;
}

// Members are destroyed in reverse order, so the recorder would go before the flow that reports to
// it. TearDown() therefore ends the flow explicitly while recorder and document are still there.
class YLLibraryUploadFlowTest : public testing::Test, public YLStandinSession
{
protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs without
    // its service.
    void SetUp() override { ASSERT_TRUE(startStandin(defaultToken(), false)); }

    void TearDown() override
    {
        // The flow goes first because it holds a pointer to the recorder and reaches the document
        // through its provider. The library controller is shared by the whole process, so user
        // libraries left in it would be seen by the next test.
        m_flow.reset();
        MSAssetLibraryController* libraries = AppController::sharedInstance()->librariesController();
        for (MSAssetLibrary* library : libraries->userLibraries())
            libraries->removeAssetLibrary(library);
    }

    // A flow over the document at `path` for the seed's first team.
    YLLibraryUploadFlow& makeFlow(const QString& path, bool createRight = true)
    {
        // An empty path yields a document built in memory with no file behind it, which is the
        // never-saved case. documentID() and seedLibrary() read m_document, so they may be used
        // only once this has been set.
        m_document = path.isEmpty() ? MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(139, {}).build())
                                    : MSDocument::readFromFile(path);
        // Replacing the pointer destroys the previous flow. A reference returned by an earlier
        // call must not be used after this.
        m_flow = std::make_unique<YLLibraryUploadFlow>(*m_request);
        m_flow->setDelegate(&m_recorder);
        // The provider looks up m_document at each call and keeps no pointer of its own, so it
        // returns whichever document the fixture holds at that moment.
        m_flow->setDocumentProviderForTesting([this] { return m_document.get(); });
        auto param = std::make_shared<YLLibraryUploadParam>();
        // This login type and language select the route through the service. A test that wants the
        // object storage changes both after makeFlow() and before the upload starts.
        param->loginType = u"pd"_s;
        param->userLang = u"en-us"_s;
        param->teamID = kTeam;
        param->createUploadAuth = createRight;
        m_flow->setUploadParam(param);
        return *m_flow;
    }

    QString documentID() const { return m_document->documentData()->objectID(); }

    // A cloud library of the team whose file is this document.
    QJsonObject seedLibrary(const QString& libID, const QString& version, const QJsonObject& groups = {})
    {
        // The fileId is what links a cloud library to a document, so the current document's id
        // goes in here. "_id" and "libID" are given the same value.
        const QJsonObject library{{u"_id"_s, libID},       {u"libID"_s, libID},
                                  {u"name"_s, u"Kit"_s},   {u"teamID"_s, kTeam},
                                  {u"libType"_s, 1},       {u"fileId"_s, documentID()},
                                  {u"version"_s, version}, {u"coverUrl"_s, u"/old-cover.png"_s},
                                  {u"groups"_s, groups}};
        // toArray() returns a copy, so the extended array has to be assigned back or the new
        // library would be lost.
        m_standin.updateData([&](QJsonObject& data) {
            QJsonArray libraries = data[u"libraries"].toArray();
            libraries.append(library);
            data[u"libraries"] = libraries;
        });
        return library;
    }

    QList<YLStandinRequest> api(const QString& method, const QString& path) const
    {
        return m_standin.receivedApi(method, path);
    }

    // Runs a create through the name step to its end.
    void runCreate()
    {
        // With no libraries passed in, nothing can match and the flow takes the new-library path.
        // The step is reported before checkLibraryInfo() returns, which is why it can be asserted
        // without a wait. The recorder must be fresh, as event 0 and an ending count of 1 are
        // expected.
        m_flow->checkLibraryInfo({});
        // value(0) gives an empty string when nothing was reported, so this fails cleanly instead
        // of reading past the end. A fatal failure leaves only this helper and the test body goes
        // on, so callers check the last event themselves.
        ASSERT_EQ(m_recorder.events.value(0), u"step "_s + LIBRARY_UPLOAD_STEP_NAME);
        m_flow->uploadParam()->fileName = u"Kit One"_s;
        m_flow->uploadLibrary();
        YL_TRY_COMPARE(m_recorder.endings, 1);
    }

    // Declared ahead of document and flow, so it is constructed before them and destroyed after
    // them.
    YLHostVersionScope m_host{QString::fromLatin1(YLHostVersion::kDefault)};
    std::unique_ptr<MSDocument> m_document;
    std::unique_ptr<YLLibraryUploadFlow> m_flow;
    Recorder m_recorder;
};

} // namespace

// Two rights are crossed with a match by fileId. Without a match only the create right counts.
// With a match, either the create right or the edit right on that library opens the cover step,
// and having neither cancels. coverUploadAuth follows the edit right alone.
TEST_F(YLLibraryUploadFlowTest, theCheckDecidesWhatToAsk)
{
    const QString path = writeLibraryDocument(u"Kit One.sketch"_s, 0);
    // The document id is read when the lambda is called, not when it is defined, so it belongs to
    // the document makeFlow() has just loaded.
    const auto library = [this](const QString& libID, bool editable, const QString& version) {
        YLLibraryInfo info;
        info.libID = libID;
        info.fileId = documentID();
        info.editable = editable;
        info.version = version;
        return info;
    };
    // Points to a different file and is put first in the list, so a flow that took the first
    // library without comparing fileId would pick the wrong one.
    const YLLibraryInfo unrelated = YLLibraryInfo::fromJson(QJsonObject{{u"libID"_s, u"L0"_s}, {u"fileId"_s, u"X"_s}});

    // Never saved.
    makeFlow({}).checkLibraryInfo({});
    // The missing file is found before a step is offered, so the error is the only event.
    EXPECT_EQ(m_recorder.events, QStringList{u"error file sketch file not save!"_s});

    const struct
    {
        const char* name;
        bool createRight;
        bool matchEditable;
        bool match;
        QString expected;
        bool coverRight;
    } cases[] = {
        {"new library", true, false, false, u"step "_s + LIBRARY_UPLOAD_STEP_NAME, false},
        {"new library, observer", false, false, false, u"cancel "_s + QString::fromUtf8("没有上传权限"), false},
        {"match, not editable", true, false, true, u"step "_s + LIBRARY_UPLOAD_STEP_COVER, false},
        {"match, editable", true, true, true, u"step "_s + LIBRARY_UPLOAD_STEP_COVER, true},
        {"match, editable, observer", false, true, true, u"step "_s + LIBRARY_UPLOAD_STEP_COVER, true},
        {"match, neither right", false, false, true, u"cancel "_s + QString::fromUtf8("没有上传权限"), false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Assignment clears the recorder in place. Its address stays the same, so a flow that
        // already has it as delegate keeps reporting to it.
        m_recorder = Recorder();
        YLLibraryUploadFlow& flow = makeFlow(path, entry.createRight);
        QList<YLLibraryInfo> libraries{unrelated};
        // L2 is editable in each matching case. The "neither right" case therefore shows that only
        // L1, the first match, is judged: L2's right would otherwise have opened the cover step
        // instead of the cancel.
        if (entry.match)
            libraries += {library(u"L1"_s, entry.matchEditable, u"1.9.3"_s), library(u"L2"_s, true, u"4.0.0"_s)};
        flow.checkLibraryInfo(libraries);
        EXPECT_EQ(m_recorder.events, QStringList{entry.expected});
        EXPECT_EQ(flow.uploadParam()->coverUploadAuth, entry.coverRight);
        // The default name is the file name without its ".sketch" suffix. It is filled in together
        // with id and size even when the check ends in a cancel.
        EXPECT_EQ(flow.uploadParam()->fileName, u"Kit One"_s);
        EXPECT_EQ(flow.uploadParam()->fileId, documentID());
        EXPECT_GT(flow.uploadParam()->fileSize.value_or(0), 0);
        if (entry.match) {
            // The first library of the document is offered, with its next version.
            EXPECT_EQ(flow.uploadParam()->libID, u"L1"_s);
            // The middle number goes up by one as a number and the last is kept: 1.9.3 becomes
            // 1.10.3, with no carry into 2.0.3.
            EXPECT_EQ(flow.uploadParam()->version, u"1.10.3"_s);
            // The cancelled case reports no step, so lastParam is still empty there and its
            // library must not be followed.
            if (entry.expected.contains(LIBRARY_UPLOAD_STEP_COVER)) {
                EXPECT_EQ(m_recorder.lastParam.library->libID, u"L1"_s);
            }
        } else {
            EXPECT_EQ(flow.uploadParam()->version, u"1.0.0"_s);
        }
    }
}

// The token request belongs to the object storage and the base64 upload to the service. Each round
// checks that its own route was used and the other one was not.
TEST_F(YLLibraryUploadFlowTest, bothUploadRoutesCarryTheFiles)
{
    // Online accounts in Chinese go through the object storage, the others through the service.
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "object storage" : "service");
        m_recorder = Recorder();
        // The counts below are per round. Without this, the first round's token request would
        // still be found in the second.
        m_standin.clearReceived();
        YLLibraryUploadFlow& flow = makeFlow(writeLibraryDocument(u"Kit One.sketch"_s, 1));
        flow.uploadParam()->loginType = online ? u"online"_s : u"pd"_s;
        flow.uploadParam()->userLang = online ? u"zh-cn"_s : u"en-us"_s;
        runCreate();
        ASSERT_EQ(m_recorder.events.last(), u"done"_s);
        EXPECT_EQ(api(u"GET"_s, u"user/zrsToken"_s).isEmpty(), !online);
        EXPECT_EQ(api(u"PUT"_s, u"file/base64/"_s + kTeam).isEmpty(), online);
        // The library id is read only after the run, because for a new library it comes from the
        // service's reply to the create.
        const auto components =
            api(u"POST"_s, u"qv/lib/%1/sketchAddResources/component"_s.arg(flow.uploadParam()->libID));
        ASSERT_EQ(components.size(), 1);
        EXPECT_FALSE(components[0].json()[u"resources"][0][u"URL"].toString().isEmpty());
    }
}

TEST_F(YLLibraryUploadFlowTest, aNewLibraryIsCreatedWithItsResources)
{
    YLLibraryUploadFlow& flow = makeFlow(writeLibraryDocument(u"Kit One.sketch"_s, 2));
    const QList<LibrarySnapshot> before = librarySnapshot();
    // Kept as a separate string because the flow is destroyed before the folder's absence is
    // checked.
    const QString folder = flow.imageFilePath();
    runCreate();
    ASSERT_EQ(m_recorder.events.last(), u"done"_s);
    // The first 60 percent are six fixed steps, and the remaining 40 are shared among the symbols.
    // With two symbols that gives 60 + 40 * 1 / 2 = 80 and then 100.
    EXPECT_EQ(m_recorder.parseProgress, (QList<int>{10, 20, 30, 40, 50, 60, 80, 100}));
    EXPECT_EQ(m_recorder.infoProgress, (QList<int>{0, 25, 50, 75, 100}));
    // The lookup put the document into the list and took it out again.
    EXPECT_EQ(librarySnapshot(), before);

    // A PUT on "qv" creates a library, while a replacement goes to "qv/lib/<id>/sketch". Exactly
    // one create may go out per run.
    const QList<YLStandinRequest> creates = api(u"PUT"_s, u"qv"_s);
    ASSERT_EQ(creates.size(), 1);
    const QJsonObject body = creates[0].json().toObject();
    EXPECT_EQ(body[u"teamID"], kTeam);
    EXPECT_EQ(body[u"name"], u"Kit One"_s);
    EXPECT_EQ(body[u"type"], u"blank"_s);
    EXPECT_EQ(body[u"libType"], 1);
    EXPECT_EQ(body[u"fileId"], documentID());
    EXPECT_FALSE(body[u"fileUrl"].toString().isEmpty());
    EXPECT_FALSE(body[u"coverUrl"].toString().isEmpty());
    EXPECT_GT(body[u"fileSize"].toDouble(), 0);
    EXPECT_FALSE(body[u"fileUpdateTime"].toString().isEmpty());

    const QString libID = flow.uploadParam()->libID;
    ASSERT_FALSE(libID.isEmpty());
    QMap<QString, QJsonObject> lists;
    for (const QString& type : {u"component"_s, u"color"_s, u"fontStyle"_s, u"layerStyle"_s}) {
        const auto sent = api(u"POST"_s, u"qv/lib/%1/sketchAddResources/%2"_s.arg(libID, type));
        ASSERT_EQ(sent.size(), 1) << type.toStdString();
        lists.insert(type, sent[0].json().toObject());
        // All four lists must carry the version given to the new library, 1.0.0.
        EXPECT_EQ(lists[type][u"version"], u"1.0.0"_s);
    }
    const QJsonArray components = lists[u"component"_s][u"resources"].toArray();
    ASSERT_EQ(components.size(), 2);
    for (const QJsonValue& component : components) {
        EXPECT_FALSE(component[u"URL"].toString().isEmpty());
        // The component's picture is the exported SVG, so both addresses name the same upload. A
        // symbol that cannot be exported has no svgURL at all.
        EXPECT_EQ(component[u"URL"], component[u"svgURL"]);
        EXPECT_EQ(component[u"fileName"], u"Kit One"_s);
        // The layer is the in-memory object used for drawing the picture. It must not leak into
        // the JSON sent to the service.
        EXPECT_FALSE(component.toObject().contains(u"layer"_s));
    }
    EXPECT_EQ(lists[u"color"_s][u"resources"][0][u"path"], u"Brand,Blue"_s);
    // The nulls the service expects.
    const QJsonObject text = lists[u"fontStyle"_s][u"resources"][0].toObject();
    // The keys have to be present with a null value; leaving them out is not the same thing to a
    // JSON reader.
    EXPECT_TRUE(text.contains(u"kerning"_s) && text[u"kerning"].isNull());
    EXPECT_TRUE(text.contains(u"lineHeight"_s) && text[u"lineHeight"].isNull());
    EXPECT_EQ(text[u"fills"].toArray().size(), 0);
    const QJsonObject layer = lists[u"layerStyle"_s][u"resources"][0].toObject();
    EXPECT_EQ(layer[u"fills"][0][u"pattern"], (QJsonObject{{u"image"_s, QJsonValue::Null}}));

    // The service filed the resources into groups.
    YLLibraryApi libraryApi(*m_request);
    // The callback fills this local by reference once the reply arrives, so the wait has to come
    // before the first read.
    QJsonValue detail;
    libraryApi.getLibraryDetail(libID, nullptr, [&](const QJsonValue& reply) { detail = reply; }, {});
    YL_TRY_VERIFY(detail.isObject());
    EXPECT_EQ(detail[u"payload"][u"color"][0][u"name"], u"Brand"_s);
    // Two components were sent but one entry comes back, because the entries at this level are
    // groups and not single resources.
    EXPECT_EQ(detail[u"payload"][u"component"].toArray().size(), 1);

    // Its images leave with the flow.
    EXPECT_TRUE(QFileInfo::exists(folder));
    // The folder was checked to exist just before, so its absence afterwards can only come from
    // destroying the flow. The reference obtained from makeFlow() is dead from here on.
    m_flow.reset();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A replacement must keep what was edited in the cloud. Local resources are paired with cloud
// items by full path, and the variable name and description of the paired item are sent back with
// the new version.
TEST_F(YLLibraryUploadFlowTest, replacingKeepsTheCloudNamesAndTheCover)
{
    const QString path = writeLibraryDocument(u"Kit One.sketch"_s, 0);
    YLLibraryUploadFlow& flow = makeFlow(path);
    // The two kinds reach their full path differently. The colour's "ROOT,g1" is resolved through
    // the group id to "Brand,Blue". The layer style has no path, so the name of the group that
    // contains it is used: "Cards,Shadowed".
    const QJsonObject groups{
        {u"color"_s, QJsonArray{QJsonObject{{u"_id"_s, u"g1"_s},
                                            {u"name"_s, u"Brand"_s},
                                            {u"path"_s, u"ROOT"_s},
                                            {u"items"_s, QJsonArray{QJsonObject{{u"name"_s, u"Blue"_s},
                                                                                {u"path"_s, u"ROOT,g1"_s},
                                                                                {u"variableName"_s, u"brand-blue"_s},
                                                                                {u"desc"_s, u"main"_s}}}}}}},
        {u"layerStyle"_s,
         QJsonArray{QJsonObject{
             {u"_id"_s, u"g2"_s},
             {u"name"_s, u"Cards"_s},
             {u"items"_s, QJsonArray{QJsonObject{{u"name"_s, u"Shadowed"_s}, {u"variableName"_s, u"card"_s}}}}}}}};
    seedLibrary(u"L1"_s, u"1.9.3"_s, groups);
    flow.checkLibraryInfo({YLLibraryInfo::fromJson(QJsonObject{
        {u"libID"_s, u"L1"_s}, {u"fileId"_s, documentID()}, {u"version"_s, u"1.9.3"_s}, {u"editable"_s, true}})});
    ASSERT_EQ(m_recorder.events, QStringList{u"step "_s + LIBRARY_UPLOAD_STEP_COVER});
    // Chosen after the check has offered the matching library. With this type the given cover
    // address is passed on unchanged in the update.
    flow.uploadParam()->uploadType = u"cover"_s;
    flow.uploadParam()->coverUrl = u"/old-cover.png"_s;
    flow.uploadLibrary();
    YL_TRY_COMPARE(m_recorder.endings, 1);
    ASSERT_EQ(m_recorder.events.last(), u"done"_s);
    // With no symbols there is nothing to share the last 40 percent, so progress goes straight
    // from 60 to 100.
    EXPECT_EQ(m_recorder.parseProgress, (QList<int>{10, 20, 30, 40, 50, 60, 100}));
    EXPECT_EQ(flow.cloudData().color[0][u"fullPath"], u"Brand,Blue"_s);
    EXPECT_EQ(flow.cloudData().layerStyle[0][u"fullPath"], u"Cards,Shadowed"_s);

    EXPECT_TRUE(api(u"PUT"_s, u"qv"_s).isEmpty());
    const auto updates = api(u"PUT"_s, u"qv/lib/L1/sketch"_s);
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0].json()[u"coverUrl"], u"/old-cover.png"_s);
    EXPECT_EQ(updates[0].json()[u"fileName"], u"Kit One"_s);
    const auto colors = api(u"POST"_s, u"qv/lib/L1/sketchAddResources/color"_s);
    ASSERT_EQ(colors.size(), 1);
    EXPECT_EQ(colors[0].json()[u"version"], u"1.10.3"_s);
    EXPECT_EQ(colors[0].json()[u"resources"][0][u"variableName"], u"brand-blue"_s);
    EXPECT_EQ(colors[0].json()[u"resources"][0][u"desc"], u"main"_s);
    const auto layers = api(u"POST"_s, u"qv/lib/L1/sketchAddResources/layerStyle"_s);
    EXPECT_EQ(layers[0].json()[u"resources"][0][u"variableName"], u"card"_s);
    // The cloud item had no description, so the key is left out here instead of being sent as null
    // or as an empty text.
    EXPECT_FALSE(layers[0].json()[u"resources"][0].toObject().contains(u"desc"_s));
}

// Ids along a path are replaced by group names, with the item's name at the end. "ROOT,g1,g2"
// gives "Base,Icons,Primary". The unknown g9 is dropped, leaving "Primary". A path of only "ROOT",
// or none, falls back to the containing group: "Icons,Primary". Group Base has no items and adds
// nothing.
TEST_F(YLLibraryUploadFlowTest, fullPathsOfCloudResources)
{
    const QJsonArray groups{
        QJsonObject{{u"_id"_s, u"g1"_s}, {u"name"_s, u"Base"_s}},
        QJsonObject{{u"_id"_s, u"g2"_s},
                    {u"name"_s, u"Icons"_s},
                    {u"items"_s, QJsonArray{QJsonObject{{u"name"_s, u"Primary"_s}, {u"path"_s, u"ROOT,g1,g2"_s}},
                                            QJsonObject{{u"name"_s, u"Primary"_s}, {u"path"_s, u"ROOT,g9"_s}},
                                            QJsonObject{{u"name"_s, u"Primary"_s}, {u"path"_s, u"ROOT"_s}},
                                            QJsonObject{{u"name"_s, u"Primary"_s}}}}},
    };
    const QJsonArray items = YLLibraryUploadFlow::handleLibraryData(groups);
    QStringList paths;
    for (const QJsonValue& item : items)
        paths.append(item[u"fullPath"].toString());
    EXPECT_EQ(paths, (QStringList{u"Base,Icons,Primary"_s, u"Primary"_s, u"Icons,Primary"_s, u"Icons,Primary"_s}));
    EXPECT_TRUE(YLLibraryUploadFlow::handleLibraryData({}).isEmpty());
}

TEST_F(YLLibraryUploadFlowTest, coverScales)
{
    // The height of 500 is brought down to 238, a factor of 0.476, which makes the width 476. A
    // picture that is already small is not enlarged, so 100 by 80 stays at 1.
    EXPECT_DOUBLE_EQ(YLLibraryUploadFlow::coverScale(1000, 500), 238.0 / 500);
    EXPECT_DOUBLE_EQ(YLLibraryUploadFlow::coverScale(100, 80), 1);
    EXPECT_DOUBLE_EQ(YLLibraryUploadFlow::coverScale(0, 0), 1);
    // A height of 300 alone would ask for scaling, but a side that is not positive makes the size
    // unusable and the factor stays 1.
    EXPECT_DOUBLE_EQ(YLLibraryUploadFlow::coverScale(-5, 300), 1);
}

// Whichever of file and cover finishes last writes the library record, once.
TEST_F(YLLibraryUploadFlowTest, theRecordWaitsForFileAndCover)
{
    // Each round delays one of the two uploads by 600 ms, so the other has ample time to finish
    // first. If the record were written at the first finish, one of the two addresses checked
    // below would be empty.
    for (const bool fileLast : {true, false}) {
        SCOPED_TRACE(fileLast ? "file last" : "cover last");
        m_recorder = Recorder();
        m_standin.clearReceived();
        // The rectangle gives the cover something to draw. There are no symbols, so the cover is
        // the only image whose existence check can be delayed below.
        makeFlow(writeLibraryDocument(
            u"Kit One.sketch"_s, 0,
            {YLTestSketchDocument::rectangle(u"Cover"_s, QRectF(0, 0, 1000, 500), YLTestSketchDocument::style({}))}));
        if (fileLast)
            m_standin.scriptApi(u"PUT"_s, u"file/base64/"_s + kTeam,
                                YLStandinReply::ok(u"/files/late.sketch"_s).delayed(600));
        else
            m_standin.scriptApi(u"POST"_s, u"plugin/file/isExists"_s,
                                YLStandinReply::ok(QJsonObject{{u"isExists"_s, false}}).delayed(600));
        runCreate();
        ASSERT_EQ(m_recorder.events.last(), u"done"_s);
        const auto creates = api(u"PUT"_s, u"qv"_s);
        // A single create shows that the upload finishing first did not write a record of its own.
        ASSERT_EQ(creates.size(), 1);
        EXPECT_FALSE(creates[0].json()[u"fileUrl"].toString().isEmpty());
        EXPECT_FALSE(creates[0].json()[u"coverUrl"].toString().isEmpty());
    }
}

TEST_F(YLLibraryUploadFlowTest, symbolImagesUploadTenAtATime)
{
    constexpr int symbols = 25;
    YLLibraryUploadFlow& flow = makeFlow(writeLibraryDocument(u"Kit One.sketch"_s, symbols));
    // Symbols 3 and 4 share one image; symbol 7 cannot be exported.
    flow.setSymbolExporterForTesting([](const std::shared_ptr<MSLayer>& layer, MSDocument*) {
        // The text returned here decides the file. M4 yields the same bytes as M3 and so shares
        // its image, and the empty result for M7 counts as a failed export.
        const QString id = layer->objectID();
        if (id == u"M7"_s)
            return QByteArray();
        const QString shared = id == u"M4"_s ? u"M3"_s : id;
        return u"<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"%1\"/>"_s.arg(shared).toUtf8();
    });
    // Holding each existence check for 400 ms makes the uploads overlap, so that the limit is
    // actually reached and can be observed.
    m_standin.scriptApi(u"POST"_s, u"plugin/file/isExists"_s,
                        YLStandinReply::ok(QJsonObject{{u"isExists"_s, false}}).delayed(400), -1);
    flow.checkLibraryInfo({});
    flow.uploadParam()->fileName = u"Kit One"_s;
    flow.uploadLibrary();
    int mostInFlight = 0;
    // The comma expression samples the number of running uploads at each poll and then yields the
    // ending test as its value. The outer parentheses keep the macro from reading it as two
    // arguments.
    YL_TRY_VERIFY_FOR((mostInFlight = std::max(mostInFlight, flow.imageUploadsInFlight()), m_recorder.endings == 1),
                      30000);
    m_standin.clearScripts();
    ASSERT_EQ(m_recorder.events.last(), u"done"_s);
    // Equality checks both sides: the flow does not go over the limit, and it does use the full
    // width when enough symbols are waiting.
    EXPECT_EQ(mostInFlight, YLLibraryUploadFlow::MaxImageUploads);

    QList<int> expected{10, 20, 30, 40, 50, 60};
    // One report per symbol, including the one that failed and the one sharing an image. Each adds
    // 1.6 and the sum is cut to a whole number: 61.6 gives 61, 63.2 gives 63, 64.8 gives 64 and
    // 66.4 gives 66.
    for (int k = 1; k <= symbols; ++k)
        expected.append(60 + int(40.0 * k / symbols));
    EXPECT_EQ(m_recorder.parseProgress, expected);
    // Pins the formula above with literal numbers, so a mistake in it cannot agree with the same
    // mistake in the flow.
    EXPECT_EQ(expected.mid(6, 4), (QList<int>{61, 63, 64, 66}));

    const auto sent = api(u"POST"_s, u"qv/lib/%1/sketchAddResources/component"_s.arg(flow.uploadParam()->libID));
    ASSERT_EQ(sent.size(), 1);
    const QJsonArray components = sent[0].json()[u"resources"].toArray();
    // The symbol without an image stays in the list. Its place is kept, so index 7 below is still
    // M7.
    ASSERT_EQ(components.size(), symbols);
    EXPECT_EQ(components[7][u"URL"], u""_s);
    EXPECT_FALSE(components[7].toObject().contains(u"svgURL"_s));
    EXPECT_EQ(components[3][u"URL"], components[4][u"URL"]);
    EXPECT_FALSE(components[3][u"URL"].toString().isEmpty());
    // One file per distinct image.
    EXPECT_EQ(QDir(flow.imageFilePath()).entryList(QDir::Files).size(), symbols - 2);
}

// Calls the slicing step directly, without a flow. The components still refer to layers of the
// open document, yet each picture has to be drawn from the matching layer in the snapshot.
TEST_F(YLLibraryUploadFlowTest, symbolImagesAreDrawnFromASnapshotWhileTheUserEdits)
{
    constexpr int symbols = 6;
    m_document = MSDocument::readFromFile(writeLibraryDocument(u"Kit One.sketch"_s, symbols));
    ASSERT_TRUE(m_document);
    MSDocumentData* open = m_document->documentData();
    QList<std::shared_ptr<YLLibraryComponentData>> components;
    QHash<QString, double> before;
    // Each component holds a shared pointer to its master, so the deleted one stays alive as an
    // object. The x positions noted here are those from before the edit.
    for (const std::shared_ptr<MSSymbolMaster>& master : open->allSymbols()) {
        auto component = std::make_shared<YLLibraryComponentData>();
        component->layer = master;
        components.append(component);
        before.insert(master->objectID(), master->frame().x());
    }
    ASSERT_EQ(components.size(), symbols);
    // Must be taken before the edits below; it is the only source that still has the old positions
    // and the deleted symbol.
    const std::shared_ptr<const MSDocumentData> snapshot = open->immutableSnapshot();
    // After the snapshot the user moves every symbol and deletes the last one.
    for (const std::shared_ptr<MSSymbolMaster>& master : open->allSymbols())
        master->setFrame(master->frame().rect().translated(500, 0));
    // The components list still names this symbol, so its picture must be produced as well,
    // although the open document no longer contains it.
    ASSERT_TRUE(open->allSymbols().last()->removeFromParent());

    QTemporaryDir folder;
    std::atomic<int> fromOpen = 0;
    // Stays false for the whole call, so the slicing runs to its end.
    const std::atomic<bool> cancelled = false;
    // The exporter writes the id and x position of the layer it receives into the file. The
    // content therefore tells which state was drawn, and fromOpen counts layers that belong to the
    // open document.
    const QStringList files = YLLibraryUploadFlow::sliceSymbolImages(
        components, m_document.get(),
        [open, &fromOpen](const std::shared_ptr<MSLayer>& layer, MSDocument*) {
            if (layer->documentData() == open)
                ++fromOpen;
            return u"<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"%1\" x=\"%2\"/>"_s.arg(layer->objectID())
                .arg(layer->frame().x())
                .toUtf8();
        },
        folder.path(), cancelled, snapshot);

    EXPECT_EQ(fromOpen.load(), 0);
    ASSERT_EQ(files.size(), symbols);
    for (int i = 0; i < symbols; ++i) {
        QFile file(files[i]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(file.readAll());
        // Takes the text after id=" up to the next quote. From id="M2" x="400" this gives M2, and
        // the same cut on x=" gives 400.
        const QString id = svg.section(u"id=\""_s, 1).section(u'"', 0, 0);
        ASSERT_TRUE(before.contains(id));
        EXPECT_EQ(svg.section(u"x=\""_s, 1).section(u'"', 0, 0).toDouble(), before.value(id));
    }
}

// Codes 402 and 412 end the run as a cancel with a localized text. Other refusals, replies that
// are not JSON and dropped connections end it as an error naming the stage that failed. Either way
// there is exactly one ending.
TEST_F(YLLibraryUploadFlowTest, refusalsAndFaultsEndTheUploadOnce)
{
    const QString path = writeLibraryDocument(u"Kit One.sketch"_s, 1);
    // The expected text comes from the application's own translations, so the message in the
    // service's reply, such as "pay", must not be what is reported.
    const QString desc402 = YLI18n::localizedString(u"common_http_error_402_desc"_s);
    const QString desc412 = YLI18n::localizedString(u"common_http_error_412_desc"_s);
    const struct
    {
        const char* name;
        QString method;
        QString path; // "<lib>" stands for the created library
        YLStandinReply reply;
        QString expected;
    } cases[] = {
        {"create 402", u"PUT"_s, u"qv"_s, YLStandinReply::envelope(402, u"pay"_s), u"cancel "_s + desc402},
        {"create 412", u"PUT"_s, u"qv"_s, YLStandinReply::envelope(412, u"no"_s), u"cancel "_s + desc412},
        {"create refused", u"PUT"_s, u"qv"_s, YLStandinReply::envelope(500, u"broken"_s),
         u"error http create library error!"_s},
        {"create not json", u"PUT"_s, u"qv"_s, YLStandinReply::raw(200, "<html>"),
         u"error http create library error!"_s},
        {"create dropped", u"PUT"_s, u"qv"_s, YLStandinReply::dropped(), u"error http create library error!"_s},
        {"file dropped", u"PUT"_s, u"file/base64/"_s + kTeam, YLStandinReply::dropped(),
         u"error http source file upload error!"_s},
        {"component list 412", u"POST"_s, u"qv/lib/<lib>/sketchAddResources/component"_s,
         YLStandinReply::envelope(412, u"no"_s), u"cancel "_s + desc412},
        {"colour list refused", u"POST"_s, u"qv/lib/<lib>/sketchAddResources/color"_s,
         YLStandinReply::envelope(403, u"no"_s), u"error http library color data upload error!"_s},
        {"layer style list dropped", u"POST"_s, u"qv/lib/<lib>/sketchAddResources/layerStyle"_s,
         YLStandinReply::dropped(), u"error http library LayerStyle data upload error!"_s},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        m_recorder = Recorder();
        m_standin.clearReceived();
        // A script the previous case did not use up could otherwise answer a request of this one.
        m_standin.clearScripts();
        YLLibraryUploadFlow& flow = makeFlow(path);
        if (entry.path.contains(u"<lib>"_s)) {
            // The created library's id is known only from the create reply: script it.
            m_standin.scriptApi(u"PUT"_s, u"qv"_s,
                                YLStandinReply::ok(QJsonObject{{u"libID"_s, u"LX"_s}, {u"version"_s, u"1.0.0"_s}}));
            // The scripted create reply names LX, so the same library is placed in the service's
            // data for the requests that follow the create.
            m_standin.updateData([](QJsonObject& data) {
                QJsonArray libraries = data[u"libraries"].toArray();
                libraries.append(QJsonObject{{u"_id"_s, u"LX"_s}, {u"libID"_s, u"LX"_s}, {u"teamID"_s, kTeam}});
                data[u"libraries"] = libraries;
            });
        }
        QString scripted = entry.path;
        scripted.replace(u"<lib>"_s, u"LX"_s);
        m_standin.scriptApi(entry.method, scripted, entry.reply);
        runCreate();
        EXPECT_EQ(m_recorder.events.last(), entry.expected);
        // The flag is set after an error too, not just after a cancel by the user. It is what
        // tells work still running to stop.
        EXPECT_TRUE(flow.isCancel());
        // Nothing more arrives, and nothing stays in flight.
        YL_TRY_COMPARE(flow.imageUploadsInFlight(), 0);
        // Checked after the running uploads have drained, because a late reply is what could cause
        // a second report.
        EXPECT_EQ(m_recorder.endings, 1);
        EXPECT_FALSE(m_recorder.events.contains(u"done"_s) && entry.expected != u"done"_s);
    }
}

// Covers both sides of the create reply. A cancel before it arrives has to wait for the id and
// then delete that library; a cancel after it can delete at once.
TEST_F(YLLibraryUploadFlowTest, aCancelDuringTheCreateDeletesItsLibrary)
{
    YLLibraryUploadFlow& flow = makeFlow(writeLibraryDocument(u"Kit One.sketch"_s, 1));
    m_standin.scriptApi(
        u"PUT"_s, u"qv"_s,
        YLStandinReply::ok(QJsonObject{{u"libID"_s, u"LC"_s}, {u"version"_s, u"1.0.0"_s}}).delayed(500));
    flow.checkLibraryInfo({});
    flow.uploadParam()->fileName = u"Kit One"_s;
    flow.uploadLibrary();
    // The service has received the create, but its reply is still held back for up to 500 ms. The
    // cancel therefore lands while the flow does not yet know the id LC.
    YL_TRY_COMPARE(api(u"PUT"_s, u"qv"_s).size(), 1);
    flow.cancelUploadFlow();
    YL_TRY_COMPARE(api(u"DELETE"_s, u"qv/LC"_s).size(), 1);
    // Lets the background work finish and the events it queued be delivered. Otherwise the two
    // checks below could pass merely because they looked too early.
    flow.waitForQueue();
    QCoreApplication::processEvents();
    EXPECT_TRUE(api(u"POST"_s, u"qv/lib/LC/sketchAddResources/component"_s).isEmpty());
    // A cancel requested through cancelUploadFlow() is not reported back to the delegate, unlike
    // one caused by the service or by closing the document.
    EXPECT_EQ(m_recorder.endings, 0);

    // After the library exists, a cancel deletes it too.
    m_recorder = Recorder();
    m_standin.clearReceived();
    YLLibraryUploadFlow& second = makeFlow(writeLibraryDocument(u"Kit One.sketch"_s, 0));
    m_standin.updateData([](QJsonObject& data) {
        QJsonArray libraries = data[u"libraries"].toArray();
        libraries.append(QJsonObject{{u"_id"_s, u"LD"_s}, {u"libID"_s, u"LD"_s}, {u"teamID"_s, kTeam}});
        data[u"libraries"] = libraries;
    });
    // The held-back component reply keeps the upload unfinished after the create, which leaves
    // time to cancel a library that already exists.
    m_standin.scriptApi(u"POST"_s, u"qv/lib/LD/sketchAddResources/component"_s, YLStandinReply::ok().delayed(500));
    m_standin.scriptApi(u"PUT"_s, u"qv"_s,
                        YLStandinReply::ok(QJsonObject{{u"libID"_s, u"LD"_s}, {u"version"_s, u"1.0.0"_s}}));
    second.checkLibraryInfo({});
    // The name is not set here: the one derived from the file during the check is used.
    second.uploadLibrary();
    YL_TRY_VERIFY(second.isCreated());
    second.cancelUploadFlow();
    YL_TRY_COMPARE(api(u"DELETE"_s, u"qv/LD"_s).size(), 1);
}

TEST_F(YLLibraryUploadFlowTest, aFullDiskEndsTheParse)
{
    YLLibraryUploadFlow& flow = makeFlow(writeLibraryDocument(u"Kit One.sketch"_s, 2));
    // The images cannot be written where they belong.
    ASSERT_TRUE(QDir(flow.imageFilePath()).removeRecursively());
    // An ordinary file now occupies the folder's path, so nothing can be created beneath it and
    // writing the images fails as it would on a full disk.
    QFile blocker(flow.imageFilePath());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    runCreate();
    EXPECT_EQ(m_recorder.events.last(), u"error parse parse library error!"_s);
    EXPECT_EQ(m_recorder.endings, 1);
    YL_TRY_COMPARE(flow.imageUploadsInFlight(), 0);
    EXPECT_LE(api(u"POST"_s, u"file/image/"_s + kTeam).size(), 1); // the cover at most
    QFile::remove(flow.imageFilePath());
}

// The detail is fetched before anything is changed, because the cloud names to keep come from it.
// Without it the run must stop, even for a reply with success code 0 that lacks a payload.
TEST_F(YLLibraryUploadFlowTest, aReplaceNeedsTheLibrarysDetail)
{
    const QString path = writeLibraryDocument(u"Kit One.sketch"_s, 0);
    const struct
    {
        const char* name;
        YLStandinReply reply;
    } cases[] = {
        {"refused", YLStandinReply::envelope(404, u"gone"_s)},
        {"without payload", YLStandinReply::raw(200, R"({"code":0,"message":"ok"})", "application/json")},
        {"not json", YLStandinReply::raw(200, "<html>")},
        {"dropped", YLStandinReply::dropped()},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        m_recorder = Recorder();
        m_standin.clearReceived();
        YLLibraryUploadFlow& flow = makeFlow(path);
        flow.checkLibraryInfo({YLLibraryInfo::fromJson(
            QJsonObject{{u"libID"_s, u"L1"_s}, {u"fileId"_s, documentID()}, {u"editable"_s, true}})});
        flow.uploadParam()->uploadType = u"cover"_s;
        m_standin.scriptApi(u"GET"_s, u"qv/lib/single/new/L1"_s, entry.reply);
        flow.uploadLibrary();
        YL_TRY_COMPARE(m_recorder.endings, 1);
        EXPECT_EQ(m_recorder.events.last(), u"error http get library detail error!"_s);
        // Nothing was saved or sent.
        EXPECT_TRUE(api(u"PUT"_s, u"file/base64/"_s + kTeam).isEmpty());
        // Neither the file upload nor the record update may have gone out, so the existing library
        // stays as it was.
        EXPECT_TRUE(api(u"PUT"_s, u"qv/lib/L1/sketch"_s).isEmpty());
    }
}

// The lookup of the document's entry in the host's list leaves the list as it found it.
TEST_F(YLLibraryUploadFlowTest, theLookupLeavesTheHostListAsItWas)
{
    MSAssetLibraryController* libraries = AppController::sharedInstance()->librariesController();
    const QString path = writeLibraryDocument(u"Kit One.sketch"_s, 1);
    // A copy has the same document id at another path. The lookup has to cope with two entries
    // that claim to be the same document.
    const QString copy = QDir(YLTestSupport::homePath()).filePath(u"downloaded/Kit One.sketch"_s);
    QDir().mkpath(QFileInfo(copy).absolutePath());
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(path, copy));

    const struct
    {
        const char* name;
        QStringList listed; // files in the list before, newest first
        QList<bool> enabled;
    } cases[] = {
        {"not listed", {}, {}},
        {"a downloaded copy, on", {copy}, {true}},
        {"itself, off", {path}, {false}},
        {"itself and a copy", {path, copy}, {true, false}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case starts with no user libraries, so the entries added below are the only ones
        // from this test.
        for (MSAssetLibrary* library : libraries->userLibraries())
            libraries->removeAssetLibrary(library);
        // Added from last to first because the newest entry stands first in the host's list. For
        // {path, copy} the copy is added first and the path second, which gives the order written
        // in the table.
        for (qsizetype i = entry.listed.size() - 1; i >= 0; --i) {
            ASSERT_EQ(libraries->addAssetLibraryAtURL(QUrl::fromLocalFile(entry.listed.at(i))), 0);
            libraries->libraryForURL(QUrl::fromLocalFile(entry.listed.at(i)))->setEnabled(entry.enabled.at(i));
        }
        const QList<LibrarySnapshot> before = librarySnapshot();
        m_recorder = Recorder();
        makeFlow(path);
        runCreate();
        ASSERT_EQ(m_recorder.events.last(), u"done"_s);
        // Compares order and enabled state as well as the locations, so an entry that was removed
        // and added again in another place or switched on would fail.
        EXPECT_EQ(librarySnapshot(), before);
        const auto components =
            api(u"POST"_s, u"qv/lib/%1/sketchAddResources/component"_s.arg(m_flow->uploadParam()->libID));
        ASSERT_FALSE(components.isEmpty());
        // The document has one symbol, and a listed copy must not make it appear twice.
        EXPECT_EQ(components.last().json()[u"resources"].toArray().size(), 1);
    }
}

// A document without an id gets one before it is saved as a new library.
TEST_F(YLLibraryUploadFlowTest, aDocumentWithoutAnIdGetsOne)
{
    const QString path = writeLibraryDocument(u"Kit One.sketch"_s, 0);
    auto document = MSDocument::readFromFile(path);
    document->documentData()->setObjectID(QString());
    document->saveToURL(document->fileURL(), u"Sketch Document"_s, 0, {});
    // Reads the file again until the empty id is on disk, since the save may not have finished
    // when the call returns. Starting earlier would let the flow find the old id.
    YL_TRY_VERIFY(MSDocument::readFromFile(path)->documentData()->objectID().isEmpty());

    YLLibraryUploadFlow& flow = makeFlow(path);
    runCreate();
    ASSERT_EQ(m_recorder.events.last(), u"done"_s);
    const QString fileId = flow.uploadParam()->fileId;
    // 36 characters is the length of a UUID in text form: 32 hex digits and 4 hyphens.
    EXPECT_EQ(fileId.size(), 36);
    // Read afresh from disk, so this proves the new id was saved to the file and not just set in
    // memory. The create request must carry the same id, or the next check would not match the
    // library to this document.
    EXPECT_EQ(MSDocument::readFromFile(path)->documentData()->objectID(), fileId);
    EXPECT_EQ(api(u"PUT"_s, u"qv"_s).value(0).json()[u"fileId"], fileId);
}

TEST_F(YLLibraryUploadFlowTest, aCancelDuringTheImageUploadsStartsNothingMore)
{
    YLLibraryUploadFlow& flow = makeFlow(writeLibraryDocument(u"Kit One.sketch"_s, 25));
    // Each symbol gets its own picture. Shared pictures would need fewer uploads and make the
    // limit checked below meaningless.
    flow.setSymbolExporterForTesting([](const std::shared_ptr<MSLayer>& layer, MSDocument*) {
        return u"<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"%1\"/>"_s.arg(layer->objectID()).toUtf8();
    });
    m_standin.scriptApi(u"POST"_s, u"plugin/file/isExists"_s,
                        YLStandinReply::ok(QJsonObject{{u"isExists"_s, false}}).delayed(400), -1);
    flow.checkLibraryInfo({});
    flow.uploadLibrary();
    // Cancelling only when the limit is reached leaves more than ten of the 25 symbols still
    // waiting, and those are the ones that must not start.
    YL_TRY_VERIFY_FOR(flow.imageUploadsInFlight() == YLLibraryUploadFlow::MaxImageUploads, 20000);
    flow.cancelUploadFlow();
    YL_TRY_COMPARE(flow.imageUploadsInFlight(), 0);
    // Waits for the background work and delivers its queued events before counting, so a request
    // started late would still be seen.
    flow.waitForQueue();
    QCoreApplication::processEvents();
    m_standin.clearScripts();
    // The cover and the ten symbols in flight, nothing after them.
    EXPECT_LE(api(u"POST"_s, u"plugin/file/isExists"_s).size(), 1 + YLLibraryUploadFlow::MaxImageUploads);
    EXPECT_TRUE(api(u"POST"_s, u"qv/lib/%1/sketchAddResources/component"_s.arg(flow.uploadParam()->libID)).isEmpty());
    EXPECT_EQ(m_recorder.endings, 0);
}

TEST_F(YLLibraryUploadFlowTest, closingTheDocumentStopsTheUpload)
{
    const QString message = YLI18n::localizedString(u"library_view_upload_document_closed"_s);
    // The closed document is noticed at two moments: when uploadLibrary() begins and while the
    // parse is running. Both must give the same cancel message, once.
    for (const bool duringParse : {false, true}) {
        SCOPED_TRACE(duringParse ? "during the parse" : "before the upload starts");
        m_recorder = Recorder();
        m_standin.clearReceived();
        YLLibraryUploadFlow& flow = makeFlow(writeLibraryDocument(u"Kit One.sketch"_s, 3));
        // The pointer turns null when the document is deleted, which is how the test, and the
        // provider set below, notice the close.
        const QPointer<MSDocument> open =
            MSDocumentController::sharedDocumentController()->openDocument(m_document->fileURL().toLocalFile(), true);
        ASSERT_TRUE(open);
        // Kept for its address only. It is compared after the document is gone and must not be
        // dereferenced then.
        MSDocument* const openDocument = open.data();
        flow.setDocumentProviderForTesting([open] { return open.data(); });
        // The first export holds until the upload has stopped, so the close lands mid-parse.
        QSemaphore reached;
        // The exporter uses these locals by reference, so it must be done with them before the
        // round ends; waitForQueue() below comes ahead of that.
        std::atomic<bool> first = true;
        std::atomic<MSDocument*> exportedFrom = nullptr;
        flow.setSymbolExporterForTesting([&](const std::shared_ptr<MSLayer>&, MSDocument* document) {
            exportedFrom = document;
            // exchange() returns true to exactly one call. That call signals that the parse is
            // under way and then holds it until the flow has stopped, while later calls return at
            // once.
            if (first.exchange(false)) {
                reached.release();
                while (!flow.isCancel())
                    std::this_thread::yield();
            }
            return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
        });
        flow.checkLibraryInfo({});
        ASSERT_EQ(m_recorder.events.value(0), u"step "_s + LIBRARY_UPLOAD_STEP_NAME);
        flow.uploadParam()->fileName = u"Kit One"_s;
        if (duringParse) {
            flow.uploadLibrary();
            // Only looks at the count and takes nothing from the semaphore, so repeated polling
            // gives the same answer.
            YL_TRY_VERIFY(reached.available() == 1);
        }
        open->close();
        if (!duringParse)
            flow.uploadLibrary();
        // The deletion may come after close() has returned, so it is waited for instead of being
        // assumed.
        YL_TRY_VERIFY(open.isNull());
        flow.waitForQueue();
        QCoreApplication::processEvents();
        // Comparing the whole list rules out errors from the interrupted parse as well as a second
        // cancel.
        EXPECT_EQ(m_recorder.events, (QStringList{u"step "_s + LIBRARY_UPLOAD_STEP_NAME, u"cancel "_s + message}));
        EXPECT_EQ(m_recorder.endings, 1);
        if (duringParse) {
            // The parse read its own copy of the saved file, never the open document.
            EXPECT_NE(exportedFrom.load(), nullptr);
            EXPECT_NE(exportedFrom.load(), openDocument);
            // After a stop during the parse the images are already gone while the flow still
            // exists; they do not wait for its destruction.
            EXPECT_FALSE(QFileInfo::exists(flow.imageFilePath()));
        }
        // The path is taken before the reset because the flow cannot be asked for it afterwards.
        const QString images = flow.imageFilePath();
        m_flow.reset();
        EXPECT_FALSE(QFileInfo::exists(images));
    }
}
