#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowDataCopyDelegate.h"
#include "YLCore/YLWeakDelegate.h"

#include "model/MSDocument.h"

#include <QPointer>

#include <memory>

class MSLayer;
struct YLDesignUploadData;
struct YLDesignUploadParam;

// A copy step that builds a new document in memory with the chosen artboards, each in a copy of its page
// that keeps the page's id; it reports nothing and calls nothing back. No run creates it.
class YLDesignUploadFlowDataCopy
{
public:
    YLDesignUploadFlowDataCopy(MSDocument* document, std::shared_ptr<YLDesignUploadData> data,
                               std::shared_ptr<YLDesignUploadParam> param);
    ~YLDesignUploadFlowDataCopy();
    YLDesignUploadFlowDataCopy(const YLDesignUploadFlowDataCopy&) = delete;
    YLDesignUploadFlowDataCopy& operator=(const YLDesignUploadFlowDataCopy&) = delete;

    void setDelegate(YLDesignUploadFlowDataCopyDelegate* delegate) { m_delegate.set(delegate); }

    void copyArtboards();
    // Leaves the copied artboard as it is.
    void fixCopyArtboardData(const std::shared_ptr<MSLayer>& artboard);
    void fixCopyArtboardSymbolInstance(const std::shared_ptr<MSLayer>& artboard);

    // The document built by copyArtboards(), or nothing.
    MSDocument* copyDocument() const { return m_copy.get(); }

private:
    QPointer<MSDocument> m_document;
    std::shared_ptr<YLDesignUploadData> m_data;
    std::shared_ptr<YLDesignUploadParam> m_param;
    YLWeakDelegate<YLDesignUploadFlowDataCopyDelegate> m_delegate;
    std::unique_ptr<MSDocument> m_copy;
};
