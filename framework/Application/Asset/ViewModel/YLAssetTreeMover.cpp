/*
 * Moves groups and resources within the asset tree, asking the service first and changing the
 * local tree only after it succeeds. For a group, planGroupMove works out path, parents and
 * position without touching the tree, moveGroup sends them, and applyGroupMove carries out the
 * same plan on success. A resource is moved by adding a copy to the target group and then deleting
 * the original, so a failed delete leaves it in both. Once a request is sent, the reply handlers
 * release the api object and emit finished, on failure as well.
 */
#include "Application/Asset/ViewModel/YLAssetTreeMover.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLReplyEnvelope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString typeStringOf(const YLAssetTreeNodePtr& node)
{
    return YLAssetHelper::getAssetTypeToString(node->type);
}

// "ROOT" names the type node of the group's type.
QString parentIDOf(const YLAssetTreeNodePtr& node)
{
    return node->parentID == u"ROOT"_s ? typeStringOf(node) : node->parentID;
}

// The position lives both in the node and in its record, and the two have to change together;
// setPath does the same for the path.
void setIndex(const YLAssetTreeNodePtr& node, qint32 index)
{
    node->index = index;
    node->data.insert(u"sort"_s, index);
}

void setPath(const YLAssetTreeNodePtr& node, const QString& path)
{
    node->path = path;
    node->data.insert(u"path"_s, path);
}

// Descendants keep their paths in step with a moved group, so a later move of one of them sends a
// path the service can follow.
void repathChildren(const YLAssetTreeNodePtr& node)
{
    // A group "g" with path "a,b" gives its children the path "a,b,g", and a child "c" gives its
    // own children "a,b,g,c". The node's own path must therefore be set before this runs.
    const QString childPath = node->path + u',' + node->_id;
    for (const YLAssetTreeNodePtr& child : node->children) {
        setPath(child, childPath);
        repathChildren(child);
    }
}

} // namespace

YLAssetTreeMover::YLAssetTreeMover(YLAssetHomeViewModel* viewModel, YLRequest& request, QObject* parent)
    : QObject(parent), m_viewModel(viewModel), m_request(request)
{
}

YLAssetTreeMover::~YLAssetTreeMover() = default;

// Searches depth first and returns the first match, skipping null entries; null when no node
// carries the id.
YLAssetTreeNodePtr YLAssetTreeMover::findTreeNode(const QList<YLAssetTreeNodePtr>& nodes, const QString& nodeID)
{
    for (const YLAssetTreeNodePtr& node : nodes) {
        if (!node)
            continue;
        if (node->_id == nodeID)
            return node;
        if (YLAssetTreeNodePtr found = findTreeNode(node->children, nodeID))
            return found;
    }
    return nullptr;
}

// Climbs from the node by looking up each parentID in the tree, and compares ids rather than
// pointers. A node doesn't count as its own ancestor, and a parentID that no node carries ends the
// climb with false.
bool YLAssetTreeMover::isAncestor(const QList<YLAssetTreeNodePtr>& nodes, const YLAssetTreeNodePtr& node,
                                  const YLAssetTreeNodePtr& ancestor)
{
    if (!node || !ancestor)
        return false;
    YLAssetTreeNodePtr current = node;
    // A cycle in the data must not hang the walk.
    for (int steps = 0; current && !current->parentID.isEmpty() && steps < 10000; ++steps) {
        const YLAssetTreeNodePtr parent = findTreeNode(nodes, current->parentID);
        if (!parent)
            return false;
        if (parent->_id == ancestor->_id)
            return true;
        current = parent;
    }
    return false;
}

// The planned sort is the position the group will have once it has been taken out of its old
// place. An early return leaves send unset, which moveGroup takes as nothing to do.
YLAssetGroupMovePlan YLAssetTreeMover::planGroupMove(const YLAssetTreeNodePtr& dragged,
                                                     const YLAssetTreeNodePtr& target, const QString& insertType)
{
    YLAssetGroupMovePlan plan;
    if (!dragged || !target)
        return plan;
    const QString typeSuffix = u","_s + typeStringOf(dragged);
    // remove() edits the string in place, so it works on a copy and the node keeps its path. With
    // T as the type's text, "x,T,g" becomes "x,g".
    const QString draggedPath = QString(dragged->path).remove(typeSuffix);
    const QString targetPath = QString(target->path).remove(typeSuffix);
    plan.oldParentID = parentIDOf(dragged);
    const QString targetParentID = parentIDOf(target);
    if (insertType == u"child"_s) {
        plan.path = u"%1,%2"_s.arg(targetPath, target->_id);
        plan.newParentID = target->_id;
    } else {
        plan.path = targetPath;
        plan.newParentID = targetParentID;
    }
    plan.from = dragged->index;
    plan.sort = target->index;
    if (insertType == u"child"_s) {
        // The group is already a child of the target, so dropping it there changes nothing.
        if (dragged->parentID == target->_id)
            return plan;
        // A new child goes to the end, behind those the target has.
        plan.sort = target->childNum;
    } else if (dragged->parentID == target->parentID) {
        // Among siblings A0 B1 C2 D3, taking B out shifts C and D down by one. B before D
        // therefore gets 2 and B after D gets 3. Moving up needs no such correction: D before B
        // gets 1 and D after B gets 2.
        if (plan.from <= plan.sort) {
            if (insertType == u"before"_s)
                plan.sort -= 1;
        } else if (insertType == u"after"_s) {
            plan.sort += 1;
        }
    } else if (insertType == u"after"_s) {
        // Under another parent nothing shifts beforehand, so "before" takes the target's index and
        // "after" the next one.
        plan.sort += 1;
    }
    YL_LOG(u"%1(%2): path(%3 => %4) sort(%5 => %6)"_s.arg(dragged->name, dragged->_id, draggedPath, plan.path)
               .arg(plan.from)
               .arg(plan.sort));
    plan.send = true;
    return plan;
}

// Answers the group's former position among its siblings, or -1. The plan is changed too: its sort
// is clamped to what the tree allows, and the caller reports that value.
qint32 YLAssetTreeMover::applyGroupMove(const QList<YLAssetTreeNodePtr>& tree, const YLAssetTreeNodePtr& dragged,
                                        YLAssetGroupMovePlan& plan)
{
    // Both parents and the group's position are looked up before anything changes, so each -1
    // leaves the tree as it was.
    const YLAssetTreeNodePtr oldParent = YLAssetHelper::findTreeNodeByID(plan.oldParentID, tree);
    const YLAssetTreeNodePtr newParent = YLAssetHelper::findTreeNodeByID(plan.newParentID, tree);
    if (!oldParent || !newParent)
        return -1;
    // Compares pointers, so it has to be the node object in the tree and not another one with the
    // same id.
    const qint32 from = qint32(oldParent->children.indexOf(dragged));
    if (from < 0)
        return -1;
    oldParent->children.removeAt(from);
    oldParent->childNum = std::max(0, oldParent->childNum - 1);
    // If the group returns to the same parent as its only child, these flags are set back below.
    if (oldParent->childNum == 0) {
        oldParent->isGroup = false;
        oldParent->isLeaf = true;
    }
    for (qsizetype i = from; i < oldParent->children.size(); ++i)
        setIndex(oldParent->children.at(i), oldParent->children.at(i)->index - 1);

    // Clamped after the removal, because old and new parent may be the same node and its list is
    // then one shorter.
    plan.sort = std::clamp(plan.sort, 0, qint32(newParent->children.size()));
    setPath(dragged, plan.path);
    dragged->parentID = newParent->_id;
    setIndex(dragged, plan.sort);
    // Needs the new path set above, from which the descendants' paths are built.
    repathChildren(dragged);
    newParent->childNum += 1;
    newParent->isGroup = true;
    newParent->isLeaf = false;
    newParent->children.insert(plan.sort, dragged);
    // Moving B to 2 in A0 B1 C2 D3 first leaves A0 C1 D2; after the insertion D is raised again,
    // giving A0 C1 B2 D3.
    for (qsizetype i = plan.sort + 1; i < newParent->children.size(); ++i)
        setIndex(newParent->children.at(i), newParent->children.at(i)->index + 1);
    return from;
}

// Strips what ties the record to its old place and history, such as its id, group, position and
// timestamps, so that the service receives it as a new resource. The remaining fields are copied
// unchanged.
QVariantMap YLAssetTreeMover::resourceToAdd(const QVariantMap& record)
{
    QVariantMap item = record;
    for (const QString& key :
         {u"libID"_s, u"collectionID"_s, u"sort"_s, u"tags"_s, u"_id"_s, u"userID"_s, u"createdAt"_s, u"updatedAt"_s,
          u"updatedBy"_s, u"deletedAt"_s, u"deletedBy"_s, u"state"_s})
        item.remove(key);
    return item;
}

void YLAssetTreeMover::moveGroup(const YLAssetTreeNodePtr& dragged, const YLAssetTreeNodePtr& target,
                                 const QString& insertType)
{
    // The early returns send no request and emit no signal, finished included.
    if (!m_viewModel || !m_viewModel->selectedLibrary())
        return;
    YLAssetGroupMovePlan plan = planGroupMove(dragged, target, insertType);
    if (!plan.send)
        return;
    const QVariantMap params{{u"libID"_s, m_viewModel->selectedLibrary()->_id},
                             {u"groupID"_s, dragged->_id},
                             {u"path"_s, plan.path},
                             {u"sort"_s, plan.sort}};
    YL_LOG(u"group move params: %1"_s.arg(
        QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(params)).toJson(QJsonDocument::Compact))));
    auto* api = new YLAssetApi(m_request, this);
    // The lambda holds the dragged node, keeping it alive until the reply. It is mutable because
    // applyGroupMove writes the clamped sort into its copy of the plan.
    api->sortGroup(
        params, this,
        [this, api, dragged, plan](const QJsonValue& reply) mutable {
            api->deleteLater();
            if (YLReplyEnvelope(reply).isSuccess() && m_viewModel) {
                const qint32 from = applyGroupMove(m_viewModel->treeData(), dragged, plan);
                // If the tree changed meanwhile and the group or a parent is gone, groupMoved is
                // left out but finished still follows.
                if (from >= 0)
                    emit groupMoved(from, YLAssetHelper::findTreeNodeByID(plan.oldParentID, m_viewModel->treeData()),
                                    plan.sort,
                                    YLAssetHelper::findTreeNodeByID(plan.newParentID, m_viewModel->treeData()));
            }
            emit finished();
        },
        [this, api](const YLError&) {
            api->deleteLater();
            emit finished();
        });
}

void YLAssetTreeMover::moveResource(const QVariantMap& record, const QString& type, const QString& targetGroupID)
{
    if (!m_viewModel || !m_viewModel->selectedLibrary())
        return;
    const QString sourceID = record.value(u"collectionID"_s).toString();
    const QString itemID = record.value(u"_id"_s).toString();
    // A record without a group has no source to delete from, and a drop on its own group is no
    // move.
    if (sourceID.isEmpty() || sourceID == targetGroupID)
        return;
    const QString libID = m_viewModel->selectedLibrary()->_id;
    const QVariantMap addParams{{u"libID"_s, libID},
                                {u"module"_s, type},
                                {u"collectionID"_s, targetGroupID},
                                {u"data"_s, QVariantList{resourceToAdd(record)}}};
    auto* api = new YLAssetApi(m_request, this);
    // Ends the whole sequence. The api object serves both the add and the delete, so it may be
    // released only here, once no further request will use it.
    const auto done = [this, api] {
        api->deleteLater();
        emit finished();
    };
    // Adding comes first so that a refused or failed add leaves the original untouched.
    api->addResources(
        addParams, this,
        [this, api, done, libID, type, sourceID, itemID, targetGroupID](const QJsonValue& reply) {
            if (!YLReplyEnvelope(reply).isSuccess() || !m_viewModel)
                return done();
            // A payload that is missing or an empty array gives an empty map here, which refresh
            // then doesn't append.
            const QVariantMap added = reply.toObject().value(u"payload"_s).toArray().at(0).toObject().toVariantMap();
            // The copy exists now; the service keeps it whatever the delete answers.
            const auto refresh = [this, added, targetGroupID, sourceID, itemID](bool removed) {
                if (!m_viewModel)
                    return;
                if (removed) {
                    // Groups are looked up again by id, since the tree may have changed while the
                    // requests were under way.
                    if (const YLAssetTreeNodePtr source = findTreeNode(m_viewModel->treeData(), sourceID)) {
                        const auto found =
                            std::find_if(source->items->begin(), source->items->end(), [&](const QVariantMap& item) {
                                return item.value(u"_id"_s).toString() == itemID;
                            });
                        if (found != source->items->end())
                            source->items->erase(found);
                    }
                }
                const YLAssetTreeNodePtr target = findTreeNode(m_viewModel->treeData(), targetGroupID);
                // Appended even when the delete failed, because the copy then exists beside the
                // original; resourceMoved is emitted in that case too.
                if (target && !added.isEmpty())
                    target->items->append(added);
                emit resourceMoved();
            };
            const QVariantMap deleteParams{
                {u"libID"_s, libID}, {u"module"_s, type}, {u"collectionID"_s, sourceID}, {u"itemID"_s, itemID}};
            api->deleteResource(
                deleteParams, this,
                [refresh, done](const QJsonValue& deleted) {
                    // Refreshes the tree before done, so that resourceMoved comes ahead of
                    // finished.
                    refresh(YLReplyEnvelope(deleted).isSuccess());
                    done();
                },
                [refresh, done](const YLError&) {
                    refresh(false);
                    done();
                });
        },
        [done](const YLError&) { done(); });
}
