#pragma once

#include "Application/Asset/View/Dialog/YLAssetDialogViewController.h"

#include <optional>

// Renames one resource of the selected group.
class YLAssetRenameResourceViewController final : public YLAssetDialogViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetRenameResourceViewController)

public:
    explicit YLAssetRenameResourceViewController(QWidget* parent = nullptr);
    ~YLAssetRenameResourceViewController() override;

    std::optional<QString> validResourceName();
    QLineEdit* inputView() const { return m_nameInputView; }
    QLabel* errorView() const { return m_errorTipsView; }

protected:
    void viewDidLoad() override;
    void updateLocalizedString() override;
    void confirm() override;

private:
    QPointer<QLineEdit> m_nameInputView;
    QPointer<QLabel> m_errorTipsView;
    QVariantMap m_data;
    QString m_oldName;
};
