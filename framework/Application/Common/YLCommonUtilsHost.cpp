// Layer tests and document access of YLCommonUtils.
#include "Application/Common/YLCommonUtils.h"

#include "Application/Common/YLSketchVersionHelper.h"
#include "YLCore/YLI18n.h"

#include "app/MSDocumentController.h"
#include "app/MSLayerArray.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The first host release whose artboards are canvas-frame groups and whose layers list their
// children as containedLayers.
// Parsed once: the layer tests ask for every layer of a walk.
const YLSketchVersion kFramesRelease = YLSketchVersionHelper::parseSketchVersionWithString(u"2025.1.1"_s);

bool hasFrames()
{
    return YLSketchVersionHelper::instance().isGreateAndEqual(kFramesRelease);
}

bool isExactly(const MSModelObject* object, const QString& className)
{
    return object && object->className() == className;
}

// A class the host does not have answers false, as looking it up by name would find nothing.
bool isKind(const MSModelObject* object, const QString& className)
{
    return object && MSModelObject::isKnownClass(className) && object->isKindOfClass(className);
}

// The same for a class the host is known to have: the walks test every layer against these.
bool isKindOfHostClass(const MSModelObject* object, const QString& className)
{
    return object && object->isKindOfClass(className);
}

bool isCanvasFrame(const MSModelObject* object)
{
    const auto* group = dynamic_cast<const MSLayerGroup*>(object);
    return group && group->isCanvasFrame();
}

} // namespace

bool YLCommonUtils::isSymbolMaster(const MSModelObject* layer)
{
    return isExactly(layer, u"MSSymbolMaster"_s);
}

bool YLCommonUtils::isSymbolInstance(const MSModelObject* layer)
{
    return isExactly(layer, u"MSSymbolInstance"_s);
}

bool YLCommonUtils::isSlice(const MSModelObject* layer)
{
    return isExactly(layer, u"MSSliceLayer"_s);
}

bool YLCommonUtils::isHotSpot(const MSModelObject* layer)
{
    return isExactly(layer, u"MSHotspotLayer"_s);
}

bool YLCommonUtils::isText(const MSModelObject* layer)
{
    return isExactly(layer, u"MSTextLayer"_s);
}

bool YLCommonUtils::isImmutableTextLayer(const MSModelObject* layer)
{
    return isExactly(layer, u"MSImmutableTextLayer"_s);
}

bool YLCommonUtils::isArtboard(const MSModelObject* layer)
{
    if (!hasFrames())
        return isExactly(layer, u"MSArtboardGroup"_s);
    return isExactly(layer, u"MSLayerGroup"_s) && isCanvasFrame(layer);
}

bool YLCommonUtils::isFrameLayer(const MSModelObject* layer)
{
    return hasFrames() && isExactly(layer, u"MSLayerGroup"_s) && !isCanvasFrame(layer);
}

bool YLCommonUtils::isPageLayer(const MSModelObject* layer)
{
    return isKindOfHostClass(layer, u"MSPage"_s);
}

bool YLCommonUtils::isGroupLayer(const MSModelObject* layer)
{
    return isKindOfHostClass(layer, u"MSLayerGroup"_s);
}

bool YLCommonUtils::isStyledLayer(const MSModelObject* layer)
{
    return isKindOfHostClass(layer, u"MSStyledLayer"_s);
}

bool YLCommonUtils::isShapePathLayer(const MSModelObject* layer)
{
    return isKindOfHostClass(layer, u"MSShapePathLayer"_s);
}

bool YLCommonUtils::layerTypeOf(const MSModelObject* layer, const QString& className)
{
    if (className == u"MSArtboardGroup"_s && hasFrames())
        return isCanvasFrame(layer);
    return isKind(layer, className);
}

bool YLCommonUtils::isExportFormats(const MSModelObject* layer)
{
    const auto* styled = dynamic_cast<const MSLayer*>(layer);
    return styled && styled->exportOptions().hasExportFormats();
}

bool YLCommonUtils::isLayerExported(const MSModelObject* layer)
{
    return isArtboard(layer) || isExportFormats(layer) || isSlice(layer);
}

MSDocument* YLCommonUtils::getSelectedDocument()
{
    MSDocumentController* controller = MSDocumentController::sharedDocumentController();
    if (MSDocument* current = controller->currentDocument())
        return current;
    for (MSDocument* document : controller->orderedDocuments()) {
        if (document && document->inherits("MSDocument"))
            return document;
    }
    return nullptr;
}

QString YLCommonUtils::getDocumentName(MSDocument* document)
{
    if (!document)
        document = getSelectedDocument();
    if (!document)
        return {};
    QString name;
    try {
        // A document never saved has no file, and so no name of its own.
        const QUrl url = document->fileURL();
        if (url.isLocalFile())
            name = QFileInfo(url.toLocalFile()).completeBaseName();
    } catch (const std::exception&) {
        name.clear();
    }
    return name.isEmpty() ? YLI18n::localizedString(u"common_default_filename"_s) : name;
}

int YLCommonUtils::layerArrayCount(const MSLayerArray& layers)
{
    return hasFrames() ? layers.count() : layers.containedLayersCount();
}

QList<std::shared_ptr<MSLayer>> YLCommonUtils::getLayerChildren(const MSLayer* layer)
{
    const auto* group = dynamic_cast<const MSLayerGroup*>(layer);
    if (!group)
        return {};
    return hasFrames() ? group->containedLayers() : group->children();
}

std::shared_ptr<MSSymbolMaster> YLCommonUtils::getMasterFromSymbolInstance(MSDocument* document,
                                                                           const MSSymbolInstance* instance)
{
    if (!instance)
        return nullptr;
    if (std::shared_ptr<MSSymbolMaster> master = instance->symbolMaster())
        return master;
    MSDocumentData* data = document ? document->documentData() : nullptr;
    return data ? data->symbolWithID(instance->symbolID()) : nullptr;
}

std::shared_ptr<MSSymbolMaster> YLCommonUtils::getSymbolMaster(MSDocument* document, const MSLayer* layer)
{
    if (!layer)
        return nullptr;
    // Only an instance can answer for its master; for any other layer, and for an instance whose
    // master is missing, the document is asked by the symbol id.
    if (const auto* instance = dynamic_cast<const MSSymbolInstance*>(layer)) {
        if (std::shared_ptr<MSSymbolMaster> master = instance->symbolMaster())
            return master;
    }
    MSDocumentData* data = document ? document->documentData() : nullptr;
    return data ? data->symbolWithID(layer->json()["symbolID"].toString()) : nullptr;
}
