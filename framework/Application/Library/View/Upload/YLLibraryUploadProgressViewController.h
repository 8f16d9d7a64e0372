#pragma once

#include "Application/Library/View/Upload/YLLibraryUploadDialog.h"
#include "YLCore/UIComponent/YLProgressView.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// The upload's progress: a row each for the file, the parse and the resource lists, and the total.
class YLLibraryUploadProgressViewController final : public YLLibraryUploadDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryUploadProgressViewController)

public:
    // Each channel's part of the whole: file 50 %, parse 20 %, resource lists 30 %.
    static double share(const QString& type, int percent);

    explicit YLLibraryUploadProgressViewController(QWidget* parent = nullptr);
    ~YLLibraryUploadProgressViewController() override;

    void updateLocalizedString() override;
    // {"type": channel, "value": percent}; the key is not read.
    void updateView(const QString& key, const QVariant& param) override;
    void cancelUpload();

    double totalProgress() const { return m_uploadFileProgress + m_parseInfoProgress + m_uploadInfoProgress; }
    YLProgressView* progressView() const { return m_progressView; }

protected:
    void viewDidLoad() override;

private:
    struct Row
    {
        QPointer<QWidget> box;
        QPointer<QLabel> text;
        QPointer<QLabel> done;
        QPointer<QProgressBar> wait;
        QPointer<YLProgressView> ring;
        QString title;
    };
    Row makeRow(const QString& name, int y);
    static void showRow(Row& row, int percent);

    QPointer<QWidget> m_progressBoxView;
    QPointer<QLabel> m_totalProgressTitleView;
    QPointer<QPushButton> m_cancelUploadBtnView;
    QPointer<YLProgressView> m_progressView;
    Row m_uploadFile;
    Row m_parseInfo;
    Row m_uploadInfo;
    double m_uploadFileProgress = 0;
    double m_parseInfoProgress = 0;
    double m_uploadInfoProgress = 0;
};
