#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCopyDelegate.h"

#include "Application/Common/YLResult.h"

#include "model/MSDocument.h"
#include "YLCore/YLWeakDelegate.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QThreadPool;
struct YLDesignUploadData;
struct YLDesignUploadParam;

// The copy step of a design upload: makes sure the document's file is current (saving it, through the
// host's save panel when it never was saved), copies it to "A.sketch" in the temporary folder, opens the
// copy hidden, makes its library symbols local, marks every symbol master on hosts before 2025.1.1, and
// collects the chosen artboards of the copy into the run data. Only the file copy runs off the main
// thread, as one operation on the step's queue.
//
// Made with std::make_shared: a pending save, copy or open keeps the step alive.
class YLDesignUploadFlowCopy : public std::enable_shared_from_this<YLDesignUploadFlowCopy>
{
public:
    using Callback = std::function<void()>;
    // Copies a file; a failure carries the system's error number as its code where there is one.
    using FileCopier = std::function<YLResult<void>(const QString& source, const QString& target)>;

    // The name of the full-size rectangle put into every master on older hosts.
    static const QString MarkerName;

    YLDesignUploadFlowCopy(std::shared_ptr<YLDesignUploadData> data, std::shared_ptr<YLDesignUploadParam> param);
    ~YLDesignUploadFlowCopy();
    YLDesignUploadFlowCopy(const YLDesignUploadFlowCopy&) = delete;
    YLDesignUploadFlowCopy& operator=(const YLDesignUploadFlowCopy&) = delete;

    // Not owned; reports stop once a delegate that is a QObject has gone away.
    void setDelegate(YLDesignUploadFlowCopyDelegate* delegate);

    // The step's entry: the callback runs once, on the main thread, when the copy is open and collected.
    void copyDocumentAndOpen(MSDocument* document, Callback callback);
    // After the save panel: goes on when the document was saved.
    void handleCreateSaveDone(MSDocument* document, bool didSave);
    // Goes on from a saved document to the copy.
    void handleSaveDone(MSDocument* document);

    // Takes the copy's artboards for the settings' ids, in that order, with their frames and pages; an id
    // the copy lacks leaves a hole, which the parse refuses.
    void collectArtboards(MSDocument* copy);

    QThreadPool* queue();
    void setFileCopierForTesting(FileCopier copier) { m_fileCopier = std::move(copier); }

    // Copies a file once with its permissions, replacing nothing (the target must not exist); a failure
    // carries the system's error number and leaves no target behind.
    static YLResult<void> copyFile(const QString& source, const QString& target);

private:
    bool isCancelled() const;
    void reportFailure(const QString& desc, const std::optional<QString>& error);
    void handleOpened(MSDocument* copy, bool wasAlreadyOpen, const QString& error);
    // Reads the copied file into a hidden document of this run's own, beside any document open from it.
    void openOwnCopy(const QString& path);

    std::shared_ptr<YLDesignUploadData> m_data;
    std::shared_ptr<YLDesignUploadParam> m_param;
    YLWeakDelegate<YLDesignUploadFlowCopyDelegate> m_delegate;
    QPointer<MSDocument> m_document;
    Callback m_callback;
    std::unique_ptr<QThreadPool> m_queue;
    FileCopier m_fileCopier;
};
