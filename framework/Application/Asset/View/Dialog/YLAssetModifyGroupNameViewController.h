#pragma once

#include "Application/Asset/View/Dialog/YLAssetRenameDialogBase.h"

#include <optional>

// Renames the selected group; OK stays off until the name differs from the old one.
class YLAssetModifyGroupNameViewController final : public YLAssetRenameDialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetModifyGroupNameViewController)

public:
    explicit YLAssetModifyGroupNameViewController(QWidget* parent = nullptr);
    ~YLAssetModifyGroupNameViewController() override;

    std::optional<QString> validGroupName() { return validName(); }

protected:
    QString loadOldName() override;
    void confirm() override;
};
