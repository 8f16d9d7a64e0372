/*
 * Asks for confirmation, then replaces a stored resource record with newly read data. confirm()
 * chains asynchronous steps: the resource manager processes the data, a group is created if the
 * selected one has no id, and updateResource() sends the merged record. One parameter map travels
 * along and gains first the data, then the group id. Failure before the update unlocks the dialog
 * for another try, while either outcome of the update closes it, after the shared item list has
 * been changed on success.
 */
#include "Application/Asset/View/Dialog/YLAssetCoverResourceViewController.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetResourceManager.h"
#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

YLAssetCoverResourceViewController::YLAssetCoverResourceViewController(QWidget* parent)
    : YLAssetDialogViewController(parent)
{
}

YLAssetCoverResourceViewController::~YLAssetCoverResourceViewController() = default;

void YLAssetCoverResourceViewController::viewDidLoad()
{
    buildFrame(u"YLAssetCoverResourceViewController"_s, QSize(400, 180));
    // Missing entries become empty maps, so both records can be read without further checks.
    const QVariantMap param = dialogParam().toMap();
    m_oldData = param.value(u"oldData"_s).toMap();
    m_coverData = param.value(u"coverData"_s).toMap();
    m_tipsView =
        YLPageKit::label(this, u"deleteResourceTipsView"_s, QRect(20, 50, 360, 60), Qt::AlignLeft | Qt::AlignTop);
    YLAssetDialogViewController::viewDidLoad();
}

void YLAssetCoverResourceViewController::updateLocalizedString()
{
    m_titleView->setText(YLI18n::localizedString(u"asset_view_dialog_cover_resource_title"_s));
    const YLAssetHomeViewModel* model = homeViewModel();
    // With no view model or no selected group, the type name is looked up for YLAssetTypeUnknown.
    const quint64 type = model && model->selectedGroup() ? model->selectedGroup()->type : YLAssetTypeUnknown;
    // Filled by hand: a "%" in a resource name must not be read as a placeholder.
    QString text = YLI18n::localizedString(u"asset_view_dialog_cover_resource_tips"_s);
    const QStringList values{YLAssetHelper::getAssetTypeName(type), m_coverData.value(u"name"_s).toString()};
    // Each pass fills the first "%@" still left, so the type name goes in first and the resource
    // name second. A text with a single placeholder gets just the type name, and the loop ends
    // when none remains.
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(u"%@"_s);
        if (at < 0)
            break;
        text.replace(at, 2, value);
    }
    m_tipsView->setText(text);
}

void YLAssetCoverResourceViewController::confirm()
{
    YLAssetHomeViewModel& model = *homeViewModel();
    if (!model.selectedGroup())
        return;
    const quint64 type = model.selectedGroup()->type;
    // Group id, group name and parameters are read before the asynchronous work, so the request
    // stays aimed at the group that was selected when OK was pressed.
    const QString groupID = YLAssetTreeEditing::selectedGroupID(model);
    const QString groupName = model.selectedGroup()->data.value(u"name"_s).toString();
    QVariantMap params = YLAssetTreeEditing::baseParams(model);
    params.insert(u"itemID"_s, m_oldData.value(u"_id"_s));
    setSending(true);
    m_okBtnView->setEnabled(false);
    // The processing call takes no context object, so its callback may arrive after the dialog is
    // gone; the guarded pointer lets it return early.
    QPointer<YLAssetCoverResourceViewController> self(this);
    YLAssetResourceManager::handleResourceData(
        type, QVariantList{m_coverData},
        [self, params, groupID, groupName](const YLResult<QList<QVariantMap>>& items) mutable {
            if (!self)
                return;
            // The result is tested before its list is read, and an empty list counts as a failure
            // too.
            if (!items || items->isEmpty()) {
                // The upload failed: the dialog stays for another try.
                self->setSending(false);
                self->m_okBtnView->setEnabled(true);
                return;
            }
            // Exactly one record was handed in, so the first result is the one wanted. The lambda
            // is mutable because it adds to its own copy of the parameters.
            params.insert(u"data"_s, items->first());
            // A group that has an id can be updated directly. An empty id means it has to be
            // created first, and the update then waits for that reply.
            if (!groupID.isEmpty()) {
                params.insert(u"collectionID"_s, groupID);
                self->updateResource(params);
                return;
            }
            const QVariantMap create{{u"libID"_s, params.value(u"libID"_s)},
                                     {u"module"_s, params.value(u"module"_s)},
                                     {u"collectionID"_s, QString()},
                                     {u"name"_s, groupName}};
            self->api()->createGroup(
                create, self,
                [self, params](const QJsonValue& reply) mutable {
                    const QJsonObject object = reply.toObject();
                    const QVariantMap record = object.value(u"payload"_s).toObject().toVariantMap();
                    // Success without an id is refused as well, since the update would have no
                    // group to name.
                    if (!YLReplyEnvelope(object).isSuccess() || record.value(u"_id"_s).toString().isEmpty()) {
                        self->toast(u"权限错误"_s);
                        self->setSending(false);
                        self->m_okBtnView->setEnabled(true);
                        return;
                    }
                    params.insert(u"collectionID"_s, record.value(u"_id"_s));
                    self->updateResource(params);
                },
                [self](const YLError&) {
                    self->toast(u"网络连接错误"_s);
                    self->setSending(false);
                    self->m_okBtnView->setEnabled(true);
                });
        },
        model.request());
}

// Takes the map by value because it swaps the raw new data for the record merged with the old one
// before sending.
void YLAssetCoverResourceViewController::updateResource(QVariantMap params)
{
    YLAssetHomeViewModel& model = *homeViewModel();
    const quint64 type = model.selectedGroup() ? model.selectedGroup()->type : YLAssetTypeUnknown;
    params.insert(u"data"_s, YLAssetTreeEditing::coverRecord(m_oldData, params.value(u"data"_s).toMap(), type));
    api()->updateResource(
        params, this,
        [this](const QJsonValue& reply) {
            setSending(false);
            const QJsonObject object = reply.toObject();
            if (!YLReplyEnvelope(object).isSuccess()) {
                toast(u"权限错误"_s);
                close();
                return;
            }
            const QVariantMap updated = object.value(u"payload"_s).toObject().toVariantMap();
            YLAssetHomeViewModel& model = *homeViewModel();
            if (model.selectedGroup()) {
                // Iterates by reference over the shared list, so the assignment is seen by
                // everything that holds it. If no id matches, the list stays as it was.
                for (QVariantMap& item : *model.selectedGroup()->items) {
                    if (item.value(u"_id"_s) == updated.value(u"_id"_s)) {
                        item = updated;
                        break;
                    }
                }
            }
            // Sent after the list has changed, so a refresh reads the new record.
            tellPage(ASSET_UPDATE_VIEW_HOME_LIST);
            close();
        },
        [this](const YLError&) {
            setSending(false);
            toast(u"网络连接错误"_s);
            close();
        });
}
