#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class YLAssetTreeNode;
using YLAssetTreeNodePtr = std::shared_ptr<YLAssetTreeNode>;
using YLAssetItems = QList<QVariantMap>;

// One node of the asset tree: a type node (its `_id` is the type string) or a group node. Nodes
// are shared, so the views and the view model change one tree in place; a type node shares its
// first group's item list.
class YLAssetTreeNode
{
public:
    QString _id;
    QString name;
    QString path;
    QString parentID;
    quint64 type = 0;
    qint32 index = 0;
    qint32 childNum = 0;
    bool isGroup = false;
    bool isLeaf = true;
    QList<YLAssetTreeNodePtr> children;
    std::shared_ptr<YLAssetItems> items = std::make_shared<YLAssetItems>();
    QVariantMap data;
};

// The in-window drag payload: {"type", "isGroup", "data"}, process-wide, replaced by the next drag.
class YLAssetTreeNodePasteboard
{
public:
    static void setPasteboardData(const QVariantMap& data);
    static QVariantMap pasteboardData();
};
