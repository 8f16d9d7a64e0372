#pragma once

#include "Application/Lint/Model/YLLintResultIgnoreItem.h"
#include "Application/Lint/View/CheckResult/YLLintResultListViewBase.h"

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
class YLDesignLintResultListView final : public YLLintResultListViewBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignLintResultListView)

public:
    explicit YLDesignLintResultListView(const QRect& frame, QWidget* parent = nullptr);
    ~YLDesignLintResultListView() override;

    // Not owned.
    void setDelegate(YLDesignLintResultListViewDelegate* delegate) { m_delegate = delegate; }
    // The row's locate button: its id names the row.
    void handleLayerLocation(QPushButton* button);

protected:
    void customRowView(const YLListNodePtr& node, YLListRowView* rowView) override;

private:
    YLDesignLintResultListViewDelegate* m_delegate = nullptr;
};
