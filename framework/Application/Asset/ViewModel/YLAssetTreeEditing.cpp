/*
 * Brings the asset tree in line with created and deleted groups, and prepares names, parameters
 * and records for the requests around them. A child's place is stored twice, in its index and as
 * "sort" in its data, so inserting and removing shift both for the later siblings. A parent with
 * an empty parentID also mirrors its first child, sharing its item list and copying its record,
 * and both operations renew that mirror when the first child changes. For a deletion,
 * selectionAfterDelete has to be asked before removeChild runs.
 */
#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"

using namespace Qt::StringLiterals;

std::optional<QString> YLAssetTreeEditing::nameError(const QString& text, const QString& emptyKey,
                                                     const QString& limitKey)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return emptyKey;
    // The limit is inclusive: 20 units pass and 21 fail. Text made only of spaces has already been
    // answered with the empty key.
    if (name.size() > NameLimit)
        return limitKey;
    return std::nullopt;
}

QString YLAssetTreeEditing::defaultGroupName(const QString& base, const YLAssetTreeNodePtr& node)
{
    QString candidate = base;
    if (!node)
        return candidate;
    int counter = 1;
    const auto taken = [&node](const QString& name) {
        for (const YLAssetTreeNodePtr& child : node->children) {
            if (child && child->name == name)
                return true;
        }
        return false;
    };
    // With the base "Group" and children "Group" and "Group1", the candidates run "Group",
    // "Group1", "Group2" and the last is returned. Only direct children are compared, so the loop
    // ends after at most one try more than there are children.
    while (taken(candidate))
        candidate = u"%1%2"_s.arg(base).arg(counter++);
    return candidate;
}

QString YLAssetTreeEditing::selectedGroupID(const YLAssetHomeViewModel& model)
{
    return model.selectedGroup() ? model.selectedGroup()->data.value(u"_id"_s).toString() : QString();
}

QVariantMap YLAssetTreeEditing::baseParams(const YLAssetHomeViewModel& model)
{
    // A missing library gives an empty "libID" and a missing group gives the text of the unknown
    // type; neither stops the call.
    return {{u"libID"_s, model.selectedLibrary() ? model.selectedLibrary()->_id : QString()},
            {u"module"_s, YLAssetHelper::getAssetTypeToString(model.selectedGroup() ? model.selectedGroup()->type
                                                                                    : YLAssetTypeUnknown)}};
}

YLAssetTreeNodePtr YLAssetTreeEditing::makeGroupNode(const QVariantMap& record)
{
    auto node = std::make_shared<YLAssetTreeNode>();
    node->_id = record.value(u"_id"_s).toString();
    node->name = record.value(u"name"_s).toString();
    node->path = record.value(u"path"_s).toString();
    // The last path segment is the direct parent: "a,b,c" gives "c". An empty path leaves parentID
    // empty, which the insert and remove methods take as the mark of a type node.
    node->parentID = node->path.section(u',', -1);
    node->type = YLAssetHelper::getAssetTypeByData(record);
    node->index = record.value(u"sort"_s).toInt();
    node->childNum = 0;
    node->isGroup = false;
    node->isLeaf = true;
    node->data = record;
    node->data.insert(u"items"_s, QVariantList());
    return node;
}

void YLAssetTreeEditing::insertFirstChild(const YLAssetTreeNodePtr& parent, const YLAssetTreeNodePtr& node)
{
    if (!parent || !node)
        return;
    parent->childNum += 1;
    parent->children.prepend(node);
    if (parent->parentID.isEmpty()) {
        // The list is shared by pointer, so items added to the group later also show through the
        // parent. The record on the next line is a copy and doesn't follow later changes.
        parent->items = node->items;
        parent->data = node->data;
    }
    // The new node keeps the index from its record. Siblings numbered 0, 1, 2 become 1, 2, 3 to
    // make room for it.
    for (qsizetype i = 1; i < parent->children.size(); ++i) {
        const YLAssetTreeNodePtr& child = parent->children.at(i);
        child->index += 1;
        child->data.insert(u"sort"_s, child->index);
    }
}

YLAssetTreeNodePtr YLAssetTreeEditing::insertCreatedGroup(YLAssetHomeViewModel& model, const QVariantMap& record)
{
    const YLAssetTreeNodePtr node = makeGroupNode(record);
    // Selected before the update signals go out, so that their receivers already find the new
    // group. It stays selected even when its type node isn't in the tree.
    model.setSelectedGroup(node);
    const YLAssetTreeNodePtr typeNode =
        YLAssetHelper::findTreeNodeByID(record.value(u"entityType"_s).toString(), model.treeData());
    // The type node mirrors its first group, which this now is.
    insertFirstChild(typeNode, node);
    emit model.updateView(ASSET_UPDATE_VIEW_HOME_LIST, {});
    if (typeNode) {
        emit model.updateView(ASSET_UPDATE_VIEW_HOME_TREE_INSERT,
                              QVariantMap{{u"index"_s, 0},
                                          {u"parent"_s, QVariant::fromValue(typeNode)},
                                          {u"node"_s, QVariant::fromValue(node)}});
    }
    return typeNode;
}

YLAssetTreeNodePtr YLAssetTreeEditing::selectionAfterDelete(const YLAssetTreeNodePtr& parent,
                                                            const YLAssetTreeNodePtr& deleted)
{
    if (!parent || !deleted)
        return parent;
    const auto& children = parent->children;
    if (children.size() < 2)
        return parent;
    qsizetype at = -1;
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (children.at(i)->_id == deleted->_id) {
            at = i;
            break;
        }
    }
    // Not found, as happens once removeChild has taken the group out, so the parent is the answer.
    if (at < 0)
        return parent;
    // For children A, B, C, deleting C selects B and deleting B selects C. At least two children
    // exist here, so the position before the last one is valid.
    if (at == children.size() - 1)
        return children.at(at - 1);
    return children.at(at + 1);
}

qint32 YLAssetTreeEditing::removeChild(const YLAssetTreeNodePtr& parent, const QString& groupID)
{
    if (!parent)
        return -1;
    qint32 position = -1;
    for (qsizetype i = 0; i < parent->children.size(); ++i) {
        if (parent->children.at(i)->_id == groupID) {
            position = qint32(i);
            break;
        }
    }
    if (position < 0)
        return -1;
    parent->children.removeAt(position);
    parent->childNum -= 1;
    if (parent->parentID.isEmpty()) {
        if (parent->children.isEmpty()) {
            // A new list is made instead of clearing the old one, which the removed group may
            // still share.
            parent->items = std::make_shared<YLAssetItems>();
            parent->data = YLAssetHelper::createDefaultGroup(parent->type)->data;
        } else if (position == 0) {
            // Removing a later child leaves the first one in place, so the mirror needs renewal
            // only for position 0.
            parent->items = parent->children.first()->items;
            parent->data = parent->children.first()->data;
        }
    }
    // The removal has already closed the gap, so the old next sibling now stands at this position.
    // Removing the first of 0, 1, 2 turns the remaining 1, 2 into 0, 1.
    for (qsizetype i = position; i < parent->children.size(); ++i) {
        const YLAssetTreeNodePtr& child = parent->children.at(i);
        child->index -= 1;
        child->data.insert(u"sort"_s, child->index);
    }
    return position;
}

QVariantMap YLAssetTreeEditing::coverRecord(const QVariantMap& oldData, const QVariantMap& newItem, quint64 type)
{
    QVariantMap record = newItem;
    QStringList kept{u"state"_s, u"sort"_s, u"desc"_s, u"tags"_s, u"variableName"_s};
    if (type == YLAssetTypeComponent)
        kept << u"relations"_s << u"codeList"_s;
    // Keys outside this list come from the new item, its "_id" included. For a listed key the old
    // record decides alone: if it has no "tags", the new item's tags are dropped too.
    for (const QString& key : kept) {
        if (oldData.contains(key))
            record.insert(key, oldData.value(key));
        else
            record.remove(key);
    }
    return record;
}
