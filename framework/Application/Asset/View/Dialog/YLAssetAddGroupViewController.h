#pragma once

#include "Application/Asset/Model/YLAssetTreeNode.h"
#include "Application/Asset/View/Dialog/YLAssetDialogViewController.h"

#include <optional>

// Adds a group under a type or a group, proposing a name no sibling has.
class YLAssetAddGroupViewController final : public YLAssetDialogViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetAddGroupViewController)

public:
    explicit YLAssetAddGroupViewController(QWidget* parent = nullptr);
    ~YLAssetAddGroupViewController() override;

    QString defaultGroupName() const;
    // Shows what is wrong with the typed name and enables OK; the trimmed name when it passes.
    std::optional<QString> validGroupName();
    QLineEdit* inputView() const { return m_addGroupInputView; }
    QLabel* errorView() const { return m_inputErrorTipsView; }

protected:
    void viewDidLoad() override;
    void updateLocalizedString() override;
    void confirm() override;

private:
    QPointer<QLineEdit> m_addGroupInputView;
    QPointer<QLabel> m_inputErrorTipsView;
    QString m_libID;
    QString m_module;
    QString m_collectionID;
    YLAssetTreeNodePtr m_treeNode;
};
