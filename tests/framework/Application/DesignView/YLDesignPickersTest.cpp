#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/View/Select/YLDesignSelectAppViewController.h"
#include "Application/Design/View/Select/YLDesignSelectCreateViewController.h"
#include "Application/Design/View/Select/YLDesignSelectGroupViewController.h"
#include "Application/Design/View/YLDesignSelectorTreeView.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "Application/Design/ViewModel/YLDesignTreeSelectorViewModel.h"

#include "YLDesignPagesTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class YLDesignPickersTest : public YLDesignDialogPagesTest
{
protected:
    // The window with the user's lists loaded, as the home page leaves them.
    void showLoaded(const QString& language = I18N_LANG_ZH_CN)
    {
        showWindow(language);
        homeViewModel()->getTeamsAndDefaultTeam();
        YLDesignHomeViewModel* home = homeViewModel();
        // Replies arrive later, so wait for a selected group and for loading to end; a picker
        // opened sooner could find the lists incomplete.
        [&] { YL_TRY_VERIFY(home->selectedGroupInfo() && !home->isLoading()); }();
    }

    // Callers assert the result before using it, as a page of another type gives no picker.
    template <typename Picker> Picker* openPicker(const QString& path)
    {
        m_window->navigatorByPath(path, std::nullopt);
        return page<Picker>();
    }

    // Searches depth first, testing a node before its children, and returns null when no node has
    // the id.
    static YLDesignSelectorTreeNodePtr findNode(const QList<YLDesignSelectorTreeNodePtr>& nodes, const QString& id)
    {
        for (const YLDesignSelectorTreeNodePtr& node : nodes) {
            if (node->nodeID == id)
                return node;
            // Children are held by their base type, so each is cast for the recursive call. The
            // cast is unchecked and shares the node, so a match is the tree's own object.
            QList<YLDesignSelectorTreeNodePtr> children;
            for (const auto& child : node->children)
                children.append(std::static_pointer_cast<YLDesignSelectorTreeNode>(child));
            if (auto found = findNode(children, id))
                return found;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(YLDesignPickersTest, ChoosingAnAppRemembersItAndLoadsItsGroups)
{
    showLoaded();
    auto* picker = openPicker<YLDesignSelectAppViewController>(u"/design/select/app"_s);
    ASSERT_TRUE(picker);
    YL_TRY_VERIFY(!picker->treeView()->displayData().isEmpty());
    screenshot(picker, u"design-select-app"_s);
    const QList<YLDesignSelectorTreeNodePtr> nodes =
        picker->viewModel()->buildTreeDataByApp(homeViewModel()->appInfos(), 1);
    YLDesignSelectorTreeNodePtr plain = findNode(nodes, u"app-android"_s);
    ASSERT_TRUE(plain);
    // Forget the requests made while loading, so that the path check at the end can only be met by
    // one sent after the choice.
    m_standin.clearReceived();
    picker->selectChange(plain);
    YL_TRY_VERIFY(isHome());
    EXPECT_EQ(YLDesignCache::appID(), u"app-android"_s);
    EXPECT_EQ(homeViewModel()->selectedAppInfo()->_id, u"app-android"_s);
    YL_TRY_VERIFY(!apiPaths().filter(u"app-android"_s).isEmpty());
}

TEST_F(YLDesignPickersTest, TheGroupPickerWithoutAnAppAsksNothing)
{
    // The lists are not requested here, unlike in showLoaded(), which leaves the picker without an
    // app.
    showWindow();
    m_standin.clearReceived();
    auto* picker = openPicker<YLDesignSelectGroupViewController>(u"/design/select/group"_s);
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->treeView()->displayData().isEmpty());
    EXPECT_TRUE(apiPaths().isEmpty());
}

TEST_F(YLDesignPickersTest, CreateDialogFromThePageAndFromRows)
{
    showLoaded();
    auto* groups = openPicker<YLDesignSelectGroupViewController>(u"/design/select/group"_s);
    ASSERT_TRUE(groups);
    // Rows must be there before first() is called, which is invalid on an empty list.
    YL_TRY_VERIFY(!groups->treeView()->displayData().isEmpty());
    // The root row's add button.
    groups->rowAddAction(groups->treeView()->displayData().first());
    auto* create = dialog<YLDesignSelectCreateViewController>();
    ASSERT_TRUE(create);
    EXPECT_EQ(create->viewModel()->createParentID(), u"root"_s);
    EXPECT_EQ(create->viewModel()->createType(), u"group"_s);
    create->closeDialog(nullptr);
    // The first dialog has to be gone before the next opens, or the lookup below could find the
    // old one.
    YL_TRY_VERIFY(shownDialogs() == 0);
    // The page's own add action.
    click(child(groups, "addBtnView"));
    create = dialog<YLDesignSelectCreateViewController>();
    ASSERT_TRUE(create);
    // The page's button gives no parent, whereas the root row gave "root".
    EXPECT_EQ(create->viewModel()->createParentID(), u""_s);
    auto* input = child<QLineEdit>(create, "createInputView");
    QTest::keyClicks(input, u"Checkout"_s);
    click(child(create, "okBtnView"));
    YL_TRY_VERIFY(isHome());
    EXPECT_EQ(homeViewModel()->selectedGroupInfo()->name, u"Checkout"_s);
    EXPECT_EQ(YLDesignCache::groupID(), homeViewModel()->selectedGroupInfo()->_id);
}

TEST_F(YLDesignPickersTest, ADroppedCreationToastsAndKeepsThePicker)
{
    showLoaded();
    auto* apps = openPicker<YLDesignSelectAppViewController>(u"/design/select/app"_s);
    ASSERT_TRUE(apps);
    // Scripted before the click, so the creation request itself gets no reply.
    m_standin.scriptApi(u"PUT"_s, u"app"_s, YLStandinReply::dropped());
    click(child(apps, "addBtnView"));
    auto* create = dialog<YLDesignSelectCreateViewController>();
    ASSERT_TRUE(create);
    QTest::keyClicks(child<QLineEdit>(create, "createInputView"), u"Shop"_s);
    click(child(create, "okBtnView"));
    YL_TRY_VERIFY(toasts().contains(text("design_tips_create_app_fail")));
    // Comparing pointers shows that the same picker is still there, not a new one of its type.
    EXPECT_EQ(page<YLDesignSelectAppViewController>(), apps);
    EXPECT_EQ(shownDialogs(), 0);
}
