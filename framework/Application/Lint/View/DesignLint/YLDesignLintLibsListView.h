#pragma once

#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLListView/YLListNode.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"

#include <QJsonArray>
#include <QPointer>

class QPushButton;
class YLListRowView;

// Who removes a library from the lint step's choice.
class YLDesignLintLibsListViewDelegate
{
public:
    virtual ~YLDesignLintLibsListViewDelegate() = default;
    virtual void removeReferLibByID(const QString& libID) = 0;
};

// The libraries chosen for the lint step, one striped row each, with a delete button that shows
// while the pointer is over its row.
class YLDesignLintLibsListView final : public YLKitBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignLintLibsListView)

public:
    explicit YLDesignLintLibsListView(const QRect& frame, QWidget* parent = nullptr);
    ~YLDesignLintLibsListView() override;

    YLListView* listView() const { return m_listView; }
    // Not owned.
    void setDelegate(YLDesignLintLibsListViewDelegate* delegate) { m_delegate = delegate; }

    // Entries {"_id", "name"} in order.
    void updateData(const QJsonArray& entries);
    static QList<YLListNodePtr> buildListData(const QJsonArray& entries);
    // A row's delete button: its id is the library's.
    void handleLibRemove(QPushButton* button);

private:
    void createListView();
    void customRowView(const YLListNodePtr& node, YLListRowView* rowView);
    void customRowStyle(const YLListNodePtr& node, YLListRowView* rowView);

    QPointer<YLListView> m_listView;
    YLDesignLintLibsListViewDelegate* m_delegate = nullptr;
};
