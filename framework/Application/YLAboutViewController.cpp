/*
 * Builds the about page in code as one centred column and fills it from two places: viewDidLoad()
 * sets the version, updateLocalizedString() the title and the button's text. A click on the button
 * works out the feedback address from the stored sign-in at that moment, so a changed language,
 * server or login type counts without rebuilding the page.
 */
#include "Application/YLAboutViewController.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLURLConfig.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

void YLAboutViewController::viewDidLoad()
{
    m_titleView = new QLabel(this);
    m_titleView->setObjectName(u"titleView"_s);
    m_titleView->setAlignment(Qt::AlignCenter);
    // Plain text keeps a title with "<" or "&" in it from being read as markup.
    m_titleView->setTextFormat(Qt::PlainText);
    QFont titleFont = m_titleView->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    m_titleView->setFont(titleFont);

    m_pluginVersionView = new QLabel(this);
    m_pluginVersionView->setObjectName(u"pluginVersionView"_s);
    m_pluginVersionView->setAlignment(Qt::AlignCenter);
    m_pluginVersionView->setTextFormat(Qt::PlainText);
    QPalette versionPalette = m_pluginVersionView->palette();
    versionPalette.setColor(QPalette::WindowText, QColor(0x64, 0x6a, 0x73));
    m_pluginVersionView->setPalette(versionPalette);

    m_feedbackBtnView = new QPushButton(this);
    m_feedbackBtnView->setObjectName(u"feedbackBtnView"_s);
    connect(m_feedbackBtnView, &QPushButton::clicked, this, &YLAboutViewController::feedbackIssues);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 32, 24, 32);
    layout->setSpacing(12);
    // This stretch and the one at the end share the spare height, which centres the column
    // vertically.
    layout->addStretch();
    layout->addWidget(m_titleView);
    layout->addWidget(m_pluginVersionView);
    layout->addSpacing(8);
    layout->addWidget(m_feedbackBtnView, 0, Qt::AlignHCenter);
    layout->addStretch();

    // The widgets exist by now; updateLocalizedString() uses the title and the button without a
    // null check, so it must not run earlier.
    YLViewController::viewDidLoad();
    m_pluginVersionView->setText(versionText());
}

QString YLAboutViewController::versionText()
{
    // Version "1.2.0" gives "Yalvo v1.2.0"; with no version known the text ends after the "v".
    const QString version = YLPluginConfigs::pluginVersion().value_or(QString());
    if (YLPluginConfigs::isPd())
        return u"%1 v%2"_s.arg(YLI18n::localizedString(u"common_view_pd_plugin_name"_s), version);
    return u"Yalvo v%1"_s.arg(version);
}

void YLAboutViewController::updateLocalizedString()
{
    m_titleView->setText(YLI18n::localizedString(u"about_view_title"_s));
    m_feedbackBtnView->setText(YLI18n::localizedString(u"about_view_feedback"_s));
}

void YLAboutViewController::feedbackIssues()
{
    const YLURLSet urls = YLURLConfig::getURLs(YLLoginCache::userLang().value_or(QString()), YLLoginCache::userDomain(),
                                               YLLoginCache::loginType() == LOGIN_TYPE_PD);
    YLCommonUtils::openUrlInBrowser(urls.value(u"feedback"_s));
}
