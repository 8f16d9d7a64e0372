#pragma once

#include "Application/Asset/Model/YLAssetLibInfo.h"
#include "YLCore/UIComponent/YLListView/YLListNode.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class YLAssetHomeViewModel;
class YLKitBox;
class YLListRowView;
class YLListView;

// The team chooser: one row per team, the selected one filled with the accent colour; a click
// changes team (the selected one too, which reloads it) and closes.
class YLAssetChangeTeamViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetChangeTeamViewController)

public:
    explicit YLAssetChangeTeamViewController(QWidget* parent = nullptr);
    ~YLAssetChangeTeamViewController() override;

    static QList<YLListNodePtr> buildListData(const QList<YLAssetTeamInfo>& teams);

    void updateLocalizedString() override;
    void customRowView(const YLListNodePtr& node, YLListRowView* rowView);
    void customRowStyle(const YLListNodePtr& node, YLListRowView* rowView);
    void listRowMouseUp(const YLListNodePtr& node);
    void closeTeamDialog();

    YLListView* listView() const { return m_listView; }

protected:
    void viewDidLoad() override;

private:
    QPointer<YLAssetHomeViewModel> m_homeViewModel;
    QPointer<YLListView> m_listView;
    QPointer<QLabel> m_titleView;
    QPointer<YLKitBox> m_listBoxView;
};
