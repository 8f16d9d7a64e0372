/*
 * Fills a popup menu with one long title and fifty numbered ones, and opens it at a button. The
 * menu is built once in viewDidLoad, each click shows that same menu, and its items share one
 * handler.
 */
#include "Application/Login/View/YLLoginTestViewController.h"

#include "Application/Common/YLLog.h"
#include "Application/Common/YLRequest.h"
#include "Application/Login/View/YLLoginScenes.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLoginTestViewController::YLLoginTestViewController(QWidget* parent) : YLViewController(parent) {}

YLLoginTestViewController::~YLLoginTestViewController() = default;

void YLLoginTestViewController::viewDidLoad()
{
    setObjectName(u"YLLoginTestViewController"_s);
    m_testBtnView = new QPushButton(u"Test"_s, this);
    m_testBtnView->setObjectName(u"testBtnView"_s);
    m_testBtnView->setGeometry(20, 20, 100, 30);
    m_combBox = new QComboBox(this);
    m_combBox->setObjectName(u"combBox"_s);
    m_combBox->setGeometry(20, 60, 160, 28);
    YLViewController::viewDidLoad();
    m_viewModel = new YLLoginViewModel(YLLoginApi(request()), this);
    const QSize size = YLLoginScenes::windowSize(this);
    setGeometry(0, 0, size.width(), size.height());

    m_menu = new QMenu(this);
    m_menu->setObjectName(u"testMenu"_s);
    // Just the size of the rectangle is used, 200 by 300; its position has no influence on where
    // the menu opens.
    m_menu->setMaximumSize(confinementRectForMenu().size());
    const auto addItem = [this](const QString& title) {
        QAction* action = m_menu->addAction(title);
        connect(action, &QAction::triggered, this, &YLLoginTestViewController::handleMenuClick);
    };
    // Six copies of a six-character text give a title of 36 characters, which tries the width; the
    // fifty short entries below try the height.
    addItem(u"测试菜单长度"_s.repeated(6));
    for (int number = 1; number <= 50; ++number)
        addItem(u"测试菜单%1"_s.arg(number));
    connect(m_testBtnView, &QPushButton::clicked, this, &YLLoginTestViewController::btnClick);
}

void YLLoginTestViewController::btnClick()
{
    // popup() expects screen coordinates, and the button's top left corner places the menu over
    // the button. The call returns at once, and a choice arrives later through triggered.
    m_menu->popup(m_testBtnView->mapToGlobal(QPoint(0, 0)));
}

void YLLoginTestViewController::handleMenuClick()
{
    m_combBox->currentText();
    YL_LOG(QString());
}
