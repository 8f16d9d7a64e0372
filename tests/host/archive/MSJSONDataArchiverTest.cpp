#include "archive/MSJSONDataArchiver.h"

#include "app/MSLayerArray.h"
#include "archive/MSImmutableLayer.h"
#include "archive/MSJSONDataUnarchiver.h"
#include "archive/MSPasteboardLayersBase.h"
#include "model/MSBitmapLayer.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostVersion.h"

#include "support/YLSketchFileBuilder.h"
#include "support/YLTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<MSDocument> fixture(const QString& name)
{
    auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(name));
    EXPECT_TRUE(document);
    return document;
}

QJsonObject parsed(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

class MSJSONDataArchiverTest : public testing::Test
{
protected:
    void TearDown() override { YLHostVersion::setCurrent(QString::fromLatin1(YLHostVersion::kDefault)); }
};

TEST_F(MSJSONDataArchiverTest, LayerComesBackAsItWasArchived)
{
    auto document = fixture(u"v139-sample-file.sketch"_s);
    const MSLayerPtr artboard = document->pages().first()->layers().first();
    const auto frozen = MSImmutableLayer::fromLayer(artboard.get());
    ASSERT_TRUE(frozen);
    // A later change to the layer does not reach the frozen copy.
    const QString name = artboard->name();
    artboard->setName(u"Changed"_s);
    MSJSONDataArchiver archiver;
    archiver.setArchiveObjectIDs(true);
    const QByteArray data = archiver.archivedDataWithRootObject(frozen.get());
    EXPECT_EQ(parsed(data)[u"name"].toString(), name);

    bool corrupt = true;
    QString error;
    const YLHostUnarchivedObject back =
        MSJSONDataUnarchiver::unarchivedObjectWithString(QString::fromUtf8(data), 139, &corrupt, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_FALSE(corrupt);
    ASSERT_TRUE(back.layer());
    EXPECT_FALSE(back.isDictionary());
    EXPECT_EQ(back.layer()->objectID(), artboard->objectID());
    EXPECT_EQ(back.layer()->className(), artboard->className());
    EXPECT_EQ(QJsonDocument::fromJson(back.layer()->json().serialized()), QJsonDocument::fromJson(data));
    EXPECT_EQ(back.layer()->documentData(), nullptr);
}

TEST_F(MSJSONDataArchiverTest, HeaderCarriesTheFormatAndTheRoot)
{
    YLHostVersion::setCurrent(u"96.3"_s);
    auto document = fixture(u"v105-constructor-test.sketch"_s);
    const QJsonObject header =
        parsed(MSJSONDataArchiver::archivedDataWithHeaderAndRootObject(MSImmutableLayer::emptyLayer().get()));
    EXPECT_EQ(header[u"_class"].toString(), u"MSArchiveHeader"_s);
    EXPECT_EQ(header[u"version"].toInt(), 139);
    EXPECT_EQ(header[u"metadata"][u"appVersion"].toString(), u"96.3"_s);
    EXPECT_TRUE(header[u"root"].isObject());
    EXPECT_EQ(MSImmutableLayer::emptyLayer()->className(), u"MSImmutableLayer"_s);
}

TEST_F(MSJSONDataArchiverTest, ObjectIdsCanBeLeftOut)
{
    auto document = fixture(u"v105-constructor-test.sketch"_s);
    const auto frozen = MSImmutableLayer::fromLayer(document->pages().first().get());
    MSJSONDataArchiver archiver;
    archiver.setArchiveObjectIDs(false);
    EXPECT_FALSE(archiver.archivedDataWithRootObject(frozen.get()).contains("do_objectID"));
    archiver.setArchiveObjectIDs(true);
    EXPECT_TRUE(archiver.archivedDataWithRootObject(frozen.get()).contains("do_objectID"));
    QString error;
    EXPECT_TRUE(archiver.archivedDataWithRootObject(nullptr, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(MSJSONDataArchiverTest, ImmutableTwinsAreNamedAfterTheirLayers)
{
    auto document = fixture(u"v112-text-styles.sketch"_s);
    MSLayerPtr text;
    for (const MSLayerPtr& layer : document->pages().first()->allDescendants()) {
        if (layer->className() == u"MSTextLayer")
            text = layer;
    }
    ASSERT_TRUE(text);
    const auto frozenText = MSImmutableLayer::fromLayer(text.get());
    EXPECT_EQ(frozenText->className(), u"MSImmutableTextLayer"_s);
    EXPECT_TRUE(frozenText->isKindOfClass(u"MSImmutableLayer"_s));
    const auto frozenPage = MSImmutableLayer::fromLayer(document->pages().first().get());
    EXPECT_EQ(frozenPage->className(), u"MSImmutablePage"_s);
    EXPECT_TRUE(frozenPage->isKindOfClass(u"MSImmutableLayer"_s));
    EXPECT_FALSE(frozenPage->isKindOfClass(u"MSImmutableTextLayer"_s));
    EXPECT_EQ(MSImmutableLayer::fromLayer(nullptr), nullptr);
}

TEST_F(MSJSONDataArchiverTest, ImagesTravelInsideTheArchive)
{
    auto source = fixture(u"v119-auds-components.sketch"_s);
    auto* bitmap = dynamic_cast<MSBitmapLayer*>(
        source->documentData()->layerWithID(u"B13B7BCF-455D-4F91-B6E7-435295141939"_s).get());
    ASSERT_TRUE(bitmap);
    const QByteArray image = bitmap->imageData();
    ASSERT_FALSE(image.isEmpty());

    const QByteArray data = MSJSONDataArchiver().archivedDataWithRootObject(MSImmutableLayer::fromLayer(bitmap).get());
    EXPECT_EQ(parsed(data)[u"image"][u"_class"].toString(), u"MSJSONOriginalDataReference"_s);
    const YLHostUnarchivedObject back = MSJSONDataUnarchiver::unarchivedObjectWithString(QString::fromUtf8(data), 119);
    ASSERT_TRUE(back.layer());

    // Pasted into another document and saved, the image is still there.
    auto target = MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(119, {}).build());
    const MSLayerPtr pasted = target->pages().first()->addLayer(back.layer());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(dynamic_cast<MSBitmapLayer*>(pasted.get())->imageData(), image);
    const QString saved = QDir(YLTestSupport::homePath()).filePath(u"pasted.sketch"_s);
    ASSERT_TRUE(target->writeToFile(saved));
    auto reopened = MSDocument::readFromFile(saved);
    ASSERT_TRUE(reopened);
    auto* reread = dynamic_cast<MSBitmapLayer*>(reopened->pages().first()->layers().first().get());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->imageData(), image);
}

TEST_F(MSJSONDataArchiverTest, DictionaryRootGivesLayersAndTheirMasters)
{
    auto document = fixture(u"lint-library-symbol-override.sketch"_s);
    MSDocumentData* data = document->documentData();
    const MSLayerPtr instance = data->layerWithID(u"F87D3F54-989D-4E7C-9827-A7A6C14BF245"_s);
    const auto master = data->symbolWithID(u"DEC1D33C-06EE-4FB6-8634-8F94056915EA"_s);
    ASSERT_TRUE(instance && master);
    const QJsonObject root{
        {u"layers"_s, QJsonArray{parsed(MSImmutableLayer::fromLayer(instance.get())->jsonText())}},
        {u"symbols"_s,
         QJsonObject{{master->symbolID(), parsed(MSImmutableLayer::fromLayer(master.get())->jsonText())}}},
    };
    const YLHostUnarchivedObject back =
        MSJSONDataUnarchiver::unarchivedObjectWithString(QString::fromUtf8(QJsonDocument(root).toJson()), 134);
    ASSERT_TRUE(back.isDictionary());
    ASSERT_EQ(back.layers().size(), 1);
    EXPECT_EQ(back.layers().first()->className(), u"MSSymbolInstance"_s);
    ASSERT_EQ(back.symbols().keys(), QStringList{master->symbolID()});
    EXPECT_EQ(back.symbols().first()->objectID(), master->objectID());
    EXPECT_EQ(back.symbols().first()->className(), u"MSSymbolMaster"_s);
}

struct BadArchive
{
    const char* name;
    QByteArray text;
    int version = 119;
    YLHostArchiveLimits limits = {};
    bool corrupt = true;
    friend void PrintTo(const BadArchive& row, std::ostream* os) { *os << row.name; }
};

QByteArray nested(int depth)
{
    return QByteArray(R"({"_class":"group","layers":[)") + QByteArray(depth, '[') + QByteArray(depth, ']') + "]}";
}

class MSJSONDataUnarchiverBadInputTest : public testing::TestWithParam<BadArchive>
{
};

TEST_P(MSJSONDataUnarchiverBadInputTest, IsRefusedWithAReason)
{
    bool corrupt = !GetParam().corrupt;
    QString error;
    const YLHostUnarchivedObject object = MSJSONDataUnarchiver::unarchivedObjectWithString(
        QString::fromUtf8(GetParam().text), GetParam().version, &corrupt, &error, GetParam().limits);
    EXPECT_TRUE(object.isNull());
    EXPECT_EQ(corrupt, GetParam().corrupt);
    EXPECT_FALSE(error.isEmpty());
}

YLHostArchiveLimits smallLimits(qint64 size, int depth, qint64 objects)
{
    return {size, depth, objects};
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, MSJSONDataUnarchiverBadInputTest,
    testing::Values(
        BadArchive{"Malformed", R"({"_class":"rectangle", "name": )"}, BadArchive{"NotJsonAtAll", "bplist00\x01\x02"},
        BadArchive{"TopLevelArray", R"([{"_class":"rectangle"}])"},
        BadArchive{"UnknownRootClass", R"({"_class":"NSKeyedArchiverRoot"})"},
        BadArchive{
            "UnknownClassDeepInside",
            R"({"_class":"group","layers":[{"_class":"rectangle","style":{"_class":"style","fills":[{"_class":"Exploit"}]}}]})"},
        BadArchive{"ClassThatIsNotText", R"({"_class":"group","layers":[{"_class":7}]})"},
        BadArchive{"KnownPartAsRoot", R"({"_class":"style"})"},
        BadArchive{
            "ReferenceOutsideTheDocument",
            R"({"_class":"bitmap","image":{"_class":"MSJSONFileReference","_ref_class":"MSImageData","_ref":"../../etc/passwd"}})"},
        BadArchive{"AbsoluteReference",
                   R"({"_class":"bitmap","image":{"_class":"MSJSONFileReference","_ref":"/etc/passwd"}})"},
        BadArchive{"DictionaryWithANonLayer", R"({"layers":[{"_class":"color"}],"symbols":{}})"},
        BadArchive{"DictionaryWithANonMaster", R"({"layers":[],"symbols":{"S":{"_class":"group"}}})"},
        BadArchive{"DictionarySymbolsNotAnObject", R"({"layers":[],"symbols":[]})"},
        BadArchive{"TooLarge", R"({"_class":"rectangle","name":"0123456789"})", 119, smallLimits(20, 256, 100)},
        BadArchive{"TooDeep", nested(300)},
        BadArchive{"TooManyObjects",
                   R"({"_class":"group","layers":[{"_class":"oval"},{"_class":"oval"},{"_class":"oval"}]})", 119,
                   smallLimits(1 << 20, 256, 3)}),
    [](const testing::TestParamInfo<BadArchive>& row) { return std::string(row.param.name); });

TEST(MSJSONDataUnarchiverLimitTest, ArchiveAtTheLimitsIsRead)
{
    // Three levels of nesting; four objects and arrays (the group, its list, two ovals).
    const QByteArray text = R"({"_class":"group","layers":[{"_class":"oval"},{"_class":"oval"}]})";
    const QString archive = QString::fromUtf8(text);
    EXPECT_TRUE(MSJSONDataUnarchiver::unarchivedObjectWithString(archive, 119, nullptr, nullptr, {text.size(), 3, 4}));
    EXPECT_FALSE(
        MSJSONDataUnarchiver::unarchivedObjectWithString(archive, 119, nullptr, nullptr, {text.size() - 1, 3, 4}));
    EXPECT_FALSE(MSJSONDataUnarchiver::unarchivedObjectWithString(archive, 119, nullptr, nullptr, {text.size(), 2, 4}));
    EXPECT_FALSE(MSJSONDataUnarchiver::unarchivedObjectWithString(archive, 119, nullptr, nullptr, {text.size(), 3, 3}));
}

TEST(MSJSONDataUnarchiverVersionTest, FormatOfTheHostIsReadAndANewerOneRefused)
{
    YLHostVersion::setCurrent(u"96.0"_s);
    const QString text = uR"({"_class":"rectangle"})"_s;
    QString error;
    bool corrupt = true;
    EXPECT_TRUE(MSJSONDataUnarchiver::unarchivedObjectWithString(text, 139));
    EXPECT_FALSE(MSJSONDataUnarchiver::unarchivedObjectWithString(text, 146, &corrupt, &error));
    EXPECT_TRUE(error.contains(u"newer"_s));
    EXPECT_FALSE(corrupt);
    YLHostVersion::setCurrent(QString::fromLatin1(YLHostVersion::kDefault));
    EXPECT_TRUE(MSJSONDataUnarchiver::unarchiveObjectWithString(text, 1000));
}

TEST(MSPasteboardLayersBaseTest, UsedSymbolsFollowNestingAndSwaps)
{
    auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"lint-library-symbol-override.sketch"_s));
    ASSERT_TRUE(document);
    const MSLayerPtr instance = document->documentData()->layerWithID(u"F87D3F54-989D-4E7C-9827-A7A6C14BF245"_s);
    ASSERT_TRUE(instance);
    const QSet<QString> expected{u"DEC1D33C-06EE-4FB6-8634-8F94056915EA"_s, u"7869EA55-D97B-468F-A674-C491EEC863E4"_s,
                                 u"2CD88923-1ABF-483A-9767-A79732F0C31D"_s};
    EXPECT_EQ(MSPasteboardLayersBase::usedSymbolsInContainer(QList<MSLayerPtr>{instance}, document->documentData()),
              expected);
    EXPECT_EQ(MSPasteboardLayersBase::usedSymbolsInContainer(MSLayerArray::arrayWithLayer(instance),
                                                             document->documentData()),
              expected);
    // Without the document only the instance's own references are known.
    EXPECT_EQ(MSPasteboardLayersBase::usedSymbolsInContainer(QList<MSLayerPtr>{instance}, nullptr),
              (QSet<QString>{u"DEC1D33C-06EE-4FB6-8634-8F94056915EA"_s, u"2CD88923-1ABF-483A-9767-A79732F0C31D"_s}));
    EXPECT_TRUE(MSPasteboardLayersBase::usedSymbolsInContainer(
                    QList<MSLayerPtr>{document->documentData()->layerWithID(u"7C7C0312-4C29-4192-9394-C94030458B9C"_s)},
                    document->documentData())
                    .isEmpty());
}

} // namespace
