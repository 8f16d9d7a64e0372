/*
 * Compares the document's lookups by id with the raw JSON of the same file, so the expected values
 * do not come from the model under test. The main test runs once for each fixture file: it gathers
 * layers, symbol masters and shared styles from the JSON entries, then asks the document data for
 * each of them. Two further tests work on single fixtures, one making library symbols local and
 * saving them, one listing the symbols nested in a master.
 */
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"

#include "support/YLTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Called while the tests are being registered, before any test body runs. Sorting by name keeps
// the order of the test cases stable between runs.
std::vector<std::string> fixtureNames()
{
    std::vector<std::string> names;
    for (const QString& name :
         QDir(YLTestSupport::fixturePath(QString())).entryList({u"*.sketch"_s}, QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

// An entry that is absent or not valid JSON comes back as an empty object, so reading keys from it
// yields empty values rather than an error.
QJsonObject entryJson(const MSDocumentData& data, const QString& entry)
{
    return QJsonDocument::fromJson(data.dataForEntry(entry)).object();
}

// Walks depth first and adds a parent before its children. An object without an id is not added,
// but its children are still visited.
void collectLayers(const QJsonObject& layer, QList<QJsonObject>* layers)
{
    if (layer.contains(u"do_objectID"))
        layers->append(layer);
    for (const QJsonValue& child : layer[u"layers"].toArray())
        collectLayers(child.toObject(), layers);
}

class MSDocumentSymbolsTest : public testing::TestWithParam<std::string>
{
};

// Every id the file holds is found again by the document's lookups, with the object the file says.
TEST_P(MSDocumentSymbolsTest, LookupsByIdAgreeWithTheFile)
{
    YLHostReadError error;
    const auto document =
        MSDocument::readFromFile(YLTestSupport::fixturePath(QString::fromStdString(GetParam())), &error);
    ASSERT_TRUE(document) << error.message.toStdString();
    const MSDocumentData& data = *document->documentData();
    const QJsonObject documentJson = entryJson(data, u"document.json"_s);

    QList<QJsonObject> layers;
    // A page is stored as a reference; adding ".json" to the reference gives the name of the entry
    // that holds the page itself.
    for (const QJsonValue& reference : documentJson[u"pages"].toArray())
        collectLayers(entryJson(data, reference[u"_ref"].toString() + u".json"_s), &layers);
    QHash<QString, QString> localMasters; // symbolID → master objectID, first wins
    QSet<QString> seen;
    for (const QJsonObject& layer : layers) {
        const QString id = layer[u"do_objectID"].toString();
        // Done before the duplicate check below, because the first master in page order is the one
        // expected for a symbolID that occurs more than once.
        if (layer[u"_class"].toString() == u"symbolMaster" && !localMasters.contains(layer[u"symbolID"].toString()))
            localMasters.insert(layer[u"symbolID"].toString(), id);
        // If an id occurs twice in a file, a lookup can return only one layer, so just the first
        // occurrence is compared.
        if (seen.contains(id))
            continue;
        seen.insert(id);
        const MSLayerPtr found = data.layerWithID(id);
        ASSERT_TRUE(found) << id.toStdString();
        EXPECT_EQ(found->name(), layer[u"name"].toString());
    }
    QHash<QString, QString> foreignMasters;
    for (const QJsonValue& foreign : documentJson[u"foreignSymbols"].toArray())
        foreignMasters.insert(foreign[u"symbolMaster"][u"symbolID"].toString(),
                              foreign[u"symbolMaster"][u"do_objectID"].toString());

    for (const QJsonObject& layer : layers) {
        if (layer[u"_class"].toString() != u"symbolInstance")
            continue;
        const QString symbolID = layer[u"symbolID"].toString();
        // A local master wins over a library one. When neither exists the expected id is empty,
        // which matches the empty string used below for a null master.
        const QString expected = localMasters.value(symbolID, foreignMasters.value(symbolID));
        const auto master = data.symbolWithID(symbolID);
        EXPECT_EQ(master ? master->objectID() : QString(), expected) << symbolID.toStdString();
    }

    // Shared by layer styles, text styles and swatches, whose lookups return different types,
    // hence the auto parameter. Local items lie under "objects"; library items are wrapped, and
    // copyKey names the member holding the item. A failed ASSERT leaves only this lambda, so the
    // remaining kinds are still checked.
    auto checkStyles = [&](const char* local, const char* foreign, const char* copyKey, auto lookup) {
        QList<QJsonObject> styles;
        for (const QJsonValue& style : documentJson[QLatin1String(local)][u"objects"].toArray())
            styles.append(style.toObject());
        for (const QJsonValue& style : documentJson[QLatin1String(foreign)].toArray())
            styles.append(style[QLatin1String(copyKey)].toObject());
        for (const QJsonObject& style : styles) {
            const auto found = lookup(style[u"do_objectID"].toString());
            ASSERT_TRUE(found) << style[u"do_objectID"].toString().toStdString();
            EXPECT_EQ(found->name(), style[u"name"].toString());
        }
    };
    checkStyles("layerStyles", "foreignLayerStyles", "localSharedStyle",
                [&](const QString& id) { return data.layerStyleWithID(id); });
    checkStyles("layerTextStyles", "foreignTextStyles", "localSharedStyle",
                [&](const QString& id) { return data.textStyleWithID(id); });
    checkStyles("sharedSwatches", "foreignSwatches", "localSwatch",
                [&](const QString& id) { return data.swatchWithID(id); });
    // Unknown and empty ids must give null, not some default object.
    EXPECT_FALSE(data.layerStyleWithID(u"no-such-style"_s));
    EXPECT_FALSE(data.symbolWithID(QString()));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MSDocumentSymbolsTest, testing::ValuesIn(fixtureNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "v139-sample-file.sketch" becomes "v139_sample_file". Two fixtures
                             // that differ only in "-" and "_" would clash here.
                             std::string name = info.param.substr(0, info.param.size() - std::strlen(".sketch"));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A plain TEST can share the suite name because the parameterised cases are registered with the
// "Fixtures/" prefix. It needs no parameter and opens its own file.
TEST(MSDocumentSymbolsTest, LibrarySymbolsMadeLocalSurviveASave)
{
    auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v121-travel-app.sketch"_s));
    ASSERT_TRUE(document);
    MSDocumentData* data = document->documentData();
    const QList<MSForeignSymbol> foreign = data->foreignSymbols();
    ASSERT_EQ(foreign.size(), 3);
    const int localBefore = int(data->allSymbols().size());

    QStringList added;
    for (const MSForeignSymbol& symbol : foreign) {
        const auto local = data->addSymbolMaster(symbol.symbolMaster());
        ASSERT_TRUE(local);
        // The local copy keeps the object id of the library master, which is what allows it to be
        // recognised again after saving.
        EXPECT_EQ(local->objectID(), symbol.symbolMaster()->objectID());
        EXPECT_EQ(local->parentPage()->name(), u"Symbols"_s);
        // The local copy is found first now.
        EXPECT_EQ(data->symbolWithID(symbol.symbolMaster()->symbolID()), local);
        added.append(local->objectID());
    }
    EXPECT_EQ(data->allSymbols().size(), localBefore + 3);
    for (const MSLayerPtr& layer : data->pages().first()->allDescendants()) {
        auto* instance = dynamic_cast<MSSymbolInstance*>(layer.get());
        // A library master lies on no page, so a null parentPage shows that an instance still
        // resolves to the library instead of the new local copy.
        if (instance && instance->symbolMaster()) {
            EXPECT_TRUE(instance->symbolMaster()->parentPage())
                << "instance " << instance->name().toStdString() << " still uses a library master";
        }
    }

    const QString saved = QDir(YLTestSupport::homePath()).filePath(u"local.sketch"_s);
    ASSERT_TRUE(document->writeToFile(saved));
    // Reopening builds a separate document from the file, so the check cannot be met by objects
    // still in memory.
    const auto reopened = MSDocument::readFromFile(saved);
    ASSERT_TRUE(reopened);
    QStringList masters;
    for (const auto& master : reopened->documentData()->allSymbols())
        masters.append(master->objectID());
    for (const QString& id : added)
        EXPECT_TRUE(masters.contains(id));
}

TEST(MSDocumentSymbolsTest, NestedSymbolsOfAMasterAreTheMastersOfItsInstances)
{
    auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"lint-library-symbol-override.sketch"_s));
    ASSERT_TRUE(document);
    const auto outer = document->documentData()->symbolWithID(u"DEC1D33C-06EE-4FB6-8634-8F94056915EA"_s);
    ASSERT_TRUE(outer);
    QStringList nested;
    for (const auto& master : outer->nestedSymbols())
        nested.append(master->symbolID());
    // The whole list is compared, so a repeated or additional symbol would fail as well.
    EXPECT_EQ(nested, QStringList{u"7869EA55-D97B-468F-A674-C491EEC863E4"_s});
}

} // namespace
