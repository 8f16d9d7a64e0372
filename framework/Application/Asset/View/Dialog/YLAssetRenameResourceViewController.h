/*
 * Supplies the old name to the base dialog, which checks the input, and sends the new one on
 * confirmation.
 */
#pragma once

#include "Application/Asset/View/Dialog/YLAssetRenameDialogBase.h"

#include <QVariantMap>

#include <optional>

// Renames one resource of the selected group.
class YLAssetRenameResourceViewController final : public YLAssetRenameDialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetRenameResourceViewController)

public:
    explicit YLAssetRenameResourceViewController(QWidget* parent = nullptr);
    ~YLAssetRenameResourceViewController() override;

    std::optional<QString> validResourceName() { return validName(); }

protected:
    QString loadOldName() override;
    void confirm() override;

private:
    // The record being renamed, filled by loadOldName and empty until then.
    QVariantMap m_data;
};
