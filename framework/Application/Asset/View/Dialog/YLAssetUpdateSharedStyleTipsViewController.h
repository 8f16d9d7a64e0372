#pragma once

#include "Application/Asset/View/Dialog/YLAssetDialogViewController.h"

// Explains that a selected layer's style differs from its shared style, naming that style.
class YLAssetUpdateSharedStyleTipsViewController final : public YLAssetDialogViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetUpdateSharedStyleTipsViewController)

public:
    explicit YLAssetUpdateSharedStyleTipsViewController(QWidget* parent = nullptr);
    ~YLAssetUpdateSharedStyleTipsViewController() override;

    // The picture for the interface language, or nothing for a language without one.
    static QString imageNameFor(const QString& language);
    QString shownImageName() const { return m_imageName; }

protected:
    void viewDidLoad() override;
    void updateLocalizedString() override;
    void confirm() override;

private:
    QPointer<QLabel> m_tipsTextView;
    QPointer<QLabel> m_tipsImageView;
    QString m_imageName;
};
