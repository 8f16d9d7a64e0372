/*
 * Shows two help texts and one button that closes the dialog, with no choice to report.
 * viewDidLoad makes the three children and connects the button before it calls the base version.
 * updateLocalizedString fills the texts and, for English, moves the two labels to other frames.
 */
#include "Application/Design/View/Dialog/YLDesignCoverUploadTipsViewController.h"

#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets the dialog's height and is also what the English label frames are counted from. A new value
// moves those labels but not the button, which stays at y 140.
constexpr int DialogHeight = 190;

} // namespace

YLDesignCoverUploadTipsViewController::YLDesignCoverUploadTipsViewController(QWidget* parent) : YLViewController(parent)
{
}

YLDesignCoverUploadTipsViewController::~YLDesignCoverUploadTipsViewController() = default;

void YLDesignCoverUploadTipsViewController::viewDidLoad()
{
    setObjectName(u"YLDesignCoverUploadTipsViewController"_s);
    setFixedSize(268, DialogHeight);
    m_coverTips1TextView =
        YLPageKit::label(this, u"coverTips1TextView"_s, QRect(16, 24, 237, 40), Qt::AlignLeft | Qt::AlignTop);
    m_coverTips2TextView =
        YLPageKit::label(this, u"coverTips2TextView"_s, QRect(16, 72, 237, 40), Qt::AlignLeft | Qt::AlignTop);
    m_okBtnView = YLPageKit::primaryButton(this, u"okBtnView"_s, QRect(84, 140, 100, 30));
    connect(m_okBtnView, &QPushButton::clicked, this, &YLDesignCoverUploadTipsViewController::closeCoverUploadTips);
    YLViewController::viewDidLoad();
}

void YLDesignCoverUploadTipsViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // Both labels and the button are made in the same viewDidLoad, so a null first label means
    // there is nothing to fill yet.
    if (!m_coverTips1TextView)
        return;
    m_coverTips1TextView->setText(YLI18n::localizedString(u"design_view_cover_upload_help_tips1"_s));
    m_coverTips2TextView->setText(YLI18n::localizedString(u"design_view_cover_upload_help_tips2"_s));
    m_okBtnView->setText(YLI18n::localizedString(u"common_view_btn_ok"_s));
    if (YLI18n::language() == I18N_LANG_EN_US) {
        // Frames counted from the bottom edge.
        m_coverTips1TextView->setGeometry(16, DialogHeight - 110 - 32, 237, 32);
        m_coverTips2TextView->setGeometry(16, DialogHeight - 70 - 32, 237, 32);
    }
}

void YLDesignCoverUploadTipsViewController::closeCoverUploadTips()
{
    // Null stands in place of an answer, since this dialog only informs.
    closeDialog(nullptr);
}
