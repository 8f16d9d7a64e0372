#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// "/design/forceUpdate": this plug-in version may no longer upload; the only way on is the download.
class YLDesignForceUpdateViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignForceUpdateViewController)

public:
    explicit YLDesignForceUpdateViewController(QWidget* parent = nullptr);
    ~YLDesignForceUpdateViewController() override;

    QString downloadURL() const { return m_downloadURL; }
    void updateLocalizedString() override;
    // Opens the download in the browser; the page stays.
    void downloadPlugin();

protected:
    void viewDidLoad() override;

private:
    QString m_downloadURL;
    QPointer<QLabel> m_tipsView;
    QPointer<QPushButton> m_updateBtn;
};
