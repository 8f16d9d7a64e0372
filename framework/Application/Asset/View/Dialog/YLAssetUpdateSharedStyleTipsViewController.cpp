/*
 * Shows a notice with a text, a picture chosen by interface language and a single button that
 * closes it. viewDidLoad creates the label and picture before the base class's viewDidLoad runs,
 * and updateLocalizedString needs that label, since it writes the text there with the dialog's
 * parameter filled in.
 */
#include "Application/Asset/View/Dialog/YLAssetUpdateSharedStyleTipsViewController.h"

#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

YLAssetUpdateSharedStyleTipsViewController::YLAssetUpdateSharedStyleTipsViewController(QWidget* parent)
    : YLAssetDialogViewController(parent)
{
}

YLAssetUpdateSharedStyleTipsViewController::~YLAssetUpdateSharedStyleTipsViewController() = default;

// Matches the language code exactly; another code, such as en-gb, gives an empty name, and
// viewDidLoad then leaves the picture blank.
QString YLAssetUpdateSharedStyleTipsViewController::imageNameFor(const QString& language)
{
    if (language == u"zh-cn"_s)
        return u"yl_img_asset_style_modify_cn"_s;
    if (language == u"en-us"_s)
        return u"yl_img_asset_style_modify_en"_s;
    if (language == u"zh-tw"_s)
        return u"yl_img_asset_style_modify_tw"_s;
    return {};
}

void YLAssetUpdateSharedStyleTipsViewController::viewDidLoad()
{
    buildFrame(u"YLAssetUpdateSharedStyleTipsViewController"_s, QSize(440, 400));
    m_tipsTextView = YLPageKit::label(this, u"tipsTextView"_s, QRect(20, 20, 400, 60), Qt::AlignLeft | Qt::AlignTop);
    m_tipsImageView = new QLabel(this);
    m_tipsImageView->setObjectName(u"tipsImageView"_s);
    m_tipsImageView->setGeometry(20, 90, 400, 240);
    m_tipsImageView->setAlignment(Qt::AlignCenter);
    m_imageName = imageNameFor(YLI18n::language());
    if (!m_imageName.isEmpty())
        m_tipsImageView->setPixmap(YLAssets::loadImage(m_imageName).pixmap(400, 240));
    // One button only: it closes.
    m_cancelBtnView->hide();
    m_titleView->hide();
    YLAssetDialogViewController::viewDidLoad();
    // Set after the base call, so it replaces a text the base may have given the button.
    m_okBtnView->setText(YLI18n::localizedString(u"common_view_btn_ok"_s));
}

void YLAssetUpdateSharedStyleTipsViewController::updateLocalizedString()
{
    QString text = YLI18n::localizedString(u"asset_view_dialog_update_style_tips"_s);
    // Only the first %@ is replaced: with the parameter Title, "Style %@ differs" becomes "Style
    // Title differs".
    const qsizetype at = text.indexOf(u"%@"_s);
    if (at >= 0)
        text.replace(at, 2, dialogParam().toString());
    m_tipsTextView->setText(text);
}

void YLAssetUpdateSharedStyleTipsViewController::confirm()
{
    close();
}
