#pragma once

#include "Application/Lint/ViewModel/YLLintCheckFlow.h"
#include "Application/Lint/ViewModel/YLLintCheckFlowDelegate.h"
#include "YLCore/UIComponent/YLProgressView.h"
#include "YLCore/YLViewController.h"

#include <QPointer>
#include <memory>

class QLabel;
class QPushButton;

// "/design/lint/progress": checks the upload's artboards against the lint step's libraries, then
// goes on to the results, or straight to the upload when nothing is wrong. The hand-over it was
// given travels on unchanged. Leaving the page or hiding the window stops the check.
class YLDesignLintProgressViewController final : public YLViewController, public YLLintCheckFlowDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignLintProgressViewController)

public:
    explicit YLDesignLintProgressViewController(QWidget* parent = nullptr);
    ~YLDesignLintProgressViewController() override;

    void updateLocalizedString() override;

    void startLintFlow();
    void cancelLintFlow();
    // The cancel button: back to the step's main page with the hand-over.
    void cancelDesignLint();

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
    YLRouteParams handOver() const { return viewRouterParams(); }

    std::unique_ptr<YLLintCheckFlow> m_lintFlow;
    QPointer<YLProgressView> m_progressView;
    QPointer<QWidget> m_progressBoxView;
    QPointer<QLabel> m_progressTextView;
    QPointer<QLabel> m_lintTipsTextView;
    QPointer<QPushButton> m_cancelBtnView;
    bool m_left = false; // the page moved on or was abandoned: nothing more reaches it
};
