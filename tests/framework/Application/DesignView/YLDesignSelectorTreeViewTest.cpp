/*
 * Drives YLDesignSelectorTreeView inside a shown host widget with node trees built by hand. Data
 * goes in through setData, searchForKey and selectItem, and results are read back from the
 * displayed node list, from row widgets looked up by node id, and from a delegate that records its
 * callbacks. Some row work finishes later, so tests poll with YL_TRY_VERIFY before they touch a
 * row or its pieces. Each test gets a fresh host, owner and tree, so nothing carries over between
 * them.
 */
#include "Application/Design/Model/YLDesignAppInfo.h"
#include "Application/Design/Model/YLDesignGroupInfo.h"
#include "Application/Design/View/YLDesignSelectorTreeView.h"
#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLOutlineView.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeRowView.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeView.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLTimings.h"

#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Keeps ids in callback order, so a test can compare the whole list and also notice an extra or
// repeated call.
class YLSelectorOwner final : public QObject, public YLDesignSelectorTreeViewDelegate
{
public:
    QStringList chosen;
    QStringList added;
    void selectChange(const YLDesignSelectorTreeNodePtr& node) override { chosen.append(node->nodeID); }
    void rowAddAction(const YLDesignSelectorTreeNodePtr& node) override { added.append(node->nodeID); }
};

// The id is "id-" plus the name, and rows are looked up by that id, so names must be unique within
// one tree. Whether children are given decides both expandable and isLeaf.
YLDesignSelectorTreeNodePtr groupNode(const QString& name, QList<YLDesignSelectorTreeNodePtr> children = {},
                                      int level = 1)
{
    auto node = std::make_shared<YLDesignSelectorTreeNode>();
    node->nodeID = u"id-"_s + name;
    node->label = name;
    node->level = level;
    auto group = std::make_shared<YLDesignGroupInfo>();
    group->_id = node->nodeID;
    group->name = name;
    node->data = QVariant::fromValue(group);
    node->expandable = !children.isEmpty();
    node->isLeaf = children.isEmpty();
    node->selectable = true;
    node->showAddIcon = true;
    for (const YLDesignSelectorTreeNodePtr& child : children) {
        child->parent = node;
        child->level = level + 1;
        node->children.append(child);
    }
    return node;
}

// Starts as a group node and then overrides what differs. An app set can be expanded and shows the
// add icon but cannot be selected; a plain app is the reverse. Expandable follows isSet here, so a
// set without children still counts as expandable, while isLeaf keeps the value groupNode took
// from the children.
YLDesignSelectorTreeNodePtr appNode(const QString& name, bool isSet, QList<YLDesignSelectorTreeNodePtr> children = {})
{
    YLDesignSelectorTreeNodePtr node = groupNode(name, std::move(children));
    auto app = std::make_shared<YLDesignAppInfo>();
    app->_id = node->nodeID;
    app->name = name;
    app->isAppSet = isSet;
    node->data = QVariant::fromValue(app);
    node->expandable = isSet;
    node->selectable = !isSet;
    node->showAddIcon = isSet;
    return node;
}

// The labels of the displayed tree, children in brackets.
QString shape(const QList<YLTreeNodePtr>& nodes)
{
    // Recurses into children, so Mobile holding Login and Pay becomes "Mobile[Login,Pay]". An
    // empty list gives an empty string, which the search test reads as "nothing shown".
    QStringList parts;
    for (const YLTreeNodePtr& node : nodes)
        parts.append(node->children.isEmpty() ? node->label : u"%1[%2]"_s.arg(node->label, shape(node->children)));
    return parts.join(u',');
}

// A list of derived pointers does not convert to a list of base pointers, so the pointers are
// copied into one. The nodes themselves are not cloned.
QString shape(const QList<YLDesignSelectorTreeNodePtr>& nodes)
{
    QList<YLTreeNodePtr> list(nodes.cbegin(), nodes.cend());
    return shape(list);
}

class YLDesignSelectorTreeViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        YLI18n::changeLanguage(I18N_LANG_ZH_CN);
        m_host.resize(300, 400);
        m_tree = new YLDesignSelectorTreeView(QRect(0, 0, 300, 400), &m_host);
        m_tree->setDelegate(&m_owner);
        // isVisible() is true only when the ancestors are shown too, so without this the
        // visibility checks in the tests could not pass.
        m_host.show();
    }

    // Gives null while the tree has no row widget for the id, which is why callers poll or assert
    // before using the result.
    YLTreeRowView* row(const QString& id) const { return m_tree->treeView()->getItemViewByNodeID(id); }

    // The row's pieces in the highlight strip, as "text" or "[key]".
    static QStringList pieces(YLTreeRowView* rowView)
    {
        QStringList texts;
        QWidget* strip = rowView ? rowView->findChild<QWidget*>(u"highlightStrip"_s) : nullptr;
        if (!strip)
            return texts;
        // Pieces are numbered from 0 without gaps, so the first missing number ends the list.
        // Pieces that were not laid out are therefore absent from the result.
        for (int i = 0;; ++i) {
            auto* piece = strip->findChild<YLKitLabel*>(u"piece-%1"_s.arg(i));
            if (!piece)
                break;
            texts.append(piece->property("isKey").toBool() ? u"[%1]"_s.arg(piece->text()) : piece->text());
        }
        return texts;
    }

    QWidget m_host;
    YLSelectorOwner m_owner;
    // Owned by m_host through the Qt parent link, so it must not be deleted here.
    YLDesignSelectorTreeView* m_tree = nullptr;
};

} // namespace

// Matching is case-sensitive: "Des" finds two groups and "des" none. A matching child keeps its
// parent but not its siblings, while a matching parent keeps all its children.
TEST_F(YLDesignSelectorTreeViewTest, SearchKeepsMatchesWithTheirBranches)
{
    const QList<YLDesignSelectorTreeNodePtr> data{
        groupNode(u"Design"_s), groupNode(u"Old Design"_s),
        groupNode(u"Mobile"_s, {groupNode(u"Login"_s), groupNode(u"Pay"_s)}), groupNode(u"Web"_s)};
    m_tree->setData(data);
    const struct
    {
        QString key;
        QString shown;
    } cases[] = {
        {QString(), u"Design,Old Design,Mobile[Login,Pay],Web"_s},
        {u"Des"_s, u"Design,Old Design"_s},
        {u"des"_s, QString()},
        {u"Pay"_s, u"Mobile[Pay]"_s},
        {u"Mob"_s, u"Mobile[Login,Pay]"_s},
    };
    // The cases run in order on one tree. "Pay" finds its node right after "des" emptied the view,
    // so each search has to start from the source data and not from the previous result.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.key.toStdString());
        m_tree->searchForKey(row.key, true);
        EXPECT_EQ(shape(m_tree->displayData()), row.shown);
        EXPECT_EQ(m_tree->emptyTipsView()->isVisible(), row.shown.isEmpty());
        EXPECT_EQ(m_tree->treeView()->isVisible(), !row.shown.isEmpty());
    }
    // Filtering copies: the owner's tree keeps both children.
    EXPECT_EQ(shape(m_tree->sourceData()), u"Design,Old Design,Mobile[Login,Pay],Web"_s);
    m_tree->searchForKey(u"nothing"_s, false);
    EXPECT_EQ(m_tree->emptyTipsView()->text(), YLI18n::localizedString(u"design_view_select_search_empty_text"_s));
    YLTestSupport::saveScreenshot(&m_host, u"design-selector-tree-search-empty"_s);
}

TEST_F(YLDesignSelectorTreeViewTest, EmptyDataShowsTheOwnersTextAndSearchesExpandTheirBranches)
{
    m_tree->setTreeEmptyTips(u"No apps in this team"_s);
    m_tree->setData({});
    EXPECT_TRUE(m_tree->emptyTipsView()->isVisible());
    EXPECT_EQ(m_tree->emptyTipsView()->text(), u"No apps in this team"_s);

    // Only the root row shows at first, because branches start closed.
    m_tree->setData({groupNode(u"Mobile"_s, {groupNode(u"Login"_s, {groupNode(u"Phone"_s)}), groupNode(u"Pay"_s)})});
    YLOutlineView* outline = m_tree->treeView()->outlineView();
    EXPECT_EQ(outline->numberOfRows(), 1);
    // Mobile, Login and Phone contain "o". Pay does not, but stays because its parent Mobile
    // matches, which makes four rows once everything is open.
    m_tree->searchForKey(u"o"_s, true);
    // The branch opens fully once the deferral has run.
    YL_TRY_VERIFY(m_tree->treeView()->outlineView()->numberOfRows() == 4);
    // Clearing the key also closes the branches the search had opened, back to the single root
    // row.
    m_tree->searchForKey(QString(), false);
    EXPECT_EQ(m_tree->treeView()->outlineView()->numberOfRows(), 1);
}

TEST_F(YLDesignSelectorTreeViewTest, TheKeyIsHighlightedAndALongPieceTakesTheRest)
{
    // 62 characters are too wide for a row in the 300 pixel host, which forces the elided case
    // checked below.
    const QString longName = QString(60, u'x') + u"ab"_s;
    m_tree->setData({groupNode(u"abcab"_s), groupNode(longName)});
    YL_TRY_VERIFY(row(u"id-abcab"_s));
    EXPECT_EQ(pieces(row(u"id-abcab"_s)), QStringList{u"abcab"_s});

    m_tree->searchForKey(u"ab"_s, false);
    // The row is looked up afresh and its pieces are polled too, since the row from before the
    // search says nothing about whether the highlight has been laid out.
    YL_TRY_VERIFY(row(u"id-abcab"_s) && !pieces(row(u"id-abcab"_s)).isEmpty());
    // "abcab" splits at both matches into "ab", "c" and "ab", in label order, so piece-0 is a key
    // and piece-1 is plain.
    EXPECT_EQ(pieces(row(u"id-abcab"_s)), (QStringList{u"[ab]"_s, u"c"_s, u"[ab]"_s}));
    auto* strip = row(u"id-abcab"_s)->findChild<QWidget*>(u"highlightStrip"_s);
    auto* key = strip->findChild<YLKitLabel*>(u"piece-0"_s);
    auto* plain = strip->findChild<YLKitLabel*>(u"piece-1"_s);
    EXPECT_EQ(key->textColor(), YLAppearance::instance()->accentColor());
    EXPECT_EQ(plain->textColor(), YLAppearance::instance()->labelColor());

    // The long part reaches the strip's end: it takes the rest and the key after it is not laid out.
    const QStringList longPieces = pieces(row(u"id-"_s + longName));
    ASSERT_EQ(longPieces.size(), 1);
    auto* first = row(u"id-"_s + longName)->findChild<QWidget*>(u"highlightStrip"_s)->findChild<YLKitLabel*>(u"piece-0"_s);
    EXPECT_EQ(first->x() + first->width(), first->parentWidget()->width());
    EXPECT_TRUE(first->displayedText().endsWith(u"…"_s));
    YLTestSupport::saveScreenshot(&m_host, u"design-selector-tree-highlight"_s);

    // An empty key gives the whole label back as one part that is not marked as a key.
    EXPECT_EQ(YLDesignSelectorTreeView::splitLabel(u"abcab"_s, QString()), (QList<std::pair<QString, bool>>{{u"abcab"_s, false}}));
}

TEST_F(YLDesignSelectorTreeViewTest, ClicksOpenAppSetsAndChooseAppsAndGroups)
{
    m_tree->setData({appNode(u"Mobile"_s, true, {appNode(u"iOS"_s, false)}), appNode(u"Web"_s, false),
                     groupNode(u"Home"_s, {groupNode(u"Banner"_s)})});
    YL_TRY_VERIFY(row(u"id-Mobile"_s));
    YLOutlineView* outline = m_tree->treeView()->outlineView();
    // Expansion is measured against this count. Mobile has one child, so opening it adds exactly
    // one row and the second click takes it away again.
    const int rows = outline->numberOfRows();
    QTest::mouseClick(row(u"id-Mobile"_s), Qt::LeftButton);
    EXPECT_EQ(outline->numberOfRows(), rows + 1);
    QTest::mouseClick(row(u"id-Mobile"_s), Qt::LeftButton);
    EXPECT_EQ(outline->numberOfRows(), rows);
    EXPECT_TRUE(m_owner.chosen.isEmpty()) << "an app set is never chosen";

    // Home has a child and is still chosen on a click, unlike the app set; the owner hears of both
    // clicks in order.
    QTest::mouseClick(row(u"id-Web"_s), Qt::LeftButton);
    QTest::mouseClick(row(u"id-Home"_s), Qt::LeftButton);
    EXPECT_EQ(m_owner.chosen, (QStringList{u"id-Web"_s, u"id-Home"_s}));
}

TEST_F(YLDesignSelectorTreeViewTest, TheAddButtonShowsOnHoverForSetsAndGroupsOnly)
{
    m_tree->setData({appNode(u"Mobile"_s, true), appNode(u"Web"_s, false), groupNode(u"Home"_s)});
    YL_TRY_VERIFY(row(u"id-Home"_s));
    const struct
    {
        QString id;
        bool add;
    } cases[] = {{u"id-Mobile"_s, true}, {u"id-Web"_s, false}, {u"id-Home"_s, true}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.id.toStdString());
        YLTreeRowView* rowView = row(item.id);
        ASSERT_TRUE(rowView);
        // The add button carries the node's id as its object name.
        auto* add = rowView->findChild<QPushButton*>(item.id);
        ASSERT_TRUE(add);
        // Hover is simulated by calling the handlers directly, so the result does not depend on
        // where the real pointer is.
        m_tree->treeRowMouseEntered(rowView->node(), rowView);
        EXPECT_EQ(add->isVisible(), item.add);
        auto* label = rowView->findChild<YLKitLabel*>(u"nodeLabel"_s);
        EXPECT_TRUE(label->isVisible());
        if (item.add) {
            // The click has to come before the exit call below, which hides the button.
            QTest::mouseClick(add, Qt::LeftButton);
            // The owner's list grows across the cases, so only its last entry belongs to this one.
            EXPECT_EQ(m_owner.added.last(), item.id);
        }
        m_tree->treeRowMouseExited(rowView->node(), rowView);
        EXPECT_FALSE(add->isVisible());
        EXPECT_FALSE(label->isVisible());
    }
}

TEST_F(YLDesignSelectorTreeViewTest, TheSelectedNodeIsOpenedScrolledToAndDrawnSelected)
{
    YLTimings saved = YLTimings::current();
    QList<YLDesignSelectorTreeNodePtr> data;
    // Forty groups, "Group 00" to "Group 39", push the branch with the target far below the
    // visible part of the list.
    for (int i = 0; i < 40; ++i)
        data.append(groupNode(u"Group %1"_s.arg(i, 2, 10, QLatin1Char('0'))));
    YLDesignSelectorTreeNodePtr deep = groupNode(u"Deep"_s);
    deep->isSelected = true;
    data.append(groupNode(u"Last"_s, {groupNode(u"Middle"_s, {deep})}));
    m_tree->setData(data);
    // Deep sits under two closed branches, so Last and Middle must open before its row can exist.
    m_tree->selectItem(u"id-Deep"_s);
    // The node is selected at once, while opening and scrolling continue afterwards; the wait
    // below covers that second part.
    ASSERT_TRUE(m_tree->selectedNode());
    YL_TRY_VERIFY(!m_tree->isPositioning());
    YLTreeRowView* deepRow = row(u"id-Deep"_s);
    ASSERT_TRUE(deepRow) << "the list paged down until the row was made";
    auto* background = deepRow->findChild<YLKitBox*>(u"rowBackground"_s);
    YL_TRY_VERIFY(background->fillColor() == YLAppearance::instance()->accentColor());
    YLTestSupport::saveScreenshot(&m_host, u"design-selector-tree-selected"_s);

    // An id that is not shown pages to the end and stops; so does a tree hidden by an empty search.
    m_tree->selectItem(u"id-missing"_s);
    // Asking for an unknown id also drops the earlier selection of Deep.
    EXPECT_FALSE(m_tree->selectedNode());
    YL_TRY_VERIFY(!m_tree->isPositioning());
    m_tree->searchForKey(u"zzz"_s, false);
    m_tree->selectItem(u"id-Deep"_s);
    YL_TRY_VERIFY(!m_tree->isPositioning());
    YLTimings::current() = saved;
}
