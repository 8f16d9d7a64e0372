/*
 * A page controller that owns its view model by value; the button handlers are public, so they can
 * be called without a click as well. The widgets are held in QPointers and stay null until the
 * page has loaded.
 */
#pragma once

#include "Application/Design/ViewModel/YLDesignUploadSuccessViewModel.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// "/design/upload/success": the published pages can be looked at or announced in the web app.
class YLDesignUploadSuccessViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignUploadSuccessViewController)

public:
    explicit YLDesignUploadSuccessViewController(QWidget* parent = nullptr);
    ~YLDesignUploadSuccessViewController() override;

    void updateLocalizedString() override;
    void lookDesignApp();
    void notifyAppMember();
    void goBackHome();

    // Read-only access to what the page was opened with; the reference is valid only while the
    // page lives.
    const YLDesignUploadSuccessViewModel& viewModel() const { return m_viewModel; }

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_uploadSuccessTitleView;
    QPointer<QPushButton> m_lookAppBtnView;
    QPointer<QPushButton> m_notifyMemberBtnView;
    QPointer<QPushButton> m_backHomeBtnView;
    YLDesignUploadSuccessViewModel m_viewModel;
};
