/*
 * Assembles the chosen artboards in a document read from the bundled empty file, without opening a
 * window or writing to disk. copyArtboards() does all the work in one synchronous pass, and its
 * result is then read through copyDocument(). A failure to read the empty file ends the pass early
 * and leaves the previous result as it was.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowDataCopy.h"

#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLLog.h"
#include "YLCore/YLBundle.h"

#include "app/MSLayerPaster.h"
#include "app/MSPasteboardLayers.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"

#include <QFile>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

YLDesignUploadFlowDataCopy::YLDesignUploadFlowDataCopy(MSDocument* document, std::shared_ptr<YLDesignUploadData> data,
                                                       std::shared_ptr<YLDesignUploadParam> param)
    : m_document(document), m_data(std::move(data)), m_param(std::move(param))
{
}

YLDesignUploadFlowDataCopy::~YLDesignUploadFlowDataCopy() = default;

void YLDesignUploadFlowDataCopy::copyArtboards()
{
    if (!m_document)
        return;
    QFile empty(YLBundle::resourcePath(u"A.sketch"_s));
    if (!empty.open(QIODevice::ReadOnly)) {
        YL_LOG(u"copy document file error: %1"_s.arg(empty.errorString()));
        return;
    }
    m_copy = MSDocument::readFromData(empty.readAll());
    if (!m_copy)
        return;
    MSDocumentData* source = m_document->documentData();
    // Source page id to its copy in the new document.
    QHash<QString, MSPage*> pages;
    for (const QString& id : std::as_const(m_param->artboards)) {
        // An id without a layer, or a layer without a page, is skipped silently, so the copy can
        // hold fewer artboards than were chosen.
        const std::shared_ptr<MSLayer> artboard = source->layerWithID(id);
        const MSPage* page = artboard ? artboard->parentPage() : nullptr;
        if (!page)
            continue;
        // Artboards from pages P1, P2 and P1 again make two page copies: the third finds the first
        // one in the map. The map holds plain pointers and relies on m_copy to keep the pages
        // alive.
        MSPage* pageCopy = pages.value(page->objectID());
        if (!pageCopy) {
            pageCopy = m_copy->documentData()->addPage(page->name()).get();
            pages.insert(page->objectID(), pageCopy);
        }
        const QList<MSLayerPtr> pasted =
            MSLayerPaster::pasteLayers(MSPasteboardLayers::pasteboardLayersWithLayers({artboard}, source), pageCopy);
        for (const MSLayerPtr& copy : pasted) {
            fixCopyArtboardData(copy);
            fixCopyArtboardSymbolInstance(copy);
        }
    }
    YL_LOG(QString::fromUtf8("复制完成后，开始解析流程"));
}

void YLDesignUploadFlowDataCopy::fixCopyArtboardData(const std::shared_ptr<MSLayer>&) {}

void YLDesignUploadFlowDataCopy::fixCopyArtboardSymbolInstance(const std::shared_ptr<MSLayer>&) {}
