#pragma once

#include "Application/Asset/Model/YLAssetTreeNode.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Asset types: 0-5 have a row in the type tables; 6 asks the host reader for all the document's
// colours; 7 is what the lookups answer for any other text.
enum : quint64 {
    YLAssetTypeColor = 0,
    YLAssetTypeFontStyle = 1,
    YLAssetTypeLayerStyle = 2,
    YLAssetTypeComponent = 3,
    YLAssetTypeIcon = 4,
    YLAssetTypeImage = 5,
    YLAssetTypeAllColor = 6,
    YLAssetTypeUnknown = 7,
};

// Asset type lookups, the tree built from a library detail, and colour texts. Keeps no state.
class YLAssetHelper
{
public:
    static QString getAssetTypeIcon(quint64 type);
    static QString getAssetTypeToString(quint64 type);
    static QString getAssetTypeName(quint64 type);
    static quint64 getStringToAssetType(const QString& text);
    static quint64 getAssetTypeByData(const QVariantMap& group);

    // Type nodes in type order, leaving out the types the detail's "hidden" names.
    static QList<YLAssetTreeNodePtr> buildAssetTreeData(const QJsonObject& detail);
    // The top-level group nodes of one type, in reply order; a group whose parent is not listed
    // before it is left out.
    static QList<YLAssetTreeNodePtr> buildAssetTreeDataByType(const QJsonArray& groups, quint64 type);
    static YLAssetTreeNodePtr createDefaultGroup(quint64 type);
    // Breadth first.
    static YLAssetTreeNodePtr findTreeNodeByID(const QString& id, const QList<YLAssetTreeNodePtr>& nodes);

    static QColor stringColorToNSColor(const QString& text);
    static QString removeHexColorAlpha(const QString& text);
    static QString hexColorToRgbaColor(const QString& text);
};
