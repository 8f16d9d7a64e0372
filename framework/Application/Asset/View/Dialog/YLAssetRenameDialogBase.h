#pragma once

#include "Application/Asset/View/Dialog/YLAssetDialogViewController.h"

#include <optional>

// The localisation keys of a rename dialog's texts.
struct YLAssetRenameTextKeys
{
    QString title;
    QString placeholder;
    QString emptyError;
    QString limitError;
};

// A dialog that renames one thing: a name field whose OK stays off until the name is valid and
// differs from the old one.
class YLAssetRenameDialogBase : public YLAssetDialogViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetRenameDialogBase)

public:
    ~YLAssetRenameDialogBase() override;

    QLineEdit* inputView() const { return m_nameInputView; }
    QLabel* errorView() const { return m_errorTipsView; }

protected:
    YLAssetRenameDialogBase(const QString& sceneName, const YLAssetRenameTextKeys& keys, QWidget* parent);

    void viewDidLoad() override;
    void updateLocalizedString() override;
    // The name the field starts with; read once the dialog has its view model and parameter.
    virtual QString loadOldName() = 0;
    // The trimmed new name, or none while it is wrong or unchanged; shows what is wrong.
    std::optional<QString> validName();

private:
    const QString m_sceneName;
    const YLAssetRenameTextKeys m_keys;
    QPointer<QLineEdit> m_nameInputView;
    QPointer<QLabel> m_errorTipsView;
    QString m_oldName;
};
