#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "YLCore/YLViewController.h"

#include <QPointer>
#include <QVariant>

class YLAssetApi;

// The base of the asset window's sheet dialogs: the home view model taken from the window (or
// handed in), the "dialogParam" parameter, a title, an OK and a cancel button, and an API client
// bound to the dialog, so a reply that arrives after it closed is dropped.
class YLAssetDialogViewController : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetDialogViewController)

public:
    explicit YLAssetDialogViewController(QWidget* parent = nullptr);
    ~YLAssetDialogViewController() override;

    YLAssetHomeViewModel* homeViewModel() const { return m_homeViewModel; }
    // For a dialog shown without an asset window.
    void setHomeViewModel(YLAssetHomeViewModel* model) { m_homeViewModel = model; }

    QVariant dialogParam() const;
    QPushButton* okButton() const { return m_okBtnView; }
    QPushButton* cancelButton() const { return m_cancelBtnView; }
    // Whether a request of the dialog is under way; OK does nothing meanwhile.
    bool isSending() const { return m_sending; }

signals:
    // The dialog asked its sheet to close.
    void dialogClosed();

protected:
    // Finds the view model and builds the frame of the dialog: its size, title, buttons.
    void buildFrame(const QString& objectName, const QSize& size);
    void viewDidLoad() override;
    YLAssetApi* api();
    void toast(const QString& text);
    // The page of the asset window redraws what the key names.
    void tellPage(const QString& key, const QVariantMap& param = {});
    void close();
    void setSending(bool sending);
    virtual void confirm() = 0;
    // A red label for what is wrong with the input.
    QLabel* errorLabel(const QString& objectName, const QRect& frame);

    QPointer<QLabel> m_titleView;
    QPointer<QPushButton> m_okBtnView;
    QPointer<QPushButton> m_cancelBtnView;

private:
    QPointer<YLAssetHomeViewModel> m_homeViewModel;
    YLAssetApi* m_api = nullptr;
    bool m_sending = false;
};
