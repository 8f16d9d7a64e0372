#pragma once

#include "Application/Common/YLRequest.h"
#include "Application/Library/ViewModel/LibraryImportFlow/YLLibraryImportParam.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class YLLibraryApi;

// Brings one cloud library into the host: downloads its file next to the downloaded copy, checks that
// it reads as a document, swaps it in, writes the cloud time beside it and switches the library on,
// adding it to the host's list when the list does not hold it yet. Until the swap the old copy, its
// stamp and its host entry stay as they were. One flow serves one import; callbacks run on the main
// thread, and only while the flow lives.
class YLLibraryImportFlow final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryImportFlow)

public:
    // Percent 0 to 100.
    using Progress = std::function<void(int percent)>;
    // A message to show, or none on success.
    using Done = std::function<void(const std::optional<QString>& message)>;

    static inline const QString DownloadError = QStringLiteral("download library file error!");
    static inline const QString AddError = QStringLiteral("add library asset error!");
    static inline const QString EnableError = QStringLiteral("enable library asset error!");

    explicit YLLibraryImportFlow(YLRequest& request, QObject* parent = nullptr);
    ~YLLibraryImportFlow() override;

    // Returns at once; done is called at most once, never after a cancel.
    void importLibrary(const YLLibraryImportParam& param, Progress progress, Done done);
    // Stops the transfer and removes what it left; no callback follows.
    void cancelImportFlow();
    bool isCancel() const { return *m_isCancel; }

    // The file the download is written to before it is swapped in; empty when none is pending.
    QString temporaryFilePath() const { return m_temporaryPath; }

private:
    void downloaded();
    void swapIn(bool isDocument);
    void finish(const std::optional<QString>& message);
    void removeTemporaryFile();

    YLLibraryApi* m_libraryApi; // child
    QThreadPool m_queue;
    YLRequestTask m_downloadTask;
    std::shared_ptr<std::atomic<bool>> m_isCancel;
    bool m_finished = false;
    YLLibraryImportParam m_param;
    QString m_filePath;
    QString m_temporaryPath;
    Progress m_progress;
    Done m_done;
};
