#pragma once

#include "Application/Lint/Model/YLLintResultClassifyNode.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLListView/YLListNode.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"

#include <QList>
#include <QMetaType>
#include <QPointer>

class QPushButton;
class YLListRowView;

Q_DECLARE_METATYPE(YLLintResultClassifyNode)

// The results by kind as a borderless list of raised cards, one per error type and message. The lint
// window and the lint step of an upload draw their own cards on it.
class YLLintResultListViewBase : public YLKitBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintResultListViewBase)

public:
    ~YLLintResultListViewBase() override;

    YLListView* listView() const { return m_listView; }
    bool showTotal() const { return m_showTotal; }
    void setShowTotal(bool showTotal) { m_showTotal = showTotal; }

    void updateData(const QList<YLLintResultClassifyNode>& classifyNodes);
    static QList<YLListNodePtr> buildListData(const QList<YLLintResultClassifyNode>& classifyNodes);

protected:
    YLLintResultListViewBase(const QRect& frame, int rowHeight, qreal verticalPadding, QWidget* parent);

    virtual void customRowView(const YLListNodePtr& node, YLListRowView* rowView) = 0;
    // The raised card a row draws on.
    static YLKitBox* createCard(YLListRowView* rowView, const QRect& frame);
    // A borderless icon button named after the row's node, so a click finds its row.
    static QPushButton* createRowButton(QWidget* card, const QString& nodeID, const QString& iconName, int iconSize,
                                        const QRect& frame);

private:
    QPointer<YLListView> m_listView;
    bool m_showTotal = false;
};
