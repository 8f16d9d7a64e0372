#pragma once

#include <QPushButton>
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "YLCore/UIComponent/YLKitBox.h"

#include <QPointer>

class YLAssetAddResourceFlow;

// Stands in for the grid while the group is empty: a picture, a line of text and a button that
// adds the selection's resources.
class YLAssetResourceEmptyView final : public YLKitBox
{
    Q_OBJECT

public:
    explicit YLAssetResourceEmptyView(QWidget* parent = nullptr);
    ~YLAssetResourceEmptyView() override;

    void setHomeViewModel(YLAssetHomeViewModel* model);
    void createView();
    void addSource();
    // The group is empty, so nothing in it can stand for what is read.
    void handleAddResource(quint64 type);
    QPushButton* addButton() const { return m_addButton; }
    YLAssetAddResourceFlow* flow() const { return m_flow; }

private:
    QPointer<YLAssetHomeViewModel> m_homeViewModel;
    QPointer<QPushButton> m_addButton;
    YLAssetAddResourceFlow* m_flow = nullptr;
};
