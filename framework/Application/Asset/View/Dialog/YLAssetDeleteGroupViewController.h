#pragma once

#include "Application/Asset/Model/YLAssetTreeNode.h"
#include "Application/Asset/View/Dialog/YLAssetDialogViewController.h"

// Deletes a group after the user agreed; the selection moves to a neighbour or the parent.
class YLAssetDeleteGroupViewController final : public YLAssetDialogViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetDeleteGroupViewController)

public:
    explicit YLAssetDeleteGroupViewController(QWidget* parent = nullptr);
    ~YLAssetDeleteGroupViewController() override;

protected:
    void viewDidLoad() override;
    void updateLocalizedString() override;
    void confirm() override;

private:
    QPointer<QLabel> m_tipsView;
    QVariantMap m_params;
    YLAssetTreeNodePtr m_treeNode;
    YLAssetTreeNodePtr m_parentNode;
};
