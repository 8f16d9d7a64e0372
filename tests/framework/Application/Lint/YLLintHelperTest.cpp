/*
 * Checks the lookup functions that turn lint numbers and layers into names, icons and type
 * numbers, and those that collect library items and artboards. The table tests need no document,
 * while the layer tests build one in memory and find their layers by id. Where artboards matter,
 * the host version is set before the document is made, because it decides which class an artboard
 * is read as.
 */
#include "Application/Lint/Model/YLLintHelper.h"

#include "../Common/YLHostVersionScope.h"
#include "support/YLTestSketchDocument.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"
#include "model/MSLayerGroup.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace Doc = YLTestSketchDocument;

TEST(YLLintHelperTest, ErrorTypeTables)
{
    // The rows take values from the table and its edges. Type 9 still has an icon but neither a
    // name nor a label, so the three functions do not end at the same number. Values outside,
    // including -1, give empty text.
    const struct
    {
        qint64 type;
        const char* name;
        const char* icon;
        bool labelled;
    } rows[] = {
        {0, "SymbolInstance", "yl_icon_lint_classify_symbol", true},
        {1, "Text", "yl_icon_lint_classify_font", true},
        {3, "Layer", "yl_icon_lint_classify_layerstyle", true},
        {8, "InnerShadowColor", "yl_icon_lint_classify_color", true},
        {9, "", "yl_icon_lint_classify_layerstyle", false},
        {10, "", "", false},
        {-1, "", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(YLLintHelper::lintResultErrorTypeToString(row.type), QString::fromLatin1(row.name));
        EXPECT_EQ(YLLintHelper::getLintResultErrorIconByType(row.type), QString::fromLatin1(row.icon));
        // Only the presence of a label is compared, so its wording can change without touching
        // this test.
        EXPECT_EQ(YLLintHelper::getLintResultErrorLabelByType(row.type).isEmpty(), !row.labelled);
    }
}

TEST(YLLintHelperTest, LayerTypeTables)
{
    // Type 7 shares its icon with 6 but has no name, and 8 lies past the end of both tables.
    const struct
    {
        qint64 type;
        const char* icon;
        const char* name;
    } rows[] = {
        {0, "yl_icon_lint_layer_artboard", "Artboard"},
        {3, "yl_icon_lint_layer_path", "ShapePath"},
        {6, "yl_icon_lint_layer_shape", "Shape"},
        {7, "yl_icon_lint_layer_shape", ""},
        {8, "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(YLLintHelper::getLintResultLayerIconByType(row.type), QString::fromLatin1(row.icon));
        EXPECT_EQ(YLLintHelper::lintResultLayerTypeToString(row.type), QString::fromLatin1(row.name));
    }
}

TEST(YLLintHelperTest, LayerTypeByExactClass)
{
    // An older host reads the file's artboard as an artboard class.
    YLHostVersionScope host(u"100.3"_s);
    // A rectangle with another class name is enough here, because the type is taken from the class
    // and not from the points.
    QJsonObject path = Doc::rectangle(u"path"_s, {0, 0, 10, 10}, Doc::style({}));
    path.insert(u"_class"_s, u"shapePath"_s);
    QJsonObject text = Doc::text(u"text"_s, {0, 0, 10, 10}, u"a"_s, 12, Doc::style({}));
    const auto document =
        Doc::withLayers({Doc::artboard(u"artboard"_s, {0, 0, 100, 100},
                                       {Doc::group(u"group"_s, {0, 0, 10, 10}, {}), path, text,
                                        Doc::rectangle(u"rectangle"_s, {0, 0, 10, 10}, Doc::style({}))}),
                         Doc::symbolMaster(u"master"_s, {200, 0, 10, 10}, {})});
    ASSERT_TRUE(document);
    // The path gives 3 and the rectangle 7, although both are built from the same data, so a test
    // for a common base class would not tell them apart. The same holds for the group, 5, and the
    // artboard, 0.
    const struct
    {
        const char* id;
        quint32 type;
    } rows[] = {
        {"artboard", 0}, {"master", 1}, {"group", 5}, {"path", 3}, {"text", 4}, {"rectangle", 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const MSLayerPtr layer = document->documentData()->layerWithID(QString::fromLatin1(row.id));
        ASSERT_TRUE(layer);
        EXPECT_EQ(YLLintHelper::getLintResultLayerType(layer.get()), row.type);
    }
}

TEST(YLLintHelperTest, LibraryListsAreTheItemsOfEveryGroup)
{
    // The middle group has no items key and must add nothing without stopping the walk, so that c
    // from the last group still follows a and b.
    const QJsonArray groups{
        QJsonObject{{u"items"_s, QJsonArray{QJsonObject{{u"value"_s, u"a"_s}}, QJsonObject{{u"value"_s, u"b"_s}}}}},
        QJsonObject{{u"name"_s, u"no items"_s}},
        QJsonObject{{u"items"_s, QJsonArray{QJsonObject{{u"value"_s, u"c"_s}}}}},
    };
    QStringList values;
    for (const QJsonObject& item : YLLintHelper::handleLibraryData(groups))
        values.append(item.value(u"value"_s).toString());
    EXPECT_EQ(values, (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    // A null value, as a missing payload key would give, yields an empty list.
    EXPECT_TRUE(YLLintHelper::handleLibraryData(QJsonValue()).isEmpty());
}

TEST(YLLintHelperTest, ArtboardsOfTheSelectionAndById)
{
    // Must come before the document is built, so that A1 and A2 are read as artboard classes and
    // can be found.
    YLHostVersionScope host(u"100.3"_s);
    const auto document = Doc::withLayers(
        {Doc::artboard(u"A1"_s, {0, 0, 100, 100},
                       {Doc::rectangle(u"a"_s, {0, 0, 10, 10}, Doc::style({})),
                        Doc::rectangle(u"b"_s, {0, 0, 10, 10}, Doc::style({}))}),
         Doc::artboard(u"A2"_s, {200, 0, 100, 100}, {Doc::rectangle(u"c"_s, {0, 0, 10, 10}, Doc::style({}))}),
         Doc::rectangle(u"loose"_s, {400, 0, 10, 10}, Doc::style({}))});
    ASSERT_TRUE(document);
    MSDocumentData* data = document->documentData();
    // Layers a and b share A1, with c from A2 between them, so dropping only neighbouring
    // duplicates would report A1 twice. The loose rectangle lies in no artboard and adds nothing.
    document->setSelectedLayers({data->layerWithID(u"a"_s), data->layerWithID(u"c"_s), data->layerWithID(u"b"_s),
                                 data->layerWithID(u"loose"_s)});
    QStringList selected;
    for (const MSLayerPtr& artboard : YLLintHelper::getAllSelectedArtboards(document.get()))
        selected.append(artboard->objectID());
    // Sorted before comparing, since the order of the selected artboards is not part of what is
    // checked.
    selected.sort();
    EXPECT_EQ(selected, (QStringList{u"A1"_s, u"A2"_s}));

    QStringList byID;
    for (const MSLayerPtr& artboard :
         YLLintHelper::queryAllArtboardsByID(document.get(), {u"A2"_s, u"gone"_s, u"A1"_s}))
        byID.append(artboard->objectID());
    // Here the order does count: results follow the requested ids, A2 before A1, and not the order
    // in the document. The unknown id is left out rather than returned as a null entry.
    EXPECT_EQ(byID, (QStringList{u"A2"_s, u"A1"_s}));
}
