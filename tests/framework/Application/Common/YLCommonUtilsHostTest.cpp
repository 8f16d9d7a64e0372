/*
 * Checks what YLCommonUtils answers about layers, documents, symbol masters and the host version.
 * The helpers first build layer JSON, which is wrapped into a document and read through
 * MSDocument, so the layers under test are ones the host classes made from file data; two tests
 * also read fixture files. Tests then pick layers by id, and these ids double as the layer names.
 * The document controller and the BCSketchInfo record are shared objects that outlive a test, so
 * the tests that change them put them back afterwards. The artboard tests set a host version
 * before reading, because the class an artboard gets depends on it.
 */
#include "Application/Common/YLCommonUtils.h"

#include "framework/Application/Common/YLHostVersionScope.h"
#include "YLCore/YLI18n.h"

#include "app/BCSketchInfo.h"
#include "app/MSDocumentController.h"
#include "app/MSLayerArray.h"
#include "archive/MSImmutableLayer.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"

#include "support/YLSketchFileBuilder.h"
#include "support/YLLogCapture.h"
#include "support/YLTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// An object of a class the host does not have, made outside it, that derives from a host class.
class ForeignSubclass final : public MSModelObject
{
public:
    // Both names are free text, so a test can claim a superclass without the object really
    // deriving from it in C++. That makes the tests below depend on className() and
    // superclassName(), not on the C++ type.
    ForeignSubclass(QString name, QString superclass) : m_name(std::move(name)), m_superclass(std::move(superclass)) {}
    QString className() const override { return m_name; }
    QString superclassName() const override { return m_superclass; }

private:
    QString m_name;
    QString m_superclass;
};

// The id is also used as the name, so one string both finds a layer and identifies it in a failure
// message. The frame is the same 100 by 100 rectangle for each layer, since no test here looks at
// geometry.
QJsonObject layerJson(const QString& fileClass, const QString& id, const QJsonObject& extra = {})
{
    QJsonObject layer{
        {u"_class"_s, fileClass},
        {u"do_objectID"_s, id},
        {u"name"_s, id},
        {u"frame"_s,
         QJsonObject{{u"_class"_s, u"rect"_s}, {u"x"_s, 0}, {u"y"_s, 0}, {u"width"_s, 100}, {u"height"_s, 100}}}};
    // insert() replaces a key that is already there, so extra can override a default such as the
    // name as well as add keys like layers or symbolID.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        layer.insert(it.key(), it.value());
    return layer;
}

// One png format at scale 1 is enough to make the list of formats non-empty, which is what
// separates "Exported" from "Plain" in the sample.
QJsonObject exportFormats()
{
    return QJsonObject{
        {u"_class"_s, u"exportOptions"_s},
        {u"exportFormats"_s,
         QJsonArray{QJsonObject{{u"_class"_s, u"exportFormat"_s}, {u"fileFormat"_s, u"png"_s}, {u"scale"_s, 1}}}}};
}

// One page: an artboard (a frame from 2025) with a plain group, a slice, a rectangle with export formats
// and one without, a text, a master and an instance of it.
std::unique_ptr<MSDocument> sampleDocument()
{
    // The artboard's direct children. Their number, six, is what the getLayerChildren and
    // layerArrayCount checks expect, so adding a layer here means changing those too.
    const QJsonArray inner{layerJson(u"group"_s, u"Group"_s, {{u"layers"_s, QJsonArray()}}),
                           layerJson(u"slice"_s, u"Slice"_s),
                           layerJson(u"rectangle"_s, u"Exported"_s, {{u"exportOptions"_s, exportFormats()}}),
                           layerJson(u"rectangle"_s, u"Plain"_s),
                           layerJson(u"text"_s, u"Text"_s),
                           layerJson(u"symbolInstance"_s, u"Instance"_s, {{u"symbolID"_s, u"S"_s}})};
    // The master sits beside the artboard, not inside it, and shares symbolID S with "Instance".
    // That shared value links the two; their object ids differ.
    const QJsonArray layers{
        layerJson(u"artboard"_s, u"Artboard"_s, {{u"layers"_s, inner}}),
        layerJson(u"symbolMaster"_s, u"Master"_s, {{u"symbolID"_s, u"S"_s}, {u"layers"_s, QJsonArray()}})};
    return MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(139, layers).build());
}

// Returns a borrowed pointer: the document keeps the layer alive, so it must outlive each use of
// the result. An unknown id has to be caught by the caller, as the first test does with
// ASSERT_TRUE.
MSLayer* layer(const MSDocument& document, const QString& id)
{
    return document.documentData()->layerWithID(id).get();
}

TEST(YLCommonUtilsHostTest, ExactAndKindOfClassTests)
{
    const auto document = sampleDocument();
    ASSERT_TRUE(document);
    struct Row
    {
        const char* id;
        bool master, instance, slice, text, group, styled, shapePath, page;
    };
    // The columns overlap on purpose: a master is also a group and a styled layer, and "Plain" is
    // both styled and a shape path. An instance is styled but no group, and a slice is none of the
    // other kinds.
    const Row rows[] = {
        {"Master", true, false, false, false, true, true, false, false},
        {"Instance", false, true, false, false, false, true, false, false},
        {"Slice", false, false, true, false, false, false, false, false},
        {"Text", false, false, false, true, false, true, false, false},
        {"Group", false, false, false, false, true, true, false, false},
        {"Plain", false, false, false, false, false, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const MSLayer* l = layer(*document, QString::fromLatin1(row.id));
        ASSERT_TRUE(l);
        EXPECT_EQ(YLCommonUtils::isSymbolMaster(l), row.master);
        // Only "Instance" may pass here. The master carries the same symbolID, so this also shows
        // that having one does not make a layer an instance.
        EXPECT_EQ(YLCommonUtils::isSymbolInstance(l), row.instance);
        EXPECT_EQ(YLCommonUtils::isSlice(l), row.slice);
        EXPECT_EQ(YLCommonUtils::isText(l), row.text);
        EXPECT_EQ(YLCommonUtils::isGroupLayer(l), row.group);
        EXPECT_EQ(YLCommonUtils::isStyledLayer(l), row.styled);
        EXPECT_EQ(YLCommonUtils::isShapePathLayer(l), row.shapePath);
        EXPECT_EQ(YLCommonUtils::isPageLayer(l), row.page);
        EXPECT_FALSE(YLCommonUtils::isHotSpot(l));
    }
    EXPECT_TRUE(YLCommonUtils::isPageLayer(document->pages().first().get()));

    // A subclass matches kind-of tests only.
    const ForeignSubclass instanceSubclass(u"XYSymbolInstance"_s, u"MSSymbolInstance"_s);
    // Neither class name is known to the host, so a kind-of answer has to come from the
    // superclass: XYSymbolInstance counts as styled through MSSymbolInstance, and XYGroup counts
    // as a group through MSLayerGroup.
    const ForeignSubclass groupSubclass(u"XYGroup"_s, u"MSLayerGroup"_s);
    EXPECT_FALSE(YLCommonUtils::isSymbolInstance(&instanceSubclass));
    EXPECT_TRUE(YLCommonUtils::isStyledLayer(&instanceSubclass));
    EXPECT_TRUE(YLCommonUtils::isGroupLayer(&groupSubclass));
    // A class the host does not have is never a kind of anything.
    EXPECT_FALSE(YLCommonUtils::layerTypeOf(&groupSubclass, u"XYGroup"_s));
    EXPECT_FALSE(YLCommonUtils::layerTypeOf(layer(*document, u"Group"_s), u"MSNoSuchClass"_s));
    EXPECT_TRUE(YLCommonUtils::layerTypeOf(layer(*document, u"Plain"_s), u"MSRectangleShape"_s));

    // The same text layer is tried in both forms: the immutable copy passes and the mutable
    // original does not, so the two class families stay apart.
    EXPECT_TRUE(YLCommonUtils::isImmutableTextLayer(MSImmutableLayer::fromLayer(layer(*document, u"Text"_s)).get()));
    EXPECT_FALSE(YLCommonUtils::isImmutableTextLayer(layer(*document, u"Text"_s)));
    // Null is a permitted argument for these tests and gives false, so callers can pass on a
    // failed lookup without checking it first.
    EXPECT_FALSE(YLCommonUtils::isSymbolMaster(nullptr));
    EXPECT_FALSE(YLCommonUtils::isGroupLayer(nullptr));
}

TEST(YLCommonUtilsHostTest, ArtboardsAndFramesOnBothSidesOf2025)
{
    struct Row
    {
        const char* host;
        const char* artboardClass;
        bool groupIsFrame;
    };
    // The change falls between 2025.1 and 2025.1.1: the first still makes an MSArtboardGroup, the
    // second an MSLayerGroup. A comparison on the major version alone would put 2025.1 on the
    // wrong side.
    for (const Row& row : {Row{"2025.1", "MSArtboardGroup", false}, Row{"2025.1.1", "MSLayerGroup", true},
                           Row{"96", "MSArtboardGroup", false}}) {
        SCOPED_TRACE(row.host);
        // Must come before sampleDocument(), so that reading the file and asking about its layers
        // happen under the same host version.
        YLHostVersionScope host(QString::fromLatin1(row.host));
        const auto document = sampleDocument();
        const MSLayer* artboard = layer(*document, u"Artboard"_s);
        const MSLayer* group = layer(*document, u"Group"_s);
        EXPECT_EQ(artboard->className(), QString::fromLatin1(row.artboardClass));
        EXPECT_TRUE(YLCommonUtils::isArtboard(artboard));
        // The two answers exclude each other. On 2025.1.1 the artboard and the group inside it are
        // both MSLayerGroup, yet the outer one is an artboard and only the nested one is a frame
        // layer.
        EXPECT_FALSE(YLCommonUtils::isFrameLayer(artboard));
        EXPECT_FALSE(YLCommonUtils::isArtboard(group));
        EXPECT_EQ(YLCommonUtils::isFrameLayer(group), row.groupIsFrame);
        // Holds on 2025.1.1 too, where className() is MSLayerGroup, so code that asks for the old
        // artboard class keeps working on newer hosts and still rejects a plain group.
        EXPECT_TRUE(YLCommonUtils::layerTypeOf(artboard, u"MSArtboardGroup"_s));
        EXPECT_FALSE(YLCommonUtils::layerTypeOf(group, u"MSArtboardGroup"_s));
        // The master is its own class on every host, and an artboard only there.
        EXPECT_FALSE(YLCommonUtils::isArtboard(layer(*document, u"Master"_s)));

        // The artboard and the slice count as exported though neither has export formats; a
        // rectangle counts only when it has some. isExportFormats looks at the formats alone,
        // which is why the slice fails it below.
        EXPECT_TRUE(YLCommonUtils::isLayerExported(artboard));
        EXPECT_TRUE(YLCommonUtils::isLayerExported(layer(*document, u"Slice"_s)));
        EXPECT_TRUE(YLCommonUtils::isLayerExported(layer(*document, u"Exported"_s)));
        EXPECT_FALSE(YLCommonUtils::isLayerExported(layer(*document, u"Plain"_s)));
        EXPECT_TRUE(YLCommonUtils::isExportFormats(layer(*document, u"Exported"_s)));
        EXPECT_FALSE(YLCommonUtils::isExportFormats(layer(*document, u"Slice"_s)));

        EXPECT_EQ(YLCommonUtils::getLayerChildren(artboard).size(), 6);
        // A layer that cannot hold children gives an empty list, so callers can loop over the
        // result without testing the kind of layer.
        EXPECT_TRUE(YLCommonUtils::getLayerChildren(layer(*document, u"Plain"_s)).isEmpty());
        EXPECT_EQ(YLCommonUtils::layerArrayCount(MSLayerArray(YLCommonUtils::getLayerChildren(artboard))), 6);
    }
}

TEST(YLCommonUtilsHostTest, ArtboardOfA2025FileOnBothSides)
{
    {
        YLHostVersionScope host(u"2025.1.1"_s);
        const auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v168-frame-child.sketch"_s));
        const MSLayerPtr frame = document->pages().first()->layers().first();
        EXPECT_TRUE(YLCommonUtils::isArtboard(frame.get()));
        const QList<MSLayerPtr> children = YLCommonUtils::getLayerChildren(frame.get());
        for (const MSLayerPtr& child : children) {
            // Children of other classes are passed over, as the frame rule applies to groups only.
            if (child->className() == u"MSLayerGroup"_s) {
                EXPECT_TRUE(YLCommonUtils::isFrameLayer(child.get()));
            }
        }
    }
    {
        // An older host than the file's refuses it, as the real one does.
        YLHostVersionScope host(u"97"_s);
        // A refused file is reported twice: the read returns a null document, and the reason goes
        // into this out parameter.
        YLHostReadError error;
        EXPECT_FALSE(MSDocument::readFromFile(YLTestSupport::fixturePath(u"v168-frame-child.sketch"_s), &error));
        EXPECT_EQ(error.code, YLHostReadError::Code::NewerFormat);
    }
}

class YLCommonUtilsDocumentTest : public testing::Test
{
protected:
    MSDocumentController* controller = MSDocumentController::sharedDocumentController();
    void TearDown() override
    {
        // The controller is shared, so a document left open would become the selected one in the
        // next test, which expects to start with none.
        controller->closeAllDocuments();
        // Objects waiting for deferred deletion are normally destroyed by the event loop. No loop
        // runs between tests, so their deletion events are delivered here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(YLCommonUtilsDocumentTest, SelectedDocumentAndItsName)
{
    EXPECT_EQ(YLCommonUtils::getSelectedDocument(), nullptr);
    EXPECT_EQ(YLCommonUtils::getDocumentName(), QString());

    // The extra dot matters: only the last suffix is cut from the file name, so the expected name
    // is "Shop.v2" and not "Shop".
    const QString path = QDir(YLTestSupport::homePath()).filePath(u"Shop.v2.sketch"_s);
    QFile::copy(YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s), path);
    MSDocument* named = controller->openDocument(path, true);
    // The flag decides whether the added document becomes current. This one does and the next does
    // not, so "unsaved" stays selected although another document was added after it.
    MSDocument* unsaved = controller->addDocument(sampleDocument(), true);
    controller->addDocument(sampleDocument(), false);
    ASSERT_TRUE(named && unsaved);

    EXPECT_EQ(YLCommonUtils::getSelectedDocument(), unsaved);
    EXPECT_EQ(YLCommonUtils::getDocumentName(), YLI18n::localizedString(u"common_default_filename"_s));
    EXPECT_FALSE(YLCommonUtils::getDocumentName().isEmpty());
    EXPECT_EQ(YLCommonUtils::getDocumentName(named), u"Shop.v2"_s);

    // No document window in front: the frontmost open document.
    controller->setCurrentDocument(named);
    // Making "named" current first brings it to the front. Once there is no current document the
    // answer must be "named", though "unsaved" was opened later.
    controller->setCurrentDocument(nullptr);
    EXPECT_EQ(YLCommonUtils::getSelectedDocument(), named);
}

TEST_F(YLCommonUtilsDocumentTest, SymbolMasterFallsBackToTheDocument)
{
    const auto owner = sampleDocument();
    // An instance whose own document lacks the master finds it through the document given.
    const auto stray =
        MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(
                                     139, {layerJson(u"symbolInstance"_s, u"Stray"_s, {{u"symbolID"_s, u"S"_s}})})
                                     .build());
    auto* instance = dynamic_cast<MSSymbolInstance*>(layer(*stray, u"Stray"_s));
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->symbolMaster(), nullptr);
    EXPECT_EQ(YLCommonUtils::getMasterFromSymbolInstance(owner.get(), instance)->objectID(), u"Master"_s);
    EXPECT_EQ(YLCommonUtils::getSymbolMaster(owner.get(), instance)->objectID(), u"Master"_s);
    // With the stray document on both sides there is no master with symbolID S to find, so the
    // result is null and callers have to check it.
    EXPECT_EQ(YLCommonUtils::getMasterFromSymbolInstance(stray.get(), instance), nullptr);

    // The instance finds the master in its own document first, so a null document does no harm as
    // long as that lookup succeeds.
    auto* own = dynamic_cast<MSSymbolInstance*>(layer(*owner, u"Instance"_s));
    EXPECT_EQ(YLCommonUtils::getMasterFromSymbolInstance(nullptr, own)->objectID(), u"Master"_s);
    // A layer that is no instance cannot answer; the document finds a master by its symbol id.
    EXPECT_EQ(YLCommonUtils::getSymbolMaster(owner.get(), layer(*owner, u"Master"_s))->objectID(), u"Master"_s);
    EXPECT_EQ(YLCommonUtils::getSymbolMaster(owner.get(), layer(*owner, u"Plain"_s)), nullptr);
    EXPECT_EQ(YLCommonUtils::getSymbolMaster(owner.get(), nullptr), nullptr);
}

TEST(YLCommonUtilsHostVersionTest, HostVersionComesFromTheVersionRecord)
{
    struct Row
    {
        const char* appVersion;
        YLSketchVersion expected;
    };
    // Missing parts count as zero: "96.1" becomes 96, 1, 0 and an empty string becomes 0, 0, 0.
    // The empty row has to stay last, because the check after the loop relies on the state it
    // leaves.
    for (const Row& row : {Row{"96.1", {96, 1, 0}}, Row{"2025.2.1", {2025, 2, 1}}, Row{"", {0, 0, 0}}}) {
        SCOPED_TRACE(row.appVersion);
        BCSketchInfo::shared()->setAppVersion(QString::fromLatin1(row.appVersion));
        // Capturing has to begin before getSketchVersion() runs, since the call itself writes the
        // line that is looked for.
        YLLogCapture log;
        EXPECT_EQ(YLCommonUtils::getSketchVersion(), row.expected);
        EXPECT_TRUE(log.contains(u"sketch version: "_s + QString::fromLatin1(row.appVersion)));
    }
    // Setting an empty version drops the key from the metadata instead of storing an empty value.
    EXPECT_FALSE(BCSketchInfo::shared()->metadata().contains(u"appVersion"_s));
    // The record is shared by the whole process, so the default goes back in for the tests that
    // run later.
    BCSketchInfo::shared()->setAppVersion(QString::fromLatin1(YLHostVersion::kDefault));
    EXPECT_EQ(BCSketchInfo::shared()->metadata().value(u"appVersion"_s).toString(),
              QString::fromLatin1(YLHostVersion::kDefault));
}

} // namespace
