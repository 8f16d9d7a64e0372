/*
 * Checks what the asset reader returns for the selected layers or for the open document, and what
 * a read changes in that document. Reads go through getResourceBySketch with a kind number (0
 * colours of the selection, 1 text styles, 2 layer styles, 3 component, 4 icon, 5 image, 6 all
 * colours) or straight through the helper's static methods. A test usually sets a host version,
 * builds a document or opens a fixture, selects layers by id, reads, and compares the returned
 * list of variants. The shared document controller carries the open document and its selection
 * from the test to the reader, so layers must be selected before a read. Tests that loop over
 * versions or rows close the documents at the end of a pass so that the next read meets its own
 * document.
 */
#include "Application/Asset/ViewModel/YLAssetGetResourceHelper.h"
#include "YLBuildPaths.h"

#include "Application/Asset/ViewModel/YLAssetResourceManager.h"
#include "Application/Common/CommonHelper/YLArchiveHelper.h"
#include "Application/Common/YLCommonUtils.h"
#include "framework/Application/Common/YLHostVersionScope.h"

#include "app/MSDocumentController.h"
#include "app/MSPersistentAssetCollection.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"

#include "support/YLTestSketchDocument.h"
#include "support/YLTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// One version on each side of the changes in how shadows and blurs are stored. The same layers
// read under both can give another order of colours or another set of keys.
const QString kOldHost = u"100.3"_s;
const QString kNewHost = u"2025.1.1"_s;

// Keeps the order and the number of entries, so comparing the result with a list also checks the
// order in which the reader found its values.
QStringList texts(const QVariantList& list)
{
    QStringList result;
    for (const QVariant& value : list)
        result.append(value.toString());
    return result;
}

// The style is taken by value, so the caller's object stays as it was. A list already stored under
// the key is replaced, not extended.
QJsonObject withShadowList(QJsonObject style, const QJsonArray& shadows)
{
    style.insert(u"shadows"_s, shadows);
    return style;
}

// Starts as an ordinary shadow; the flag is what tells it from the outer shadows it shares a list
// with.
QJsonObject innerShadow(const QJsonObject& color)
{
    QJsonObject shadow = YLTestSketchDocument::shadow(color, 0, 0, 2);
    shadow.insert(u"isInnerShadow"_s, true);
    return shadow;
}

// Works on its own copy of a fill or another style part, so the same part can also be used
// switched on.
QJsonObject disabled(QJsonObject part)
{
    part.insert(u"isEnabled"_s, false);
    return part;
}

// Begins as a plain red fill and is then switched to a gradient. The red stays in the object, so a
// reader that ignored the fill type would report it, and the expected empty result would fail.
QJsonObject gradientFill()
{
    QJsonObject fill = YLTestSketchDocument::fill(YLTestSketchDocument::color(1, 0, 0));
    fill.insert(u"fillType"_s, 1);
    fill.insert(u"gradient"_s, QJsonObject{{u"_class"_s, u"gradient"_s},
                                           {u"gradientType"_s, 0},
                                           {u"from"_s, u"{0.5, 0}"_s},
                                           {u"to"_s, u"{0.5, 1}"_s},
                                           {u"stops"_s, QJsonArray()}});
    return fill;
}

// The value passed to gaussianBlur depends on the type (4, 5 and 6 for types 0, 1 and 2), so the
// entries of one list differ in more than their type.
QJsonObject blur(int type, bool enabled)
{
    QJsonObject value = YLTestSketchDocument::gaussianBlur(4 + type);
    value.insert(u"type"_s, type);
    value.insert(u"isEnabled"_s, enabled);
    return value;
}

class YLAssetGetResourceHelperTest : public testing::Test
{
protected:
    // An ASSERT leaves the test body at once and skips the close at the end of a loop pass.
    // Closing here as well keeps a failed test's document from being open in the next test.
    void TearDown() override { MSDocumentController::sharedDocumentController()->closeAllDocuments(); }

    // The document is moved into the shared controller, so the returned pointer does not own it.
    // Use it only until the documents are closed.
    static MSDocument* open(std::unique_ptr<MSDocument> document)
    {
        return MSDocumentController::sharedDocumentController()->addDocument(std::move(document), true);
    }

    // The name is resolved against the fixtures directory set at build time. Callers assert the
    // returned pointer before using it.
    static MSDocument* openFixture(const QString& name)
    {
        return MSDocumentController::sharedDocumentController()->openDocument(
            QDir(QStringLiteral(YL_FIXTURES_DIR)).filePath(name), true);
    }

    // Replaces the selection with the given layers, in the order of the ids. The order matters to
    // callers that compare results by position.
    static void select(MSDocument* document, const QStringList& ids)
    {
        QList<MSLayerPtr> layers;
        for (const QString& id : ids) {
            const MSLayerPtr layer = document->documentData()->layerWithID(id);
            // An unknown id fails the test but doesn't stop it: the layer is left out and the
            // others are still selected, so no null layer reaches the selection.
            EXPECT_TRUE(layer) << id.toStdString();
            if (layer)
                layers.append(layer);
        }
        document->setSelectedLayers(layers);
    }

    // Writes the document out and reads it back as a separate object that isn't added to the
    // controller. What the caller checks is therefore what reached the file, not just what is in
    // memory. The file name is fixed, so a later call in the same home directory writes to the
    // same path.
    static std::unique_ptr<MSDocument> saveAndRead(MSDocument* document)
    {
        const QString path = QDir(YLTestSupport::homePath()).filePath(u"read.sketch"_s);
        QString error;
        // A failed write is reported with its message, but the read is still tried, so callers
        // must check the returned pointer.
        EXPECT_TRUE(document->writeToFile(path, &error)) << error.toStdString();
        return MSDocument::readFromFile(path);
    }
};

} // namespace

// Covers the order of the colours, the removal of duplicates and the parts of a style that are
// left out, with one document per host version and several selections on it.
TEST_F(YLAssetGetResourceHelperTest, SelectionColoursOnBothSidesOfTheShadowChange)
{
    using namespace YLTestSketchDocument;
    const QJsonObject red = color(1, 0, 0);
    const QJsonObject blue = color(0, 0, 1);
    const QJsonObject green = color(0, 1, 0);
    // Red is both the fill and the border, so it must come out once. Blue belongs to a fill that
    // is off, so it must not come out at all.
    QJsonObject mixed = style({fill(red), disabled(fill(blue))}, {border(red, 1, 1)});
    struct Row
    {
        const char* name;
        QStringList ids;
        // The expected colours are kept per side of the host change. In the rows here they differ
        // only for the shadows.
        QStringList older;
        QStringList newer;
    };
    const QList<Row> rows{
        {"EnabledPlainColoursOnceEach", {u"Mixed"_s}, {u"#ff0000ff"_s}, {u"#ff0000ff"_s}},
        {"GradientFillGivesNothing", {u"Gradient"_s}, {}, {}},
        {"TextColourLast", {u"Text"_s}, {u"#000000ff"_s}, {u"#000000ff"_s}},
        {"GroupChildrenAreNotVisited", {u"Group"_s}, {}, {}},
        // One list of shadows on newer hosts; outer then inner on older ones.
        {"ShadowOrderFollowsTheHost",
         {u"Shadows"_s},
         {u"#00ff00ff"_s, u"#0000ffff"_s},
         {u"#0000ffff"_s, u"#00ff00ff"_s}},
        {"DuplicatesAcrossLayersOnce",
         {u"Mixed"_s, u"Text"_s, u"Mixed2"_s},
         {u"#ff0000ff"_s, u"#000000ff"_s},
         {u"#ff0000ff"_s, u"#000000ff"_s}},
    };
    for (const QString& version : {kOldHost, kNewHost}) {
        // The scope is opened before the document is built, so building and reading happen under
        // the same version, and it ends with the loop pass.
        YLHostVersionScope host(version);
        // In the Shadows layer the inner blue shadow stands before the outer green one. A newer
        // host gives the list order, blue then green; an older one gives green first because it is
        // the outer one. With the list the other way round both hosts would agree and the row
        // would prove nothing.
        MSDocument* document = open(withLayers(
            {rectangle(u"Mixed"_s, QRectF(0, 0, 10, 10), mixed), rectangle(u"Mixed2"_s, QRectF(0, 0, 10, 10), mixed),
             rectangle(u"Gradient"_s, QRectF(0, 0, 10, 10), style({gradientFill()})),
             text(u"Text"_s, QRectF(0, 0, 80, 20), u"Hi"_s, 12, style({})),
             group(u"Group"_s, QRectF(0, 0, 50, 50), {rectangle(u"Inner"_s, QRectF(0, 0, 10, 10), mixed)}),
             rectangle(u"Shadows"_s, QRectF(0, 0, 10, 10),
                       withShadowList(style({}), {innerShadow(blue), shadow(green, 1, 1, 2)}))}));
        ASSERT_TRUE(document);
        for (const Row& row : rows) {
            SCOPED_TRACE(version.toStdString() + " " + row.name);
            // All rows use the same document, which works because selecting replaces the previous
            // row's selection.
            select(document, row.ids);
            const std::optional<YLAssetGetResourceResult> result = YLAssetResourceManager::getResourceBySketch(0);
            // The optional says whether the kind is known, and the code inside says how the read
            // went, so both are checked before the data.
            ASSERT_TRUE(result);
            EXPECT_EQ(result->code, 0);
            EXPECT_EQ(texts(result->data), version == kNewHost ? row.newer : row.older);
        }
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
    // A number that stands for no kind gives an empty optional. That differs from a known kind
    // that finds nothing, which gives a result with empty data.
    EXPECT_FALSE(YLAssetResourceManager::getResourceBySketch(7));
    // Nothing open: nothing selected, nothing found.
    EXPECT_TRUE(YLAssetResourceManager::getResourceBySketch(0)->data.isEmpty());
}

// Reading an instance takes the colours of the master behind it, so two instances of one master
// must not list them twice.
TEST_F(YLAssetGetResourceHelperTest, InstancesOfOneMasterGiveItsColoursOnce)
{
    for (const QString& version : {kOldHost, kNewHost}) {
        SCOPED_TRACE(version.toStdString());
        YLHostVersionScope host(version);
        MSDocument* document = openFixture(u"v139-sample-file.sketch"_s);
        ASSERT_TRUE(document);
        // The oval inside the master follows the same shared style as the orange rectangle.
        select(document, {u"F7C46372-1155-4C92-84E1-909921E59209"_s, u"BB5E9A90-45D9-467D-ACCD-D7338CE72D82"_s});
        // Kept to compare with the second selection below, so the test needs no colour value
        // written out.
        const QStringList instances = texts(YLAssetGetResourceHelper::getSelectedLayersColor().data);
        ASSERT_EQ(instances.size(), 1);
        select(document, {u"44669EE0-A87B-47FE-A218-EBA2BF3CC507"_s, u"C6BCFFC8-F339-4F65-8D3E-F44A8C4B48A4"_s,
                          u"2D58DAC8-5289-4484-8C5A-E7FB51598F62"_s});
        // Three layers give two colours. The first equals the one the instances gave, so a colour
        // reached through a master and the same colour on a plain layer count as one; the second
        // must be a different colour.
        const QStringList mixed = texts(YLAssetGetResourceHelper::getSelectedLayersColor().data);
        ASSERT_EQ(mixed.size(), 2);
        EXPECT_EQ(mixed.first(), instances.first());
        EXPECT_NE(mixed.last(), instances.first());
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
}

// Kind 6 reads the document's colour assets and the shared global ones and doesn't depend on a
// selection, which is why nothing is selected here.
TEST_F(YLAssetGetResourceHelperTest, AllColoursListGlobalAssetsBeforeTheDocumentsOnce)
{
    for (const QString& version : {kOldHost, kNewHost}) {
        SCOPED_TRACE(version.toStdString());
        YLHostVersionScope host(version);
        // The global assets are shared between passes and between tests. The first pass leaves two
        // colours there, and without clearing them the first comparison of the second pass would
        // see those two as well.
        ASSERT_TRUE(MSPersistentAssetCollection::setSharedGlobalColorAssets({}));
        MSDocument* document = openFixture(u"v119-auds-components.sketch"_s);
        ASSERT_TRUE(document);
        const QList<MSColorAsset> assets = document->documentData()->assets().colorAssets();
        // Guards the test's own data: the asset at index 5 is used further down, so the list must
        // be as long as expected.
        ASSERT_EQ(assets.size(), 22);
        // The expected texts are made from the document's assets with the common hex conversion,
        // in asset order, and then cleared of duplicates.
        QStringList own;
        for (const MSColorAsset& asset : assets)
            own.append(YLCommonUtils::rgbaToHex(YLCommonUtils::mscolorToRgbaColor(asset.color())));
        const QStringList distinct = YLAssetGetResourceHelper::removeDuplicateColor(own);
        EXPECT_EQ(texts(YLAssetResourceManager::getResourceBySketch(6)->data), distinct);

        // A global colour that the document also has is listed once, at its global place.
        ASSERT_TRUE(MSPersistentAssetCollection::setSharedGlobalColorAssets(
            {MSColorAsset(u"Lime"_s, MSColor(0.5, 1, 0, 1)), MSColorAsset(u"Shared"_s, assets.at(5).color())}));
        // Lime is new and adds one entry; Shared repeats the document's asset 5 and adds none.
        // Hence the length is the number of distinct document colours plus one.
        const QStringList all = texts(YLAssetResourceManager::getResourceBySketch(6)->data);
        ASSERT_EQ(all.size(), distinct.size() + 1);
        // Half green-yellow shows the rounding: 0.5 of 255 is 127.5, which comes out as 128, or 80
        // in hex. The last two digits are the alpha.
        EXPECT_EQ(all.at(0), u"#80ff00ff"_s);
        EXPECT_EQ(all.at(1), own.at(5));
        // With the shared colour taken out, the other document colours must follow the two global
        // ones in their former order.
        QStringList rest = distinct;
        rest.removeAll(own.at(5));
        EXPECT_EQ(all.mid(2), rest);
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        // With no document open the global colours are still listed, so the count is the two set
        // above.
        EXPECT_EQ(texts(YLAssetResourceManager::getResourceBySketch(6)->data).size(), 2);
    }
}

// A style read is not read-only: a layer without a shared style gets one, and the result carries
// the new id. The test follows that id from the result into the saved file.
TEST_F(YLAssetGetResourceHelperTest, UnlinkedLayerGainsASharedStyleNamedAfterIt)
{
    using namespace YLTestSketchDocument;
    for (const QString& version : {kOldHost, kNewHost}) {
        SCOPED_TRACE(version.toStdString());
        YLHostVersionScope host(version);
        MSDocument* document =
            open(withLayers({rectangle(u"Card"_s, QRectF(0, 0, 20, 20), style({fill(color(1, 0, 0))})),
                             text(u"Label"_s, QRectF(0, 0, 80, 20), u"Hi"_s, 12, style({}))}));
        ASSERT_TRUE(document);
        // The layer's name is set explicitly because the new shared style takes its name from it,
        // and the checks below compare both with this text.
        document->documentData()->layerWithID(u"Card"_s)->setName(u"Card"_s);
        // Each kind reads only its own layers.
        select(document, {u"Label"_s});
        // Kind 2 reads layer styles and skips a text layer; kind 1, further down, reads text
        // styles and skips a shape. Neither case is an error: the result is there with empty data.
        EXPECT_TRUE(YLAssetResourceManager::getResourceBySketch(2)->data.isEmpty());
        select(document, {u"Card"_s});
        EXPECT_TRUE(YLAssetResourceManager::getResourceBySketch(1)->data.isEmpty());

        // This read creates the shared style, so the document is changed from here on.
        const std::optional<YLAssetGetResourceResult> result = YLAssetResourceManager::getResourceBySketch(2);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->code, 0);
        ASSERT_EQ(result->data.size(), 1);
        const QVariantMap item = result->data.first().toMap();
        EXPECT_EQ(item.value(u"name"_s), u"Card"_s);
        EXPECT_EQ(item.value(u"styleType"_s), u"Layer"_s);
        EXPECT_EQ(item.value(u"fills"_s).toList().first().toMap().value(u"color"_s), u"#ff0000ff"_s);
        EXPECT_EQ(item.value(u"fills"_s).toList().first().toMap().value(u"fillType"_s), u"Color"_s);
        const QString id = item.value(u"sharedStyleID"_s).toString();
        ASSERT_FALSE(id.isEmpty());

        // Checks both ends of the link in the file: the style exists under the returned id, and
        // the layer points to that same id. An id that was only put into the result would fail
        // here.
        const auto saved = saveAndRead(document);
        ASSERT_TRUE(saved);
        ASSERT_TRUE(saved->documentData()->layerStyleWithID(id));
        EXPECT_EQ(saved->documentData()->layerStyleWithID(id)->name(), u"Card"_s);
        EXPECT_EQ(saved->documentData()->layerWithID(u"Card"_s)->sharedStyleID(), id);
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
}

// Two layers of one fixture are read, first the one in sync with its shared style alone, then both
// together, to show that one bad layer changes the whole result.
TEST_F(YLAssetGetResourceHelperTest, OutOfSyncStyleStopsTheReadWithCodeOne)
{
    for (const QString& version : {kOldHost, kNewHost}) {
        SCOPED_TRACE(version.toStdString());
        YLHostVersionScope host(version);
        MSDocument* document = openFixture(u"lint-layer-styles-dirty.sketch"_s);
        ASSERT_TRUE(document);
        const QString clean = u"4F8BF38A-A758-431E-8B3A-8D55B93EE90B"_s;
        const QString dirty = u"37BCF93F-A44F-4074-8BF0-00CD2D13DBD3"_s;
        select(document, {clean});
        const YLAssetGetResourceResult read = YLAssetGetResourceHelper::getSelectedLayerStyle();
        EXPECT_EQ(read.code, 0);
        ASSERT_EQ(read.data.size(), 1);
        EXPECT_EQ(read.data.first().toMap().value(u"name"_s), u"Ugly1"_s);

        // The layer in sync comes first, so it has been reached before the read stops at the other
        // one.
        select(document, {clean, dirty});
        const YLAssetGetResourceResult stopped = YLAssetGetResourceHelper::getSelectedLayerStyle();
        EXPECT_EQ(stopped.code, 1);
        EXPECT_FALSE(stopped.message.isEmpty());
        // The comparison is exact: one entry with just a name. The full item that the first layer
        // gave on its own must not be part of a stopped result.
        EXPECT_EQ(stopped.data, (QVariantList{QVariantMap{{u"name"_s, u"Ugly1"_s}}}));
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
}

// Newer hosts hold a list of blurs, older ones a single blur, and the item has at most one blur
// either way.
TEST_F(YLAssetGetResourceHelperTest, BlurFollowsTheHost)
{
    using namespace YLTestSketchDocument;
    struct Row
    {
        const char* name;
        QString version;
        QJsonObject styleKeys;
        // No value means that the blur key must be absent from the item. The enabled field is then
        // not looked at.
        std::optional<QString> blurType;
        bool enabled;
    };
    // In the first row types 0 and 1 are on and type 2 is off, so the last one that is on is type
    // 1, Motion. Taking the first would give type 0, and taking the last regardless of its state
    // would give Zoom. The older host reports its single blur even when it is off and marks it as
    // such.
    const QList<Row> rows{
        {"NewHostTakesTheLastEnabled", kNewHost,
         QJsonObject{{u"blurs"_s, QJsonArray{blur(0, true), blur(1, true), blur(2, false)}}}, u"Motion"_s, true},
        {"NewHostWithOnlyDisabledHasNone", kNewHost, QJsonObject{{u"blurs"_s, QJsonArray{blur(0, false)}}},
         std::nullopt, false},
        {"OldHostKeepsADisabledBlur", kOldHost, QJsonObject{{u"blur"_s, blur(2, false)}}, u"Zoom"_s, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        YLHostVersionScope host(row.version);
        QJsonObject layerStyle = style({fill(color(0, 0, 1))});
        // The row's keys are laid over a common style with a blue fill, so a row only needs to
        // state the key its host reads.
        for (auto key = row.styleKeys.begin(); key != row.styleKeys.end(); ++key)
            layerStyle.insert(key.key(), key.value());
        MSDocument* document = open(withLayers({rectangle(u"Blurred"_s, QRectF(0, 0, 20, 20), layerStyle)}));
        ASSERT_TRUE(document);
        select(document, {u"Blurred"_s});
        const YLAssetGetResourceResult read = YLAssetGetResourceHelper::getSelectedLayerStyle();
        ASSERT_EQ(read.data.size(), 1);
        const QVariantMap item = read.data.first().toMap();
        EXPECT_EQ(item.contains(u"blur"_s), row.blurType.has_value());
        if (row.blurType) {
            EXPECT_EQ(item.value(u"blur"_s).toMap().value(u"blurType"_s), *row.blurType);
            EXPECT_EQ(item.value(u"blur"_s).toMap().value(u"enabled"_s), row.enabled);
        }
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
}

// The two uses of getSelectedComponent differ in their effect on the document. The icon read comes
// first, because the component read moves the rectangle into a master and the comparison with the
// earlier dump would no longer hold.
TEST_F(YLAssetGetResourceHelperTest, RectangleReadAsComponentBecomesASymbolAndAsIconChangesNothing)
{
    YLHostVersionScope host(kNewHost);
    MSDocument* document = openFixture(u"v168-frame-child.sketch"_s);
    ASSERT_TRUE(document);
    const QString rectangleID = u"E1B98F89-5137-4DD3-BA11-A9F0F7D017E1"_s;
    select(document, {rectangleID});
    // A dump of the whole document data shows a change anywhere in it, not just in the selected
    // layer.
    const QByteArray before = document->documentData()->dumpJSON();
    const YLAssetGetResourceResult icon = YLAssetGetResourceHelper::getSelectedComponent(false);
    ASSERT_EQ(icon.data.size(), 1);
    EXPECT_EQ(document->documentData()->dumpJSON(), before);
    const QVariantMap iconItem = icon.data.first().toMap();
    // A plain rectangle has no symbol, and an icon read makes none, so the id and the archive stay
    // empty while the images are filled in.
    EXPECT_EQ(iconItem.value(u"symbolId"_s), QString());
    EXPECT_EQ(iconItem.value(u"layerBase64Data"_s), QString());
    EXPECT_TRUE(iconItem.value(u"pngBase64Data"_s).toString().startsWith(u"data:image/png;base64,"_s));
    EXPECT_GT(iconItem.value(u"size"_s).toLongLong(), 0);
    EXPECT_FALSE(iconItem.value(u"svgBase64Data"_s).toString().isEmpty());

    // Kind 3 turns the rectangle into a symbol so that it can be archived with a symbol id.
    const std::optional<YLAssetGetResourceResult> component = YLAssetResourceManager::getResourceBySketch(3);
    ASSERT_TRUE(component);
    ASSERT_EQ(component->data.size(), 1);
    const QVariantMap item = component->data.first().toMap();
    EXPECT_EQ(item.value(u"name"_s), u"1"_s);
    const QString symbolId = item.value(u"symbolId"_s).toString();
    ASSERT_FALSE(symbolId.isEmpty());
    const QString archive = item.value(u"layerBase64Data"_s).toString();
    ASSERT_TRUE(archive.startsWith(u"data:application/x-skla;base64,"_s));
    // Lines of 64 characters joined by CR LF.
    const QStringList lines = archive.mid(archive.indexOf(u',') + 1).split(u"\r\n"_s);
    // Ensures that the text is long enough to be broken at all; with a single line the loop below
    // would check nothing.
    ASSERT_GT(lines.size(), 1);
    // Stops before the last line, which holds the remainder and may be shorter than 64 characters.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        ASSERT_EQ(lines.at(i).size(), 64);
    EXPECT_LE(lines.last().size(), 64);
    // The header up to the comma and the line breaks are taken off before decoding. The archive
    // must then open again, which shows that the text is complete and not just well formed.
    const YLHostUnarchivedObject unarchived = YLArchiveHelper::sketchObjectFromArchiveData(
        QByteArray::fromBase64(archive.mid(archive.indexOf(u',') + 1).remove(u"\r\n"_s).toLatin1()));
    EXPECT_TRUE(unarchived);

    const auto saved = saveAndRead(document);
    ASSERT_TRUE(saved);
    MSDocumentData* data = saved->documentData();
    const std::shared_ptr<MSSymbolMaster> master = data->symbolWithID(symbolId);
    ASSERT_TRUE(master);
    // The rectangle now lives in the master, and an instance takes its place.
    EXPECT_EQ(data->layerWithID(rectangleID)->parentGroup(), master.get());
    EXPECT_EQ(master->parentGroup(), data->symbolsPage().get());
    EXPECT_EQ(master->name(), u"1"_s);
    const auto* frame = dynamic_cast<MSLayerGroup*>(data->layerWithID(u"76852282-61D5-482C-AB9E-08FDA5481DF3"_s).get());
    ASSERT_TRUE(frame);
    // The cast gives null for any other layer type, so the assertion below also proves that the
    // first layer of the frame is an instance.
    const auto* instance = dynamic_cast<MSSymbolInstance*>(frame->layerAtIndex(0).get());
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->symbolID(), symbolId);
}

// A thumbnail is scaled by 64 divided by the longer side, up as well as down, and the proportions
// are kept.
TEST_F(YLAssetGetResourceHelperTest, ThumbnailsBringTheLongerSideTo64AndSlicesAreSkipped)
{
    using namespace YLTestSketchDocument;
    for (const QString& version : {kOldHost, kNewHost}) {
        SCOPED_TRACE(version.toStdString());
        YLHostVersionScope host(version);
        const QJsonObject red = style({fill(color(1, 0, 0))});
        MSDocument* document =
            open(withLayers({rectangle(u"Wide"_s, QRectF(0, 0, 200, 100), red),
                             rectangle(u"Small"_s, QRectF(0, 0, 32, 32), red), slice(u"Cut"_s, QRectF(0, 0, 50, 50))}));
        ASSERT_TRUE(document);
        select(document, {u"Cut"_s});
        // A slice on its own gives empty data, and between two rectangles it is skipped without
        // stopping the read, so three selected layers give two items.
        EXPECT_TRUE(YLAssetGetResourceHelper::getSelectedComponent(false).data.isEmpty());
        select(document, {u"Wide"_s, u"Cut"_s, u"Small"_s});
        const YLAssetGetResourceResult read = YLAssetGetResourceHelper::getSelectedComponent(false);
        ASSERT_EQ(read.data.size(), 2);
        // Decodes the thumbnail and measures the image itself, so the check covers the rendered
        // picture and not only the computed scale.
        const auto thumbSize = [](const QVariant& item) {
            const QString text = item.toMap().value(u"thumbImageBase64Data"_s).toString();
            return YLCommonUtils::getImageSize(
                QByteArray::fromBase64(text.mid(text.indexOf(u',') + 1).remove(u"\r\n"_s).toLatin1()), u"png"_s);
        };
        // 200 by 100 is scaled by 64 / 200 = 0.32 to 64 by 32; 32 by 32 is scaled by 2 to 64 by
        // 64.
        EXPECT_EQ(thumbSize(read.data.at(0)), QSize(64, 32));
        EXPECT_EQ(thumbSize(read.data.at(1)), QSize(64, 64));
        // The file name belongs to the document and not to the layer, so both items have the same
        // one.
        EXPECT_EQ(read.data.at(0).toMap().value(u"fileName"_s), read.data.at(1).toMap().value(u"fileName"_s));
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
    EXPECT_FLOAT_EQ(YLAssetGetResourceHelper::thumbnailScale(QSizeF(200, 100)), 0.32f);
    EXPECT_FLOAT_EQ(YLAssetGetResourceHelper::thumbnailScale(QSizeF(32, 32)), 2.0f);
    // An empty size has no longer side to divide by and gives a scale of 1.
    EXPECT_FLOAT_EQ(YLAssetGetResourceHelper::thumbnailScale(QSizeF(0, 0)), 1.0f);
}

// A master and one of its instances are read together as components. Both must report the same
// symbol, and the page must end up with as many layers as before.
TEST_F(YLAssetGetResourceHelperTest, SelectedMasterLeavesNoTraceAndSharesItsInstancesSymbol)
{
    for (const QString& version : {kOldHost, kNewHost}) {
        SCOPED_TRACE(version.toStdString());
        YLHostVersionScope host(version);
        MSDocument* document = openFixture(u"v139-sample-file.sketch"_s);
        ASSERT_TRUE(document);
        const std::shared_ptr<MSPage> page = document->currentPage();
        // Counted before the read, so a helper layer left behind on the page would show as a
        // difference afterwards.
        const int layersBefore = page->count();
        select(document, {u"A7376761-9FB0-4BFF-B151-B768EFC6CAF2"_s, u"F7C46372-1155-4C92-84E1-909921E59209"_s});
        const YLAssetGetResourceResult read = YLAssetGetResourceHelper::getSelectedComponent(true);
        ASSERT_EQ(read.data.size(), 2);
        const QString masterSymbol = read.data.at(0).toMap().value(u"symbolId"_s).toString();
        EXPECT_FALSE(masterSymbol.isEmpty());
        EXPECT_EQ(masterSymbol, read.data.at(1).toMap().value(u"symbolId"_s).toString());
        EXPECT_EQ(page->count(), layersBefore);
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
}

// Each row becomes a text layer whose id is the row's name, so that one document serves all rows.
// The rows differ only in their line height limits.
TEST_F(YLAssetGetResourceHelperTest, TextStyleKeysComeFromTheSharedTextStyle)
{
    using namespace YLTestSketchDocument;
    struct Row
    {
        const char* name;
        double minimum;
        double maximum;
        std::optional<double> lineHeight;
    };
    // A line height is reported when both limits are the same and not zero: 24 and 24 give 24. For
    // 20 to 24 there is no single value, and 0 and 0 set none, so in both cases the key must be
    // absent and not zero.
    const QList<Row> rows{
        {"FixedHeight", 24, 24, 24.0}, {"RangeHasNone", 20, 24, std::nullopt}, {"ZeroHasNone", 0, 0, std::nullopt}};
    YLHostVersionScope host(kNewHost);
    QJsonArray layers;
    for (const Row& row : rows) {
        QJsonObject layer = text(QString::fromLatin1(row.name), QRectF(0, 0, 100, 30), u"Body"_s, 16, style({}));
        // Qt's JSON objects are values, so the nested ones taken out here are copies. After the
        // change they must be put back from the inside out: attributes into the text style, that
        // into the style, and that into the layer. Leaving out one step would lose the paragraph
        // settings.
        QJsonObject layerStyle = layer.value(u"style"_s).toObject();
        QJsonObject textStyle = layerStyle.value(u"textStyle"_s).toObject();
        QJsonObject attributes = textStyle.value(u"encodedAttributes"_s).toObject();
        // Alignment 1 is "right" on this machine's table.
        attributes.insert(u"paragraphStyle"_s, QJsonObject{{u"_class"_s, u"paragraphStyle"_s},
                                                           {u"alignment"_s, 1},
                                                           {u"minimumLineHeight"_s, row.minimum},
                                                           {u"maximumLineHeight"_s, row.maximum},
                                                           {u"paragraphSpacing"_s, 6}});
        textStyle.insert(u"encodedAttributes"_s, attributes);
        layerStyle.insert(u"textStyle"_s, textStyle);
        layer.insert(u"style"_s, layerStyle);
        layers.append(layer);
    }
    MSDocument* document = open(withLayers(layers));
    ASSERT_TRUE(document);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        select(document, {QString::fromLatin1(row.name)});
        const YLAssetGetResourceResult read = YLAssetGetResourceHelper::getSelectedFontStyle();
        ASSERT_EQ(read.data.size(), 1);
        const QVariantMap item = read.data.first().toMap();
        EXPECT_EQ(item.value(u"name"_s), QString::fromLatin1(row.name));
        EXPECT_EQ(item.value(u"styleType"_s), u"Text"_s);
        EXPECT_EQ(item.value(u"fontFamily"_s), u"Helvetica"_s);
        EXPECT_FLOAT_EQ(item.value(u"fontSize"_s).toFloat(), 16.0f);
        // The stored alignment number depends on the processor: 1 reads as center on arm64 and as
        // right otherwise.
        EXPECT_EQ(item.value(u"alignment"_s), YLCommonUtils::isArm64() ? u"center"_s : u"right"_s);
        EXPECT_EQ(item.value(u"textColor"_s), u"#000000ff"_s);
        EXPECT_EQ(item.value(u"textTransform"_s), u"none"_s);
        EXPECT_EQ(item.value(u"verticalAlignment"_s), u"top"_s);
        EXPECT_EQ(item.value(u"paragraphSpacing"_s).toDouble(), 6);
        // Tests for the key itself, because a missing entry read as a number would look like a
        // line height of 0.
        EXPECT_EQ(item.contains(u"lineHeight"_s), row.lineHeight.has_value());
        if (row.lineHeight)
            EXPECT_EQ(item.value(u"lineHeight"_s).toDouble(), *row.lineHeight);
        // The layers are built with an empty style, and the read still returns a shared style id
        // for them.
        EXPECT_FALSE(item.value(u"sharedStyleID"_s).toString().isEmpty());
    }
}

namespace {

// A JSON document takes an array or an object at its top, so the value is wrapped in an array to
// let plain numbers and texts through. Compact text also makes a failed comparison readable.
QString jsonText(const QJsonValue& value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

// Every key of the read item against the expected one, field by field: a key left out, added or
// changed shows by name.
void expectFields(const QVariantMap& item, const QJsonObject& expected)
{
    // Converting the map first puts its numbers into JSON form, so that a float in the item and a
    // number in the expected object are written in the same way.
    const QJsonObject actual = QJsonObject::fromVariantMap(item);
    // Catches extra keys as well, which the loop below can't see because it runs over the expected
    // keys.
    EXPECT_EQ(actual.keys(), expected.keys());
    for (const QString& key : expected.keys())
        EXPECT_EQ(jsonText(actual.value(key)), jsonText(expected.value(key))) << key.toStdString();
}

QJsonObject point(double x, double y)
{
    return {{u"x"_s, x}, {u"y"_s, y}};
}

QJsonObject stop(double position, const QString& color)
{
    return {{u"position"_s, position}, {u"color"_s, color}};
}

// The type and the aspect ratio of 0 are fixed, since both gradients expected here have them; only
// the end points and the stops vary.
QJsonObject linear(const QJsonObject& from, const QJsonObject& to, const QJsonArray& stops)
{
    return {
        {u"aspectRatio"_s, 0}, {u"gradientType"_s, u"Linear"_s}, {u"from"_s, from}, {u"to"_s, to}, {u"stops"_s, stops}};
}

QJsonObject defaultBorderOptions()
{
    return {{u"startArrowhead"_s, u"None"_s},
            {u"endArrowhead"_s, u"None"_s},
            {u"dashPattern"_s, QJsonArray()},
            {u"lineEnd"_s, u"Butt"_s},
            {u"lineJoin"_s, u"Miter"_s}};
}

// The angle and the centre are part of the expected item even though a Gaussian blur doesn't need
// a direction, because the comparison asks for all keys.
QJsonObject disabledGaussian(double radius)
{
    return {{u"radius"_s, radius},
            {u"blurType"_s, u"Gaussian"_s},
            {u"motionAngle"_s, 0},
            {u"enabled"_s, false},
            {u"center"_s, point(0.5, 0.5)}};
}

// Takes off a data header if there is one: without a comma indexOf gives -1, the start becomes 0,
// and the whole text is decoded.
QByteArray base64Body(const QString& text)
{
    return QByteArray::fromBase64(text.mid(text.indexOf(u',') + 1).remove(u"\r\n"_s).toLatin1());
}

} // namespace

// The colours of real layers: enabled plain fills, enabled borders, outer then inner shadows, a text's
// colour last; the same colour once.
TEST_F(YLAssetGetResourceHelperTest, ColoursOfRealLayersComeFromEveryPartOfTheirStyle)
{
    // Colours are expected in the order in which they are first met. In the first row the first
    // rectangle gives fill, border and shadow, and the second repeats two of them and adds
    // nothing.
    const struct
    {
        const char* fixture;
        QStringList layers;
        QStringList colours;
    } rows[] = {
        // A rectangle with a fill, a border and a shadow on, and one with the same fill and border.
        {"lint-layer-styles-dirty.sketch",
         {u"37BCF93F-A44F-4074-8BF0-00CD2D13DBD3"_s, u"4F8BF38A-A758-431E-8B3A-8D55B93EE90B"_s},
         {u"#63888eff"_s, u"#57702bff"_s, u"#ff0000ff"_s}},
        // A gradient fill and a border that is off give nothing; the inner shadow gives its colour.
        {"v146-render-bo.sketch", {u"F8CC2185-D7BD-4AF4-A849-98ED12B7023B"_s}, {u"#77ff8f67"_s}},
        {"v121-travel-app.sketch", {u"D38DB313-6A9B-46CA-A77D-3D60EB0EDABA"_s}, {u"#464646ff"_s}},
    };
    for (const QString& version : {kOldHost, kNewHost}) {
        YLHostVersionScope host(version);
        for (const auto& row : rows) {
            SCOPED_TRACE(version.toStdString() + " " + row.fixture);
            MSDocument* document = openFixture(QString::fromLatin1(row.fixture));
            ASSERT_TRUE(document);
            select(document, row.layers);
            const std::optional<YLAssetGetResourceResult> read = YLAssetResourceManager::getResourceBySketch(0);
            ASSERT_TRUE(read);
            // The first row includes the layer whose out-of-sync style ends a style read with code
            // 1. Reading colours doesn't stop there and gives code 0.
            EXPECT_EQ(read->code, 0);
            EXPECT_EQ(texts(read->data), row.colours);
            MSDocumentController::sharedDocumentController()->closeAllDocuments();
        }
    }
}

// Every field of the styles of real layers: a shape with a gradient fill, its pattern, a border that is
// off, an inner shadow, border options and a blur; a text with kerning, a fixed line height, centred
// paragraphs and vertical centring.
TEST_F(YLAssetGetResourceHelperTest, StylesOfRealLayersHaveEveryField)
{
    const QJsonObject fill{
        {u"fillType"_s, u"Gradient"_s},
        {u"color"_s, u"#42ab55ff"_s},
        {u"gradient"_s, linear(point(0.445333169930506, 0.0188195310893207), point(0.5570620041768, 1),
                               {stop(0, u"#3fce59ff"_s), stop(1, u"#2b883be6"_s)})},
        {u"pattern"_s, QJsonObject{{u"patternType"_s, u"Fill"_s}, {u"tileScale"_s, 1}}},
        {u"enabled"_s, true}};
    // A border that is off stays in the list with enabled false, although a colour read leaves it
    // out. Its gradient is listed too, even though the fill type is a plain colour.
    const QJsonObject border{
        {u"fillType"_s, u"Color"_s},
        {u"color"_s, u"#979797ff"_s},
        {u"gradient"_s, linear(point(0.5, 0), point(0.5, 1), {stop(0, u"#ffffffff"_s), stop(1, u"#000000ff"_s)})},
        {u"position"_s, u"Center"_s},
        {u"thickness"_s, 0.650791143375681},
        {u"enabled"_s, false}};
    // Expected under innerShadows with an empty shadows list on both hosts, so the item keeps the
    // two kinds apart however the host stores them.
    const QJsonObject inner{
        {u"x"_s, 4}, {u"y"_s, 4}, {u"blur"_s, 7}, {u"spread"_s, 0}, {u"color"_s, u"#77ff8f67"_s}, {u"enabled"_s, true}};
    const QJsonObject shape{{u"name"_s, u"形状结合"_s},
                            {u"blendingMode"_s, u"Normal"_s},
                            {u"borderOptions"_s, defaultBorderOptions()},
                            {u"fills"_s, QJsonArray{fill}},
                            {u"borders"_s, QJsonArray{border}},
                            {u"shadows"_s, QJsonArray()},
                            {u"innerShadows"_s, QJsonArray{inner}},
                            {u"opacity"_s, 1},
                            {u"styleType"_s, u"Layer"_s}};
    // A text has the same general keys as a shape, followed by the text keys. Its colour is given
    // as textColor, while the fills stay empty.
    const QJsonObject text{{u"name"_s, u"2"_s},
                           {u"blendingMode"_s, u"Normal"_s},
                           {u"borderOptions"_s, defaultBorderOptions()},
                           {u"fills"_s, QJsonArray()},
                           {u"borders"_s, QJsonArray()},
                           {u"shadows"_s, QJsonArray()},
                           {u"innerShadows"_s, QJsonArray()},
                           {u"opacity"_s, 1},
                           {u"styleType"_s, u"Text"_s},
                           // Host number 2: centred on x86_64, right on arm64.
                           {u"alignment"_s, YLCommonUtils::isArm64() ? u"right"_s : u"center"_s},
                           {u"fontFamily"_s, u"Poppins"_s},
                           {u"fontSize"_s, 18},
                           {u"fontWeight"_s, 8},
                           {u"kerning"_s, 0.05625000000000001},
                           {u"lineHeight"_s, 26},
                           {u"paragraphSpacing"_s, 0},
                           {u"textColor"_s, u"#464646ff"_s},
                           {u"textTransform"_s, u"none"_s},
                           {u"verticalAlignment"_s, u"center"_s}};
    const struct
    {
        const char* fixture;
        QString id;
        // Decides which reader is asked: 2 for the shape and 1 for the text. The other number
        // would give empty data for the same layer.
        quint64 type;
        QJsonObject expected; // without the shared style id and the blur
        double blurRadius;    // of the one blur, which is off
    } rows[] = {
        {"v146-render-bo.sketch", u"F8CC2185-D7BD-4AF4-A849-98ED12B7023B"_s, 2, shape, 0.950766668048569},
        {"v121-travel-app.sketch", u"D38DB313-6A9B-46CA-A77D-3D60EB0EDABA"_s, 1, text, 10},
    };
    for (const QString& version : {kOldHost, kNewHost}) {
        YLHostVersionScope host(version);
        for (const auto& row : rows) {
            SCOPED_TRACE(version.toStdString() + " " + row.fixture);
            MSDocument* document = openFixture(QString::fromLatin1(row.fixture));
            ASSERT_TRUE(document);
            select(document, {row.id});
            const std::optional<YLAssetGetResourceResult> read = YLAssetResourceManager::getResourceBySketch(row.type);
            ASSERT_TRUE(read);
            ASSERT_EQ(read->data.size(), 1);
            // Looked up after the read, because a read can itself link the layer to a shared
            // style; an id taken earlier might still be empty.
            const QString sharedStyleID = document->documentData()->layerWithID(row.id)->sharedStyleID();
            ASSERT_FALSE(sharedStyleID.isEmpty());
            // A copy, since the row is used again for the other host and must stay without the id
            // and the blur.
            QJsonObject expected = row.expected;
            expected.insert(u"sharedStyleID"_s, sharedStyleID);
            // Newer hosts take only blurs that are on.
            if (version == kOldHost)
                expected.insert(u"blur"_s, disabledGaussian(row.blurRadius));
            expectFields(read->data.first().toMap(), expected);
            MSDocumentController::sharedDocumentController()->closeAllDocuments();
        }
    }
}

// Every field of a real symbol instance read as a component, an icon and an image.
TEST_F(YLAssetGetResourceHelperTest, ComponentIconAndImageOfARealInstanceHaveEveryField)
{
    const QString id = u"03AC0C91-D8B2-442B-8EBF-59E3681AA6AB"_s;
    const QString symbolID = u"C909473C-EBAA-4778-9043-2C5737848967"_s;
    const QStringList keys{u"name"_s,
                           u"svgBase64Data"_s,
                           u"pngBase64Data"_s,
                           u"thumbImageBase64Data"_s,
                           u"layerBase64Data"_s,
                           u"fileName"_s,
                           u"size"_s,
                           u"dimensions"_s,
                           u"symbolId"_s};
    MSDocument* document = openFixture(u"v119-auds-components.sketch"_s);
    ASSERT_TRUE(document);
    for (const quint64 type : {3, 4, 5}) {
        SCOPED_TRACE(type);
        select(document, {id});
        const std::optional<YLAssetGetResourceResult> read = YLAssetResourceManager::getResourceBySketch(type);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->data.size(), 1);
        const QVariantMap item = read->data.first().toMap();
        // Both lists are sorted, so the check is about which keys exist and not about their order.
        // Keys with empty values must be present too.
        QStringList itemKeys = item.keys();
        QStringList sorted = keys;
        itemKeys.sort();
        sorted.sort();
        EXPECT_EQ(itemKeys, sorted);
        EXPECT_EQ(item.value(u"name"_s).toString(), u"Header / dark / Desktop Default"_s);
        // Expected for the icon and the image as well: an instance already has a symbol, unlike a
        // plain rectangle, whose icon has an empty id.
        EXPECT_EQ(item.value(u"symbolId"_s).toString(), symbolID);
        EXPECT_EQ(item.value(u"fileName"_s).toString(), u"v119-auds-components"_s);
        EXPECT_EQ(item.value(u"dimensions"_s).toMap(),
                  (QVariantMap{{u"width"_s, float(1152)}, {u"height"_s, float(178)}}));

        // The SVG text is decoded from its first character, as it has no data header in front like
        // the PNG has.
        const QByteArray svg =
            QByteArray::fromBase64(item.value(u"svgBase64Data"_s).toString().remove(u"\r\n"_s).toLatin1());
        EXPECT_TRUE(svg.contains("<svg")) << svg.left(80).toStdString();
        const QString png = item.value(u"pngBase64Data"_s).toString();
        ASSERT_TRUE(png.startsWith(u"data:image/png;base64,"_s));
        // The size counts the bytes of the decoded PNG, not the longer base64 text with its header
        // and line breaks.
        EXPECT_EQ(item.value(u"size"_s).toLongLong(), base64Body(png).size());
        // The full image has one pixel per unit of the layer, so its size equals the dimensions
        // above.
        EXPECT_EQ(YLCommonUtils::getImageSize(base64Body(png), u"png"_s), QSize(1152, 178));
        const QString thumb = item.value(u"thumbImageBase64Data"_s).toString();
        ASSERT_TRUE(thumb.startsWith(u"data:image/png;base64,"_s));
        // At that scale the layer's edges need not fall on whole pixels: one more may be covered.
        const QSize thumbSize = YLCommonUtils::getImageSize(base64Body(thumb), u"png"_s);
        // The scale is 64 / 1152, about 0.056, so the height shrinks to about 10 and the width is
        // the side that counts; 63 to 65 pixels are accepted.
        EXPECT_NEAR(std::max(thumbSize.width(), thumbSize.height()), 64, 1);

        const QString archive = item.value(u"layerBase64Data"_s).toString();
        // Only a component carries an archive. For an icon and an image the empty text is the last
        // thing to check.
        if (type != 3) {
            EXPECT_EQ(archive, QString());
            continue;
        }
        ASSERT_TRUE(archive.startsWith(u"data:application/x-skla;base64,"_s));
        const YLHostUnarchivedObject object = YLArchiveHelper::sketchObjectFromArchiveData(base64Body(archive));
        ASSERT_TRUE(object.isDictionary());
        // The archive holds the selected instance itself as its one layer, not a detached copy of
        // its content; what it refers to is kept among the symbols.
        ASSERT_EQ(object.layers().size(), 1);
        EXPECT_EQ(object.layers().first()->className(), u"MSSymbolInstance"_s);
        // The master and the one it shows travel with the instance.
        EXPECT_TRUE(object.symbols().contains(symbolID));
        EXPECT_GE(object.symbols().size(), 2);
    }
}
