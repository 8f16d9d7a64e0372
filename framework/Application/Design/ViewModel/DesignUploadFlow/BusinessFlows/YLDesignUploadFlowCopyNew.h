#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCopyNewDelegate.h"

#include "model/MSDocument.h"
#include "YLCore/YLWeakDelegate.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class MSLayer;
class QThreadPool;
struct YLDesignUploadData;
struct YLDesignUploadParam;

// A copy step that builds the hidden copy artboard by artboard: the framework's empty document is copied
// to "A.sketch" in the temporary folder and opened, then each chosen artboard of the user's document is
// pasted into it through the host's pasteboard, one main-queue task per artboard. No run creates it.
//
// Made with std::make_shared: a pending task keeps the step alive.
class YLDesignUploadFlowCopyNew : public std::enable_shared_from_this<YLDesignUploadFlowCopyNew>
{
public:
    using Callback = std::function<void()>;

    YLDesignUploadFlowCopyNew(std::shared_ptr<YLDesignUploadData> data, std::shared_ptr<YLDesignUploadParam> param);
    ~YLDesignUploadFlowCopyNew();
    YLDesignUploadFlowCopyNew(const YLDesignUploadFlowCopyNew&) = delete;
    YLDesignUploadFlowCopyNew& operator=(const YLDesignUploadFlowCopyNew&) = delete;

    void setDelegate(YLDesignUploadFlowCopyNewDelegate* delegate);

    // The callback runs once, on the main thread, when every chosen artboard is in the copy.
    void copyArtboardToParseDocument(Callback callback);
    // Pastes the artboard at this index of the chosen ones into the copy.
    void copyArtboard(int index);

    MSDocument* parseDocument() const { return m_parseDocument; }
    int total() const { return m_total; }
    int count() const { return m_count; }
    QThreadPool* queue();

private:
    bool isCancelled() const;
    void reportFailure(const QString& descKey, const QString& error);
    void handleOpened(MSDocument* copy, const QString& error);

    std::shared_ptr<YLDesignUploadData> m_data;
    std::shared_ptr<YLDesignUploadParam> m_param;
    YLWeakDelegate<YLDesignUploadFlowCopyNewDelegate> m_delegate;
    std::unique_ptr<QThreadPool> m_queue;
    QPointer<MSDocument> m_parseDocument;
    // The chosen artboards of the user's document, and their pasted copies.
    QList<std::shared_ptr<MSLayer>> m_artboards;
    QList<std::shared_ptr<MSLayer>> m_parseArtboards;
    Callback m_callback;
    int m_total = 0;
    int m_count = 0;
};
