#pragma once

#include "YLCore/UIComponent/YLProgressView.h"
#include "YLCore/YLViewController.h"

#include <QPointer>
#include <QTimer>

class QLabel;
class YLDesignUploadProgressViewModel;
class YLKitBox;

// "/design/upload/progress": the ring, the step texts and a changing tip while the run works. It
// owns the view model and with it the run; leaving the page or closing the window cancels the run.
class YLDesignUploadProgressViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignUploadProgressViewController)

public:
    explicit YLDesignUploadProgressViewController(QWidget* parent = nullptr);
    ~YLDesignUploadProgressViewController() override;

    void updateView(const QString& key, const QVariant& param) override;
    // The page's own cancel, and a question dialog's.
    void cancelUploadFlow();
    Q_INVOKABLE void cancelUpload(const QString& key);
    // A question dialog's answer.
    Q_INVOKABLE void continueUpload(const QString& key, const QVariant& param);

    YLDesignUploadProgressViewModel* viewModel() const { return m_viewModel; }
    YLProgressView* progressView() const { return m_progressView; }
    const QTimer& tipTimer() const { return m_timer; }
    // Shows the next tip text.
    void showAbstractText();

protected:
    void viewDidLoad() override;
    void hideEvent(QHideEvent* event) override;

private:
    void viewWillDisappear();

    QPointer<YLKitBox> m_progressBox;
    QPointer<QLabel> m_progressTipsView;
    QPointer<QLabel> m_waitTipsView;
    QPointer<QLabel> m_abstractTextView;
    QPointer<YLProgressView> m_progressView;
    QTimer m_timer;
    YLDesignUploadProgressViewModel* m_viewModel = nullptr; // child
};
