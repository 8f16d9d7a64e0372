#pragma once

#include "YLCore/YLViewController.h"

#include <QMenu>
#include <QPointer>
#include <QRect>

class QComboBox;
class QPushButton;
class YLLoginViewModel;

// "/login/test": a developer aid for trying long menus; nothing navigates to it.
class YLLoginTestViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLoginTestViewController)

public:
    explicit YLLoginTestViewController(QWidget* parent = nullptr);
    ~YLLoginTestViewController() override;

    // Pops the button's menu up at the button.
    void btnClick();
    void handleMenuClick();
    // The rectangle the menu is kept inside.
    static QRect confinementRectForMenu() { return QRect(0, 0, 200, 300); }

    QMenu* menu() const { return m_menu; }

protected:
    void viewDidLoad() override;

private:
    YLLoginViewModel* m_viewModel = nullptr; // owned as a child
    QPointer<QPushButton> m_testBtnView;
    QPointer<QComboBox> m_combBox;
    QPointer<QMenu> m_menu;
};
