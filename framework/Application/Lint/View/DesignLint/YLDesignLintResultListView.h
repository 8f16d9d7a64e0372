#pragma once

#include "Application/Lint/Model/YLLintResultClassifyNode.h"
#include "Application/Lint/Model/YLLintResultIgnoreItem.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLListView/YLListNode.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"

#include <QList>
#include <QPointer>

class QPushButton;
class YLListRowView;

// The detail's owner in the lint step; nothing there ignores a rule.
class YLDesignLintResultListViewDelegate
{
public:
    virtual ~YLDesignLintResultListViewDelegate() = default;
    virtual void ignoreCheckItem(const YLLintResultIgnoreItem& ignore) = 0;
};

// The rows of the lint step's detail: one small card per error with a locate button; no menu and
// no ignore. Locating a layer on another page shows that page.
class YLDesignLintResultListView final : public YLKitBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignLintResultListView)

public:
    explicit YLDesignLintResultListView(const QRect& frame, QWidget* parent = nullptr);
    ~YLDesignLintResultListView() override;

    YLListView* listView() const { return m_listView; }
    // Not owned.
    void setDelegate(YLDesignLintResultListViewDelegate* delegate) { m_delegate = delegate; }
    bool showTotal() const { return m_showTotal; }
    void setShowTotal(bool showTotal) { m_showTotal = showTotal; }

    void updateData(const QList<YLLintResultClassifyNode>& classifyNodes);
    // The row's locate button: its id names the row.
    void handleLayerLocation(QPushButton* button);

private:
    void createListView();
    void customRowView(const YLListNodePtr& node, YLListRowView* rowView);

    QPointer<YLListView> m_listView;
    YLDesignLintResultListViewDelegate* m_delegate = nullptr;
    bool m_showTotal = false;
};
