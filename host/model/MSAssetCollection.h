#pragma once

#include "model/MSColor.h"

#include <QList>
#include <QString>

// One colour of an asset collection (the document's or the host's global one).
class MSColorAsset
{
public:
    MSColorAsset() = default;
    MSColorAsset(const QString& name, const MSColor& color) : m_name(name), m_color(color) {}

    QString name() const { return m_name; }
    MSColor color() const { return m_color; }

private:
    QString m_name;
    MSColor m_color;
};

// The colours a document or the host keeps as assets, in their stored order (a copy: later changes
// to the document do not reach it).
class MSAssetCollection
{
public:
    MSAssetCollection() = default;
    explicit MSAssetCollection(QList<MSColorAsset> colorAssets) : m_colorAssets(std::move(colorAssets)) {}

    QList<MSColorAsset> colorAssets() const { return m_colorAssets; }

private:
    QList<MSColorAsset> m_colorAssets;
};
