#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardFlow.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelSize.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The design data of one artboard: its settings and frame, the tree of its layers and its prototype links.
// Written as JSON to the artboard's file; a copy without ids is digested into its content hash.
struct YLModelArtboardData
{
    // Never set in the written document: the hash travels in the artboard's result record.
    std::optional<QString> content_hash;
    std::optional<QString> artboardID;
    std::optional<QString> clientID;
    std::optional<QString> pageID;
    std::optional<QString> pageName;
    std::optional<QString> name;
    std::optional<QString> source;
    std::optional<QString> pluginVersion;
    std::optional<QString> documentVersion;
    std::optional<double> sliceScale;
    // Export jobs less one (the artboard's own image); -1 without any.
    std::optional<int> slicesCount;
    std::optional<double> artboardScale;
    std::optional<QString> device;
    std::optional<YLModelSize> size;
    std::optional<float> positionX;
    std::optional<float> positionY;
    std::optional<QString> backgroundColor;
    bool isUploadHDDesign = false;
    bool isUploadHightQuality = false;
    bool isUploadHightQualitySlice = false;
    bool markExtraArea = false;
    // One record, the artboard's root layer, despite the plural key.
    std::optional<YLModelLayerDataPtr> layers;
    std::optional<QList<YLModelArtboardFlow>> flows;

    void writeJSON(YLDesignDataWriter& writer) const;
    // `buffer` lends its memory to the text, so that one buffer can serve artboard after artboard.
    QByteArray toJSONString(YLDesignDataWriter::Escaping escaping = YLDesignDataWriter::Escaping::Utf8,
                            QByteArray buffer = {}) const;
    // The text whose digest is the content hash: what cloneArtboardData's copy writes with
    // Escaping::Ascii, written without making the copy.
    QByteArray toHashedJSONString(QByteArray buffer = {}) const;
};
