/*
 * Lays out, paints and wires the popovers of a step-by-step guide. The classes at the end differ
 * only in the Scene data they pass to the shared base. viewDidLoad builds the controls, and
 * updateLocalizedString fills in the texts and rearranges the scene for English. setArrow then
 * adds room for the arrow, so it needs the final width and a full set of children, and paintEvent
 * draws panel and arrow as one outline. The buttons only report to the delegate; a scene does not
 * close itself.
 */
#include "Application/Design/View/Guide/YLDesignGuideStepViewController.h"

#include "Application/Design/View/Guide/YLDesignGuideDelegate.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Steps count from 0. The scene with this number gets the done button, so the constant must follow
// when a step is added at the end.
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
        YLPageKit::label(this, u"guideTitleView"_s, QRect(12, 12, 196, 20), Qt::AlignLeft | Qt::AlignVCenter, 13);
    m_guideDescView = YLPageKit::label(this, u"guideDescView"_s, QRect(12, 36, 196, 32), Qt::AlignLeft | Qt::AlignTop);
    // Only one set of buttons is made. The pointers of the other set stay null, so later code has
    // to ask isLast or test them before use.
    if (isLast()) {
        m_doneBtnView = YLPageKit::primaryButton(this, u"doneBtnView"_s, QRect(146, 80, 62, 24));
        connect(m_doneBtnView, &QPushButton::clicked, this, &YLDesignGuideStepViewController::viewGuideDone);
    } else {
        m_skipBtnView = YLPageKit::linkButton(this, u"skipBtnView"_s, QRect(12, 80, 40, 24));
        m_nextBtnView = YLPageKit::primaryButton(this, u"nextBtnView"_s, QRect(146, 80, 62, 24));
        connect(m_skipBtnView, &QPushButton::clicked, this, &YLDesignGuideStepViewController::skipGuide);
        connect(m_nextBtnView, &QPushButton::clicked, this, &YLDesignGuideStepViewController::nextStepGuide);
    }
    YLViewController::viewDidLoad();
}

void YLDesignGuideStepViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // Before viewDidLoad there is no label to fill, and the layout changes below would work on
    // missing controls.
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
        // The left edge moves from 146 to 148 and the width drops from 62 to 60, so the right edge
        // stays at 208.
        YLPageKit::setX(m_doneBtnView, m_doneBtnView->x() + 2);
        YLPageKit::setWidth(m_doneBtnView, m_doneBtnView->width() - 2);
    } else {
        YLPageKit::setX(m_skipBtnView, m_skipBtnView->x() + 12);
        YLPageKit::setX(m_nextBtnView, m_nextBtnView->x() + 12);
        YLPageKit::setWidth(m_nextBtnView, 32);
    }
    // Offsets the shift of all children below: the title goes from y 12 to -4 and back to 12,
    // while the buttons end 16 lower.
    YLPageKit::setY(m_guideTitleView, m_guideTitleView->y() - 16);
    // The drop comes on top of that shift. With a drop of 4 the description goes from y 36 to 40
    // here and to 56 after the loop.
    m_guideDescView->setGeometry(m_guideDescView->x(), m_guideDescView->y() + m_scene.englishDescDrop, 180,
                                 m_scene.englishDescHeight);
    setFixedSize(width(), height() + 16);
    // Direct children only: their positions are relative to this scene, and anything nested deeper
    // moves along with its parent.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        YLPageKit::setY(child, child->y() + 16);
    // Where the taller description reaches the buttons, the buttons and the scene move down.
    QPushButton* button = isLast() ? m_doneBtnView.data() : m_nextBtnView.data();
    // bottom() is the last row inside the frame, so the 4 leaves three free rows above the button.
    // In the range scene the description starts at 56 and is 48 high: 103 + 4 - 96 gives 11, so
    // the buttons go to 107 and the scene grows from 132 to 143. In the team scene, 32 high, the
    // result is -5 and nothing moves.
    const int overlap = m_guideDescView->geometry().bottom() + 4 - button->y();
    if (overlap <= 0)
        return;
    for (QPushButton* each : {m_doneBtnView.data(), m_skipBtnView.data(), m_nextBtnView.data()}) {
        if (each)
            YLPageKit::setY(each, each->y() + overlap);
    }
    setFixedSize(width(), height() + overlap);
}

void YLDesignGuideStepViewController::setArrow(Qt::Edge edge, int x)
{
    // A second call would add the height and shift the children again, so the first arrow stays as
    // it is.
    if (m_hasArrow)
        return;
    m_hasArrow = true;
    // Any edge other than the bottom one counts as the top.
    m_arrowEdge = edge == Qt::BottomEdge ? Qt::BottomEdge : Qt::TopEdge;
    // Keeps the arrow's base clear of the rounded corners. At width 220 the tip stays between 16
    // and 204: an x of 5 becomes 16, and the base then runs from 8 to 24.
    m_arrowX = std::clamp(x, 2 * ArrowSize, width() - 2 * ArrowSize);
    // With the arrow on top the panel starts 8 lower, and the children must follow it. With the
    // arrow at the bottom the new room lies beneath them.
    if (m_arrowEdge == Qt::TopEdge) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            YLPageKit::setY(child, child->y() + ArrowSize);
    }
    setFixedSize(width(), height() + ArrowSize);
    update();
}

// Takes off the strip that setArrow added: a scene 124 high with a top arrow has its panel from 8
// down, 116 high.
QRect YLDesignGuideStepViewController::panelRect() const
{
    if (!m_hasArrow)
        return rect();
    return m_arrowEdge == Qt::TopEdge ? rect().adjusted(0, ArrowSize, 0, 0) : rect().adjusted(0, 0, 0, -ArrowSize);
}

void YLDesignGuideStepViewController::paintEvent(QPaintEvent*)
{
    // An opaque panel over the page: the controls beneath never show through the texts.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the 1 wide outline on pixel centres, which keeps it sharp and inside the
    // widget.
    const QRectF panel = QRectF(panelRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(panel, 6, 6);
    if (m_hasArrow) {
        // The base lies 1 inside the panel so that the two shapes overlap. united then merges them
        // into one outline, with no border line between panel and arrow.
        const qreal base = m_arrowEdge == Qt::TopEdge ? panel.top() + 1 : panel.bottom() - 1;
        const qreal tip = m_arrowEdge == Qt::TopEdge ? 0.5 : height() - 0.5;
        QPainterPath arrow;
        arrow.moveTo(m_arrowX - ArrowSize, base);
        arrow.lineTo(m_arrowX, tip);
        arrow.lineTo(m_arrowX + ArrowSize, base);
        arrow.closeSubpath();
        path = path.united(arrow);
    }
    QColor fill = palette().color(QPalette::Base);
    fill.setAlpha(255);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(fill);
    painter.drawPath(path);
}

// Asks for the scene after this one. The next button exists only on steps 0 to 3, so a click asks
// for 4 at most.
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

// The numbers after the keys are the English description's height and drop. At 32 and 4 the text
// ends above the buttons, so they stay in place.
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

// The 48 high English description reaches the buttons, which therefore move down by 11.
YLDesignGuideRangeViewController::YLDesignGuideRangeViewController(QWidget* parent)
    : YLDesignGuideStepViewController({u"YLDesignGuideRangeViewController"_s, 2,
                                       u"design_view_guide_title_upload_range"_s,
                                       u"design_view_guide_desc_upload_range"_s, 48, 4},
                                      parent)
{
}

// The drop of -2 lifts the English description to y 50 after the shift, so the buttons move down
// by only 5 despite its height of 48.
YLDesignGuideDeviceViewController::YLDesignGuideDeviceViewController(QWidget* parent)
    : YLDesignGuideStepViewController({u"YLDesignGuideDeviceViewController"_s, 3,
                                       u"design_view_guide_title_device_size"_s,
                                       u"design_view_guide_desc_device_size"_s, 48, -2},
                                      parent)
{
}

// Its step equals LastStep, so this scene has the done button in place of skip and next.
YLDesignGuideSettingViewController::YLDesignGuideSettingViewController(QWidget* parent)
    : YLDesignGuideStepViewController({u"YLDesignGuideSettingViewController"_s, 4,
                                       u"design_view_guide_title_more_menu"_s, u"design_view_guide_desc_more_menu"_s,
                                       32, 4},
                                      parent)
{
}
