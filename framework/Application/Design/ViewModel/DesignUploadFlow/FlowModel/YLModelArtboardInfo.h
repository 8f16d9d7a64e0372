#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardFlow.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerExport.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerParts.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelSize.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The parse result of one artboard that the later steps of the upload complete and read: identity,
// content hash, the artboard's settings and its export jobs; the addresses once uploaded.
struct YLModelArtboardInfo
{
    int exportCount = 0;
    std::optional<QString> name;
    std::optional<QString> artboardID;
    std::optional<QString> clientID;
    std::optional<QString> content_hash;
    std::optional<QString> dataURL;
    std::optional<QString> imageURL;
    std::optional<QString> backgroundColor;
    std::optional<YLModelSize> size;
    // The same list the walk filled, in walk order.
    std::shared_ptr<YLModelLayerExportList> exports;
    std::optional<QList<YLModelLayerParts>> parts;
    std::optional<QString> pageID;
    std::optional<QString> pageName;
    std::optional<QString> source;
    std::optional<QString> pluginVersion;
    std::optional<QString> documentVersion;
    std::optional<double> sliceScale;
    std::optional<double> artboardScale;
    std::optional<int> slicesCount;
    std::optional<QString> device;
    std::optional<float> positionX;
    std::optional<float> positionY;
    std::optional<QList<YLModelArtboardFlow>> flows;
    bool isUploadHightQuality = false;
};

using YLModelArtboardInfoPtr = std::shared_ptr<YLModelArtboardInfo>;
