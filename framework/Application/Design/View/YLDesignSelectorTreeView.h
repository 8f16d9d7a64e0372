#pragma once

#include "Application/Design/ViewModel/YLDesignSelectorTreeNode.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/YLWeakDelegate.h"

#include <QList>
#include <QPointer>
#include <QTimer>

class QLabel;
class QPushButton;
class YLTreeRowView;
class YLTreeView;

// What a picker hears from its tree: the chosen node, or the node whose add button was pressed.
// Implemented by QObjects (held without owning).
class YLDesignSelectorTreeViewDelegate
{
public:
    virtual ~YLDesignSelectorTreeViewDelegate() = default;
    virtual void selectChange(const YLDesignSelectorTreeNodePtr& node) = 0;
    virtual void rowAddAction(const YLDesignSelectorTreeNodePtr& node) = 0;
};

// The list of the app and group pickers: a tree that filters by a search key and highlights it in
// each label, draws its own rows, brings the selected node into view, opens app sets on a click
// and reports chosen nodes and add buttons to its owner.
class YLDesignSelectorTreeView final : public YLKitBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignSelectorTreeView)

public:
    explicit YLDesignSelectorTreeView(const QRect& frame, QWidget* parent = nullptr);
    ~YLDesignSelectorTreeView() override;

    YLTreeView* treeView() const { return m_treeView; }
    QLabel* emptyTipsView() const { return m_emptyTipsView; }
    QString searchKey() const { return m_searchKey; }
    QString treeEmptyTips() const { return m_treeEmptyTips; }
    void setTreeEmptyTips(const QString& tips) { m_treeEmptyTips = tips; }
    QString searchEmptyTips() const { return m_searchEmptyTips; }
    void setSearchEmptyTips(const QString& tips) { m_searchEmptyTips = tips; }
    const QList<YLDesignSelectorTreeNodePtr>& sourceData() const { return m_sourceData; }
    const QList<YLDesignSelectorTreeNodePtr>& displayData() const { return m_displayData; }
    YLDesignSelectorTreeViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(YLDesignSelectorTreeViewDelegate* delegate) { m_delegate.set(delegate); }
    YLDesignSelectorTreeNodePtr selectedNode() const { return m_selectedNode; }
    // Whether the row search after a positioning is still paging.
    bool isPositioning() const { return m_positionTimer.isActive(); }

    void setData(const QList<YLDesignSelectorTreeNodePtr>& nodes);
    void updateData(const QList<YLDesignSelectorTreeNodePtr>& nodes);
    // Filters by the key (case-sensitive) and shows the result; with `expandable` every shown branch
    // opens once the rows are there.
    void searchForKey(const QString& key, bool expandable);
    void selectItem(const QString& nodeID);

    // Copies of the nodes whose label holds the key, with the matching parts of their subtrees.
    static QList<YLDesignSelectorTreeNodePtr> filterTreeNodeForKey(const QList<YLDesignSelectorTreeNodePtr>& nodes,
                                                                   const QString& key);
    static YLDesignSelectorTreeNodePtr copyNode(const YLDesignSelectorTreeNodePtr& node);
    // The label in pieces around each occurrence of the key: {text, is the key}.
    static QList<std::pair<QString, bool>> splitLabel(const QString& label, const QString& key);

    // The rows' events, as the tree view reports them.
    void customRowView(const YLTreeNodePtr& node, YLTreeRowView* rowView);
    void treeRowMouseEntered(const YLTreeNodePtr& node, YLTreeRowView* rowView);
    void treeRowMouseExited(const YLTreeNodePtr& node, YLTreeRowView* rowView);
    void treeRowMouseUp(const YLTreeNodePtr& node, YLTreeRowView* rowView);

private:
    void createListView();
    QString findSelectedNode(const QList<YLDesignSelectorTreeNodePtr>& nodes);
    void positionNodeByTree(const QString& nodeID);
    void pageTowardsRow();
    void searchKeyStyle(const YLDesignSelectorTreeNodePtr& node, YLTreeRowView* rowView);
    void updateRowStyle(const YLDesignSelectorTreeNodePtr& node, YLTreeRowView* rowView, bool hover);
    void handleAddAction(QPushButton* button);

    YLTreeView* m_treeView = nullptr;  // child
    QLabel* m_emptyTipsView = nullptr; // child
    QString m_searchKey;
    QString m_treeEmptyTips;
    QString m_searchEmptyTips;
    QList<YLDesignSelectorTreeNodePtr> m_sourceData;
    QList<YLDesignSelectorTreeNodePtr> m_displayData;
    YLWeakDelegate<YLDesignSelectorTreeViewDelegate> m_delegate;
    YLDesignSelectorTreeNodePtr m_selectedNode;
    QTimer m_positionTimer;
    QString m_positionNodeID;
    float m_positionOffset = 0;
    bool m_positionLastStep = false;
    // A later search makes the pending expansion of an earlier one void.
    quint64 m_searchGeneration = 0;
};
