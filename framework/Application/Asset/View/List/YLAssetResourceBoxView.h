#pragma once

#include <QScrollArea>
#include "Application/Asset/View/List/YLAssetResourceEmptyView.h"
#include "Application/Asset/View/List/YLAssetResourceHeaderView.h"
#include "Application/Asset/View/List/YLAssetResourceListView.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "YLCore/UIComponent/YLKitBox.h"

#include <QPointer>

// The asset window's right side: the selected group's header above its grid, or above the
// empty-group view, in one column that scrolls vertically.
class YLAssetResourceBoxView final : public YLKitBox
{
    Q_OBJECT

public:
    explicit YLAssetResourceBoxView(QWidget* parent = nullptr);
    ~YLAssetResourceBoxView() override;

    void setHomeViewModel(YLAssetHomeViewModel* model) { m_homeViewModel = model; }
    YLAssetHomeViewModel* homeViewModel() const { return m_homeViewModel; }
    void createView();
    // Called by the home page whenever the selected group, its resources or the search change.
    Q_INVOKABLE void updateView();

    QScrollArea* scrollView() const { return m_scrollView; }
    QWidget* boxView() const { return m_boxView; }
    YLAssetResourceHeaderView* headerView() const { return m_headerView; }
    YLAssetResourceEmptyView* emptyView() const { return m_emptyView; }
    YLAssetResourceListView* listView() const { return m_listView; }
    // A child's frame in the column, with the origin at the column's bottom left.
    QRectF frameInColumn(const QWidget* view) const;

private:
    QPointer<YLAssetHomeViewModel> m_homeViewModel;
    QPointer<QScrollArea> m_scrollView;
    QPointer<QWidget> m_boxView;
    QPointer<YLAssetResourceHeaderView> m_headerView;
    QPointer<YLAssetResourceEmptyView> m_emptyView;
    QPointer<YLAssetResourceListView> m_listView;
};
