#pragma once

#include "Application/Common/YLResult.h"
#include "Application/Library/Model/YLLibraryInfo.h"
#include "YLCore/YLViewController.h"

#include <QMetaType>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class YLCheckbox;
class YLLibraryApi;

// The delete dialog's parameter: the library, and what to tell when it is gone: whether the cloud
// library was deleted too, and the error of a cloud deletion that failed.
struct YLLibraryDeleteDialogParam
{
    YLLibraryInfo library;
    std::function<void(bool cloudDeleted, const std::optional<YLError>& error)> callback;
};
Q_DECLARE_METATYPE(YLLibraryDeleteDialogParam)

// Removes a library from the host (its downloaded copy and its list entry) and, when asked and
// allowed, from the service.
class YLLibraryDeleteDialogViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryDeleteDialogViewController)

public:
    // How the dialog looks for a library.
    struct Form
    {
        bool checkboxShown = false;
        QString contentKey;
        bool okEnabled = true;
    };

    explicit YLLibraryDeleteDialogViewController(QWidget* parent = nullptr);
    ~YLLibraryDeleteDialogViewController() override;

    static Form formFor(const YLLibraryInfo& library);

    void updateLocalizedString() override;
    void deleteLibrary();
    void cancelDelete();

    YLCheckbox* deleteCloudLibraryView() const;

protected:
    void viewDidLoad() override;

private:
    void finish(bool cloudDeleted, const std::optional<YLError>& error);

    QPointer<QLabel> m_deleteTitleView;
    QPointer<QLabel> m_contentTextView;
    QPointer<YLCheckbox> m_deleteCloudLibraryView;
    QPointer<QPushButton> m_okBtnView;
    QPointer<QPushButton> m_cancelBtnView;
    YLLibraryDeleteDialogParam m_param;
    YLLibraryApi* m_api = nullptr; // child, while the cloud deletion runs
};
