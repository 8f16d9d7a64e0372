/*
 * Supplies the group side of the shared picker: its texts, loading, tree and the effect of a
 * choice, plus a background colour of its own. Groups belong to the app selected in the home view
 * model, so nothing is loaded until one is selected. A chosen group is stored in the cache and in
 * that model, and then the route returns to home.
 */
#include "Application/Design/View/Select/YLDesignSelectGroupViewController.h"

#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/View/YLDesignSelectorTreeView.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "Application/Design/ViewModel/YLDesignTreeSelectorViewModel.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeView.h"

#include <QPalette>

using namespace Qt::Literals::StringLiterals;

YLDesignSelectGroupViewController::YLDesignSelectGroupViewController(QWidget* parent)
    : YLDesignSelectViewController(u"group"_s, parent)
{
}

YLDesignSelectGroupViewController::~YLDesignSelectGroupViewController() = default;

void YLDesignSelectGroupViewController::viewDidLoad()
{
    setObjectName(u"YLDesignSelectGroupViewController"_s);
    YLDesignSelectViewController::viewDidLoad();
    const QColor background = YLAssets::loadColor(u"yl-color-bgGrey"_s);
    // If the colour cannot be loaded, the page keeps the palette it has.
    if (background.isValid()) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, background);
        setPalette(palette);
        // Qt does not paint a plain child widget's background from its palette by default, so the
        // colour would not show without this.
        setAutoFillBackground(true);
    }
}

QString YLDesignSelectGroupViewController::titleKey() const
{
    return u"design_view_select_group_title"_s;
}

QString YLDesignSelectGroupViewController::emptyTipsKey() const
{
    return u"design_view_select_group_empty_text"_s;
}

QString YLDesignSelectGroupViewController::createFailKey() const
{
    return u"design_tips_create_group_fail"_s;
}

void YLDesignSelectGroupViewController::startLoading()
{
    // Without an app there are no groups to ask for; the tree keeps its default
    // empty text.
    const YLDesignHomeViewModel* home = homeViewModel();
    // Both checks are needed: the home view model may be missing, or present with no app selected.
    if (home && home->selectedAppInfo())
        m_viewModel->getAllGroups();
}

QList<YLDesignSelectorTreeNodePtr> YLDesignSelectGroupViewController::buildNodes() const
{
    const YLDesignHomeViewModel* home = homeViewModel();
    // Builds from the groups the home view model holds at this moment; without that model the list
    // is empty.
    return home ? m_viewModel->buildTreeDataByGroup(home->groupInfos(), 1) : QList<YLDesignSelectorTreeNodePtr>();
}

QString YLDesignSelectGroupViewController::selectedID() const
{
    const YLDesignHomeViewModel* home = homeViewModel();
    // Gives an empty string when no group is selected, which expandSelectedRoot does not take for
    // "root".
    return home && home->selectedGroupInfo() ? home->selectedGroupInfo()->_id : QString();
}

QString YLDesignSelectGroupViewController::findPath(const QString& id) const
{
    return m_viewModel->findPathByGroups(id);
}

void YLDesignSelectGroupViewController::expandSelectedRoot()
{
    // Acts only when the selected group's ID is "root". The empty check has to come before
    // first(), which is not allowed on an empty list.
    if (selectedID() != u"root"_s || m_treeView->displayData().isEmpty())
        return;
    // The first top-level entry is the one expanded, by its node ID and not by the group's ID.
    m_treeView->treeView()->expandItem(m_treeView->displayData().first()->nodeID, false);
}

void YLDesignSelectGroupViewController::selectChange(const YLDesignSelectorTreeNodePtr& node)
{
    YLDesignHomeViewModel* home = homeViewModel();
    // A node without a group gives null, and the return below comes before the cache or the
    // selection is touched.
    const YLDesignGroupInfoPtr group = node ? node->data.value<YLDesignGroupInfoPtr>() : nullptr;
    if (!home || !group)
        return;
    // The cache and the home view model are both updated before the route changes, so home opens
    // with the new group in place.
    YLDesignCache::setGroupID(group->_id);
    home->setSelectedGroupInfo(group);
    navigatorByPath(u"/design/home"_s, std::nullopt);
}
