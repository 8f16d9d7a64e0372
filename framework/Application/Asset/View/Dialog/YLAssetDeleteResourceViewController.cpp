/*
 * Deletes one resource through the asset service and then drops it from the selected group's local
 * item list. viewDidLoad reduces the dialog parameter to the four ids the request needs, and
 * confirm sends them when the base reports an OK click. The local list is edited only after a
 * successful reply, and the page is told to redraw the list after that edit, so it never draws
 * from the old items.
 */
#include "Application/Asset/View/Dialog/YLAssetDeleteResourceViewController.h"

#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

YLAssetDeleteResourceViewController::YLAssetDeleteResourceViewController(QWidget* parent)
    : YLAssetDialogViewController(parent)
{
}

YLAssetDeleteResourceViewController::~YLAssetDeleteResourceViewController() = default;

void YLAssetDeleteResourceViewController::viewDidLoad()
{
    buildFrame(u"YLAssetDeleteResourceViewController"_s, QSize(400, 170));
    const QVariantMap param = dialogParam().toMap();
    m_params = {{u"libID"_s, param.value(u"libID"_s)},
                {u"module"_s, param.value(u"module"_s)},
                {u"collectionID"_s, param.value(u"collectionID"_s)},
                {u"itemID"_s, param.value(u"itemID"_s)}};
    m_tipsView =
        YLPageKit::label(this, u"deleteResourceTipsView"_s, QRect(20, 50, 360, 48), Qt::AlignLeft | Qt::AlignTop);
    YLAssetDialogViewController::viewDidLoad();
}

void YLAssetDeleteResourceViewController::updateLocalizedString()
{
    m_titleView->setText(YLI18n::localizedString(u"asset_view_dialog_delete_resourc_title"_s));
    m_tipsView->setText(YLI18n::localizedString(u"asset_view_dialog_delete_resourc_tips"_s));
}

void YLAssetDeleteResourceViewController::confirm()
{
    setSending(true);
    api()->deleteResource(
        m_params, this,
        [this](const QJsonValue& reply) {
            // Cleared before the result is looked at, so that OK works again when the service
            // refuses and the dialog stays open.
            setSending(false);
            if (!YLReplyEnvelope(reply).isSuccess()) {
                toast(YLI18n::localizedString(u"asset_tips_no_auth"_s));
                return;
            }
            YLAssetHomeViewModel& model = *homeViewModel();
            const QString itemID = m_params.value(u"itemID"_s).toString();
            if (model.selectedGroup()) {
                // A reference, not a copy: the removal has to reach the list that the group itself
                // holds.
                YLAssetItems& items = *model.selectedGroup()->items;
                for (qsizetype i = 0; i < items.size(); ++i) {
                    // The first item with the id is removed and the loop ends, as later items have
                    // moved down by one. With ids a, b, c and itemID b, the match is at i = 1 and
                    // a, c remain; without a match the list stays as it is.
                    if (items.at(i).value(u"_id"_s).toString() == itemID) {
                        items.removeAt(i);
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
