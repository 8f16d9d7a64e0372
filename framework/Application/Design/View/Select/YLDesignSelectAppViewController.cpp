/*
 * Supplies the app side of a picker built on YLDesignSelectViewController: its texts, its loading,
 * its tree and the effect of a choice. The apps and the current selection are read from the home
 * view model. A choice is written back to that model and to the cache before the route returns to
 * home.
 */
#include "Application/Design/View/Select/YLDesignSelectAppViewController.h"

#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "Application/Design/ViewModel/YLDesignTreeSelectorViewModel.h"

using namespace Qt::Literals::StringLiterals;

YLDesignSelectAppViewController::YLDesignSelectAppViewController(QWidget* parent)
    : YLDesignSelectViewController(u"app"_s, parent)
{
}

YLDesignSelectAppViewController::~YLDesignSelectAppViewController() = default;

void YLDesignSelectAppViewController::viewDidLoad()
{
    setObjectName(u"YLDesignSelectAppViewController"_s);
    YLDesignSelectViewController::viewDidLoad();
}

QString YLDesignSelectAppViewController::titleKey() const
{
    return u"design_view_select_app_title"_s;
}

QString YLDesignSelectAppViewController::emptyTipsKey() const
{
    return u"design_view_select_app_empty_text"_s;
}

QString YLDesignSelectAppViewController::createFailKey() const
{
    return u"design_tips_create_app_fail"_s;
}

void YLDesignSelectAppViewController::startLoading()
{
    m_viewModel->getAppsAndAppSets();
}

QList<YLDesignSelectorTreeNodePtr> YLDesignSelectAppViewController::buildNodes() const
{
    const YLDesignHomeViewModel* home = homeViewModel();
    // Without a home view model the tree is simply empty.
    return home ? m_viewModel->buildTreeDataByApp(home->appInfos(), 1) : QList<YLDesignSelectorTreeNodePtr>();
}

QString YLDesignSelectAppViewController::selectedID() const
{
    const YLDesignHomeViewModel* home = homeViewModel();
    return home && home->selectedAppInfo() ? home->selectedAppInfo()->_id : QString();
}

QString YLDesignSelectAppViewController::findPath(const QString& id) const
{
    return m_viewModel->findPathByApps(id);
}

void YLDesignSelectAppViewController::selectChange(const YLDesignSelectorTreeNodePtr& node)
{
    YLDesignHomeViewModel* home = homeViewModel();
    // A node whose data holds something other than an app gives a null pointer. The check below
    // then leaves the cache, the selection and the route as they were.
    const YLDesignAppInfoPtr app = node ? node->data.value<YLDesignAppInfoPtr>() : nullptr;
    if (!home || !app)
        return;
    YLDesignCache::setAppID(app->_id);
    home->setSelectedAppInfo(app);
    // The call names no app, so the new selection has to be set before it.
    home->getGroupsAndDefaultGroup();
    navigatorByPath(u"/design/home"_s, std::nullopt);
}
