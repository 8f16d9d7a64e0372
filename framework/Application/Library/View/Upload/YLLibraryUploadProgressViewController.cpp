/*
 * Shows how far an upload has come as three labelled rows and one ring for the weighted total.
 * viewDidLoad builds the widgets, and updateLocalizedString then fills in the row titles, which
 * act as format strings for later reports. Each report enters through updateView, which stores
 * that channel's weighted part, redraws its row through showRow and sets the big ring to the sum
 * of the three parts. The titles must be loaded before the first report, because showRow formats
 * its text from them.
 */
#include "Application/Library/View/Upload/YLLibraryUploadProgressViewController.h"

#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/UIComponent/YLProgressView.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLibraryUploadProgressViewController::YLLibraryUploadProgressViewController(QWidget* parent)
    : YLLibraryUploadDialog(parent)
{
}

YLLibraryUploadProgressViewController::~YLLibraryUploadProgressViewController() = default;

// Weights one channel's percent so that the three full parts add up to 100. With the file at 100,
// the parse at 50 and info at 0, the total is 50 + 10 + 0 = 60.
double YLLibraryUploadProgressViewController::share(const QString& type, int percent)
{
    if (type == u"file"_s)
        return 0.5 * percent;
    if (type == u"parse"_s)
        return 0.2 * percent;
    if (type == u"info"_s)
        return 0.3 * percent;
    // An unknown channel adds nothing to the total.
    return 0;
}

YLLibraryUploadProgressViewController::Row YLLibraryUploadProgressViewController::makeRow(const QString& name, int y)
{
    // The row holds guarded pointers, so returning it by value copies the pointers and not the
    // widgets.
    Row row;
    row.box = YLPageKit::box(this, name + u"BoxView"_s, QRect(150, y, 230, 24));
    row.text = YLPageKit::label(row.box, name + u"TextView"_s, QRect(28, 0, 200, 24), Qt::AlignLeft | Qt::AlignVCenter);
    row.text->setWordWrap(false);
    row.done = YLPageKit::label(row.box, name + u"DoneView"_s, QRect(0, 2, 20, 20));
    row.done->setText(u"✓"_s);
    row.done->hide();
    // The plain bar stands in for a channel that has not reported yet; showRow swaps it for the
    // ring.
    row.wait = new QProgressBar(row.box);
    row.wait->setObjectName(name + u"WaitView"_s);
    row.wait->setGeometry(2, 6, 16, 12);
    row.wait->setTextVisible(false);
    row.wait->setRange(0, 100);
    row.wait->setValue(0);
    row.ring = new YLProgressView(row.box);
    row.ring->setObjectName(name + u"ProgressView"_s);
    // Growing the bar's 16 by 12 frame by 2 at the top and bottom gives the ring a 16 by 16 square
    // at (2, 4).
    row.ring->setGeometry(row.wait->geometry().adjusted(0, -2, 0, 2));
    row.ring->setShowText(false);
    row.ring->setLineWidth(2);
    row.ring->setProgress(0);
    row.ring->hide();
    return row;
}

void YLLibraryUploadProgressViewController::viewDidLoad()
{
    setObjectName(u"YLLibraryUploadProgressViewController"_s);
    setFixedSize(400, 220);
    m_progressBoxView = YLPageKit::box(this, u"progressBoxView"_s, QRect(36, 40, 80, 80));
    m_progressView = new YLProgressView(m_progressBoxView);
    m_progressView->setObjectName(u"progressView"_s);
    m_progressView->setGeometry(0, 0, 80, 80);
    m_progressView->setShowText(true);
    m_progressView->setFontSize(18);
    m_progressView->setLineWidth(8);
    m_progressView->setProgress(0);
    m_totalProgressTitleView =
        YLPageKit::label(this, u"totalProgressTitleView"_s, QRect(16, 128, 120, 22), Qt::AlignCenter);
    m_uploadFile = makeRow(u"uploadFile"_s, 40);
    m_parseInfo = makeRow(u"parseInfo"_s, 70);
    m_uploadInfo = makeRow(u"uploadInfo"_s, 100);
    m_cancelUploadBtnView = new QPushButton(this);
    m_cancelUploadBtnView->setObjectName(u"cancelUploadBtnView"_s);
    m_cancelUploadBtnView->setGeometry(150, 166, 100, 32);
    connect(m_cancelUploadBtnView, &QPushButton::clicked, this, &YLLibraryUploadProgressViewController::cancelUpload);
    // The base class runs last, when every widget of this page already exists.
    YLViewController::viewDidLoad();
}

void YLLibraryUploadProgressViewController::updateLocalizedString()
{
    // Before viewDidLoad there are no widgets to fill, and the row pointers below are used without
    // further checks.
    if (!m_totalProgressTitleView)
        return;
    m_uploadFile.title = YLI18n::localizedString(u"library_view_dialog_progress_file_title"_s);
    m_parseInfo.title = YLI18n::localizedString(u"library_view_dialog_progress_parse_title"_s);
    m_uploadInfo.title = YLI18n::localizedString(u"library_view_dialog_progress_asset_title"_s);
    for (Row* row : {&m_uploadFile, &m_parseInfo, &m_uploadInfo}) {
        // Each arg call fills the lowest-numbered marker left, so the number goes in first and the
        // percent sign second. The sign is passed as an argument, which keeps it out of the
        // translated text.
        row->text->setText(row->title.arg(0).arg(u"%"_s));
        if (YLI18n::language() == I18N_LANG_EN_US)
            YLPageKit::setX(row->box, row->box->x() - 20);
    }
    m_totalProgressTitleView->setText(YLI18n::localizedString(u"library_view_dialog_progress_total_title"_s));
    m_cancelUploadBtnView->setText(YLI18n::localizedString(u"library_view_dialog_progress_button_cancel"_s));
}

void YLLibraryUploadProgressViewController::showRow(Row& row, int percent)
{
    // The title itself stays untouched, so every report formats it afresh.
    row.text->setText(row.title.arg(percent).arg(u"%"_s));
    row.ring->updateProgrss(percent);
    row.ring->show();
    row.wait->hide();
    // At exactly 100 the check mark takes the ring's place; 99 still shows the ring.
    if (percent == 100) {
        row.done->show();
        row.ring->hide();
    }
}

void YLLibraryUploadProgressViewController::updateView(const QString&, const QVariant& param)
{
    const QVariantMap values = param.toMap();
    const QString type = values.value(u"type"_s).toString();
    // The fraction is cut off, not rounded: 99.9 becomes 99, so a row is not marked done early. A
    // missing or non-numeric value counts as 0.
    const int percent = int(values.value(u"value"_s).toDouble());
    if (type == u"file"_s) {
        m_uploadFileProgress = share(type, percent);
        showRow(m_uploadFile, percent);
    } else if (type == u"parse"_s) {
        m_parseInfoProgress = share(type, percent);
        showRow(m_parseInfo, percent);
    } else if (type == u"info"_s) {
        m_uploadInfoProgress = share(type, percent);
        showRow(m_uploadInfo, percent);
    }
    // Runs for an unknown type too; the stored parts are then unchanged and the ring gets the same
    // total again.
    m_progressView->updateProgrss(totalProgress());
}

void YLLibraryUploadProgressViewController::cancelUpload()
{
    // The class name is needed here: an unqualified call would find this method again and recurse
    // without end.
    YLLibraryUploadDialog::cancelUpload();
}
