#pragma once

#include "Application/Common/YLModelRgbaColor.h"
#include "Application/Common/YLSketchVersion.h"
#include "model/MSRect.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "Application/Common/YLFileInfo.h"
#include "Application/Common/YLForeignSymbolInfo.h"
#include "app/MSShareableObjectReference.h"

class MSAssetLibrary;
class MSColor;
class MSDocument;
class MSLayer;
class MSLayerArray;
class MSModelObject;
class MSSymbolInstance;
class MSSymbolMaster;
class QIcon;

// Shared utilities without state: identifiers and hashes whose exact form the service stores and
// compares, JSON text, URL components, colours, pages from groups, and a few questions about the
// host and the machine.
class YLCommonUtils
{
public:
    YLCommonUtils() = delete;

    // --- Identifiers and hashes ---
    // SHA-1 hex of the first N bytes of the text's UTF-8 form, N being its length in UTF-16 units.
    static QString stringHashDigest(const QString& text);
    // stringHashDigest of an ASCII text given as bytes, without converting it twice.
    static QString asciiHashDigest(QByteArrayView ascii);
    // The object id, or with byName the digest of "<id>-<identify>".
    static QString formartIdWithIdentify(const QString& identify, const QString& objectID, bool byName);
    // The digest of the hex of the first 16 bytes of SHA-256 followed by the hex of MD5.
    static QString computeHashForData(const QByteArray& data);
    // "qiro/sketch/<content hash>"
    static QString generateOSSImageDir(const QByteArray& imageData);
    // A fresh upper-case UUID text, 8-4-4-4-12.
    static QString uuid();
    // "preview/sketchSource/<yyyy-MM-dd local>/<uuid>"
    static QString getSourceFileSaveKey();
    static QString getSourceFileSaveKey(const QDateTime& now, const QString& uuid);
    // The plug-in sign-in code: eight random groups of four lower-case hex digits, laid out as a UUID.
    static QString generateUUID();
    // "<name>_<year>_<month>_<day>_<hour><minute>.sketch", nothing padded.
    static QString genSketchNameForQiro(const QString& name);
    static QString genSketchNameForQiro(const QString& name, const QDateTime& now);

    // --- JSON text ---
    // Indented JSON text; nothing when a value cannot be written (a number that is not finite).
    static std::optional<QString> dictionaryToJSON(const QJsonObject& dictionary);
    static std::optional<QString> arrayToJSON(const QJsonArray& array);
    // Any JSON value, top-level texts and numbers included; undefined when the text is not JSON.
    static QJsonValue jsonToObject(const QString& text);

    // --- URL components ---
    // Percent-encodes all but letters, digits and -._~!$&'()*+,;=:@/?
    static QString encodeURIComponent(const QString& text);
    // Nothing for an invalid escape or bytes that are not UTF-8.
    static std::optional<QString> decodeURIComponent(const QString& text);
    // Opens an http or https address in the browser; other addresses are refused with a log line.
    static void openUrlInBrowser(const QString& url);

    // --- Colours ---
    // "#rrggbbaa"; channels are held to 0-255 and the alpha byte is trunc(alpha * 255 + 0.5).
    static QString rgbaToHex(const YLModelRgbaColor& color);
    static YLModelRgbaColor mscolorToRgbaColor(const MSColor& color);
    // Reads "rgb(...)", "rgba(...)" and "#..." texts; nothing for anything else.
    static std::optional<YLModelRgbaColor> stringToRgbaColor(const QString& text);

    // --- Pages from groups ---
    // Sorts upload items ({"pageID", "pageName", ...}) into pages the service has
    // ("needCoverPages": {"id", "children"}) and pages it lacks ("needUploadPages": {"id", "name", "children"}).
    static QJsonObject formatPagesFromGroups(const QJsonArray& items, const QJsonArray& groupTree);
    // Every node of a tree of {"_id", "children"} nodes, depth-first, parents first.
    static QJsonArray parseTreeToArray(const QJsonArray& nodes);
    // The first element of a list that passes the test; undefined when none does or it is no list.
    static QJsonValue arrayFind(const QJsonValue& list, const std::function<bool(const QJsonValue&)>& judge);

    // --- Export and slicing ---
    // Image data of a layer (or page), or nothing: forwards to the shared YLAdapterService.
    static QByteArray layerExporter(const std::shared_ptr<MSLayer>& layer, MSDocument* document, const QString& format,
                                    const QList<double>& scales, bool isCut, const MSRect& rect);
    // Pixel size of PNG data (its header) or SVG data (the first width and height attributes); (0, 0)
    // for anything else or short data.
    static QSize getImageSize(const QByteArray& data, const QString& format);
    // The image size divided by the scale, each side rounded to the nearest integer (halves away from
    // zero); (0, 0) for a scale that is not positive.
    static QSize getSliceRealSizeFromImage(const QByteArray& data, const QString& format, double scale);
    // Marks every slice inside a group, however deep, to export its group's contents only.
    static void setSliceExportOptions(const std::shared_ptr<MSLayer>& layer);
    // Tiles of at most 3000 by 3000 points over a frame, column by column, each from the top down.
    // A frame no larger than a tile is its own only tile.
    static QList<MSRect> sliceHugeLayerWithFrame(const MSRect& frame);
    // Frames of the artboards the user means: those of the selected layers, else every top-level layer of
    // every page; each once, symbol masters only with the flag.
    static QList<MSRect> getAllArtboardFrame(MSDocument* document, bool isUploadSymbol);
    // A text layer's (live or immutable) natural line height in points; the layer's fixed line height when
    // the host cannot lay it out, 0 for anything else.
    static double getDefaultLineHeight(const MSModelObject* layer);

    // --- Host and machine ---
    // The running host's version; 0.0.0 when the host gives none.
    static YLSketchVersion getSketchVersion();
    // Whether the kernel's machine name is exactly "arm64".
    static bool isArm64();

    // --- Host layers and documents ---
    // Exact class: a subclass does not count.
    static bool isSymbolMaster(const MSModelObject* layer);
    static bool isSymbolInstance(const MSModelObject* layer);
    static bool isSlice(const MSModelObject* layer);
    static bool isHotSpot(const MSModelObject* layer);
    static bool isText(const MSModelObject* layer);
    static bool isImmutableTextLayer(const MSModelObject* layer);
    // Below 2025.1.1 an MSArtboardGroup; from it, an MSLayerGroup that is a canvas frame.
    static bool isArtboard(const MSModelObject* layer);
    // From 2025.1.1, an MSLayerGroup that is not a canvas frame; never below.
    static bool isFrameLayer(const MSModelObject* layer);
    // Kind of class: subclasses count; false for a class the host does not know.
    static bool isPageLayer(const MSModelObject* layer);
    static bool isGroupLayer(const MSModelObject* layer);
    static bool isStyledLayer(const MSModelObject* layer);
    static bool isShapePathLayer(const MSModelObject* layer);
    // Kind of the named class; "MSArtboardGroup" from 2025.1.1 asks whether the layer is a canvas frame.
    static bool layerTypeOf(const MSModelObject* layer, const QString& className);
    // The layer has at least one export format.
    static bool isExportFormats(const MSModelObject* layer);
    // An artboard, a layer with export formats, or a slice.
    static bool isLayerExported(const MSModelObject* layer);

    // The document the user works in: the current one, else the frontmost open one; nullptr when none is open.
    static MSDocument* getSelectedDocument();
    // The file's name without its extension; the localised default name when that is empty or unreadable;
    // "" when there is no document at all (nor a selected one).
    static QString getDocumentName(MSDocument* document = nullptr);
    // The number of layers: count from 2025.1.1, containedLayersCount below.
    static int layerArrayCount(const MSLayerArray& layers);
    // The direct children: containedLayers from 2025.1.1, children below; none for a layer that is no group.
    static QList<std::shared_ptr<MSLayer>> getLayerChildren(const MSLayer* layer);
    // The instance's master, else the master the document finds for its symbol id.
    static std::shared_ptr<MSSymbolMaster> getMasterFromSymbolInstance(MSDocument* document,
                                                                       const MSSymbolInstance* instance);
    // The same for any layer; when the layer cannot answer, the document's master for its symbol id.
    static std::shared_ptr<MSSymbolMaster> getSymbolMaster(MSDocument* document, const MSLayer* layer);

    // --- Libraries, foreign symbols, files ---
    // The host's libraries; its application libraries when the list cannot be read.
    static QList<MSAssetLibrary*> getLocalAllLibraries();
    // What the library offers the document for a type ("Symbol", "LayerStyle", "TextStyle", "Swatch");
    // nothing for another type or a library the host does not offer. Raises what the host raises.
    static std::optional<QList<MSShareableObjectReference>>
    getImportableReferencesForDocument(MSDocument* document, const MSAssetLibrary* library, const QString& type);
    // Makes every library symbol of the document local, listing each master's id (repeats included) and
    // remembering, per id, the first library it came from.
    static void foreignSymbolsLocal(MSDocument* document, QStringList* foreignSymbolIDs,
                                    QHash<QString, YLForeignSymbolInfo>* foreignSymbolInfos);
    // Size and local modification time ("yyyy/MM/dd HH:mm:ss"); nothing when the file cannot be read.
    static std::optional<YLFileInfo> getFileInfo(const QString& path);
    // A named image, else the framework's "<name>_dark.tiff" or "<name>_light.tiff" by the appearance,
    // else "<name>.tiff"; a null icon when there is none.
    static QIcon loadImage(const QString& name);
};
