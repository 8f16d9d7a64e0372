#include "Application/Design/View/Guide/YLDesignGuideStepViewController.h"

#include "Application/Design/View/Guide/YLDesignGuideDelegate.h"
#include "Application/Login/View/YLLoginViewKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int LastStep = 4;

} // namespace

YLDesignGuideStepViewController::YLDesignGuideStepViewController(const Scene& scene, QWidget* parent)
    : YLViewController(parent), m_scene(scene), m_step(scene.step)
{
}

YLDesignGuideStepViewController::~YLDesignGuideStepViewController() = default;

bool YLDesignGuideStepViewController::isLast() const
{
    return m_step == LastStep;
}

void YLDesignGuideStepViewController::viewDidLoad()
{
    setObjectName(m_scene.name);
    setFixedSize(220, 116);
    m_guideTitleView =
        YLLoginViewKit::label(this, u"guideTitleView"_s, QRect(12, 12, 196, 20), Qt::AlignLeft | Qt::AlignVCenter, 13);
    m_guideDescView =
        YLLoginViewKit::label(this, u"guideDescView"_s, QRect(12, 36, 196, 32), Qt::AlignLeft | Qt::AlignTop);
    if (isLast()) {
        m_doneBtnView = YLLoginViewKit::primaryButton(this, u"doneBtnView"_s, QRect(146, 80, 62, 24));
        connect(m_doneBtnView, &QPushButton::clicked, this, &YLDesignGuideStepViewController::viewGuideDone);
    } else {
        m_skipBtnView = YLLoginViewKit::linkButton(this, u"skipBtnView"_s, QRect(12, 80, 40, 24));
        m_nextBtnView = YLLoginViewKit::primaryButton(this, u"nextBtnView"_s, QRect(146, 80, 62, 24));
        connect(m_skipBtnView, &QPushButton::clicked, this, &YLDesignGuideStepViewController::skipGuide);
        connect(m_nextBtnView, &QPushButton::clicked, this, &YLDesignGuideStepViewController::nextStepGuide);
    }
    YLViewController::viewDidLoad();
}

void YLDesignGuideStepViewController::updateLocalizedString()
{
    if (!m_guideTitleView)
        return;
    m_guideTitleView->setText(YLI18n::localizedString(m_scene.titleKey));
    m_guideDescView->setText(YLI18n::localizedString(m_scene.descKey));
    if (isLast()) {
        m_doneBtnView->setText(YLI18n::localizedString(u"design_view_guide_button_done"_s));
    } else {
        m_skipBtnView->setText(YLI18n::localizedString(u"design_view_guide_button_skip"_s));
        m_nextBtnView->setText(YLI18n::localizedString(u"design_view_guide_button_next"_s));
    }
    if (YLI18n::language() != I18N_LANG_EN_US)
        return;
    // The English texts are longer: wider buttons and description, and the scene 16 points taller.
    if (isLast()) {
        YLLoginViewKit::setX(m_doneBtnView, m_doneBtnView->x() + 2);
        YLLoginViewKit::setWidth(m_doneBtnView, m_doneBtnView->width() - 2);
    } else {
        YLLoginViewKit::setX(m_skipBtnView, m_skipBtnView->x() + 12);
        YLLoginViewKit::setX(m_nextBtnView, m_nextBtnView->x() + 12);
        YLLoginViewKit::setWidth(m_nextBtnView, 32);
    }
    YLLoginViewKit::setY(m_guideTitleView, m_guideTitleView->y() - 16);
    m_guideDescView->setGeometry(m_guideDescView->x(), m_guideDescView->y() + m_scene.englishDescDrop, 180,
                                 m_scene.englishDescHeight);
    setFixedSize(width(), height() + 16);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        YLLoginViewKit::setY(child, child->y() + 16);
}

void YLDesignGuideStepViewController::nextStepGuide()
{
    if (auto* home = dynamic_cast<YLDesignGuideDelegate*>(delegate()))
        home->nextStepGuide(m_step + 1);
}

void YLDesignGuideStepViewController::skipGuide()
{
    if (auto* home = dynamic_cast<YLDesignGuideDelegate*>(delegate()))
        home->skipGuide();
}

void YLDesignGuideStepViewController::viewGuideDone()
{
    if (auto* home = dynamic_cast<YLDesignGuideDelegate*>(delegate()))
        home->viewGuideDone();
}

YLDesignGuideTeamViewController::YLDesignGuideTeamViewController(QWidget* parent)
    : YLDesignGuideStepViewController({u"YLDesignGuideTeamViewController"_s, 0,
                                       u"design_view_guide_title_switch_team"_s,
                                       u"design_view_guide_desc_switch_team"_s, 32, 4},
                                      parent)
{
}

YLDesignGuideGroupViewController::YLDesignGuideGroupViewController(QWidget* parent)
    : YLDesignGuideStepViewController({u"YLDesignGuideGroupViewController"_s, 1,
                                       u"design_view_guide_title_select_group"_s,
                                       u"design_view_guide_desc_select_group"_s, 32, 4},
                                      parent)
{
}

YLDesignGuideRangeViewController::YLDesignGuideRangeViewController(QWidget* parent)
    : YLDesignGuideStepViewController({u"YLDesignGuideRangeViewController"_s, 2,
                                       u"design_view_guide_title_upload_range"_s,
                                       u"design_view_guide_desc_upload_range"_s, 48, 4},
                                      parent)
{
}

YLDesignGuideDeviceViewController::YLDesignGuideDeviceViewController(QWidget* parent)
    : YLDesignGuideStepViewController({u"YLDesignGuideDeviceViewController"_s, 3,
                                       u"design_view_guide_title_device_size"_s,
                                       u"design_view_guide_desc_device_size"_s, 48, -2},
                                      parent)
{
}

YLDesignGuideSettingViewController::YLDesignGuideSettingViewController(QWidget* parent)
    : YLDesignGuideStepViewController({u"YLDesignGuideSettingViewController"_s, 4,
                                       u"design_view_guide_title_more_menu"_s, u"design_view_guide_desc_more_menu"_s,
                                       32, 4},
                                      parent)
{
}
