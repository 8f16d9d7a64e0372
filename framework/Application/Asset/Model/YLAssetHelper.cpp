/*
 * Maps asset type numbers to texts and icons, turns a library detail into a tree of type nodes
 * with nested groups, and converts colour texts. The type string links these parts: it is the key
 * of a type's groups in the detail, the id of its tree node and the ending of its localization
 * keys. Building runs from the type loop down to the groups of each type, and findTreeNodeByID
 * later walks the result.
 */
#include "Application/Asset/Model/YLAssetHelper.h"

#include "Application/Common/YLCommonUtils.h"
#include "YLCore/YLI18n.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// The position in both tables is the type number, so their order must follow the YLAssetType
// values; a new type needs a row in each.
const QStringList kTypeStrings = {u"color"_s, u"fontStyle"_s, u"layerStyle"_s, u"component"_s, u"icon"_s, u"image"_s};
const QStringList kIcons = {u"yl_icon_asset_color"_s,     u"yl_icon_asset_font"_s, u"yl_icon_asset_layer"_s,
                            u"yl_icon_asset_component"_s, u"yl_icon_asset_icon"_s, u"yl_icon_asset_image"_s};

// Types beyond the table, such as 6 and 7, give an empty string, which callers take as having no
// name.
QString row(const QStringList& table, quint64 type)
{
    return type < quint64(table.size()) ? table.at(qsizetype(type)) : QString();
}

QString defaultGroupName(quint64 type)
{
    const QString typeString = YLAssetHelper::getAssetTypeToString(type);
    return typeString.isEmpty() ? QString()
                                : YLI18n::localizedString(u"asset_view_tree_default_group_name_"_s + typeString);
}

// Text that cannot be parsed falls back to a default-constructed colour, so callers need no
// failure path.
YLModelRgbaColor colorOf(const QString& text)
{
    return YLCommonUtils::stringToRgbaColor(text).value_or(YLModelRgbaColor{});
}

} // namespace

QString YLAssetHelper::getAssetTypeIcon(quint64 type)
{
    return row(kIcons, type);
}

QString YLAssetHelper::getAssetTypeToString(quint64 type)
{
    return row(kTypeStrings, type);
}

QString YLAssetHelper::getAssetTypeName(quint64 type)
{
    const QString typeString = getAssetTypeToString(type);
    return typeString.isEmpty() ? QString() : YLI18n::localizedString(u"asset_view_tree_classify_name_"_s + typeString);
}

// The match is exact and case-sensitive: "icon" gives 4, "Icon" gives YLAssetTypeUnknown.
quint64 YLAssetHelper::getStringToAssetType(const QString& text)
{
    const qsizetype found = kTypeStrings.indexOf(text);
    return found < 0 ? YLAssetTypeUnknown : quint64(found);
}

quint64 YLAssetHelper::getAssetTypeByData(const QVariantMap& group)
{
    const QVariant entityType = group.value(u"entityType"_s);
    return entityType.typeId() == QMetaType::QString ? getStringToAssetType(entityType.toString()) : YLAssetTypeUnknown;
}

QList<YLAssetTreeNodePtr> YLAssetHelper::buildAssetTreeData(const QJsonObject& detail)
{
    QStringList hidden;
    for (const QJsonValue& value : detail.value(u"hidden"_s).toArray())
        hidden.append(value.toString());
    QList<YLAssetTreeNodePtr> result;
    // Stops at the last type with a table row, so 6 and 7 never get a node.
    for (quint64 type = YLAssetTypeColor; type <= YLAssetTypeImage; ++type) {
        const QString typeString = getAssetTypeToString(type);
        if (hidden.contains(typeString))
            continue;
        auto node = std::make_shared<YLAssetTreeNode>();
        node->_id = typeString;
        node->name = getAssetTypeName(type);
        node->type = type;
        node->children = buildAssetTreeDataByType(detail.value(typeString).toArray(), type);
        node->childNum = qint32(node->children.size());
        node->isGroup = true;
        node->isLeaf = false;
        // A type node shows the items and data of its first top-level group, so selecting the type
        // itself has content to work with.
        if (!node->children.isEmpty()) {
            node->items = node->children.first()->items;
            node->data = node->children.first()->data;
        } else {
            // Only the default group's data is taken; the group is not added as a child, so
            // childNum stays 0.
            node->data = createDefaultGroup(type)->data;
        }
        result.append(node);
    }
    return result;
}

// Works in one pass: each group is attached to a parent already met, which is why a parent must
// precede its children.
QList<YLAssetTreeNodePtr> YLAssetHelper::buildAssetTreeDataByType(const QJsonArray& groups, quint64 type)
{
    QList<YLAssetTreeNodePtr> result;
    QHash<QString, YLAssetTreeNodePtr> known;
    for (const QJsonValue& value : groups) {
        const QJsonObject group = value.toObject();
        auto node = std::make_shared<YLAssetTreeNode>();
        node->_id = group.value(u"_id"_s).toString();
        node->name = group.value(u"name"_s).toString();
        node->path = group.value(u"path"_s).toString();
        // The last part of the comma-separated path is the direct parent: "ROOT,a,b" gives "b",
        // and "ROOT" gives "ROOT", marking a top-level group.
        node->parentID = node->path.section(u',', -1);
        node->type = type;
        node->index = group.value(u"sort"_s).toInt();
        for (const QJsonValue& item : group.value(u"items"_s).toArray())
            node->items->append(item.toObject().toVariantMap());
        node->data = group.toVariantMap();
        // Registered even when its own parent is unknown; its children then attach to it and are
        // left out of the result together with it. With a repeated id, the later group receives
        // the children that follow.
        known.insert(node->_id, node);
        if (node->parentID == u"ROOT"_s) {
            // The node is already in the table, so a group naming itself as parent would find
            // itself; the check keeps it from becoming its own child.
            result.append(node);
        } else if (const YLAssetTreeNodePtr parent = known.value(node->parentID); parent && parent != node) {
            parent->children.append(node);
            // Must stay in step with children, because findTreeNodeByID descends only where
            // childNum is above 0.
            parent->childNum = qint32(parent->children.size());
            parent->isGroup = true;
            parent->isLeaf = false;
        }
    }
    return result;
}

YLAssetTreeNodePtr YLAssetHelper::createDefaultGroup(quint64 type)
{
    const QString typeString = getAssetTypeToString(type);
    const QString name = defaultGroupName(type);
    auto node = std::make_shared<YLAssetTreeNode>();
    node->_id = u"default_"_s + typeString;
    node->name = name;
    node->path = u"ROOT"_s;
    node->parentID = typeString;
    node->type = type;
    node->data = QVariantMap{{u"name"_s, name}, {u"desc"_s, QString()},  {u"path"_s, u"ROOT"_s},
                             {u"sort"_s, 0},    {u"libID"_s, QString()}, {u"entityType"_s, typeString}};
    return node;
}

// Returns the match nearest the top, or null when no node has the id. Type nodes match too, by ids
// such as "color".
YLAssetTreeNodePtr YLAssetHelper::findTreeNodeByID(const QString& id, const QList<YLAssetTreeNodePtr>& nodes)
{
    QList<YLAssetTreeNodePtr> level = nodes;
    while (!level.isEmpty()) {
        QList<YLAssetTreeNodePtr> next;
        for (const YLAssetTreeNodePtr& node : level) {
            if (node->_id == id)
                return node;
            if (node->childNum > 0)
                next.append(node->children);
        }
        level = next;
    }
    return nullptr;
}

QColor YLAssetHelper::stringColorToNSColor(const QString& text)
{
    const YLModelRgbaColor color = colorOf(text);
    // Red, green and blue are scaled from 0-255 to 0-1, so 51 becomes 0.2; alpha is passed on
    // unscaled.
    return QColor::fromRgbF(float(color.r / 255.0), float(color.g / 255.0), float(color.b / 255.0), float(color.a));
}

// Expects a leading #: "#11223344" becomes "#112233", while a seven-character text is returned
// unchanged.
QString YLAssetHelper::removeHexColorAlpha(const QString& text)
{
    return text.size() >= 8 ? text.left(7) : text;
}

QString YLAssetHelper::hexColorToRgbaColor(const QString& text)
{
    const YLModelRgbaColor color = colorOf(text);
    // Only an alpha of exactly 1 gives the short form; 0.5 is written as 0.50.
    if (color.a == 1)
        return u"rgb(%1,%2,%3)"_s.arg(color.r).arg(color.g).arg(color.b);
    return u"rgba(%1,%2,%3,%4)"_s.arg(color.r).arg(color.g).arg(color.b).arg(color.a, 0, 'f', 2);
}
