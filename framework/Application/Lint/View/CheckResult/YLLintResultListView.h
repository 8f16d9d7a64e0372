#pragma once

#include "Application/Lint/Model/YLLintResultClassifyNode.h"
#include "Application/Lint/Model/YLLintResultIgnoreItem.h"
#include "Application/Lint/Model/YLLintResultLayerNode.h"
#include "Application/Lint/View/CheckResult/YLLintResultListViewBase.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"

#include <QList>
#include <QPointer>
#include <memory>

class QAction;
class QMenu;
class QPushButton;
class YLListRowView;

// Who refreshes the page after a rule was ignored.
class YLLintResultListViewDelegate
{
public:
    virtual ~YLLintResultListViewDelegate() = default;
    virtual void ignoreCheckItem(const YLLintResultIgnoreItem& ignore) = 0;
};

// The results by kind: one card per error type and message, whose "more" menu locates the layer
// in the document or ignores the rule from now on.
class YLLintResultListView final : public YLLintResultListViewBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintResultListView)

public:
    static constexpr int MenuLocate = 1;
    static constexpr int MenuIgnore = 2;

    explicit YLLintResultListView(const QRect& frame, QWidget* parent = nullptr);
    ~YLLintResultListView() override;

    YLLintMainViewModel* viewModel() const { return m_viewModel; }
    void setViewModel(YLLintMainViewModel* viewModel) { m_viewModel = viewModel; }
    // Not owned; the owner must outlive the view or clear it.
    void setDelegate(YLLintResultListViewDelegate* delegate) { m_delegate = delegate; }
    // Whether a card's menu offers the ignore action.
    bool allowsIgnore() const { return m_allowsIgnore; }
    void setAllowsIgnore(bool allows) { m_allowsIgnore = allows; }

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

protected:
    void customRowView(const YLListNodePtr& node, YLListRowView* rowView) override;

private:
    void ignore(const YLLintResultClassifyNode& classify);

    QPointer<YLLintMainViewModel> m_viewModel;
    YLLintResultListViewDelegate* m_delegate = nullptr;
    bool m_allowsIgnore = true;
};
