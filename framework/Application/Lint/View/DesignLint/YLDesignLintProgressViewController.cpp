/*
 * Runs a lint check while its page is shown and picks the next page from the outcome. viewDidLoad
 * queues startLintFlow, which takes the artboards from the route parameters and the library ids
 * from YLDesignCache and hands them to a YLLintCheckFlow; the flow reports back through the
 * lintFlow methods. They share m_left, which is set when the page is cancelled, hidden, finished
 * or destroyed. From then on reports no longer change the page and no new check starts; the flag
 * is never reset.
 */
#include "Application/Lint/View/DesignLint/YLDesignLintProgressViewController.h"

#include "Application/Common/YLLog.h"
#include "Application/Design/Model/YLDesignCache.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignLintProgressViewController::YLDesignLintProgressViewController(QWidget* parent) : YLViewController(parent)
{
    setObjectName(u"YLDesignLintProgressViewController"_s);
}

YLDesignLintProgressViewController::~YLDesignLintProgressViewController()
{
    // Set before the cancel, so that a report made while the flow stops finds the flag and leaves
    // the dying page alone.
    m_left = true;
    cancelLintFlow();
}

void YLDesignLintProgressViewController::viewDidLoad()
{
    resize(300, 473);
    m_progressBoxView = YLPageKit::box(this, u"progressBoxView"_s, QRect(118, 150, 64, 64));
    m_progressTextView = YLPageKit::label(this, u"progressTextView"_s, QRect(0, 230, 300, 22), Qt::AlignCenter, 14);
    m_lintTipsTextView = YLPageKit::label(this, u"lintTipsTextView"_s, QRect(20, 256, 260, 36), Qt::AlignCenter);
    m_lintTipsTextView->setWordWrap(true);
    m_cancelBtnView = YLPageKit::linkButton(this, u"cancelBtnView"_s, QRect(100, 410, 100, 28));
    connect(m_cancelBtnView, &QPushButton::clicked, this, &YLDesignLintProgressViewController::cancelDesignLint);
    YLViewController::viewDidLoad();

    // The panel is watched because it is the window that gets hidden, not this page. Without a
    // window or panel the check simply runs without that watch.
    if (YLAppWindow* shownIn = window())
        if (YLPanel* panel = shownIn->window())
            panel->installEventFilter(this);

    m_progressView = new YLProgressView(m_progressBoxView);
    m_progressView->setObjectName(u"progressView"_s);
    m_progressView->setGeometry(0, 0, 64, 64);
    m_progressView->setShowText(true);
    m_progressView->setFontSize(14);
    m_progressView->setProgress(0);
    m_progressView->setLineWidth(5);
    // Started once the page is installed, so that a check that ends at once can still move it on.
    QMetaObject::invokeMethod(this, &YLDesignLintProgressViewController::startLintFlow, Qt::QueuedConnection);
}

void YLDesignLintProgressViewController::updateLocalizedString()
{
    if (!m_progressTextView)
        return;
    m_progressTextView->setText(YLI18n::localizedString(u"lint_view_progress_title"_s));
    m_lintTipsTextView->setText(YLI18n::localizedString(u"lint_view_progress_tips"_s));
    m_cancelBtnView->setText(YLI18n::localizedString(u"common_view_btn_cancel"_s));
}

bool YLDesignLintProgressViewController::eventFilter(QObject* watched, QEvent* event)
{
    // A hidden window's check has no one to report to.
    if (event->type() == QEvent::Hide && window() && watched == window()->window()) {
        m_left = true;
        cancelLintFlow();
    }
    // The filter only observes: the hide event still goes on to the base class.
    return YLViewController::eventFilter(watched, event);
}

void YLDesignLintProgressViewController::startLintFlow()
{
    // The queued call can arrive after the page was cancelled or hidden.
    if (m_left)
        return;
    // Stops an earlier run before its flow is replaced, and so destroyed, below.
    cancelLintFlow();
    QStringList libIDs;
    for (const QJsonValue& lib : YLDesignCache::referLibs())
        libIDs.append(lib.toObject().value(u"_id"_s).toString());
    // Without a hand-over this is an empty list, and the flow is started all the same.
    const QStringList artboards = handOver().value_or(QVariantMap()).value(u"artboards"_s).toStringList();
    m_lintFlow = std::make_unique<YLLintCheckFlow>(request());
    // Set before the start, so that reports made during it arrive here too.
    m_lintFlow->setDelegate(this);
    m_lintFlow->startLintFlow(artboards, libIDs);
}

void YLDesignLintProgressViewController::cancelLintFlow()
{
    if (m_lintFlow)
        m_lintFlow->cancelLintFlow();
}

void YLDesignLintProgressViewController::cancelDesignLint()
{
    m_left = true;
    cancelLintFlow();
    navigatorByPath(u"/design/lint/main"_s, handOver());
}

void YLDesignLintProgressViewController::lintFlowProgress(const QString& key, int progress)
{
    YL_LOG(u"progress %1: %2"_s.arg(key).arg(progress));
    if (m_left || !m_progressView)
        return;
    // Two stages share one bar: the library stage fills the first tenth and the check the rest. A
    // progress of 50 shows as 5 in the first and as 50 * 0.9 + 10 = 55 in the second. Other keys
    // leave the bar alone.
    if (key == LINT_CHECK_PROGRESS_LIB)
        m_progressView->updateProgrss(progress * 0.1);
    else if (key == LINT_CHECK_PROGRESS_CHECK)
        m_progressView->updateProgrss(progress * 0.9 + 10);
}

void YLDesignLintProgressViewController::lintFlowError(const QString& channel, const QString& message)
{
    Q_UNUSED(channel);
    Q_UNUSED(message); // the cancellation that follows carries the text
}

void YLDesignLintProgressViewController::lintFlowCancel(const QString& message)
{
    if (!m_left)
        this->message(message);
}

void YLDesignLintProgressViewController::lintFlowDone()
{
    if (m_left || !m_lintFlow)
        return;
    // Set before navigating, so that hiding the window or a late report can't act on a page that
    // is already moving on.
    m_left = true;
    const auto classify = m_lintFlow->classifyResults();
    if (classify.isEmpty()) {
        navigatorByPath(u"/design/upload/progress"_s, handOver());
        return;
    }
    // The result page needs the results as well, so the hand-over is nested under its own key
    // here, with an invalid QVariant when there is none. The direct way to the upload passes it on
    // as it is.
    navigatorByPath(u"/design/lint/result"_s,
                    QVariantMap{{u"layerResults"_s, QVariant::fromValue(m_lintFlow->layerResults())},
                                {u"designUploadParams"_s, handOver() ? QVariant(*handOver()) : QVariant()}});
}
