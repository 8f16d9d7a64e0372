#pragma once

#include "Application/Login/Model/YLUserInfo.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/YLViewController.h"

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

// The bar at the top of the lint window's pages: the switch between results by layer and by kind,
// the check-again button and the user menu.
class YLLintResultHeaderView final : public YLKitBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintResultHeaderView)

public:
    static constexpr unsigned TypeHome = 0;
    static constexpr unsigned TypeLayer = 1;
    static constexpr unsigned TypeClassify = 2;
    static constexpr unsigned TypePass = 3;

    explicit YLLintResultHeaderView(unsigned type, QWidget* parent = nullptr);
    ~YLLintResultHeaderView() override;

    // The scene that carries the header's controls: a box holding the pop-up, the check-again
    // button, the user-menu button and a spacer, in that order.
    static YLViewController* createTemplate();

    unsigned type() const { return m_type; }
    YLViewController* viewController() const { return m_viewController; }
    void setViewController(YLViewController* page) { m_viewController = page; }
    const YLUserInfo& userInfo() const { return m_userInfo; }
    QComboBox* visualTypeView() const { return m_visualTypeView; }
    QPushButton* recheckView() const { return m_recheckView; }
    QPushButton* moreMenuView() const { return m_moreMenuView; }
    QMenu* userMenu() const { return m_userMenu; }

    void changeVisualType(int index);
    void recheckDesignSpec();
    // Enables the clear-ignores item by the stored rules, then opens the menu at the button.
    void viewMoreMenu();
    void changeUser();
    void showIgnoreContent();
    void selectReferLib();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void renderView(const YLUserInfo& userInfo);
    void applyType();

    unsigned m_type;
    QPointer<YLViewController> m_viewController;
    YLUserInfo m_userInfo;
    QPointer<QComboBox> m_visualTypeView;
    QPointer<QPushButton> m_recheckView;
    QPointer<QPushButton> m_moreMenuView;
    QPointer<QMenu> m_userMenu;
};
