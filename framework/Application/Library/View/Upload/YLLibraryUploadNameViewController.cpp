/*
 * Asks for the name of a new library and starts the upload once the name passes the check. The
 * names to compare with are fetched from the opener once, when the view loads. Typing, leaving the
 * field and pressing the upload button all run the same check, which also shows or hides the error
 * line. A valid name is written to the upload parameter and handed on to the progress step.
 */
#include "Application/Library/View/Upload/YLLibraryUploadNameViewController.h"

#include "Application/Library/ViewModel/YLLibraryHomeViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLibraryUploadNameViewController::YLLibraryUploadNameViewController(QWidget* parent) : YLLibraryUploadDialog(parent) {}

YLLibraryUploadNameViewController::~YLLibraryUploadNameViewController() = default;

// The tests run in order and the first failure decides the message. Spaces at the ends are removed
// first, so they neither count towards the limit nor hide a duplicate: " Icons " is judged as
// "Icons". Twenty units pass and 21 fail.
YLLibraryUploadNameViewController::NameCheck
YLLibraryUploadNameViewController::checkLibraryName(const QString& input, const QList<YLLibraryInfo>& libraries)
{
    const QString name = input.trimmed();
    if (name.isEmpty())
        return {{}, u"library_view_dialog_name_error_empty"_s};
    if (name.size() > NameLimit)
        return {{}, u"library_view_dialog_name_error_limit"_s};
    for (const YLLibraryInfo& library : libraries) {
        // The comparison is case-sensitive, so "icons" is accepted beside "Icons".
        if (library.name == name)
            return {{}, u"library_view_dialog_name_error_duplicate"_s};
    }
    return {name, {}};
}

void YLLibraryUploadNameViewController::viewDidLoad()
{
    setObjectName(u"YLLibraryUploadNameViewController"_s);
    setFixedSize(400, 230);
    m_nameTitleView =
        YLPageKit::label(this, u"nameTitleView"_s, QRect(20, 16, 330, 24), Qt::AlignLeft | Qt::AlignVCenter, 15);
    m_closeBtnView = YLPageKit::closeButton(this, u"closeBtnView"_s, QRect(364, 14, 22, 22));
    m_nameTipsView = YLPageKit::label(this, u"nameTipsView"_s, QRect(20, 50, 360, 36), Qt::AlignLeft | Qt::AlignTop);
    m_nameInputView = new QLineEdit(this);
    m_nameInputView->setObjectName(u"nameInputView"_s);
    m_nameInputView->setGeometry(20, 94, 360, 30);
    m_nameErrorTipsView =
        YLPageKit::label(this, u"nameErrorTipsView"_s, QRect(20, 128, 360, 20), Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = m_nameErrorTipsView->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    m_nameErrorTipsView->setPalette(palette);
    m_uploadBtnView = YLPageKit::primaryButton(this, u"uploadBtnView"_s, QRect(140, 170, 120, 32));
    connect(m_uploadBtnView, &QPushButton::clicked, this, &YLLibraryUploadNameViewController::startUpload);
    connect(m_closeBtnView, &QPushButton::clicked, this, &YLLibraryUploadNameViewController::cancelUpload);
    // Checked at every change; the connections end with the input.
    connect(m_nameInputView, &QLineEdit::textEdited, this, [this] { validLibraryName(); });
    // Also checks when Enter is pressed or the field loses the focus, even if nothing was typed.
    connect(m_nameInputView, &QLineEdit::editingFinished, this, [this] { validLibraryName(); });

    m_param = stepParam();
    // Must come before the first check. Without an opener the list stays empty and no name counts
    // as a duplicate.
    if (YLLibraryUploadDialogDelegate* opener = uploadDelegate())
        m_libraries = opener->uploadLibraries();
    YLViewController::viewDidLoad();
    // setText() does not emit textEdited, so the default name is not checked by this line; the
    // explicit call below does that.
    m_nameInputView->setText(m_param.uploadParam ? m_param.uploadParam->fileName : QString());
    m_nameInputView->setFocus();
    // Taking the focus begins an edit, which judges the name shown: a default name that repeats a
    // library shows its error at once.
    validLibraryName();
}

void YLLibraryUploadNameViewController::updateLocalizedString()
{
    if (!m_nameTitleView)
        return;
    m_nameTitleView->setText(YLI18n::localizedString(u"library_view_dialog_name_title"_s));
    m_nameTipsView->setText(YLI18n::localizedString(u"library_view_dialog_name_tips"_s));
    m_nameInputView->setPlaceholderText(YLI18n::localizedString(u"library_view_dialog_name_placeholder"_s));
    m_uploadBtnView->setText(YLI18n::localizedString(u"library_view_dialog_name_button_upload"_s));
}

// Uses the input and error views, so it can run only after viewDidLoad() has created them.
std::optional<QString> YLLibraryUploadNameViewController::validLibraryName()
{
    const NameCheck check = checkLibraryName(m_nameInputView->text(), m_libraries);
    if (!check.errorKey.isEmpty()) {
        m_nameErrorTipsView->setText(YLI18n::localizedString(check.errorKey));
        m_nameErrorTipsView->show();
        return std::nullopt;
    }
    m_nameErrorTipsView->clear();
    m_nameErrorTipsView->hide();
    return check.name;
}

void YLLibraryUploadNameViewController::startUpload()
{
    // Checked again at the click, so an invalid name keeps the dialog open with its error showing.
    const std::optional<QString> name = validLibraryName();
    if (!name || !m_param.uploadParam)
        return;
    // The trimmed name replaces the default one, so the next step receives exactly the text that
    // was checked.
    m_param.uploadParam->fileName = *name;
    nextStep(LIBRARY_UPLOAD_STEP_PROGRESS, m_param);
}

void YLLibraryUploadNameViewController::cancelUpload()
{
    // The qualified call is needed: this method hides the base one, and an unqualified call would
    // recurse without end.
    YLLibraryUploadDialog::cancelUpload();
}
