/*
 * Edits the description of the selected group, with a length counter, and saves it through the
 * asset service. The text field's change signal runs validGroupDesc, which sets the counter, the
 * error and the OK button together; confirm runs it once more before sending. After a successful
 * reply the new text is written into the selected group's record and the page redraws its list.
 */
#include "Application/Asset/View/Dialog/YLAssetModifyGroupDescViewController.h"

#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "YLCore/YLI18n.h"

#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

YLAssetModifyGroupDescViewController::YLAssetModifyGroupDescViewController(QWidget* parent)
    : YLAssetDialogViewController(parent)
{
}

YLAssetModifyGroupDescViewController::~YLAssetModifyGroupDescViewController() = default;

void YLAssetModifyGroupDescViewController::viewDidLoad()
{
    buildFrame(u"YLAssetModifyGroupDescViewController"_s, QSize(400, 280));
    const YLAssetHomeViewModel* model = homeViewModel();
    // Without a view model or a selected group the dialog starts with an empty text, and confirm
    // then sends nothing.
    m_oldDesc = model && model->selectedGroup() ? model->selectedGroup()->data.value(u"desc"_s).toString() : QString();
    m_descInputView = new QPlainTextEdit(this);
    m_descInputView->setObjectName(u"descInputView"_s);
    m_descInputView->setGeometry(20, 56, 360, 120);
    m_errorTipsView = errorLabel(u"errorTipsView"_s, QRect(20, 180, 280, 20));
    m_lengthTipsView = new QLabel(this);
    m_lengthTipsView->setObjectName(u"lengthTipsView"_s);
    m_lengthTipsView->setTextFormat(Qt::PlainText);
    m_lengthTipsView->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lengthTipsView->setGeometry(300, 180, 80, 20);
    // validGroupDesc writes to the error and length labels, so both exist before the signal is
    // connected.
    connect(m_descInputView, &QPlainTextEdit::textChanged, this, [this] { validGroupDesc(); });
    YLAssetDialogViewController::viewDidLoad();
    // Setting the text fires textChanged and so runs validGroupDesc. The lines after it set the
    // opening state once more: no error, the length of the stored text, and OK off until the user
    // edits.
    m_descInputView->setPlainText(m_oldDesc);
    m_errorTipsView->hide();
    m_lengthTipsView->setText(u"%1/%2"_s.arg(m_oldDesc.size()).arg(YLAssetTreeEditing::DescLimit));
    m_okBtnView->setEnabled(false);
    m_descInputView->setFocus();
}

void YLAssetModifyGroupDescViewController::updateLocalizedString()
{
    m_titleView->setText(YLI18n::localizedString(u"asset_view_dialog_modify_group_desc_title"_s));
    m_descInputView->setPlaceholderText(YLI18n::localizedString(u"asset_view_dialog_modify_group_desc_placeholder"_s));
}

std::optional<QString> YLAssetModifyGroupDescViewController::validGroupDesc()
{
    // Off first, so that each early return below leaves OK disabled; it comes back on at the end
    // alone.
    m_okBtnView->setEnabled(false);
    const QString desc = m_descInputView->toPlainText().trimmed();
    // The count is of the trimmed text, in UTF-16 units: two spaces, abc and one more space count
    // as 3. Exactly DescLimit units still pass.
    m_lengthTipsView->setText(u"%1/%2"_s.arg(desc.size()).arg(YLAssetTreeEditing::DescLimit));
    QPalette palette = m_lengthTipsView->palette();
    if (desc.size() > YLAssetTreeEditing::DescLimit) {
        palette.setColor(QPalette::WindowText, Qt::red);
        m_lengthTipsView->setPalette(palette);
        m_errorTipsView->setText(YLI18n::localizedString(u"asset_view_dialog_modify_group_desc_error_limit"_s));
        m_errorTipsView->show();
        return std::nullopt;
    }
    // The palette keeps the red of an earlier overlong text, so the normal colour has to be put
    // back here.
    palette.setColor(QPalette::WindowText, this->palette().color(QPalette::PlaceholderText));
    m_lengthTipsView->setPalette(palette);
    m_errorTipsView->clear();
    m_errorTipsView->hide();
    // An unchanged text is no error but gives nothing to save. An empty text is accepted when the
    // old one was not empty, which clears the description.
    if (desc == m_oldDesc)
        return std::nullopt;
    m_okBtnView->setEnabled(true);
    return desc;
}

void YLAssetModifyGroupDescViewController::confirm()
{
    YLAssetHomeViewModel& model = *homeViewModel();
    if (!validGroupDesc() || !model.selectedGroup())
        return;
    const QVariantMap record = model.selectedGroup()->data;
    QVariantMap params = YLAssetTreeEditing::baseParams(model);
    params.insert(u"collectionID"_s, record.value(u"_id"_s));
    // The name goes along unchanged, as the rename dialog uses the same updateGroup call and in
    // turn sends the current description.
    params.insert(u"name"_s, record.value(u"name"_s));
    params.insert(u"desc"_s, m_descInputView->toPlainText());
    setSending(true);
    api()->updateGroup(
        params, this,
        [this, record, desc = m_descInputView->toPlainText()](const QJsonValue& reply) {
            setSending(false);
            if (!YLReplyEnvelope(reply).isSuccess()) {
                toast(YLI18n::localizedString(u"asset_tips_no_auth"_s));
                return;
            }
            YLAssetHomeViewModel& model = *homeViewModel();
            if (model.selectedGroup()) {
                QVariantMap changed = record;
                changed.insert(u"desc"_s, desc);
                model.selectedGroup()->data = changed;
            }
            tellPage(ASSET_UPDATE_VIEW_HOME_LIST);
            close();
        },
        [this](const YLError&) {
            setSending(false);
            toast(YLI18n::localizedString(u"common_http_error_request_desc"_s));
        });
}
