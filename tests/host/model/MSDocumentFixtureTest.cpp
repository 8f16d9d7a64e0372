/*
 * Opens each .sketch fixture through MSDocument, compares the model with the JSON entries of the
 * same archive, then saves it unchanged and compares the two copies. Expected values come from
 * small helpers that walk the raw JSON, so a parsing mistake in the model can't appear on both
 * sides and cancel out. Lists are compared with their order, not as sets. The fixture folder is
 * listed when the suite is instantiated, so a file added there gets both tests without a change
 * here.
 */
#include "model/MSArtboardGroup.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostVersion.h"

#include "support/YLTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Every fixture with the format it was saved in.
std::vector<std::string> fixtureNames()
{
    std::vector<std::string> names;
    // Sorting by name gives the same test order on different file systems. An empty folder gives
    // no names, and so no test cases.
    for (const QString& name :
         QDir(YLTestSupport::fixturePath(QString())).entryList({QStringLiteral("*.sketch")}, QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

QString fixture(const std::string& name)
{
    return YLTestSupport::fixturePath(QString::fromStdString(name));
}

// Bytes that don't parse, or that hold an array at the top, give an empty object. Callers then see
// empty lists and default values, which show up as differences from the model.
QJsonObject entryJson(const MSDocumentData& data, const QString& entry)
{
    return QJsonDocument::fromJson(data.dataForEntry(entry)).object();
}

// Reads what the file says, independently of the model: pages in order, via their references.
QList<QJsonObject> pagesOf(const MSDocumentData& data)
{
    QList<QJsonObject> pages;
    // A reference has no extension: "pages/ABC" is stored in the archive as "pages/ABC.json".
    for (const QJsonValue& reference : entryJson(data, QStringLiteral("document.json"))[u"pages"].toArray())
        pages.append(entryJson(data, reference[u"_ref"].toString() + u".json"_s));
    return pages;
}

// Walks depth first and adds a parent before its children. The order matters, because the result
// is compared with allSymbols() as a list.
void collectMasters(const QJsonObject& layer, QStringList* ids)
{
    if (layer[u"_class"].toString() == u"symbolMaster")
        ids->append(layer[u"do_objectID"].toString());
    // A layer without "layers" gives an empty array here, which ends the recursion.
    for (const QJsonValue& child : layer[u"layers"].toArray())
        collectMasters(child.toObject(), ids);
}

bool isTopLevelContainer(const QJsonObject& layer)
{
    const QString fileClass = layer[u"_class"].toString();
    // A missing groupBehavior reads as 0, so a plain group is not counted, while a group with the
    // value 2 is.
    const int behavior = layer[u"groupBehavior"].toInt();
    return fileClass == u"artboard" || fileClass == u"symbolMaster" ||
           (fileClass == u"group" && (behavior == 1 || behavior == 2));
}

// A container that is absent from document.json gives an empty list, which matches a model without
// such objects.
QStringList sharedIds(const QJsonObject& document, const char* container)
{
    QStringList ids;
    for (const QJsonValue& object : document[QLatin1String(container)][u"objects"].toArray())
        ids.append(object[u"do_objectID"].toString());
    return ids;
}

class MSDocumentFixtureTest : public testing::TestWithParam<std::string>
{
protected:
    // The current version is set through a static call, so a value left by another test would
    // otherwise carry over and change the classes that layers get.
    void SetUp() override { YLHostVersion::setCurrent(QString::fromLatin1(YLHostVersion::kDefault)); }

    std::unique_ptr<MSDocument> open(const QString& path)
    {
        YLHostReadError error;
        auto document = MSDocument::readFromFile(path, &error);
        // ASSERT_TRUE can't be used in a function that returns a value, so a failed read is
        // recorded here and the caller must still check the pointer.
        EXPECT_TRUE(document) << error.message.toStdString();
        return document;
    }
};

TEST_P(MSDocumentFixtureTest, ModelMatchesTheFileJson)
{
    const auto document = open(fixture(GetParam()));
    ASSERT_TRUE(document);
    const MSDocumentData& data = *document->documentData();
    const QJsonObject documentJson = entryJson(data, QStringLiteral("document.json"));
    EXPECT_EQ(data.objectID(), documentJson[u"do_objectID"].toString());
    EXPECT_EQ(data.formatVersion(), entryJson(data, QStringLiteral("meta.json"))[u"version"].toInt());

    const QList<QJsonObject> pages = pagesOf(data);
    // The loop indexes both lists with i, so a difference in size has to end the test first.
    ASSERT_EQ(data.pages().size(), pages.size());
    // Filled across the pages, since allSymbols() covers the whole document: page by page, depth
    // first within each.
    QStringList masterIds;
    for (int i = 0; i < pages.size(); ++i) {
        const std::shared_ptr<MSPage> page = data.pages()[i];
        EXPECT_EQ(page->objectID(), pages[i][u"do_objectID"].toString());
        EXPECT_EQ(page->name(), pages[i][u"name"].toString());
        EXPECT_EQ(page->className(), u"MSPage");

        QStringList expectedContainers;
        for (const QJsonValue& layer : pages[i][u"layers"].toArray()) {
            if (isTopLevelContainer(layer.toObject()))
                expectedContainers.append(layer[u"do_objectID"].toString());
        }
        QStringList containers;
        for (const MSLayerPtr& layer : page->layers()) {
            // On today's host an artboard, frame or graphic is a canvas-frame group; masters stay masters.
            auto* group = dynamic_cast<MSLayerGroup*>(layer.get());
            // The cast gives null for a layer that isn't a group. The class check comes before
            // isCanvasFrame(), so group is not used when it is null.
            if (layer->isMemberOfClass(u"MSSymbolMaster"_s) ||
                (layer->isMemberOfClass(u"MSLayerGroup"_s) && group->isCanvasFrame()))
                containers.append(layer->objectID());
        }
        EXPECT_EQ(containers, expectedContainers) << "page " << i;
        collectMasters(pages[i], &masterIds);
    }

    QStringList modelMasters;
    for (const auto& master : data.allSymbols())
        modelMasters.append(master->objectID());
    EXPECT_EQ(modelMasters, masterIds);

    QStringList foreignMasters;
    for (const QJsonValue& foreign : documentJson[u"foreignSymbols"].toArray())
        foreignMasters.append(foreign[u"symbolMaster"][u"do_objectID"].toString());
    QStringList modelForeign;
    for (const MSForeignSymbol& foreign : data.foreignSymbols())
        modelForeign.append(foreign.symbolMaster()->objectID());
    EXPECT_EQ(modelForeign, foreignMasters);

    // Every instance finds a master with its symbolID, local or foreign, when the file has one.
    for (const std::shared_ptr<MSPage>& page : data.pages()) {
        for (const MSLayerPtr& layer : page->allDescendants()) {
            auto* instance = dynamic_cast<MSSymbolInstance*>(layer.get());
            if (!instance)
                continue;
            const auto master = instance->symbolMaster();
            // An instance without a master is accepted, as its master may not be in the file. What
            // must not happen is a match with a different symbolID.
            if (master) {
                EXPECT_EQ(master->symbolID(), instance->symbolID());
            }
        }
    }

    QStringList layerStyles;
    for (const MSSharedStyle& style : data.layerStyles())
        layerStyles.append(style.objectID());
    EXPECT_EQ(layerStyles, sharedIds(documentJson, "layerStyles"));
    QStringList textStyles;
    for (const MSSharedStyle& style : data.layerTextStyles())
        textStyles.append(style.objectID());
    EXPECT_EQ(textStyles, sharedIds(documentJson, "layerTextStyles"));
    QStringList swatches;
    for (const MSSwatch& swatch : data.allSwatches())
        swatches.append(swatch.objectID());
    EXPECT_EQ(swatches, sharedIds(documentJson, "sharedSwatches"));
}

TEST_P(MSDocumentFixtureTest, SavingAnUnchangedDocumentKeepsEveryValue)
{
    const auto original = open(fixture(GetParam()));
    ASSERT_TRUE(original);
    const QString savedPath = QDir(YLTestSupport::homePath()).filePath(QStringLiteral("saved.sketch"));
    QString error;
    ASSERT_TRUE(original->writeToFile(savedPath, &error)) << error.toStdString();
    const auto saved = open(savedPath);
    ASSERT_TRUE(saved);

    QStringList entries = {QStringLiteral("document.json"), QStringLiteral("meta.json"), QStringLiteral("user.json")};
    // The names come from the original, so a page that was saved under another name would be
    // looked up here in vain and fail below.
    for (const QJsonValue& reference :
         entryJson(*original->documentData(), QStringLiteral("document.json"))[u"pages"].toArray())
        entries.append(reference[u"_ref"].toString() + u".json"_s);
    for (const QString& entry : entries) {
        const QByteArray before = original->documentData()->dataForEntry(entry);
        const QByteArray after = saved->documentData()->dataForEntry(entry);
        // An entry that was empty before may stay empty, but one that had bytes must not lose
        // them.
        ASSERT_FALSE(after.isEmpty() && !before.isEmpty()) << entry.toStdString();
        // Parsed values are compared, as key order and white space may differ after a save.
        EXPECT_EQ(QJsonDocument::fromJson(after), QJsonDocument::fromJson(before)) << entry.toStdString();
    }
    // Images and previews are copied byte for byte.
    EXPECT_EQ(saved->documentData()->otherEntries(), original->documentData()->otherEntries());
    for (const QString& entry : original->documentData()->otherEntries())
        EXPECT_EQ(saved->documentData()->dataForEntry(entry), original->documentData()->dataForEntry(entry))
            << entry.toStdString();
    // And the model reads the same from the saved copy.
    EXPECT_EQ(saved->documentData()->dumpJSON(), original->documentData()->dumpJSON());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MSDocumentFixtureTest, testing::ValuesIn(fixtureNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names
                             // and needs them to be unique: "v121-travel-app.sketch" becomes
                             // "v121_travel_app". Two fixtures that differ just by '-' and '_'
                             // would clash.
                             std::string name = info.param.substr(0, info.param.size() - std::strlen(".sketch"));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
