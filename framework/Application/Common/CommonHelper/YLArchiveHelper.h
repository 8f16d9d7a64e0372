#pragma once

#include "archive/YLHostUnarchivedObject.h"

#include <QByteArray>
#include <QJsonObject>
#include <QPointer>

#include <memory>
#include <optional>

class MSDocument;
class MSImmutableLayer;
class MSLayer;

// What to archive along with a layer.
struct YLArchiveOptions
{
    // The symbol masters the layer needs travel with it; needs the document.
    bool includeDependencies = false;
    QPointer<MSDocument> document; // the layer's document; not owned
};

// Turns host layers into the host's JSON archive data (with the symbol masters they need) and archive
// data back into host objects. Archive data from outside is read as JSON only.
class YLArchiveHelper
{
public:
    YLArchiveHelper() = delete;

    // Archive data of the layer: the header with the layer as its root, or with dependencies the root
    // {"layers": [layer], "symbols": {symbolID: master}}. Nothing without a layer, or when dependencies
    // are asked for without a document.
    static std::optional<QByteArray> archiveDataFromSketchObject(const std::shared_ptr<MSLayer>& object,
                                                                 const YLArchiveOptions* options = nullptr);
    // The layer or the {"layers", "symbols"} dictionary the host reads from archive data; nothing for data
    // that is not a JSON archive the host accepts (the reason is logged).
    static YLHostUnarchivedObject sketchObjectFromArchiveData(const QByteArray& data);
    // The host's archive header with the given JSON object as its root; nothing when the data is not a
    // JSON object.
    static std::optional<QByteArray> wrapArchiveDataInHeader(const QByteArray& rootData);
    // The archive dictionary of a frozen layer (object ids kept).
    static QJsonObject immutableModelObjectToDictionary(const MSImmutableLayer* object);
};
