#pragma once

#include "Application/Library/View/Upload/YLLibraryUploadDialog.h"

#include <QList>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

// The name of a new library, checked while it is typed.
class YLLibraryUploadNameViewController final : public YLLibraryUploadDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryUploadNameViewController)

public:
    // Longest name, in UTF-16 units.
    static constexpr int NameLimit = 20;

    // The trimmed name, or the key of what is wrong with it.
    struct NameCheck
    {
        QString name;
        QString errorKey;
    };
    static NameCheck checkLibraryName(const QString& input, const QList<YLLibraryInfo>& libraries);

    explicit YLLibraryUploadNameViewController(QWidget* parent = nullptr);
    ~YLLibraryUploadNameViewController() override;

    void updateLocalizedString() override;
    // Shows what is wrong, or hides the error; the trimmed name when it is valid.
    std::optional<QString> validLibraryName();
    void startUpload();
    void cancelUpload();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_nameTitleView;
    QPointer<QLabel> m_nameTipsView;
    QPointer<QLineEdit> m_nameInputView;
    QPointer<QLabel> m_nameErrorTipsView;
    QPointer<QPushButton> m_uploadBtnView;
    QPointer<QPushButton> m_closeBtnView;
    QList<YLLibraryInfo> m_libraries;
    YLLibraryUploadStepParam m_param;
};
