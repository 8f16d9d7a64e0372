/*
 * Asks for a name and sends the creation of an app or a group, then reports the outcome to the
 * delegate that opened the sheet. viewDidLoad moves the dialog parameters into a tree selector
 * view model, which the texts, the layout and the request then read. m_creating ties the steps
 * together: createTask sets it, the confirm button stays disabled while it holds, and it is
 * cleared when the request is not sent or when the view model asks for another dialog. Otherwise
 * the answer closes the sheet.
 */
#include "Application/Design/View/Select/YLDesignSelectCreateViewController.h"

#include "Application/Design/View/Select/YLDesignSelectCreateViewDelegate.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "Application/Design/ViewModel/YLDesignTreeSelectorViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPlainText.h"

#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Height of the path row, taken away when the record goes to the top level.
constexpr int PathRow = 50;

} // namespace

YLDesignSelectCreateViewController::YLDesignSelectCreateViewController(QWidget* parent) : YLViewController(parent) {}

YLDesignSelectCreateViewController::~YLDesignSelectCreateViewController() = default;

YLDesignTreeSelectorViewModel* YLDesignSelectCreateViewController::viewModel() const
{
    return m_viewModel;
}

bool YLDesignSelectCreateViewController::isApp() const
{
    // A type other than "app", an empty one included, is treated as a group, and so is a call
    // before the view model exists.
    return m_viewModel && m_viewModel->createType() == u"app"_s;
}

void YLDesignSelectCreateViewController::viewDidLoad()
{
    setObjectName(u"YLDesignSelectCreateViewController"_s);
    const QVariantMap param = viewRouterParams().value_or(QVariantMap()).value(u"dialogParam"_s).toMap();
    // The model travels as a plain QObject pointer. If it is absent or of another class the cast
    // gives null, and that null is passed on.
    auto* homeViewModel = qobject_cast<YLDesignHomeViewModel*>(param.value(u"homeViewModel"_s).value<QObject*>());
    m_viewModel = new YLDesignTreeSelectorViewModel(request(), homeViewModel, this);
    // These three values are set before the layout below, which depends on the parent ID, and
    // before the texts, which depend on the type and path.
    m_viewModel->setCreateType(param.value(u"createType"_s).toString());
    m_viewModel->setCreatePaths(param.value(u"createPaths"_s).toString());
    m_viewModel->setCreateParentID(param.value(u"createParentID"_s).toString());

    setFixedSize(300, 186);
    m_createTitleView =
        YLPageKit::label(this, u"createTitleView"_s, QRect(20, 16, 240, 24), Qt::AlignLeft | Qt::AlignVCenter, 14);
    m_closeBtnView = YLPageKit::closeButton(this, u"closeBtnView"_s, QRect(268, 12, 20, 20));
    m_createInputView = new QLineEdit(this);
    m_createInputView->setObjectName(u"createInputView"_s);
    m_createInputView->setGeometry(20, 52, 260, 30);
    m_createPositionView =
        YLPageKit::label(this, u"createPositionView"_s, QRect(20, 94, 64, 20), Qt::AlignLeft | Qt::AlignVCenter);
    m_createPathView =
        YLPageKit::label(this, u"createPathView"_s, QRect(84, 94, 196, 20), Qt::AlignLeft | Qt::AlignVCenter);
    // The row is one line high, so a long path must not wrap; the tooltip carries it in full.
    m_createPathView->setWordWrap(false);
    m_cancelBtnView = new QPushButton(this);
    m_cancelBtnView->setObjectName(u"cancelBtnView"_s);
    m_cancelBtnView->setGeometry(110, 138, 80, 30);
    m_okBtnView = YLPageKit::primaryButton(this, u"okBtnView"_s, QRect(200, 138, 80, 30));
    // The field starts empty and textChanged fires only on a change, so the disabled state has to
    // be set by hand.
    m_okBtnView->setEnabled(false);

    connect(m_createInputView, &QLineEdit::textChanged, this,
            &YLDesignSelectCreateViewController::controlTextDidChange);
    connect(m_okBtnView, &QPushButton::clicked, this, &YLDesignSelectCreateViewController::createTask);
    connect(m_cancelBtnView, &QPushButton::clicked, this, &YLDesignSelectCreateViewController::cancelCreate);
    connect(m_closeBtnView, &QPushButton::clicked, this, &YLDesignSelectCreateViewController::closeCreateDialog);
    // A refusal with the service's words closes the dialog; the app limit opens its notice over it.
    connect(m_viewModel, &YLDesignTreeSelectorViewModel::toastRequested, this,
            &YLDesignSelectCreateViewController::showToast);
    connect(m_viewModel, &YLDesignTreeSelectorViewModel::closeDialog, this, [this] { closeDialog(nullptr); });
    connect(m_viewModel, &YLDesignTreeSelectorViewModel::openDialog, this,
            [this](const QString& storyboard, const QString& scene, const QVariant& dialogParam) {
                // The limit notice answers this request: the name may be confirmed again.
                m_creating = false;
                // Works the button out again from the name still in the field, now that no answer
                // is awaited.
                controlTextDidChange();
                openDialog(storyboard, scene, dialogParam);
            });

    // An empty parent ID means the top level, where there is no path to show. The sheet shrinks
    // from 186 to 136 and the buttons move up from y 138 to 88, which closes the gap left by the
    // hidden row.
    if (m_viewModel->createParentID().isEmpty()) {
        m_createPositionView->hide();
        m_createPathView->hide();
        setFixedSize(300, 186 - PathRow);
        YLPageKit::setY(m_okBtnView, m_okBtnView->y() - PathRow);
        YLPageKit::setY(m_cancelBtnView, m_cancelBtnView->y() - PathRow);
    }
    YLViewController::viewDidLoad();
}

void YLDesignSelectCreateViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    if (!m_createTitleView)
        return;
    // The type picks the title, placeholder and path label; the two button texts are shared.
    const bool app = isApp();
    m_createTitleView->setText(
        YLI18n::localizedString(app ? u"design_view_create_app_title"_s : u"design_view_create_group_title"_s));
    m_createInputView->setPlaceholderText(YLI18n::localizedString(app ? u"design_view_create_app_placeholder"_s
                                                                      : u"design_view_create_group_placeholder"_s));
    m_createPositionView->setText(YLI18n::localizedString(app ? u"design_view_create_app_path_label"_s
                                                              : u"design_view_create_group_path_label"_s));
    // Names of sets and groups come from the service and are shown as they are.
    m_createPathView->setText(m_viewModel->createPaths());
    YLPlainText::setToolTip(m_createPathView, m_viewModel->createPaths());
    m_okBtnView->setText(YLI18n::localizedString(u"common_view_btn_sure"_s));
    m_cancelBtnView->setText(YLI18n::localizedString(u"common_view_btn_cancel"_s));
}

void YLDesignSelectCreateViewController::controlTextDidChange()
{
    // Both conditions count: typing while a creation is pending does not enable the button, and
    // clearing the field disables it.
    m_okBtnView->setEnabled(!m_creating && !m_createInputView->text().isEmpty());
}

void YLDesignSelectCreateViewController::createTask()
{
    // One creation per confirmation: the button waits for the service's answer.
    if (m_creating)
        return;
    // Set before the call below, so that a reset made by a signal during that call is not
    // overwritten afterwards.
    m_creating = true;
    m_okBtnView->setEnabled(false);
    // The name goes out exactly as typed, with no trimming.
    const QString name = m_createInputView->text();
    const QString parentID = m_viewModel->createParentID();
    QVariantMap body;
    // The parent ID has a different key in each body: "appSetID" for an app, "parentID" for a
    // group.
    if (isApp()) {
        body = {{u"name"_s, name},
                {u"visibility"_s, u"private"_s},
                {u"type"_s, u"app"_s},
                {u"appSetID"_s, parentID},
                {u"teamID"_s, QString()}};
    } else {
        body = {{u"name"_s, name}, {u"appID"_s, QString()}, {u"parentID"_s, parentID}, {u"moduleID"_s, QString()}};
    }
    // The answer may come after the sheet is gone. The guarded pointer turns null then, where a
    // captured this would dangle.
    QPointer<YLDesignSelectCreateViewController> self(this);
    const bool sent = m_viewModel->createAppOrGroup(
        body, m_viewModel->createType(), [self](const std::optional<YLError>& error, const QJsonObject& payload) {
            if (!self)
                return;
            // The opener hears the outcome before the sheet closes. One that does not implement
            // the interface is skipped, and the sheet closes all the same.
            if (auto* opener = dynamic_cast<YLDesignSelectCreateViewDelegate*>(self->delegate())) {
                if (error)
                    opener->createFailure(*error);
                else
                    opener->createSuccess(payload);
            }
            // Checked again because the opener's handler could have destroyed the sheet.
            if (self)
                self->closeDialog(nullptr);
        });
    // When nothing was sent the sheet stays open with its name. The flag has to be cleared here,
    // or the early return above would block the next attempt.
    if (!sent) {
        m_creating = false;
        controlTextDidChange();
    }
}

void YLDesignSelectCreateViewController::cancelCreate()
{
    // The opener gets neither createSuccess nor createFailure from this path.
    closeDialog(nullptr);
}

void YLDesignSelectCreateViewController::closeCreateDialog()
{
    closeDialog(nullptr);
}
