/*
 * Builds the result page in code, takes the layer results from the route's parameters and shows
 * them in a tree whose row clicks come back through openLayerDetail. The results and the time
 * noted in viewDidLoad stay in members, and the report is later built from them. Both ways off the
 * page, back and on to the upload, pass on the hand-over this page was given.
 */
#include "Application/Lint/View/DesignLint/YLDesignLintResultViewController.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Lint/ViewModel/YLDesignLintReport.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLFileViewer.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignLintResultViewController::YLDesignLintResultViewController(QWidget* parent) : YLViewController(parent)
{
    setObjectName(u"YLDesignLintResultViewController"_s);
}

YLDesignLintResultViewController::~YLDesignLintResultViewController() = default;

void YLDesignLintResultViewController::viewDidLoad()
{
    resize(300, 473);
    m_titleTextView =
        YLPageKit::label(this, u"titleTextView"_s, QRect(16, 14, 268, 24), Qt::AlignLeft | Qt::AlignVCenter, 15);
    m_tipsTextView = YLPageKit::label(this, u"tipsTextView"_s, QRect(16, 40, 268, 34), Qt::AlignLeft | Qt::AlignTop);
    m_tipsTextView->setWordWrap(true);
    m_lintResultBoxView = YLPageKit::box(this, u"lintResultBoxView"_s, QRect(8, 80, 284, 330));
    m_backBtnView = YLPageKit::linkButton(this, u"backBtnView"_s, QRect(8, 424, 60, 32));
    m_downloadBtnView = YLPageKit::linkButton(this, u"downloadBtnView"_s, QRect(70, 424, 100, 32));
    m_continueBtnView = YLPageKit::primaryButton(this, u"continueBtnView"_s, QRect(176, 424, 112, 32));
    connect(m_backBtnView, &QPushButton::clicked, this, &YLDesignLintResultViewController::backDesignHome);
    connect(m_downloadBtnView, &QPushButton::clicked, this, &YLDesignLintResultViewController::downloadLintResult);
    connect(m_continueBtnView, &QPushButton::clicked, this, &YLDesignLintResultViewController::continueDesignUpload);
    YLViewController::viewDidLoad();

    // Without route parameters, or with a value of another type under the key, the list stays
    // empty. The sender must therefore store exactly this list type.
    if (viewRouterParams())
        m_layerResults =
            viewRouterParams()->value(u"layerResults"_s).value<QList<std::shared_ptr<YLLintResultLayerNode>>>();
    // Taken once on loading, not on download, so repeated downloads pass the same time to the file
    // path and to the text.
    m_lintDoneDate = QDateTime::currentDateTime();
    m_treeView = new YLDesignLintResultTreeView(QRect(QPoint(0, 0), m_lintResultBoxView->size()), m_lintResultBoxView);
    m_treeView->setDelegate(this);
    m_treeView->updateData(m_layerResults);
    m_treeView->show();
}

void YLDesignLintResultViewController::updateLocalizedString()
{
    // The title is the first label viewDidLoad makes, so its absence means there is nothing to
    // fill yet.
    if (!m_titleTextView)
        return;
    m_titleTextView->setText(YLI18n::localizedString(u"design_lint_view_result_title"_s));
    m_tipsTextView->setText(YLI18n::localizedString(u"design_lint_view_result_tips"_s));
    m_backBtnView->setText(YLI18n::localizedString(u"design_lint_view_button_back"_s));
    m_downloadBtnView->setText(YLI18n::localizedString(u"design_lint_view_result_button_download"_s));
    m_continueBtnView->setText(YLI18n::localizedString(u"design_lint_view_result_button_continue"_s));
}

YLRouteParams YLDesignLintResultViewController::designUploadParams() const
{
    const QVariant params = viewRouterParams() ? viewRouterParams()->value(u"designUploadParams"_s) : QVariant();
    // A missing hand-over is passed on as no parameters at all, not as an empty map.
    if (!params.isValid())
        return std::nullopt;
    return params.toMap();
}

void YLDesignLintResultViewController::openLayerDetail(const std::shared_ptr<YLLintResultLayerNode>& node)
{
    // A null node or a layer with no errors opens nothing; one error is enough for the dialog.
    if (node && node->errorCount > 0)
        openDialog(u"YLDesignLintView"_s, u"YLDesignLintResultDetailViewController"_s, QVariant::fromValue(node));
}

void YLDesignLintResultViewController::backDesignHome()
{
    navigatorByPath(u"/design/lint/main"_s, designUploadParams());
}

void YLDesignLintResultViewController::continueDesignUpload()
{
    navigatorByPath(u"/design/upload/progress"_s, designUploadParams());
}

QString YLDesignLintResultViewController::buildLintResultText() const
{
    // The document is asked for on each call, while the results and the time are those kept since
    // loading.
    return YLDesignLintReport::buildLintResultText(YLCommonUtils::getSelectedDocument(), m_layerResults,
                                                   m_lintDoneDate);
}

void YLDesignLintResultViewController::downloadLintResult()
{
    const QString path = YLDesignLintReport::filePath(m_lintDoneDate);
    const YLResult<void> written = YLDesignLintReport::writeReport(path, buildLintResultText());
    // On failure the user gets the path and the log also gets the reason. The return keeps the
    // file viewer from being asked to select a file that was not written.
    if (!written) {
        YL_LOG(u"lint report not written to %1: %2"_s.arg(path, written.error().message));
        errorMsg(YLI18n::localizedString(u"design_lint_tips_report_failed"_s).arg(path));
        return;
    }
    YLFileViewer::instance().selectFile(path, QString());
}
