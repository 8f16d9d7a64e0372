/*
 * Asks for confirmation and deletes a library locally, in the cloud, or both. The library's status
 * and edit right decide the form: which text is shown, whether the check box appears and whether
 * OK can be pressed. Confirming removes the local copy first and then either finishes or sends a
 * cloud request whose reply finishes later. Both routes end in finish(), which closes the dialog
 * and tells the caller; cancelling closes it without calling back.
 */
#include "Application/Library/View/Dialog/YLLibraryDeleteDialogViewController.h"

#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Library/Model/YLLibraryHelper.h"
#include "Application/Library/ViewModel/YLLibraryApi.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/UIComponent/YLCheckbox.h"
#include "YLCore/YLI18n.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Height of the check box's row, taken away when it is hidden.
constexpr int CheckboxRow = 50;

} // namespace

YLLibraryDeleteDialogViewController::YLLibraryDeleteDialogViewController(QWidget* parent) : YLViewController(parent) {}

YLLibraryDeleteDialogViewController::~YLLibraryDeleteDialogViewController() = default;

YLCheckbox* YLLibraryDeleteDialogViewController::deleteCloudLibraryView() const
{
    return m_deleteCloudLibraryView;
}

// A library in the host can always be confirmed, and the edit right only decides whether the check
// box is offered. With the import status there is just the cloud copy, so no check box is needed
// and the edit right decides whether OK is enabled.
YLLibraryDeleteDialogViewController::Form YLLibraryDeleteDialogViewController::formFor(const YLLibraryInfo& library)
{
    const bool inHost = library.status != LIBRARY_ITEM_STATUS_IMPORT;
    if (inHost)
        return Form{library.editable, u"library_view_dialog_delete_content"_s, true};
    return Form{false, u"library_view_dialog_delete_cloud"_s, library.editable};
}

void YLLibraryDeleteDialogViewController::viewDidLoad()
{
    setObjectName(u"YLLibraryDeleteDialogViewController"_s);
    // Missing router parameters or a value of another type give a default parameter, whose
    // callback is empty; finish() tests for that.
    m_param = viewRouterParams().value_or(QVariantMap()).value(u"dialogParam"_s).value<YLLibraryDeleteDialogParam>();
    const Form form = formFor(m_param.library);

    setFixedSize(360, 200);
    m_deleteTitleView =
        YLPageKit::label(this, u"deleteTitleView"_s, QRect(20, 18, 320, 24), Qt::AlignLeft | Qt::AlignVCenter, 15);
    m_contentTextView =
        YLPageKit::label(this, u"contentTextView"_s, QRect(20, 50, 320, 48), Qt::AlignLeft | Qt::AlignTop);
    m_deleteCloudLibraryView = new YLCheckbox(this);
    m_deleteCloudLibraryView->setObjectName(u"deleteCloudLibraryView"_s);
    m_deleteCloudLibraryView->setGeometry(20, 108, 320, 24);
    m_cancelBtnView = new QPushButton(this);
    m_cancelBtnView->setObjectName(u"cancelBtnView"_s);
    m_cancelBtnView->setGeometry(170, 152, 80, 30);
    m_okBtnView = YLPageKit::primaryButton(this, u"okBtnView"_s, QRect(260, 152, 80, 30));
    connect(m_okBtnView, &QPushButton::clicked, this, &YLLibraryDeleteDialogViewController::deleteLibrary);
    connect(m_cancelBtnView, &QPushButton::clicked, this, &YLLibraryDeleteDialogViewController::cancelDelete);

    // Without the check box the buttons move up from y 152 to 102 and the height shrinks from 200
    // to 150, so no gap is left.
    if (!form.checkboxShown) {
        m_deleteCloudLibraryView->hide();
        YLPageKit::setY(m_okBtnView, m_okBtnView->y() - CheckboxRow);
        YLPageKit::setY(m_cancelBtnView, m_cancelBtnView->y() - CheckboxRow);
        setFixedSize(360, 200 - CheckboxRow);
    }
    m_okBtnView->setEnabled(form.okEnabled);
    YLViewController::viewDidLoad();
}

void YLLibraryDeleteDialogViewController::updateLocalizedString()
{
    // The labels exist only after viewDidLoad() has created them, so an earlier language update
    // has nothing to do.
    if (!m_deleteTitleView)
        return;
    m_deleteTitleView->setText(YLI18n::localizedString(u"library_view_dialog_delete_title"_s));
    m_contentTextView->setText(YLI18n::localizedString(formFor(m_param.library).contentKey));
    m_deleteCloudLibraryView->setLabel(YLI18n::localizedString(u"library_view_dialog_delete_checkbox"_s));
    m_okBtnView->setText(YLI18n::localizedString(u"common_view_btn_sure"_s));
    m_cancelBtnView->setText(YLI18n::localizedString(u"common_view_btn_cancel"_s));
    if (YLI18n::language() == I18N_LANG_EN_US)
        m_deleteCloudLibraryView->setGeometry(43, m_deleteCloudLibraryView->y(), 275,
                                              m_deleteCloudLibraryView->height());
}

void YLLibraryDeleteDialogViewController::deleteLibrary()
{
    // m_api is set once a cloud deletion has started and is not cleared here, so a second call
    // cannot repeat the deletion.
    if (m_api)
        return;
    const YLLibraryInfo& library = m_param.library;
    const bool inHost = library.status != LIBRARY_ITEM_STATUS_IMPORT;
    if (inHost)
        YLLibraryHelper::deleteLibraryFile(library.name);
    // A hidden check box counts as not ticked. isHidden() reports the explicit hide(), so the test
    // does not depend on whether the dialog itself is on screen. A library with the import status
    // skips this branch and goes to the cloud request.
    if (inHost && !(!m_deleteCloudLibraryView->isHidden() && m_deleteCloudLibraryView->checked())) {
        finish(false, std::nullopt);
        return;
    }
    m_okBtnView->setEnabled(false);
    m_api = new YLLibraryApi(request(), this);
    // Both replies pass true for cloudDeleted, so the callback tells a successful cloud deletion
    // from a failed one by the error.
    m_api->deleteLibrary(
        library.libID, this,
        [this](const QJsonValue& reply) {
            // A refusal of the service is a failure carrying its message.
            finish(true, YLReplyEnvelope(reply).refusal());
        },
        [this](const YLError& error) { finish(true, error); });
}

void YLLibraryDeleteDialogViewController::cancelDelete()
{
    closeDialog(nullptr);
}

void YLLibraryDeleteDialogViewController::finish(bool cloudDeleted, const std::optional<YLError>& error)
{
    // The callback is copied before closing, so calling it does not rely on the dialog's members
    // after closeDialog().
    const auto callback = m_param.callback;
    closeDialog(nullptr);
    if (callback)
        callback(cloudDeleted, error);
}
