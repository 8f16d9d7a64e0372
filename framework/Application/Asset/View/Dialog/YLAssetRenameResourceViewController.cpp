#include "Application/Asset/View/Dialog/YLAssetRenameResourceViewController.h"

#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"
#include "YLCore/YLI18n.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

YLAssetRenameResourceViewController::YLAssetRenameResourceViewController(QWidget* parent)
    : YLAssetDialogViewController(parent)
{
}

YLAssetRenameResourceViewController::~YLAssetRenameResourceViewController() = default;

void YLAssetRenameResourceViewController::viewDidLoad()
{
    buildFrame(u"YLAssetRenameResourceViewController"_s, QSize(400, 190));
    m_data = dialogParam().toMap().value(u"data"_s).toMap();
    m_oldName = m_data.value(u"name"_s).toString();
    m_nameInputView = new QLineEdit(this);
    m_nameInputView->setObjectName(u"nameInputView"_s);
    m_nameInputView->setGeometry(20, 56, 360, 30);
    m_errorTipsView = errorLabel(u"errorTipsView"_s, QRect(20, 90, 360, 20));
    connect(m_nameInputView, &QLineEdit::textChanged, this, [this] { validResourceName(); });
    connect(m_nameInputView, &QLineEdit::editingFinished, this, [this] { validResourceName(); });
    YLAssetDialogViewController::viewDidLoad();
    m_nameInputView->setText(m_oldName);
    m_errorTipsView->hide();
    m_okBtnView->setEnabled(false);
    m_nameInputView->setFocus();
}

void YLAssetRenameResourceViewController::updateLocalizedString()
{
    m_titleView->setText(YLI18n::localizedString(u"asset_view_dialog_rename_resource_title"_s));
    m_nameInputView->setPlaceholderText(YLI18n::localizedString(u"asset_view_dialog_rename_resource_placeholder"_s));
}

std::optional<QString> YLAssetRenameResourceViewController::validResourceName()
{
    m_okBtnView->setEnabled(false);
    const auto error =
        YLAssetTreeEditing::nameError(m_nameInputView->text(), u"asset_view_dialog_rename_resource_error_empty"_s,
                                      u"asset_view_dialog_rename_resource_error_limit"_s);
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

void YLAssetRenameResourceViewController::confirm()
{
    YLAssetHomeViewModel& model = *homeViewModel();
    if (!validResourceName() || !model.selectedGroup)
        return;
    QVariantMap copy = m_data;
    copy.insert(u"name"_s, m_nameInputView->text());
    QVariantMap params = YLAssetTreeEditing::baseParams(model);
    // The group's own record id: a selected type node's id is its type string.
    params.insert(u"collectionID"_s, YLAssetTreeEditing::selectedGroupID(model));
    params.insert(u"itemID"_s, copy.value(u"_id"_s));
    params.insert(u"data"_s, copy);
    setSending(true);
    api()->updateResource(
        params, this,
        [this, itemID = copy.value(u"_id"_s).toString()](const QJsonValue& reply) {
            setSending(false);
            const QJsonObject object = reply.toObject();
            if (object.value(u"code"_s).toInt(-1) != 0) {
                toast(YLI18n::localizedString(u"asset_tips_no_auth"_s));
                return;
            }
            const QString name = object.value(u"payload"_s).toObject().value(u"name"_s).toString();
            YLAssetHomeViewModel& model = *homeViewModel();
            if (model.selectedGroup) {
                for (QVariantMap& item : *model.selectedGroup->items) {
                    if (item.value(u"_id"_s).toString() == itemID) {
                        item.insert(u"name"_s, name);
                        break;
                    }
                }
            }
            tellPage(ASSET_UPDATE_VIEW_HOME_LIST);
            close();
        },
        [this](const YLError&) {
            setSending(false);
            toast(YLI18n::localizedString(u"common_http_error_request_desc"_s));
        });
}
