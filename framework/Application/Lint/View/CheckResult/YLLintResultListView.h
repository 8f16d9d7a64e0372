#pragma once

#include "Application/Lint/Model/YLLintResultClassifyNode.h"
#include "Application/Lint/Model/YLLintResultIgnoreItem.h"
#include "Application/Lint/Model/YLLintResultLayerNode.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLListView/YLListNode.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <memory>

class QAction;
class QPushButton;
class YLListRowView;

Q_DECLARE_METATYPE(YLLintResultClassifyNode)

// Who refreshes the page after a rule was ignored.
class YLLintResultListViewDelegate
{
public:
    virtual ~YLLintResultListViewDelegate() = default;
    virtual void ignoreCheckItem(const YLLintResultIgnoreItem& ignore) = 0;
};

// The results by kind: one card per error type and message, whose "more" menu locates the layer
// in the document or ignores the rule from now on.
class YLLintResultListView final : public YLKitBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintResultListView)

public:
    static constexpr int MenuLocate = 1;
    static constexpr int MenuIgnore = 2;

    explicit YLLintResultListView(const QRect& frame, QWidget* parent = nullptr);
    ~YLLintResultListView() override;

    YLListView* listView() const { return m_listView; }
    YLLintMainViewModel* viewModel() const { return m_viewModel; }
    void setViewModel(YLLintMainViewModel* viewModel) { m_viewModel = viewModel; }
    // Not owned; the owner must outlive the view or clear it.
    void setDelegate(YLLintResultListViewDelegate* delegate) { m_delegate = delegate; }
    bool showTotal() const { return m_showTotal; }
    void setShowTotal(bool showTotal) { m_showTotal = showTotal; }
    // Whether a card's menu offers the ignore action.
    bool allowsIgnore() const { return m_allowsIgnore; }
    void setAllowsIgnore(bool allows) { m_allowsIgnore = allows; }

    void updateData(const QList<YLLintResultClassifyNode>& classifyNodes);
    static QList<YLListNodePtr> buildListData(const QList<YLLintResultClassifyNode>& classifyNodes);

    // Opens the card's menu at its "more" button.
    void handleRowOperatorClick(QPushButton* button);
    void handleMenuAction(QAction* item);
    // The card's menu of the node with that id, once its card is drawn.
    QMenu* menuForNode(const QString& nodeID) const;

    // Makes the layer the document's only selection and centres it on the canvas. With
    // `showItsPage`, a target outside the selection first makes its page the current one.
    static void locateLayer(const QString& layerID, bool showItsPage = false);
    // Removes, per node, the first error of the rule's type and message, and keeps every container's
    // count the sum of its own and its children's; answers how many errors went.
    static qint32 updateLayerResultsByIgnore(const QList<std::shared_ptr<YLLintResultLayerNode>>& layerNodes,
                                             const YLLintResultIgnoreItem& ignore);

private:
    void createListView();
    void customRowView(const YLListNodePtr& node, YLListRowView* rowView);
    void ignore(const YLLintResultClassifyNode& classify);

    QPointer<YLListView> m_listView;
    QPointer<YLLintMainViewModel> m_viewModel;
    YLLintResultListViewDelegate* m_delegate = nullptr;
    bool m_showTotal = false;
    bool m_allowsIgnore = true;
};
