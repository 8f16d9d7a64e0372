#pragma once

#include "Application/Asset/Model/YLAssetTreeNode.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class YLAssetHomeViewModel;

// Mirrors in the view model's tree what the service has agreed to, and the checks the asset
// dialogs make before they ask. Keeps no state.
class YLAssetTreeEditing
{
public:
    static constexpr int NameLimit = 20;
    static constexpr int DescLimit = 800;

    // The key of what is wrong with a typed name (trimmed, UTF-16 units), or nothing when it passes.
    static std::optional<QString> nameError(const QString& text, const QString& emptyKey, const QString& limitKey);
    // The base name, or the base followed by the first counter that no child of `node` carries.
    static QString defaultGroupName(const QString& base, const YLAssetTreeNodePtr& node);

    // The selected group's own record id: empty for the default group a type without groups shows.
    static QString selectedGroupID(const YLAssetHomeViewModel& model);
    // The add, rename and delete parameters every dialog starts from: "libID" and "module".
    static QVariantMap baseParams(const YLAssetHomeViewModel& model);

    // A tree node for a group record the service just created, with an empty item list of its own.
    static YLAssetTreeNodePtr makeGroupNode(const QVariantMap& record);
    // Makes the node the parent's first child and renumbers the later ones. A type node (no
    // `parentID`) shows its first group, so it takes the node's items and record.
    static void insertFirstChild(const YLAssetTreeNodePtr& parent, const YLAssetTreeNodePtr& node);
    // Selects the node, inserts it first under its type node and tells the page; the type node
    // of `record`'s "entityType". Answers the type node, or null when it is not in the tree.
    static YLAssetTreeNodePtr insertCreatedGroup(YLAssetHomeViewModel& model, const QVariantMap& record);

    // The node selected after `deleted` goes: the parent when it is the only child, the one
    // before when it is the last, else the one after.
    static YLAssetTreeNodePtr selectionAfterDelete(const YLAssetTreeNodePtr& parent, const YLAssetTreeNodePtr& deleted);
    // Takes the group out of its parent and renumbers; answers its former position, or -1.
    static qint32 removeChild(const YLAssetTreeNodePtr& parent, const QString& groupID);

    // The overwritten record: the new item with the old record's place, description, tags,
    // variable name and state (and relations and code list for components); a key the old record
    // lacks is dropped.
    static QVariantMap coverRecord(const QVariantMap& oldData, const QVariantMap& newItem, quint64 type);
};
