#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadArtboardInfo.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDocumentLeases.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardInfo.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerExport.h"

#include "Application/Common/YLForeignSymbolInfo.h"

#include "model/MSDocument.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <memory>

class MSLayer;

// The working state of one design upload run, which its steps hand to each other. Written on the main
// thread; the parse step's worker reads it while it runs, and only the cancel flag changes meanwhile.
struct YLDesignUploadData
{
    // Runs share their temporary folders: a late worker of an ended run tidies them only while no newer
    // run has begun, lest it take away the folder that run writes into.
    static std::atomic<quint64>& latestRun()
    {
        static std::atomic<quint64> run = 0;
        return run;
    }
    const quint64 run = ++latestRun();
    bool isLatestRun() const { return run == latestRun().load(); }

    // Set once when the run is cancelled (by the user, a failure or its end); every step tests it.
    std::atomic<bool> isCancel = false;
    bool upsert = false;
    bool isSyncLocalToCloud = false;
    int exportCount = 0;
    int addArtboardNumber = 0;
    // The user's document; artboard images and the source file come from it.
    QPointer<MSDocument> sourceDocument;
    // The hidden copy that the parse reads and changes.
    QPointer<MSDocument> parseDocument;
    // Work on other threads that reads the hidden copy holds a lease; the copy is closed after the last.
    const std::shared_ptr<YLDesignDocumentLeases> parseDocumentLeases = YLDesignDocumentLeases::create();
    QString documentID;
    // The file name with its extension.
    QString documentName;
    QString clientAppID;
    // The chosen artboards in the hidden copy, in the order of the settings' artboards.
    QList<std::shared_ptr<MSLayer>> parseArtboards;
    // Artboard object id to where it sits, collected before the walk changes the copy.
    QHash<QString, YLDesignUploadArtboardInfo> parseArtboardInfos;
    // The parse results in parse order.
    QList<YLModelArtboardInfoPtr> artboardInfos;
    QVariantList checkArtboardDatas;
    QHash<QString, YLModelArtboardInfoPtr> artboardMap;
    YLModelLayerExportList needExports;
    QList<YLModelArtboardInfoPtr> needUploadArtboardInfos;
    QStringList uploadArtboardIDs;
    QVariantList createGroups;
    // Masters that the hidden copy takes from libraries, and where each comes from.
    QStringList foreignSymbolIDs;
    QHash<QString, YLForeignSymbolInfo> foreignSymbolInfos;
};
