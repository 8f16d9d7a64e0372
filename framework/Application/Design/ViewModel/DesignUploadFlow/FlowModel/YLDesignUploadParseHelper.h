#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerBasic.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerBound.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerEffectData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerFillData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerParseOptions.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerSharedStyle.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerStrokeData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerTextData.h"

#include "model/MSStyleFill.h"
#include "model/MSSwatch.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class MSDocument;
class MSLayer;

// Turns one host layer into the parts of its design-data record: identity, prototype link, shared
// style, text runs, fills, borders and effects. No state; called from the walk's worker.
class YLDesignUploadParseHelper
{
public:
    static YLModelLayerBasic parseLayerBasicInfo(const std::shared_ptr<MSLayer>& layer, MSDocument* document,
                                                 const YLModelLayerParseOptions& options, const QString& documentName);
    // Appends the layer's prototype link, if it has one, to the options' flows.
    static void parseLayerFlowInfo(const std::shared_ptr<MSLayer>& layer, const YLModelLayerBound& bounds,
                                   const YLModelLayerParseOptions& options, const QString& documentName);
    static YLModelLayerSharedStyle parseLayerSharedStyle(const std::shared_ptr<MSLayer>& layer, MSDocument* document);
    // The document's layers with these ids, in the order of the ids; unknown ids are logged and left out.
    static QList<std::shared_ptr<MSLayer>> queryAllArtboardsByID(MSDocument* document, const QStringList& artboardIDs);

    static YLModelLayerTextData parseLayerTextData(const std::shared_ptr<MSLayer>& layer,
                                                   const QList<MSSwatch>& watches, bool isArm64);

    static QList<YLModelLayerFillDataColor> parseStyleFills(const QList<MSStyleFill>& fills,
                                                            const QList<MSSwatch>& watches);
    static YLModelLayerFillData parseLayerFillData(const std::shared_ptr<MSLayer>& layer,
                                                   const QList<MSSwatch>& watches);
    static YLModelLayerStrokeData parseLayerStrokeData(const std::shared_ptr<MSLayer>& layer,
                                                       const QList<MSSwatch>& watches);
    static YLModelLayerEffectData parseLayerEffectData(const std::shared_ptr<MSLayer>& layer,
                                                       const QList<MSSwatch>& watches);

    // A layer name as the service stores it: every UTF-16 unit from 0xD801 up becomes "?".
    static QString replaceUnsupportedCharacters(const QString& name);
};
