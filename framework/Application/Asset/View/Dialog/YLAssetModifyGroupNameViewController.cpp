#include "Application/Asset/View/Dialog/YLAssetModifyGroupNameViewController.h"

#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"
#include "YLCore/YLI18n.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

YLAssetModifyGroupNameViewController::YLAssetModifyGroupNameViewController(QWidget* parent)
    : YLAssetDialogViewController(parent)
{
}

YLAssetModifyGroupNameViewController::~YLAssetModifyGroupNameViewController() = default;

void YLAssetModifyGroupNameViewController::viewDidLoad()
{
    buildFrame(u"YLAssetModifyGroupNameViewController"_s, QSize(400, 190));
    const YLAssetHomeViewModel* model = homeViewModel();
    m_oldName = model && model->selectedGroup ? model->selectedGroup->data.value(u"name"_s).toString() : QString();
    m_nameInputView = new QLineEdit(this);
    m_nameInputView->setObjectName(u"nameInputView"_s);
    m_nameInputView->setGeometry(20, 56, 360, 30);
    m_errorTipsView = errorLabel(u"errorTipsView"_s, QRect(20, 90, 360, 20));
    connect(m_nameInputView, &QLineEdit::textChanged, this, [this] { validGroupName(); });
    connect(m_nameInputView, &QLineEdit::editingFinished, this, [this] { validGroupName(); });
    YLAssetDialogViewController::viewDidLoad();
    m_nameInputView->setText(m_oldName);
    m_errorTipsView->hide();
    m_okBtnView->setEnabled(false);
    m_nameInputView->setFocus();
}

void YLAssetModifyGroupNameViewController::updateLocalizedString()
{
    m_titleView->setText(YLI18n::localizedString(u"asset_view_dialog_modify_group_name_title"_s));
    m_nameInputView->setPlaceholderText(YLI18n::localizedString(u"asset_view_dialog_modify_group_name_placeholder"_s));
}

std::optional<QString> YLAssetModifyGroupNameViewController::validGroupName()
{
    m_okBtnView->setEnabled(false);
    const auto error =
        YLAssetTreeEditing::nameError(m_nameInputView->text(), u"asset_view_dialog_modify_group_name_error_empty"_s,
                                      u"asset_view_dialog_modify_group_name_error_limit"_s);
    if (error) {
        m_errorTipsView->setText(YLI18n::localizedString(*error));
        m_errorTipsView->show();
        return std::nullopt;
    }
    m_errorTipsView->clear();
    m_errorTipsView->hide();
    const QString name = m_nameInputView->text().trimmed();
    if (name == m_oldName)
        return std::nullopt;
    m_okBtnView->setEnabled(true);
    return name;
}

void YLAssetModifyGroupNameViewController::confirm()
{
    YLAssetHomeViewModel& model = *homeViewModel();
    if (!validGroupName() || !model.selectedGroup)
        return;
    QVariantMap params = YLAssetTreeEditing::baseParams(model);
    params.insert(u"collectionID"_s, YLAssetTreeEditing::selectedGroupID(model));
    params.insert(u"name"_s, m_nameInputView->text());
    params.insert(u"desc"_s, model.selectedGroup->data.value(u"desc"_s));
    setSending(true);
    api()->updateGroup(
        params, this,
        [this, name = m_nameInputView->text()](const QJsonValue& reply) {
            setSending(false);
            if (reply.toObject().value(u"code"_s).toInt(-1) != 0) {
                toast(YLI18n::localizedString(u"asset_tips_no_auth"_s));
                return;
            }
            YLAssetHomeViewModel& model = *homeViewModel();
            YLAssetTreeNodePtr node = model.selectedGroup;
            if (node && node->parentID.isEmpty()) {
                // A type node stands for its first group and shares its record.
                if (!node->children.isEmpty()) {
                    node->children.first()->name = name;
                    node->children.first()->data.insert(u"name"_s, name);
                }
                node->data.insert(u"name"_s, name);
            } else if (node) {
                node->name = name;
                node->data.insert(u"name"_s, name);
            }
            tellPage(ASSET_UPDATE_VIEW_HOME_TREE);
            tellPage(ASSET_UPDATE_VIEW_HOME_LIST);
            close();
        },
        [this](const YLError&) {
            setSending(false);
            toast(YLI18n::localizedString(u"common_http_error_request_desc"_s));
        });
}
