#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// A small sheet that explains one upload option; OK closes it.
class YLDesignSettingTipsViewController : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignSettingTipsViewController)

public:
    ~YLDesignSettingTipsViewController() override;

    void updateLocalizedString() override;
    void closeTipsDialog();

protected:
    // The English text needs `extraHeight` more points; the text becomes `englishTextHeight` high.
    YLDesignSettingTipsViewController(const QString& sceneName, const QString& textKey, int extraHeight,
                                      int englishTextHeight, QWidget* parent);

    void viewDidLoad() override;

    QString m_sceneName;
    QString m_textKey;
    int m_extraHeight;
    int m_englishTextHeight;
    QPointer<QLabel> m_tipsTextView;
    QPointer<QPushButton> m_okBtnView;
};

class YLDesignSettingAutoDeleteTipsViewController final : public YLDesignSettingTipsViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignSettingAutoDeleteTipsViewController)

public:
    explicit YLDesignSettingAutoDeleteTipsViewController(QWidget* parent = nullptr);
};

class YLDesignSettingCloseCoverTipsViewController final : public YLDesignSettingTipsViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignSettingCloseCoverTipsViewController)

public:
    explicit YLDesignSettingCloseCoverTipsViewController(QWidget* parent = nullptr);
};

class YLDesignSettingMarkAreaTipsViewController final : public YLDesignSettingTipsViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignSettingMarkAreaTipsViewController)

public:
    explicit YLDesignSettingMarkAreaTipsViewController(QWidget* parent = nullptr);
};

// Also leads to the help page of the option.
class YLDesignSettingIdentifyByNameTipsViewController final : public YLDesignSettingTipsViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignSettingIdentifyByNameTipsViewController)

public:
    explicit YLDesignSettingIdentifyByNameTipsViewController(QWidget* parent = nullptr);

    void updateLocalizedString() override;
    // Opens the help page in the browser; the sheet stays.
    void viewDetail();

protected:
    void viewDidLoad() override;

private:
    QPointer<QPushButton> m_viewDetailBtnView;
};
