#pragma once

#include "Application/Asset/View/Dialog/YLAssetDialogViewController.h"

#include <optional>

// Renames the selected group; OK stays off until the name differs from the old one.
class YLAssetModifyGroupNameViewController final : public YLAssetDialogViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetModifyGroupNameViewController)

public:
    explicit YLAssetModifyGroupNameViewController(QWidget* parent = nullptr);
    ~YLAssetModifyGroupNameViewController() override;

    std::optional<QString> validGroupName();
    QLineEdit* inputView() const { return m_nameInputView; }
    QLabel* errorView() const { return m_errorTipsView; }

protected:
    void viewDidLoad() override;
    void updateLocalizedString() override;
    void confirm() override;

private:
    QPointer<QLineEdit> m_nameInputView;
    QPointer<QLabel> m_errorTipsView;
    QString m_oldName;
};
