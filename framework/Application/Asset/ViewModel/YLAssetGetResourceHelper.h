#pragma once

#include "Application/Asset/Model/YLAssetGetResourceResult.h"

#include <QSizeF>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class MSLayer;
class MSStyle;
class MSSymbolMaster;

// Reads the resources of one asset type from the host's current document and selection: colour texts,
// style dictionaries, and component, icon or image dictionaries with their exports. Main thread.
// Reading styles or components can change the document: an unlinked layer gains a shared style, and a
// plain layer read as a component becomes a symbol.
class YLAssetGetResourceHelper
{
public:
    YLAssetGetResourceHelper() = delete;

    // The distinct colour texts of the selected layers.
    static YLAssetGetResourceResult getSelectedLayersColor();
    // The distinct colour texts of the host's global colour assets, then the document's.
    static YLAssetGetResourceResult getAllColorAssets();
    // Enabled plain-colour fills, borders and shadows of the layer's own style, then a text layer's text
    // colour; duplicates kept.
    static QStringList getLayerColor(const MSLayer* layer);
    // The colours of the master's direct children; instances among them give their own master's.
    static QStringList getSymbolColor(const MSSymbolMaster* master);
    static QStringList removeDuplicateColor(const QStringList& colors);

    // Style dictionaries of the selected text layers, or of the other styled layers.
    static YLAssetGetResourceResult getSelectedFontStyle();
    static YLAssetGetResourceResult getSelectedLayerStyle();
    // The dictionary of the layer's shared style, made (named after the layer) when it has none.
    static std::optional<QVariantMap> getSharedStyle(const std::shared_ptr<MSLayer>& layer);
    static QVariantList getLayerFills(const MSStyle& style);
    static QVariantList getLayerBorders(const MSStyle& style);
    // "outside" or "inner"; any other word gives an empty list.
    static QVariantList getLayerShadows(const MSStyle& style, const QString& type);

    // Component (flag set), icon or image dictionaries of the selected layers.
    static YLAssetGetResourceResult getSelectedComponent(bool isComponent);
    // Standard Base64 with padding in lines of 64 characters separated by CR LF.
    static QString base64Lines(const QByteArray& data);
    // The scale that brings the longer side to 64; 1 for a layer without size.
    static float thumbnailScale(const QSizeF& size);
};
