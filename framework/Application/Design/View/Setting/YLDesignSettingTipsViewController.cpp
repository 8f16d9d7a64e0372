/*
 * Shows small sheets that explain an upload option, each made of one text and an OK button. The
 * base class builds the controls in viewDidLoad and fills them in updateLocalizedString, while the
 * subclasses mostly pass in a scene name, a text key and the room the English text needs. The
 * identify-by-name sheet goes further: it adds a second button that opens a web page, so it
 * extends both of those methods.
 */
#include "Application/Design/View/Setting/YLDesignSettingTipsViewController.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLURLConfig.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The frames in viewDidLoad are worked out for this size: the text has 20 free on both sides (20 +
// 228 + 20 = 268) and the OK button is centred (84 + 100 + 84 = 268).
constexpr int DialogWidth = 268;
constexpr int DialogHeight = 150;

} // namespace

// Only stores the values. The controls come in viewDidLoad, and the two heights matter only when
// the language is English.
YLDesignSettingTipsViewController::YLDesignSettingTipsViewController(const QString& sceneName, const QString& textKey,
                                                                     int extraHeight, int englishTextHeight,
                                                                     QWidget* parent)
    : YLViewController(parent), m_sceneName(sceneName), m_textKey(textKey), m_extraHeight(extraHeight),
      m_englishTextHeight(englishTextHeight)
{
}

YLDesignSettingTipsViewController::~YLDesignSettingTipsViewController() = default;

void YLDesignSettingTipsViewController::viewDidLoad()
{
    setObjectName(m_sceneName);
    setFixedSize(DialogWidth, DialogHeight);
    m_tipsTextView = YLPageKit::label(this, u"tipsTextView"_s, QRect(20, 20, 228, 64), Qt::AlignLeft | Qt::AlignTop);
    m_okBtnView = YLPageKit::primaryButton(this, u"okBtnView"_s, QRect(84, 100, 100, 30));
    connect(m_okBtnView, &QPushButton::clicked, this, &YLDesignSettingTipsViewController::closeTipsDialog);
    YLViewController::viewDidLoad();
}

void YLDesignSettingTipsViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // Nothing can be filled in before viewDidLoad has made the label and the button.
    if (!m_tipsTextView)
        return;
    m_tipsTextView->setText(YLI18n::localizedString(m_textKey));
    m_okBtnView->setText(YLI18n::localizedString(u"common_view_btn_ok"_s));
    // An extra height of 0 means the English text fits the normal layout, and the frames are left
    // as they are.
    if (YLI18n::language() == I18N_LANG_EN_US && m_extraHeight > 0) {
        // The longer English text: the sheet grows, the text takes the room and the button moves down.
        setFixedSize(width(), height() + m_extraHeight);
        YLPageKit::setHeight(m_tipsTextView, m_englishTextHeight);
        YLPageKit::setY(m_okBtnView, m_okBtnView->y() + m_extraHeight);
    }
}

void YLDesignSettingTipsViewController::closeTipsDialog()
{
    closeDialog(nullptr);
}

// From the starting layout, the 46 and 96 give an English sheet 196 high instead of 150, a text 96
// high instead of 64, and the OK button at 146 instead of 100.
YLDesignSettingAutoDeleteTipsViewController::YLDesignSettingAutoDeleteTipsViewController(QWidget* parent)
    : YLDesignSettingTipsViewController(u"YLDesignSettingAutoDeleteTipsViewController"_s,
                                        u"design_view_settings_tips_auto_check_deleted_artboard"_s, 46, 96, parent)
{
}

// Here the text keeps its height of 64 in English; the sheet grows to 182 and the button moves
// from 100 to 132.
YLDesignSettingCloseCoverTipsViewController::YLDesignSettingCloseCoverTipsViewController(QWidget* parent)
    : YLDesignSettingTipsViewController(u"YLDesignSettingCloseCoverTipsViewController"_s,
                                        u"design_view_settings_tips_auto_always_cover_old_state"_s, 32, 64, parent)
{
}

// Both zeros keep the same frames in every language.
YLDesignSettingMarkAreaTipsViewController::YLDesignSettingMarkAreaTipsViewController(QWidget* parent)
    : YLDesignSettingTipsViewController(u"YLDesignSettingMarkAreaTipsViewController"_s,
                                        u"design_view_settings_tips_auto_mark_visible_area"_s, 0, 0, parent)
{
}

YLDesignSettingIdentifyByNameTipsViewController::YLDesignSettingIdentifyByNameTipsViewController(QWidget* parent)
    : YLDesignSettingTipsViewController(u"YLDesignSettingIdentifyByNameTipsViewController"_s,
                                        u"design_view_settings_tips_auto_identify_by_name"_s, 0, 0, parent)
{
}

void YLDesignSettingIdentifyByNameTipsViewController::viewDidLoad()
{
    YLDesignSettingTipsViewController::viewDidLoad();
    // The OK button gives up the centre to make a pair: the detail button covers 26 to 126, OK
    // covers 142 to 242, and 26 stays free at either edge.
    m_okBtnView->setGeometry(142, 100, 100, 30);
    m_viewDetailBtnView = new QPushButton(this);
    m_viewDetailBtnView->setObjectName(u"viewDetailBtnView"_s);
    m_viewDetailBtnView->setGeometry(26, 100, 100, 30);
    connect(m_viewDetailBtnView, &QPushButton::clicked, this,
            &YLDesignSettingIdentifyByNameTipsViewController::viewDetail);
    // The base viewDidLoad ran before the detail button existed, so the texts are set once more to
    // include it.
    updateLocalizedString();
}

void YLDesignSettingIdentifyByNameTipsViewController::updateLocalizedString()
{
    YLDesignSettingTipsViewController::updateLocalizedString();
    // This override can be reached while the base is still loading, when the detail button is
    // null.
    if (m_viewDetailBtnView)
        m_viewDetailBtnView->setText(YLI18n::localizedString(u"common_view_btn_view_detail"_s));
}

void YLDesignSettingIdentifyByNameTipsViewController::viewDetail()
{
    // The address set depends on the user's language, the user's domain and whether the login type
    // is LOGIN_TYPE_PD. A user without a stored language is looked up with an empty string.
    const YLURLSet urls = YLURLConfig::getURLs(YLLoginCache::userLang().value_or(QString()), YLLoginCache::userDomain(),
                                               YLLoginCache::loginType() == LOGIN_TYPE_PD);
    YLCommonUtils::openUrlInBrowser(urls.value(u"identifyByNameHelper"_s));
}
