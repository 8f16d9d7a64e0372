/*
 * Turns layers into JSON archives and back through YLArchiveHelper, under several host versions.
 * An archive is a header with a version and a root; the root is either the layer itself or an
 * object with the layers and the symbol masters they need. The tests follow this path in both
 * directions: archiveOf() writes and parses an archive so its parts can be inspected, and later
 * tests feed archives, good and broken, to the reader. Host versions matter because they decide
 * how masters are gathered and which formats are accepted.
 */
#include "Application/Common/CommonHelper/YLArchiveHelper.h"

#include "framework/Application/Common/YLHostVersionScope.h"

#include "archive/MSImmutableLayer.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"

#include "support/YLSketchFileBuilder.h"
#include "support/YLLogCapture.h"
#include "support/YLTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

const QString kInstance = u"F87D3F54-989D-4E7C-9827-A7A6C14BF245"_s;  // an instance of the outer master
const QString kOuter = u"DEC1D33C-06EE-4FB6-8634-8F94056915EA"_s;     // outer master's symbol id
const QString kInner = u"7869EA55-D97B-468F-A674-C491EEC863E4"_s;     // nested master's symbol id
const QString kRectangle = u"7C7C0312-4C29-4192-9394-C94030458B9C"_s; // a plain rectangle in the outer master

// Today's host, as start-up records it.
QString todaysHost()
{
    return QString::fromLatin1(YLHostVersion::kDefault);
}

std::unique_ptr<MSDocument> symbolsDocument()
{
    return MSDocument::readFromFile(YLTestSupport::fixturePath(u"lint-library-symbol-override.sketch"_s));
}

// Archives the layer and parses the result. When no data comes back the check fails here and an
// empty object is returned, so the caller's own checks fail too instead of reading a missing
// value. The document may be null just when dependencies are turned off.
QJsonObject archiveOf(const MSLayerPtr& layer, MSDocument* document, bool dependencies = true)
{
    YLArchiveOptions options;
    options.includeDependencies = dependencies;
    options.document = document;
    const std::optional<QByteArray> data = YLArchiveHelper::archiveDataFromSketchObject(layer, &options);
    EXPECT_TRUE(data);
    return QJsonDocument::fromJson(data.value_or(QByteArray())).object();
}

// Gives the ids in sorted order, so expected lists have to be sorted too: kInner starts with 7 and
// comes before kOuter, which starts with D. An archive without a symbols object gives an empty
// list.
QStringList symbolIDs(const QJsonObject& archive)
{
    QStringList ids = archive[u"root"][u"symbols"].toObject().keys();
    ids.sort();
    return ids;
}

TEST(YLArchiveHelperTest, InstanceCarriesItsMasterAndEveryNestedOne)
{
    const auto document = symbolsDocument();
    const MSLayerPtr instance = document->documentData()->layerWithID(kInstance);
    // 88 is the lowest version in this test; the next one starts just below it at 87.9. Both
    // groups of hosts must carry the same masters for this instance.
    for (const char* host : {"88", "2025.2.1"}) {
        SCOPED_TRACE(host);
        YLHostVersionScope scope(QString::fromLatin1(host));
        const QJsonObject archive = archiveOf(instance, document.get());
        EXPECT_EQ(archive[u"_class"].toString(), u"MSArchiveHeader"_s);
        EXPECT_TRUE(archive[u"version"].isDouble());
        ASSERT_EQ(archive[u"root"][u"layers"].toArray().size(), 1);
        // The archived instance keeps its own id, so it can be matched with the layer in the
        // document.
        EXPECT_EQ(archive[u"root"][u"layers"][0][u"do_objectID"].toString(), kInstance);
        EXPECT_EQ(symbolIDs(archive), (QStringList{kInner, kOuter}));
        EXPECT_EQ(archive[u"root"][u"symbols"][kOuter][u"_class"].toString(), u"symbolMaster"_s);
    }
}

TEST(YLArchiveHelperTest, OlderHostsAskWhichSymbolsTheLayerUses)
{
    const auto document = symbolsDocument();
    const MSLayerPtr instance = document->documentData()->layerWithID(kInstance);
    for (const char* host : {"87.9", "84", "83"}) {
        SCOPED_TRACE(host);
        YLHostVersionScope scope(QString::fromLatin1(host));
        // The swapped-in library symbol is used too, but only local masters are carried.
        EXPECT_EQ(symbolIDs(archiveOf(instance, document.get())), (QStringList{kInner, kOuter}));
    }
    // On this host a plain rectangle is still wrapped in a root with layers and symbols, the
    // latter empty. The group test below shows that today's host writes such a layer as the root
    // itself.
    YLHostVersionScope scope(u"80"_s);
    const QJsonObject archive = archiveOf(document->documentData()->layerWithID(kRectangle), document.get());
    EXPECT_TRUE(archive[u"root"][u"symbols"].toObject().isEmpty());
    EXPECT_EQ(archive[u"root"][u"layers"].toArray().size(), 1);
}

// Group G holds an instance of A directly and an instance of B one group deeper. Just A is
// expected in the archive, so the search for masters in a group stops at its direct children.
TEST(YLArchiveHelperTest, GroupCarriesTheMastersOfItsDirectInstancesOnly)
{
    YLHostVersionScope host(todaysHost());
    auto frame = QJsonObject{{u"_class"_s, u"rect"_s}, {u"x"_s, 0}, {u"y"_s, 0}, {u"width"_s, 10}, {u"height"_s, 10}};
    // Builds the JSON of one layer with the shared frame. Extra values are inserted last and would
    // replace a basic value that has the same key.
    auto layer = [&frame](const QString& fileClass, const QString& id, const QJsonObject& extra = {}) {
        QJsonObject json{{u"_class"_s, fileClass}, {u"do_objectID"_s, id}, {u"name"_s, id}, {u"frame"_s, frame}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            json.insert(it.key(), it.value());
        return json;
    };
    const QJsonArray layers{
        layer(u"symbolMaster"_s, u"MA"_s, {{u"symbolID"_s, u"A"_s}, {u"layers"_s, QJsonArray()}}),
        layer(u"symbolMaster"_s, u"MB"_s, {{u"symbolID"_s, u"B"_s}, {u"layers"_s, QJsonArray()}}),
        layer(u"group"_s, u"G"_s,
              {{u"layers"_s, QJsonArray{layer(u"symbolInstance"_s, u"IA"_s, {{u"symbolID"_s, u"A"_s}}),
                                        layer(u"group"_s, u"Inner"_s,
                                              {{u"layers"_s, QJsonArray{layer(u"symbolInstance"_s, u"IB"_s,
                                                                              {{u"symbolID"_s, u"B"_s}})}}})}}}),
        layer(u"group"_s, u"Empty"_s, {{u"layers"_s, QJsonArray()}}),
        layer(u"rectangle"_s, u"R"_s),
    };
    const auto document = MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(139, layers).build());
    ASSERT_TRUE(document);
    MSDocumentData* data = document->documentData();
    EXPECT_EQ(symbolIDs(archiveOf(data->layerWithID(u"G"_s), document.get())), QStringList{u"A"_s});
    const QJsonObject empty = archiveOf(data->layerWithID(u"Empty"_s), document.get());
    // A group without instances still gets a symbols object. The two checks are both needed,
    // because toObject() also gives an empty object when the value is missing.
    EXPECT_TRUE(empty[u"root"][u"symbols"].isObject());
    EXPECT_TRUE(empty[u"root"][u"symbols"].toObject().isEmpty());
    // A layer that is neither group nor symbol gets the plain root.
    const QJsonObject plain = archiveOf(data->layerWithID(u"R"_s), document.get());
    EXPECT_EQ(plain[u"root"][u"do_objectID"].toString(), u"R"_s);
    EXPECT_FALSE(plain[u"root"].toObject().contains(u"layers"));
    // With dependencies turned off, a group becomes the plain root as well, and no document is
    // needed.
    EXPECT_EQ(archiveOf(data->layerWithID(u"G"_s), nullptr, false)[u"root"][u"do_objectID"].toString(), u"G"_s);
}

// Asking for dependencies without giving a document is refused with a log message, and no archive
// without its masters is written. A null layer gives nothing as well.
TEST(YLArchiveHelperTest, DependenciesNeedTheDocument)
{
    YLHostVersionScope host(todaysHost());
    const auto document = symbolsDocument();
    YLArchiveOptions options;
    options.includeDependencies = true;
    YLLogCapture log;
    EXPECT_FALSE(
        YLArchiveHelper::archiveDataFromSketchObject(document->documentData()->layerWithID(kInstance), &options));
    EXPECT_TRUE(log.contains(u"Options must include \"document\" when \"includeDependencies\" is true"_s));
    EXPECT_FALSE(YLArchiveHelper::archiveDataFromSketchObject(nullptr));
}

TEST(YLArchiveHelperTest, ArchivesComeBackAsLayersOrAsLayersWithSymbols)
{
    YLHostVersionScope host(todaysHost());
    const auto document = symbolsDocument();
    // The values are given in field order: includeDependencies first, then the document.
    YLArchiveOptions options{true, document.get()};
    const std::optional<QByteArray> withSymbols =
        YLArchiveHelper::archiveDataFromSketchObject(document->documentData()->layerWithID(kInstance), &options);
    ASSERT_TRUE(withSymbols);
    // An archive written with dependencies comes back as a dictionary of layers and symbols. One
    // written without options comes back as a single layer, so a caller has to check which form it
    // got before using it.
    const YLHostUnarchivedObject dictionary = YLArchiveHelper::sketchObjectFromArchiveData(*withSymbols);
    ASSERT_TRUE(dictionary.isDictionary());
    ASSERT_EQ(dictionary.layers().size(), 1);
    EXPECT_EQ(dictionary.layers().first()->objectID(), kInstance);
    EXPECT_EQ(QStringList(dictionary.symbols().keys()), (QStringList{kInner, kOuter}));

    const std::optional<QByteArray> plain =
        YLArchiveHelper::archiveDataFromSketchObject(document->documentData()->layerWithID(kRectangle));
    ASSERT_TRUE(plain);
    const YLHostUnarchivedObject layer = YLArchiveHelper::sketchObjectFromArchiveData(*plain);
    ASSERT_TRUE(layer.layer());
    EXPECT_EQ(layer.layer()->objectID(), kRectangle);
    // The archive's class name is mapped back to the model class, so the layer that was written as
    // a rectangle is an MSRectangleShape again.
    EXPECT_EQ(layer.layer()->className(), u"MSRectangleShape"_s);
}

TEST(YLArchiveHelperTest, HeaderVersionIsTruncatedAndABareArchiveIsFormat95)
{
    // A host of release 71 reads formats up to 136.
    YLHostVersionScope scope(u"71"_s);
    // A class and an id are enough for the reader to build this layer.
    const QJsonObject rectangle{{u"_class"_s, u"rectangle"_s}, {u"do_objectID"_s, u"R"_s}};
    auto withVersion = [&rectangle](double version) {
        return QJsonDocument(
                   QJsonObject{{u"_class"_s, u"MSArchiveHeader"_s}, {u"version"_s, version}, {u"root"_s, rectangle}})
            .toJson();
    };
    // The fraction is dropped before the comparison: 136.9 counts as 136 and is accepted by a host
    // that reads up to 136, while 137 is refused.
    EXPECT_TRUE(YLArchiveHelper::sketchObjectFromArchiveData(withVersion(136.9)));
    EXPECT_FALSE(YLArchiveHelper::sketchObjectFromArchiveData(withVersion(137)));
    // An archive without a header has no version to compare. It is taken as format 95, which is
    // below 136 and so readable here.
    EXPECT_TRUE(YLArchiveHelper::sketchObjectFromArchiveData(QJsonDocument(rectangle).toJson()));
    // Below 64 the host's older operation reads the same archives.
    YLHostVersionScope older(u"63"_s);
    EXPECT_TRUE(YLArchiveHelper::sketchObjectFromArchiveData(QJsonDocument(rectangle).toJson()));
}

TEST(YLArchiveHelperTest, DataThatIsNotAJsonArchiveGivesNothing)
{
    YLHostVersionScope host(todaysHost());
    struct Row
    {
        const char* name;
        QByteArray data;
    };
    // The rows break the archive at different stages: data that is not JSON, JSON cut off in the
    // middle, a top level or root of the wrong type, a class the model does not have, and no data
    // at all. They must all end in the same way, with a null result and a log entry.
    const Row rows[] = {
        {"keyed archive", QByteArray("bplist00\xd4\x01\x02\x03", 12)},
        {"truncated", R"({"_class":"MSArchiveHeader","version":136,"root":{"_class":"rect)"},
        {"array", R"([{"_class":"rectangle"}])"},
        {"root not an object", R"({"_class":"MSArchiveHeader","version":136,"root":"x"})"},
        {"unknown class", R"({"_class":"MSArchiveHeader","version":136,"root":{"_class":"NSObject"}})"},
        {"empty", QByteArray()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new capture for each row keeps the message of an earlier row from satisfying the
        // check.
        YLLogCapture log;
        EXPECT_TRUE(YLArchiveHelper::sketchObjectFromArchiveData(row.data).isNull());
        EXPECT_TRUE(log.contains(u"archive data refused"_s));
    }
}

TEST(YLArchiveHelperTest, WrapPutsTheRootInTheHeader)
{
    YLHostVersionScope host(todaysHost());
    // The root is passed as JSON text and must become a JSON object inside the header, not a
    // quoted string. Text that does not parse therefore gives nothing.
    const std::optional<QByteArray> wrapped = YLArchiveHelper::wrapArchiveDataInHeader(R"({"layers":[],"symbols":{}})");
    ASSERT_TRUE(wrapped);
    const QJsonObject header = QJsonDocument::fromJson(*wrapped).object();
    EXPECT_EQ(header[u"_class"].toString(), u"MSArchiveHeader"_s);
    EXPECT_TRUE(header[u"root"][u"layers"].isArray());
    EXPECT_FALSE(YLArchiveHelper::wrapArchiveDataInHeader("not json"));
    // An empty layer has no values to write, so its dictionary is an empty object.
    EXPECT_EQ(YLArchiveHelper::immutableModelObjectToDictionary(MSImmutableLayer::emptyLayer().get()), QJsonObject());
}

} // namespace
