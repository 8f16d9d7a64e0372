#pragma once

#include "Application/Asset/Model/YLAssetTreeNode.h"
#include "Application/Common/YLRequest.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class YLAssetHomeViewModel;

// Where a group dropped on a row goes, and what the service is asked for.
struct YLAssetGroupMovePlan
{
    bool send = false;
    QString path;
    QString oldParentID;
    QString newParentID;
    qint32 from = 0;
    qint32 sort = 0;
};

// The two moves of the asset tree: a group before, after or into another group, and a resource into
// another group of its type. The service is asked first; only a reply with code 0 changes the view
// model's tree, and the caller is told what to redraw.
class YLAssetTreeMover final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetTreeMover)

public:
    explicit YLAssetTreeMover(YLAssetHomeViewModel* viewModel, YLRequest& request, QObject* parent = nullptr);
    ~YLAssetTreeMover() override;

    // The asset node of the first node with the id, each node before its children.
    static YLAssetTreeNodePtr findTreeNode(const QList<YLAssetTreeNodePtr>& nodes, const QString& nodeID);
    // Whether `ancestor` is the node's parent, grandparent and so on.
    static bool isAncestor(const QList<YLAssetTreeNodePtr>& nodes, const YLAssetTreeNodePtr& node,
                           const YLAssetTreeNodePtr& ancestor);
    // "after", "child" or "before" the target; `send` is off when nothing would change.
    static YLAssetGroupMovePlan planGroupMove(const YLAssetTreeNodePtr& dragged, const YLAssetTreeNodePtr& target,
                                              const QString& insertType);
    // Applies an accepted move to the tree; answers the dragged group's old position (-1 when the
    // parents are not in the tree). The inserted position is `plan.sort` clamped to the children present.
    static qint32 applyGroupMove(const QList<YLAssetTreeNodePtr>& tree, const YLAssetTreeNodePtr& dragged,
                                 YLAssetGroupMovePlan& plan);
    // The resource as it is added to another group: without the keys the service owns.
    static QVariantMap resourceToAdd(const QVariantMap& record);

    void moveGroup(const YLAssetTreeNodePtr& dragged, const YLAssetTreeNodePtr& target, const QString& insertType);
    // Adds a copy of the resource to the target group, and only once the service took it deletes
    // it from the group its "collectionID" names.
    void moveResource(const QVariantMap& record, const QString& type, const QString& targetGroupID);

signals:
    void groupMoved(qint32 fromIndex, const YLAssetTreeNodePtr& oldParent, qint32 toIndex,
                    const YLAssetTreeNodePtr& newParent);
    // The shown list changed; the page redraws it.
    void resourceMoved();
    void finished();

private:
    QPointer<YLAssetHomeViewModel> m_viewModel;
    YLRequest& m_request;
};
