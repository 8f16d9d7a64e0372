#pragma once

#include "Application/Lint/ViewModel/YLLintCheckFlow.h"
#include "Application/Lint/ViewModel/YLLintCheckFlowDelegate.h"
#include "YLCore/UIComponent/YLProgressView.h"
#include "YLCore/YLViewController.h"

#include <QPointer>
#include <memory>

class QLabel;
class QPushButton;
class YLLintMainViewModel;

// The dialog that runs one check of the selection against the stored reference libraries, shows its
// progress, hands the results to the window's view model and moves the page below to them. Closing
// it, closing the window, or losing the view model (cache clearing, another user) cancels the check.
class YLLintCheckProgressViewController final : public YLViewController, public YLLintCheckFlowDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintCheckProgressViewController)

public:
    explicit YLLintCheckProgressViewController(QWidget* parent = nullptr);
    ~YLLintCheckProgressViewController() override;

    void startLintFlow();
    void cancelLintFlow();
    void cancelCheckDesignSpec();

    void lintFlowProgress(const QString& key, int progress) override;
    void lintFlowError(const QString& channel, const QString& message) override;
    void lintFlowCancel(const QString& message) override;
    void lintFlowDone() override;

    YLLintCheckFlow* lintFlow() const { return m_lintFlow.get(); }
    YLProgressView* progressView() const { return m_progressView; }

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Stops the check for good and closes the dialog: whatever it was for has gone.
    void abandon();

    QPointer<YLLintMainViewModel> m_viewModel;
    bool m_hadViewModel = false;
    std::unique_ptr<YLLintCheckFlow> m_lintFlow;
    QPointer<QWidget> m_progressBoxView;
    QPointer<QLabel> m_progressTitleView;
    QPointer<QLabel> m_lintTipsView;
    QPointer<QPushButton> m_cancelBtnView;
    QPointer<YLProgressView> m_progressView;
    bool m_closed = false;
};
