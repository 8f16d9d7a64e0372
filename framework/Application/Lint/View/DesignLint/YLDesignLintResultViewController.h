#pragma once

#include "Application/Lint/Model/YLLintResultLayerNode.h"
#include "Application/Lint/View/DesignLint/YLDesignLintResultTreeView.h"
#include "YLCore/YLViewController.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <memory>

class QLabel;
class QPushButton;

// "/design/lint/result": the lint step's results by layer. From here the user opens a layer's
// detail, writes a text report to the Downloads folder, uploads anyway or goes back to the step.
class YLDesignLintResultViewController final : public YLViewController, public YLDesignLintResultTreeViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignLintResultViewController)

public:
    explicit YLDesignLintResultViewController(QWidget* parent = nullptr);
    ~YLDesignLintResultViewController() override;

    void updateLocalizedString() override;

    // Opens the detail dialog of a layer with errors.
    void openLayerDetail(const std::shared_ptr<YLLintResultLayerNode>& node) override;
    void backDesignHome();
    // Writes the report and shows it in the file viewer; a failed write is told, not shown.
    void downloadLintResult();
    void continueDesignUpload();
    // The report of the host's current document.
    QString buildLintResultText() const;

    const QList<std::shared_ptr<YLLintResultLayerNode>>& layerResults() const { return m_layerResults; }
    const QDateTime& lintDoneDate() const { return m_lintDoneDate; }
    YLDesignLintResultTreeView* treeView() const { return m_treeView; }

protected:
    void viewDidLoad() override;

private:
    // The upload hand-over as this page received it.
    YLRouteParams designUploadParams() const;

    QList<std::shared_ptr<YLLintResultLayerNode>> m_layerResults;
    QDateTime m_lintDoneDate;
    QPointer<YLDesignLintResultTreeView> m_treeView;
    QPointer<QLabel> m_titleTextView;
    QPointer<QLabel> m_tipsTextView;
    QPointer<QWidget> m_lintResultBoxView;
    QPointer<QPushButton> m_backBtnView;
    QPointer<QPushButton> m_downloadBtnView;
    QPointer<QPushButton> m_continueBtnView;
};
