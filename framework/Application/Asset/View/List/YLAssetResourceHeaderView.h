#pragma once

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "YLCore/UIComponent/YLKitBox.h"

#include <QPointer>

class YLAssetAddResourceFlow;

// The strip above the grid: the group's name and description and, in an editable library, the
// controls that rename, describe, delete and add to the group.
class YLAssetResourceHeaderView final : public YLKitBox
{
    Q_OBJECT

public:
    explicit YLAssetResourceHeaderView(QWidget* parent = nullptr);
    ~YLAssetResourceHeaderView() override;

    void setHomeViewModel(YLAssetHomeViewModel* model);
    void createView();
    void updateView();

    // Height of a description shown in an area that wide: 16 points per line.
    static int descriptionHeight(const QString& text, int width, const QFont& font);

    void modifyGroupName();
    void modifyGroupDesc();
    void addResource();
    void showMoreMenu();
    void handleMenuAction(int tag);
    void handleAddResource(quint64 type);

    QMenu* moreMenu() const { return m_moreMenu; }
    YLAssetAddResourceFlow* flow() const { return m_flow; }

private:
    QPointer<YLAssetHomeViewModel> m_homeViewModel;
    QPointer<QLabel> m_groupNameTextView;
    QPointer<QPushButton> m_groupNameBtnView;
    QPointer<QLabel> m_groupDescTextView;
    QPointer<QPushButton> m_groupDescBtnView;
    QPointer<QPushButton> m_addBtnView;
    QPointer<QPushButton> m_moreMenuBtnView;
    QPointer<QMenu> m_moreMenu;
    YLAssetAddResourceFlow* m_flow = nullptr;
};
