/*
 * Builds the new-group dialog, checks the typed name and sends the create request. viewDidLoad()
 * takes the target from the dialog parameter, and both text signals run validGroupName(), which
 * sets the error label and the OK button. confirm() repeats that check and sends the request; on
 * success it selects the new node, puts it first under its parent in the shared tree and only then
 * tells the page to refresh.
 */
#include "Application/Asset/View/Dialog/YLAssetAddGroupViewController.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "YLCore/YLI18n.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

YLAssetAddGroupViewController::YLAssetAddGroupViewController(QWidget* parent) : YLAssetDialogViewController(parent) {}

YLAssetAddGroupViewController::~YLAssetAddGroupViewController() = default;

void YLAssetAddGroupViewController::viewDidLoad()
{
    buildFrame(u"YLAssetAddGroupViewController"_s, QSize(400, 190));
    const QVariantMap param = dialogParam().toMap();
    m_libID = param.value(u"libID"_s).toString();
    m_module = param.value(u"module"_s).toString();
    m_collectionID = param.value(u"collectionID"_s).toString();
    // A missing or differently typed entry yields a null pointer, which defaultGroupName() passes
    // on as it is.
    m_treeNode = param.value(u"treeNode"_s).value<YLAssetTreeNodePtr>();
    m_addGroupInputView = new QLineEdit(this);
    m_addGroupInputView->setObjectName(u"addGroupInputView"_s);
    m_addGroupInputView->setGeometry(20, 56, 360, 30);
    m_inputErrorTipsView = errorLabel(u"inputErrorTipsView"_s, QRect(20, 90, 360, 20));
    connect(m_addGroupInputView, &QLineEdit::textChanged, this, [this] { validGroupName(); });
    connect(m_addGroupInputView, &QLineEdit::editingFinished, this, [this] { validGroupName(); });
    YLAssetDialogViewController::viewDidLoad();
    // Setting the text emits textChanged and so runs validGroupName() at once. The two lines after
    // it then fix the starting state, no error and OK enabled, whatever that check found.
    m_addGroupInputView->setText(defaultGroupName());
    m_inputErrorTipsView->hide();
    m_okBtnView->setEnabled(true);
    m_addGroupInputView->setFocus();
}

// Needs the widgets from viewDidLoad(), as neither pointer is checked here.
void YLAssetAddGroupViewController::updateLocalizedString()
{
    m_titleView->setText(YLI18n::localizedString(u"asset_view_dialog_new_group_title"_s));
    m_addGroupInputView->setPlaceholderText(YLI18n::localizedString(u"asset_view_dialog_new_group_placeholder"_s));
}

QString YLAssetAddGroupViewController::defaultGroupName() const
{
    return YLAssetTreeEditing::defaultGroupName(YLI18n::localizedString(u"asset_view_dialog_new_group_default"_s),
                                                m_treeNode);
}

std::optional<QString> YLAssetAddGroupViewController::validGroupName()
{
    // OK goes off first and comes back only at the end, so the early return for a bad name leaves
    // it disabled.
    m_okBtnView->setEnabled(false);
    const auto error =
        YLAssetTreeEditing::nameError(m_addGroupInputView->text(), u"asset_view_dialog_new_group_error_empty"_s,
                                      u"asset_view_dialog_new_group_error_limit"_s);
    if (error) {
        m_inputErrorTipsView->setText(YLI18n::localizedString(*error));
        m_inputErrorTipsView->show();
        return std::nullopt;
    }
    m_inputErrorTipsView->clear();
    m_inputErrorTipsView->hide();
    m_okBtnView->setEnabled(true);
    return m_addGroupInputView->text().trimmed();
}

void YLAssetAddGroupViewController::confirm()
{
    if (!validGroupName())
        return;
    const QVariantMap params{{u"libID"_s, m_libID},
                             {u"module"_s, m_module},
                             {u"collectionID"_s, m_collectionID},
                             {u"name"_s, m_addGroupInputView->text()}};
    setSending(true);
    api()->createGroup(
        params, this,
        [this](const QJsonValue& reply) {
            // Runs before the reply is judged, so a refused request leaves the dialog ready for
            // another try.
            setSending(false);
            const QJsonObject object = reply.toObject();
            const QVariantMap record = object.value(u"payload"_s).toObject().toVariantMap();
            // A payload that is missing or not an object becomes an empty map, so its empty id is
            // treated as a refusal even when the envelope reports success.
            if (!YLReplyEnvelope(object).isSuccess() || record.value(u"_id"_s).toString().isEmpty()) {
                toast(YLI18n::localizedString(u"asset_tips_no_auth"_s));
                return;
            }
            YLAssetHomeViewModel& model = *homeViewModel();
            const YLAssetTreeNodePtr node = YLAssetTreeEditing::makeGroupNode(record);
            model.setSelectedGroup(node);
            // The parent is looked up by id in the tree as it is now, not taken from the node
            // stored when the dialog opened.
            const YLAssetTreeNodePtr parent = YLAssetHelper::findTreeNodeByID(m_collectionID, model.treeData());
            // The insert comes before the messages, and the index 0 sent below must match this
            // first position.
            YLAssetTreeEditing::insertFirstChild(parent, node);
            tellPage(ASSET_UPDATE_VIEW_HOME_LIST);
            tellPage(
                ASSET_UPDATE_VIEW_HOME_TREE_INSERT,
                {{u"index"_s, 0}, {u"parent"_s, QVariant::fromValue(parent)}, {u"node"_s, QVariant::fromValue(node)}});
            close();
        },
        [this](const YLError&) {
            setSending(false);
            toast(YLI18n::localizedString(u"common_http_error_request_desc"_s));
        });
}
