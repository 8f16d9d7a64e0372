#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class YLDesignTreeSelectorViewModel;

// The sheet that names a new app or group, at the top level or inside the app set or group whose
// path it shows. Its parameter: "createType" ("app" or "group"), "createPaths", "createParentID"
// and "homeViewModel".
class YLDesignSelectCreateViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignSelectCreateViewController)

public:
    explicit YLDesignSelectCreateViewController(QWidget* parent = nullptr);
    ~YLDesignSelectCreateViewController() override;

    YLDesignTreeSelectorViewModel* viewModel() const;

    void updateLocalizedString() override;
    // The confirm button follows the name: enabled for any text at all, spaces included.
    void controlTextDidChange();
    // Sends the creation; the answer goes to the opener and the dialog closes.
    void createTask();
    void cancelCreate();
    void closeCreateDialog();

protected:
    void viewDidLoad() override;

private:
    bool isApp() const;

    QPointer<YLDesignTreeSelectorViewModel> m_viewModel;
    QPointer<QLabel> m_createTitleView;
    QPointer<QLineEdit> m_createInputView;
    QPointer<QLabel> m_createPositionView;
    QPointer<QLabel> m_createPathView;
    QPointer<QPushButton> m_okBtnView;
    // A creation was sent and has not been answered.
    bool m_creating = false;
    QPointer<QPushButton> m_cancelBtnView;
    QPointer<QPushButton> m_closeBtnView;
};
