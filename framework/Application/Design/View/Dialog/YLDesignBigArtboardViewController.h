#pragma once

#include "Application/Design/View/Dialog/YLDesignQuestionDialog.h"

#include <QPointer>

class QLabel;
class QPushButton;

// Asks whether an upload with a very large artboard goes on; the parameter is the artboard's name.
class YLDesignBigArtboardViewController final : public YLDesignQuestionDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignBigArtboardViewController)

public:
    explicit YLDesignBigArtboardViewController(QWidget* parent = nullptr);
    ~YLDesignBigArtboardViewController() override;

    QString name() const { return m_name; }
    void updateLocalizedString() override;
    void continueUpload();
    void cancelUplaod();

protected:
    void viewDidLoad() override;

private:
    QString m_name;
    QPointer<QLabel> m_titleTextView;
    QPointer<QPushButton> m_cancelBtnView;
    QPointer<QPushButton> m_continueBtnView;
};
