/*
 * Maps error and layer type numbers to names, labels and icons through constant tables, flattens a
 * library reply's groups into one item list, and collects artboards from a document. The type
 * number is the index into a table, so row order must follow the YLLintErrorType and
 * YLLintLayerType constants. getLintResultLayerType yields the number that the layer icon and name
 * lookups take. No state is kept between calls.
 */
#include "Application/Lint/Model/YLLintHelper.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "YLCore/YLI18n.h"

#include "app/MSLayerArray.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"

#include <QJsonArray>
#include <QSet>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The label is a localisation key, looked up when asked for, while the name and the icon are
// returned as they stand.
struct ErrorTypeRow
{
    const char16_t* name;
    const char16_t* label;
    const char16_t* icon;
};

// Indexed by error type; type 9 has an icon only.
constexpr std::array<ErrorTypeRow, 10> kErrorTypes = {{
    {u"SymbolInstance", u"lint_result_error_type_symbol", u"yl_icon_lint_classify_symbol"},
    {u"Text", u"lint_result_error_type_text", u"yl_icon_lint_classify_font"},
    {u"Font", u"lint_result_error_type_font", u"yl_icon_lint_classify_font"},
    {u"Layer", u"lint_result_error_type_layer", u"yl_icon_lint_classify_layerstyle"},
    {u"FillColor", u"lint_result_error_type_fill_color", u"yl_icon_lint_classify_color"},
    {u"BorderColor", u"lint_result_error_type_border_color", u"yl_icon_lint_classify_color"},
    {u"TextColor", u"lint_result_error_type_text_color", u"yl_icon_lint_classify_color"},
    {u"ShadowColor", u"lint_result_error_type_shadow_color", u"yl_icon_lint_classify_color"},
    {u"InnerShadowColor", u"lint_result_error_type_inner_shadow_color", u"yl_icon_lint_classify_color"},
    {u"", u"", u"yl_icon_lint_classify_layerstyle"},
}};

// Here the type is stored in the row, so position and number may differ: MSShapeGroup is row 3 but
// has type 6.
struct LayerTypeRow
{
    const char16_t* className;
    quint32 type;
};

// Tested in this order; the first exact class name wins.
constexpr std::array<LayerTypeRow, 7> kLayerClasses = {{
    {u"MSArtboardGroup", YLLintLayerType::Artboard},
    {u"MSSymbolMaster", YLLintLayerType::SymbolMaster},
    {u"MSSymbolInstance", YLLintLayerType::SymbolInstance},
    {u"MSShapeGroup", YLLintLayerType::Shape},
    {u"MSLayerGroup", YLLintLayerType::Group},
    {u"MSShapePathLayer", YLLintLayerType::ShapePath},
    {u"MSTextLayer", YLLintLayerType::Text},
}};

// Indexed by layer type; type 7 has an icon but no name.
constexpr std::array<const char16_t*, 8> kLayerIcons = {
    u"yl_icon_lint_layer_artboard", u"yl_icon_lint_layer_symbol", u"yl_icon_lint_layer_instance",
    u"yl_icon_lint_layer_path",     u"yl_icon_lint_layer_text",   u"yl_icon_lint_layer_group",
    u"yl_icon_lint_layer_shape",    u"yl_icon_lint_layer_shape",
};
// One entry shorter than the icon table, so type 7 fails the range test and gives an empty name.
constexpr std::array<const char16_t*, 7> kLayerNames = {
    u"Artboard", u"SymbolMaster", u"SymbolInstance", u"ShapePath", u"Text", u"Group", u"Shape",
};

// The signed 64-bit index lets a negative number be refused before the cast to size_t, which would
// turn it into a huge one. With the 7 layer names, 6 passes and 7 does not.
template <typename Table> bool inTable(const Table& table, qint64 index)
{
    return index >= 0 && index < qint64(table.size());
}

} // namespace

QString YLLintHelper::lintResultErrorTypeToString(qint64 type)
{
    return inTable(kErrorTypes, type) ? QString::fromUtf16(kErrorTypes[size_t(type)].name) : QString();
}

QString YLLintHelper::getLintResultErrorLabelByType(qint64 type)
{
    if (!inTable(kErrorTypes, type))
        return {};
    // Type 9 passes the range test but has an empty key, so it returns an empty label without
    // asking for a translation.
    const QString key = QString::fromUtf16(kErrorTypes[size_t(type)].label);
    return key.isEmpty() ? QString() : YLI18n::localizedString(key);
}

QString YLLintHelper::getLintResultErrorIconByType(qint64 type)
{
    return inTable(kErrorTypes, type) ? QString::fromUtf16(kErrorTypes[size_t(type)].icon) : QString();
}

quint32 YLLintHelper::getLintResultLayerType(const MSModelObject* layer)
{
    if (!layer)
        return YLLintLayerType::Other;
    const QString className = layer->className();
    for (const LayerTypeRow& row : kLayerClasses) {
        // Compares the whole class name, so a subclass with its own name does not match its base
        // class's row and ends as Other.
        if (className == QStringView(row.className))
            return row.type;
    }
    return YLLintLayerType::Other;
}

QString YLLintHelper::getLintResultLayerIconByType(qint64 type)
{
    return inTable(kLayerIcons, type) ? QString::fromUtf16(kLayerIcons[size_t(type)]) : QString();
}

QString YLLintHelper::lintResultLayerTypeToString(qint64 type)
{
    return inTable(kLayerNames, type) ? QString::fromUtf16(kLayerNames[size_t(type)]) : QString();
}

QList<QJsonObject> YLLintHelper::handleLibraryData(const QJsonValue& groups)
{
    QList<QJsonObject> items;
    // A value of the wrong kind converts to an empty array or object, so a missing list or a group
    // without "items" adds nothing. An entry that is not an object still adds an empty one. Groups
    // of 2 and 3 items give a list of 5.
    for (const QJsonValue& group : groups.toArray()) {
        for (const QJsonValue& item : group.toObject().value(u"items"_s).toArray())
            items.append(item.toObject());
    }
    return items;
}

QList<std::shared_ptr<MSLayer>> YLLintHelper::getAllSelectedArtboards(MSDocument* document)
{
    QList<std::shared_ptr<MSLayer>> artboards;
    if (!document)
        return artboards;
    const MSLayerArray selected = document->selectedLayers();
    QSet<const MSLayer*> seen;
    const int count = YLCommonUtils::layerArrayCount(selected);
    for (int index = 0; index < count; ++index) {
        const MSLayerPtr layer = selected.layerAtIndex(index);
        if (!layer)
            continue;
        // A selected artboard stands for itself, as the host's own parentArtboard answers for it.
        MSLayer* artboard = YLCommonUtils::isArtboard(layer.get()) ? layer.get() : layer->parentArtboard();
        // Several selected layers may share one artboard; the set of pointers keeps the first
        // meeting, which also fixes the order of the result.
        if (!artboard || seen.contains(artboard))
            continue;
        seen.insert(artboard);
        // Turns the raw pointer into a shared one, so the returned list keeps the artboard alive.
        artboards.append(artboard->shared_from_this());
    }
    return artboards;
}

QList<std::shared_ptr<MSLayer>> YLLintHelper::queryAllArtboardsByID(MSDocument* document,
                                                                    const QStringList& artboardIDs)
{
    QList<std::shared_ptr<MSLayer>> artboards;
    MSDocumentData* data = document ? document->documentData() : nullptr;
    for (const QString& artboardID : artboardIDs) {
        // Without a document or its data each id is logged and skipped, giving an empty list. An
        // id given twice is looked up and added twice.
        MSLayerPtr layer = data ? data->layerWithID(artboardID) : nullptr;
        if (!layer) {
            YL_LOG(u"not found artboard with ID: %1"_s.arg(artboardID));
            continue;
        }
        artboards.append(std::move(layer));
    }
    return artboards;
}
