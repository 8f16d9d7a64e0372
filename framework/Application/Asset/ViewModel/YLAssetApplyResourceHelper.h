#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "app/MSPasteboardLayers.h"
#include "model/MSStyle.h"
#include "model/MSTextStyle.h"

class MSColor;
class MSGradient;
class MSLayer;
class MSLayerGroup;
class MSSymbolMaster;
class YLRequest;

// Applies asset resources to the layers selected in the host's current document: a colour to fills,
// borders or text, and text-style or layer-style records turned back into host styles, linked to the
// document's shared style of the record's id (made when the document lacks it); and drops a component:
// its stored archive is read back into layers, the masters it needs become local masters, and its layer
// takes the place of the placeholder the host dropped, named and selected alone. Main thread; every call
// changes the document at once.
class YLAssetApplyResourceHelper
{
public:
    YLAssetApplyResourceHelper() = delete;

    // The selected layers of the current document; empty without a document or selection.
    static QList<std::shared_ptr<MSLayer>> getSelectedLayers();

    // A text layer takes the colour as its text colour with every fill and border switched off; any
    // other styled layer gets it in its last fill that is on, or in a new fill appended.
    static void applyColorToFill(const MSColor& color);
    // Every styled layer, text included: the last border that is on, or a new one.
    static void applyColorToStroke(const MSColor& color);
    static void applyGradientToFill(const MSGradient& gradient);
    static void applyGradientToStroke(const MSGradient& gradient);

    // To the selected text layers only.
    static void applyFontStyle(const QVariantMap& record);
    // To the selected styled layers that are not text layers.
    static void applyLayerStyle(const QVariantMap& record);

    static MSStyle styleDataToMSStyle(const QVariantMap& record);
    static MSTextStyle fontStyleToTextStyle(const QVariantMap& record);
    // "Pattern" fills are left out.
    static QList<MSStyleFill> fillDataToStyleFill(const QVariantList& fills);
    static QList<MSStyleBorder> borderDataToStyleBorder(const QVariantList& borders);
    static QList<MSStyleShadow> shadowDataToStyleShadow(const QVariantList& shadows);
    static QList<MSStyleShadow> shadowDataToStyleInnerShadow(const QVariantList& shadows);
    // The drop shadows, then the inner shadows flagged inner: the one list of newer hosts.
    static QList<MSStyleShadow> shadowDataToStyleDropShadow(const QVariantList& shadows,
                                                            const QVariantList& innerShadows);

    // Replaces the one selected layer (the placeholder) with the component of the resource record. The
    // drop stays with the document it was dropped on while the archive downloads through `request`; a
    // drop that fails takes out the masters it added.
    static void dragComponentToSketch(YLRequest& request, const QVariantMap& record);
    // The layers of the record's archive ("layerData", else the file at "fileURL", read through
    // `request`); nothing, logged, when it cannot be read or holds no layer or a page.
    static std::optional<MSPasteboardLayers> loadSketchLayers(YLRequest& request, const QVariantMap& record);
    // The current document's master with the master's symbolID, made from it on the symbols page when
    // the document has none.
    static std::shared_ptr<MSSymbolMaster> getLocalSymbolMaster(const std::shared_ptr<MSSymbolMaster>& master);
    // The archive's masters made local in the current document; a symbolID the document already has
    // keeps its master.
    static QMap<QString, std::shared_ptr<MSSymbolMaster>>
    dictionaryWithMutableSketchObjects(const QMap<QString, std::shared_ptr<MSSymbolMaster>>& symbols);
    // The nearest ancestor of the layer that is of the class (any layer class when empty).
    static MSLayerGroup* getParentLayer(const MSLayer* layer, const QString& parentClass = QString());
    // How long the drop waits for the archive at "fileURL", and the most bytes it takes.
    static int& archiveTimeoutMs();
    static qint64& archiveSizeCap();
};
