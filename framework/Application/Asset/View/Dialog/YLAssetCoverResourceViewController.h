#pragma once

#include "Application/Asset/View/Dialog/YLAssetDialogViewController.h"

class YLAssetAddResourceFlow;

// Replaces a resource of the group with the one just read from the document, keeping the old
// record's place, description, tags, variable name and state.
class YLAssetCoverResourceViewController final : public YLAssetDialogViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetCoverResourceViewController)

public:
    explicit YLAssetCoverResourceViewController(QWidget* parent = nullptr);
    ~YLAssetCoverResourceViewController() override;

protected:
    void viewDidLoad() override;
    void updateLocalizedString() override;
    void confirm() override;

private:
    void updateResource(QVariantMap params);

    QPointer<QLabel> m_tipsView;
    QVariantMap m_oldData;
    QVariantMap m_coverData;
};
