/*
 * Adds to the base dialog a line of warning text and the ids of the resource to delete.
 */
#pragma once

#include "Application/Asset/View/Dialog/YLAssetDialogViewController.h"

// Deletes one resource of the selected group after the user agreed.
class YLAssetDeleteResourceViewController final : public YLAssetDialogViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetDeleteResourceViewController)

public:
    explicit YLAssetDeleteResourceViewController(QWidget* parent = nullptr);
    ~YLAssetDeleteResourceViewController() override;

protected:
    void viewDidLoad() override;
    void updateLocalizedString() override;
    void confirm() override;

private:
    QPointer<QLabel> m_tipsView;
    // Filled once in viewDidLoad; confirm sends it and later reads itemID from it to find the
    // local item.
    QVariantMap m_params;
};
