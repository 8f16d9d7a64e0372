/*
 * Runs the page shared by the pickers: a search field above a tree, with buttons for going back
 * and for creating an entry. Updates from the tree view model lead to updateView, which rebuilds
 * the nodes through the subclass hooks and then restores the selection. Search text goes straight
 * to the tree and leaves the nodes alone. Creating starts at the top level or at a row, passes
 * through one dialog, and returns through createSuccess or createFailure. The page must already
 * sit in the design window when viewDidLoad runs, because the home view model is looked up through
 * that window.
 */
#include "Application/Design/View/Select/YLDesignSelectViewController.h"

#include "Application/Design/View/YLDesignSelectorTreeView.h"
#include "Application/Design/View/YLDesignWindow.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "Application/Design/ViewModel/YLDesignTreeSelectorViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

// The create type is kept for two uses that must agree: the dialog receives it as a parameter, and
// createSuccess hands it to the view model along with the new entry.
YLDesignSelectViewController::YLDesignSelectViewController(const QString& createType, QWidget* parent)
    : YLViewController(parent), m_createType(createType)
{
}

YLDesignSelectViewController::~YLDesignSelectViewController() = default;

// Null until viewDidLoad has run.
YLDesignTreeSelectorViewModel* YLDesignSelectViewController::viewModel() const
{
    return m_viewModel;
}

YLDesignSelectorTreeView* YLDesignSelectViewController::treeView() const
{
    return m_treeView;
}

// Looks the model up again on each call instead of storing it. The result is null when the page's
// top-level window is not a YLDesignWindow, or when that window's model is of another type.
YLDesignHomeViewModel* YLDesignSelectViewController::homeViewModel() const
{
    auto* designWindow = qobject_cast<YLDesignWindow*>(window());
    return designWindow ? qobject_cast<YLDesignHomeViewModel*>(designWindow->homeViewModel()) : nullptr;
}

void YLDesignSelectViewController::viewDidLoad()
{
    resize(300, 473);
    m_viewModel = new YLDesignTreeSelectorViewModel(request(), homeViewModel(), this);
    connect(m_viewModel, &YLDesignTreeSelectorViewModel::updateView, this, &YLDesignSelectViewController::updateView);
    connect(m_viewModel, &YLDesignTreeSelectorViewModel::loadingChanged, this,
            [this](bool loading) { loading ? showLoading() : hideLoading(); });

    m_backBtnView = YLPageKit::linkButton(this, u"backBtnView"_s, QRect(8, 10, 24, 24));
    m_backBtnView->setText(u"‹"_s);
    m_titleView = YLPageKit::label(this, u"titleView"_s, QRect(40, 10, 220, 24), Qt::AlignCenter, 14);
    m_addBtnView = YLPageKit::linkButton(this, u"addBtnView"_s, QRect(268, 10, 24, 24));
    m_addBtnView->setText(u"+"_s);
    m_searchInputView = new QLineEdit(this);
    m_searchInputView->setObjectName(u"searchInputView"_s);
    m_searchInputView->setGeometry(12, 44, 276, 28);
    // The 24 on the right keeps typed text away from the clear button, which lies over the field:
    // the button spans 262 to 282, the field 12 to 288.
    m_searchInputView->setTextMargins(0, 0, 24, 0);
    m_clearIconView = YLPageKit::closeButton(this, u"clearIconView"_s, QRect(262, 48, 20, 20));

    // The tree fills the rest of the page: 83 + 390 gives the page height of 473, and 8 + 284
    // leaves 8 free on the right of 300.
    m_treeView = new YLDesignSelectorTreeView(QRect(8, 83, 284, 390), this);
    m_treeView->setDelegate(this);
    m_treeView->setData({});
    m_treeView->setTreeEmptyTips(YLI18n::localizedString(emptyTipsKey()));

    // Loading starts only after the tree exists and updateView is connected, so an update sent
    // during this very call already finds a tree to fill.
    startLoading();

    m_searchInputView->installEventFilter(this);
    connect(m_searchInputView, &QLineEdit::textChanged, this, &YLDesignSelectViewController::controlTextDidChange);
    connect(m_clearIconView, &QPushButton::clicked, this, &YLDesignSelectViewController::clearSearchText);
    connect(m_backBtnView, &QPushButton::clicked, this, &YLDesignSelectViewController::goBackHome);
    connect(m_addBtnView, &QPushButton::clicked, this, &YLDesignSelectViewController::addByRoot);
    m_clearIconView->hide();
    YLViewController::viewDidLoad();
}

void YLDesignSelectViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // The controls do not exist before viewDidLoad, so an earlier call has no texts to set.
    if (!m_searchInputView)
        return;
    m_titleView->setText(YLI18n::localizedString(titleKey()));
    m_searchInputView->setPlaceholderText(YLI18n::localizedString(u"design_view_select_search_placeholder"_s));
}

bool YLDesignSelectViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The field is only watched here. Its focus events still go on to the base filter, whose
    // answer decides whether the field receives them.
    if (watched == m_searchInputView) {
        if (event->type() == QEvent::FocusIn)
            controlTextDidBeginEditing();
        else if (event->type() == QEvent::FocusOut)
            controlTextDidEndEditing();
    }
    return YLViewController::eventFilter(watched, event);
}

void YLDesignSelectViewController::updateView(const QString& key, const QVariant& param)
{
    Q_UNUSED(key)
    Q_UNUSED(param)
    m_treeView->updateData(buildNodes());
    // The selection is applied after updateData because the ID has to be found among the new
    // nodes; the root is expanded last.
    m_treeView->selectItem(selectedID());
    expandSelectedRoot();
}

void YLDesignSelectViewController::goBackHome()
{
    navigatorByPath(u"/design/home"_s, std::nullopt);
}

void YLDesignSelectViewController::addByRoot()
{
    // An empty parent ID stands for the top level, and the localized root name takes the place of
    // a path.
    openCreateDialog(YLI18n::localizedString(u"design_view_home_group_root_text"_s), QString());
}

void YLDesignSelectViewController::controlTextDidBeginEditing()
{
    // On gaining focus the clear button appears only if there is text to clear.
    m_clearIconView->setVisible(!m_searchInputView->text().isEmpty());
}

void YLDesignSelectViewController::controlTextDidEndEditing()
{
    m_clearIconView->hide();
}

void YLDesignSelectViewController::controlTextDidChange(const QString& text)
{
    if (!text.isEmpty()) {
        m_clearIconView->show();
        m_treeView->searchForKey(text, true);
        return;
    }
    m_clearIconView->hide();
    m_treeView->searchForKey(text, false);
    // Ending a search brings back the full tree, so the subclass gets the chance to open the
    // selected root again, as after an update.
    expandSelectedRoot();
}

void YLDesignSelectViewController::clearSearchText()
{
    // Without the blocker, clear() would emit textChanged and controlTextDidChange would run the
    // same reset a second time. The steps that slot would have done therefore follow here by hand.
    const QSignalBlocker quiet(m_searchInputView);
    m_searchInputView->clear();
    m_treeView->searchForKey(QString(), false);
    m_clearIconView->hide();
    expandSelectedRoot();
}

void YLDesignSelectViewController::rowAddAction(const YLDesignSelectorTreeNodePtr& node)
{
    if (!node)
        return;
    // The row's own ID becomes the parent of the new entry, and its path is what the dialog gets
    // as createPaths.
    openCreateDialog(findPath(node->nodeID), node->nodeID);
}

void YLDesignSelectViewController::openCreateDialog(const QString& paths, const QString& parentID)
{
    // The keys of this map are the contract with the dialog. The home view model travels as a
    // QObject pointer, is not handed over for ownership, and can be null when the lookup through
    // the window fails.
    openDialog(u"YLDesignView"_s, u"YLDesignSelectCreateViewController"_s,
               QVariantMap{{u"createType"_s, m_createType},
                           {u"createPaths"_s, paths},
                           {u"createParentID"_s, parentID},
                           {u"homeViewModel"_s, QVariant::fromValue<QObject*>(homeViewModel())}});
}

void YLDesignSelectViewController::createSuccess(const QJsonObject& payload)
{
    // The new entry is merged into the tree data first, then the page is left for home.
    m_viewModel->updateDataToTreeData(payload, m_createType);
    navigatorByPath(u"/design/home"_s, std::nullopt);
}

// Shows the picker's own message whatever the error was, and stays on the page, unlike
// createSuccess.
void YLDesignSelectViewController::createFailure(const YLError& error)
{
    Q_UNUSED(error)
    message(YLI18n::localizedString(createFailKey()));
}
