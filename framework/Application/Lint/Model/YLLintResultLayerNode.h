#pragma once

#include "Application/Lint/Model/YLLintResultErrorInfo.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The check's result for one layer and, for a walked container, its visible children.
struct YLLintResultLayerNode
{
    bool isLeaf = true;
    qint32 errorCount = 0; // own errors plus the children's
    QString layerID;
    QString layerName;
    quint32 layerType = 0;
    YLLintResultLayerNode* parentNode = nullptr; // not owned; the check leaves it unset
    QList<YLLintResultErrorInfo> errorInfos;
    // Top-most child first; absent for leaves, bare nodes and containers without children.
    std::optional<QList<std::shared_ptr<YLLintResultLayerNode>>> layers;
};
