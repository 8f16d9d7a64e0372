#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>
#include <QStringList>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class YLAssetHomeViewModel;

// The new-library dialog: a free default name, the name checked on every edit (empty, longer than
// 20 UTF-16 units, taken), and the library created in the selected team, which is then remembered
// as the team's library.
class YLAssetCreateLibraryViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetCreateLibraryViewController)

public:
    static constexpr qsizetype NameLimit = 20;

    explicit YLAssetCreateLibraryViewController(QWidget* parent = nullptr);
    ~YLAssetCreateLibraryViewController() override;

    // The base, then the base followed by 1, 2, ...: the first that no library is named.
    static QString defaultLibraryName(const QString& base, const QStringList& taken);
    // The error key for a typed name, or nothing when it is valid.
    static std::optional<QString> nameErrorKey(const QString& typed, const QStringList& taken);

    void updateLocalizedString() override;
    QString defaultLibraryName() const;
    // Shows the error or enables OK; the trimmed name when it is valid.
    std::optional<QString> validLibraryName();
    void createLibrary();
    void closeCreateDialog();

protected:
    void viewDidLoad() override;

private:
    QStringList libraryNames() const;

    QPointer<YLAssetHomeViewModel> m_homeViewModel;
    QPointer<QLineEdit> m_inputLibNameView;
    QPointer<QLabel> m_createTitleView;
    QPointer<QLabel> m_nameErrorTipsView;
    QPointer<QPushButton> m_cancelBtnView;
    QPointer<QPushButton> m_okBtnView;
};
