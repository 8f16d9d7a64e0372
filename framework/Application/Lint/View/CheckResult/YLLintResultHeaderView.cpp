/*
 * Builds the header bar of the result pages from a scene template and answers its pop-up, buttons
 * and user menu. createTemplate makes a scene under the name renderView asks for; renderView takes
 * the controls out of it by position, moves them into the header and connects them. applyType then
 * fits them to the kind of page. Navigation, dialogs and messages go through m_viewController, and
 * those actions do nothing while it is null.
 */
#include "Application/Lint/View/CheckResult/YLLintResultHeaderView.h"

#include "Application/Common/YLLog.h"
#include "Application/Lint/Model/YLLintCache.h"
#include "Application/Lint/View/YLLintScenes.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLViewController.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

QString tr18(const char* key)
{
    return YLI18n::localizedString(QString::fromLatin1(key));
}

} // namespace

// The user record is read from the login cache during construction, and the menu's name and
// contact come from that copy.
YLLintResultHeaderView::YLLintResultHeaderView(unsigned type, QWidget* parent) : YLKitBox(parent), m_type(type)
{
    setObjectName(u"resultHeaderView"_s);
    setGeometry(0, 0, 400, 40);
    setFillColor(YLAssets::loadColor(u"yl-color-upperSelected"_s));
    m_userInfo = YLUserInfo::fromRecord(YLLoginCache::userInfo());
    renderView(m_userInfo);
}

YLLintResultHeaderView::~YLLintResultHeaderView() = default;

// Creation order matters here: Qt lists children in the order they were added, and renderView
// expects pop-up, recheck, more and spacer at positions 0 to 3. The scene has no parent, so the
// caller takes ownership.
YLViewController* YLLintResultHeaderView::createTemplate()
{
    auto* scene = new YLViewController;
    scene->setObjectName(u"YLLintCommonView"_s);
    auto* content = new QWidget(scene);
    auto* box = new QWidget(content);
    box->setGeometry(0, 0, 400, 40);
    auto* popup = new QComboBox(box);
    popup->setObjectName(u"visualTypeView"_s);
    popup->setGeometry(12, 8, 120, 24);
    auto* recheck = new QPushButton(box);
    recheck->setObjectName(u"recheckView"_s);
    recheck->setFlat(true);
    recheck->setGeometry(282, 8, 70, 24);
    auto* more = new QPushButton(box);
    more->setObjectName(u"moreMenuView"_s);
    more->setFlat(true);
    more->setIcon(YLAssets::loadImage(u"yl_icon_more"_s));
    more->setGeometry(360, 8, 24, 24);
    auto* spacer = new QWidget(box);
    spacer->setObjectName(u"headerSpacerView"_s);
    spacer->setGeometry(140, 8, 130, 24);
    return scene;
}

void YLLintResultHeaderView::renderView(const YLUserInfo& userInfo)
{
    const auto scene = YLStoryboard::instantiateController(YLLintScenes::Storyboard, u"YLLintCommonView"_s);
    if (!scene) {
        YL_LOG(u"header template is not found!"_s);
        return;
    }
    // Deletes the template scene on every way out, along with whatever was not moved to the
    // header.
    std::unique_ptr<QWidget> templateScene(*scene);
    // Goes down one level at a time, from scene to content to box to controls. A recursive search
    // would mix the levels and shift the positions used below.
    const QList<QWidget*> contents = templateScene->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const QList<QWidget*> boxes = contents.isEmpty()
                                      ? QList<QWidget*>()
                                      : contents.first()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (boxes.isEmpty())
        return;
    const QList<QWidget*> controls = boxes.first()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (controls.size() < 4)
        return;
    m_visualTypeView = qobject_cast<QComboBox*>(controls[0]);
    m_recheckView = qobject_cast<QPushButton*>(controls[1]);
    m_moreMenuView = qobject_cast<QPushButton*>(controls[2]);
    // Moving the controls to the header saves them from being deleted with the template scene when
    // this method ends.
    for (QWidget* control : controls.mid(0, 4))
        control->setParent(this);
    if (!m_visualTypeView || !m_recheckView || !m_moreMenuView)
        return;

    // The order is fixed: applyType and changeVisualType both take index 0 as the layer view and 1
    // as the classify view.
    m_visualTypeView->addItems({tr18("lint_view_header_layer_view"), tr18("lint_view_header_classify_view")});
    m_recheckView->setText(tr18("lint_view_header_recheck"));
    applyType();
    // The activated signal fires for the user's choice only, so setCurrentIndex in applyType does
    // not set off navigation.
    connect(m_visualTypeView, &QComboBox::activated, this, &YLLintResultHeaderView::changeVisualType);
    connect(m_recheckView, &QPushButton::clicked, this, &YLLintResultHeaderView::recheckDesignSpec);
    connect(m_moreMenuView, &QPushButton::clicked, this, &YLLintResultHeaderView::viewMoreMenu);

    m_userMenu = new QMenu(this);
    m_userMenu->setObjectName(u"userMenu"_s);
    // A menu reads "&" as a shortcut marker; the user's own texts are shown as they are.
    const auto plain = [](QString text) { return text.replace(u'&', u"&&"_s); };
    // A name such as "R&D" is passed as "R&&D" and appears as "R&D". The entry is disabled because
    // it only informs.
    QAction* name = m_userMenu->addAction(plain(userInfo.name));
    name->setEnabled(false);
    // Shows the email, or the phone number when the email is empty.
    QAction* contact = m_userMenu->addAction(plain(userInfo.email.isEmpty() ? userInfo.phone : userInfo.email));
    contact->setEnabled(false);
    m_userMenu->addSeparator();
    connect(m_userMenu->addAction(tr18("lint_view_header_menu_switch_user")), &QAction::triggered, this,
            &YLLintResultHeaderView::changeUser);
    m_userMenu->addSeparator();
    connect(m_userMenu->addAction(tr18("lint_view_header_menu_show_ignore")), &QAction::triggered, this,
            &YLLintResultHeaderView::showIgnoreContent);
    connect(m_userMenu->addAction(tr18("lint_view_header_menu_set_lib")), &QAction::triggered, this,
            &YLLintResultHeaderView::selectReferLib);
}

void YLLintResultHeaderView::applyType()
{
    // The controls are missing when the template could not be used, and the header then stays
    // bare.
    if (!m_visualTypeView || !m_recheckView)
        return;
    // No case shows a hidden control again, so the outcome relies on the type staying the same for
    // the header's life.
    switch (m_type) {
    case TypeHome:
        m_visualTypeView->hide();
        m_recheckView->hide();
        break;
    case TypeLayer:
        m_visualTypeView->setCurrentIndex(0);
        break;
    case TypeClassify:
        m_visualTypeView->setCurrentIndex(1);
        break;
    case TypePass:
        m_visualTypeView->hide();
        break;
    default:
        break;
    }
}

void YLLintResultHeaderView::showEvent(QShowEvent* event)
{
    // The pop-up shows the page's own kind again whenever the header is shown.
    applyType();
    YLKitBox::showEvent(event);
}

void YLLintResultHeaderView::changeVisualType(int index)
{
    if (!m_viewController)
        return;
    // Picking the entry already shown also fires the signal, so the path is requested again in
    // that case.
    if (index == 0)
        m_viewController->navigatorByPath(u"/lint/layer"_s, std::nullopt);
    else if (index == 1)
        m_viewController->navigatorByPath(u"/lint/classify"_s, std::nullopt);
}

void YLLintResultHeaderView::recheckDesignSpec()
{
    if (m_viewController)
        m_viewController->openDialog(YLLintScenes::Storyboard, u"YLLintCheckProgressViewController"_s);
}

void YLLintResultHeaderView::viewMoreMenu()
{
    if (!m_userMenu || !m_moreMenuView)
        return;
    const QList<QAction*> items = m_userMenu->actions();
    // Separators count as actions: name 0, contact 1, separator 2, switch user 3, separator 4,
    // ignore entry 5. Adding an entry before it means changing this index. The state is read anew
    // at each opening, and an absent list counts as empty, which disables the entry.
    if (items.size() > 5)
        items[5]->setEnabled(!YLLintCache::ignoreItems().value_or(QList<YLLintResultIgnoreItem>()).isEmpty());
    // The menu needs screen coordinates; the point is the lower left corner of the button, so the
    // menu opens beneath it.
    m_userMenu->popup(m_moreMenuView->mapToGlobal(QPoint(0, m_moreMenuView->height())));
}

void YLLintResultHeaderView::changeUser()
{
    if (m_viewController)
        YLLintScenes::changeUser(m_viewController);
}

void YLLintResultHeaderView::showIgnoreContent()
{
    // Empties the stored ignore rules rather than listing them. This happens even without a view
    // controller; only the message depends on one.
    YLLintCache::setIgnoreItems({});
    if (m_viewController)
        m_viewController->message(tr18("lint_tips_clear_all_ignore"));
}

void YLLintResultHeaderView::selectReferLib()
{
    if (m_viewController)
        m_viewController->openDialog(YLLintScenes::Storyboard, u"YLLintReferLibSelectViewController"_s);
}
