/*
 * Brand names in Simplified Chinese texts are rewritten according to the edition flag in the
 * settings, and these tests pin down the result for each edition. A parameter row supplies one
 * flag and the texts it changes; the test writes the settings, switches language and looks up each
 * key through YLI18n with the plug-in registered. Separate tests cover the single shared instance
 * and which flag wins when several are set.
 */
#include "YLCore/YLI18nPdPlugin.h"

#include "YLCore/YLI18n.h"
#include "framework/YLTestResources.h"

namespace {

// Table texts that carry the brand name wherever an edition rewrites it.
const QJsonObject sourceTexts{
    {"login_view_online_welcome_title", "欢迎使用雅沃"},
    {"login_view_pdlogin_tooltip_title", "雅沃私有部署，雅沃"},
    {"design_view_upload_failure_contact_yalvo", "联系雅沃"},
    {"design_view_home_upload_btn_text", "上传"},
    {"library_view_home_empty_title", "雅沃设计系统"},
    {"library_view_dialog_failure_button_contact", "联系雅沃"},
    {"asset_view_welcome_title", "欢迎使用雅沃资源库"},
    {"asset_view_welcome_tips", "雅沃资源"},
    {"yalvo_plugin_menu_title", "❤️ 雅沃"},
    {"common_view_btn_ok", "雅沃好的"},
};

// A null flag stands for settings without an edition.
struct EditionRow
{
    const char* name;
    const char* flag;
    QMap<QString, QString> expected; // keys not listed keep their table text
    // Without this, gtest would print the row as raw bytes when a test fails.
    friend void PrintTo(const EditionRow& row, std::ostream* os) { *os << row.name; }
};

// The empty title is a real expectation: what the plug-in returns is used even when it is empty,
// and the key does not take its place. common_view_btn_ok appears in no row although its text has
// the brand name, which shows that rewriting goes by key and not by searching each text.
const QMap<QString, QString> sharedRewrites{
    {"login_view_online_welcome_title", ""},
    {"login_view_pdlogin_tooltip_title", "设计协作私有部署，设计协作"},
    {"design_view_upload_failure_contact_yalvo", "联系我们"},
    {"library_view_home_empty_title", "设计系统"},
    {"library_view_dialog_failure_button_contact", "联系我们"},
    {"asset_view_welcome_title", "欢迎使用资源库"},
    {"asset_view_welcome_tips", "设计素材资源"},
};

// The base is a copy, and insert replaces a key that is already there. For Tarsel one of the seven
// shared entries is replaced and two are added, which gives nine.
QMap<QString, QString> with(QMap<QString, QString> base, const QMap<QString, QString>& changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

class YLI18nPdPluginTest : public testing::TestWithParam<EditionRow>
{
protected:
    // The three languages get identical tables, so any difference between them comes from the
    // plug-in. Other plug-ins are removed first because the last one registered would decide the
    // result.
    void SetUp() override
    {
        for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_ZH_TW, I18N_LANG_EN_US})
            m_resources.writeTable(language, QStringLiteral("texts"), sourceTexts);
        YLI18n::removeAllPlugin();
        YLI18n::addPlugin(YLI18nPdPlugin::instance());
    }
    void TearDown() override { YLI18n::changeLanguage(I18N_LANG_EN_US); }

    YLTestResources m_resources;
};

TEST_P(YLI18nPdPluginTest, RewritesSimplifiedChineseOnly)
{
    const EditionRow& row = GetParam();
    QVariantMap configs;
    if (row.flag)
        configs.insert(QString::fromLatin1(row.flag), true);
    m_resources.writeConfigs(configs);

    YLI18n::changeLanguage(I18N_LANG_ZH_CN);
    for (auto it = sourceTexts.begin(); it != sourceTexts.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QString expected = row.expected.value(it.key(), it.value().toString());
        // Compared as UTF-8 so that a failure prints readable Chinese.
        EXPECT_EQ(YLI18n::localizedString(it.key()).toStdString(), expected.toStdString());
    }
    // The edition flag is still set here, so unchanged texts prove that the language alone holds
    // the plug-in back.
    for (const QString& language : {I18N_LANG_ZH_TW, I18N_LANG_EN_US}) {
        YLI18n::changeLanguage(language);
        for (auto it = sourceTexts.begin(); it != sourceTexts.end(); ++it) {
            SCOPED_TRACE(language.toStdString() + " " + it.key().toStdString());
            EXPECT_EQ(YLI18n::localizedString(it.key()), it.value().toString());
        }
    }
}

// The private deployment flag on its own rewrites nothing. Row names become part of the test
// names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Editions, YLI18nPdPluginTest,
    testing::Values(EditionRow{"NoEdition", nullptr, {}},
                    EditionRow{"PrivateDeploymentOnly", "isPrivateDeployment", {}},
                    EditionRow{"Norvik", "isNorvik", sharedRewrites},
                    EditionRow{"Tarsel", "isTarsel",
                               with(sharedRewrites, {{"login_view_pdlogin_tooltip_title", "Sylvane私有部署，Sylvane"},
                                                     {"design_view_home_upload_btn_text", "下一步"},
                                                     {"yalvo_plugin_menu_title", "Sylvane"}})},
                    EditionRow{"Brakken", "isBrakken", sharedRewrites},
                    EditionRow{"ORBA", "isORBA",
                               with(sharedRewrites, {{"yalvo_plugin_menu_title", "❤️ 需求原型设计"}})}),
    [](const testing::TestParamInfo<EditionRow>& row) { return std::string(row.param.name); });

} // namespace

TEST(YLI18nPdPluginInstanceTest, IsOneInstanceRegisteredOnce)
{
    const auto plugin = YLI18nPdPlugin::instance();
    EXPECT_EQ(plugin, YLI18nPdPlugin::instance());
    EXPECT_TRUE(YLI18n::hasPlugin(plugin));
    // Adding the same instance again must not create a second holder.
    YLI18n::addPlugin(plugin);
    EXPECT_EQ(YLI18n::plugins().size(), 1);
}

// Norvik wins over Tarsel, and Tarsel and Brakken win over ORBA. Where Norvik or Brakken wins, the
// menu title keeps its table text, since their rewrites do not include it.
TEST(YLI18nPdPluginFlagsTest, SeveralEditionFlagsActAsTheFirstInOrder)
{
    struct Row
    {
        QStringList flags;
        const char* expectedMenu;
    };
    const Row rows[] = {
        {{"isORBA", "isTarsel"}, "Sylvane"},
        {{"isORBA", "isNorvik", "isTarsel"}, "❤️ 雅沃"},
        {{"isORBA", "isBrakken"}, "❤️ 雅沃"},
        {{"isORBA"}, "❤️ 需求原型设计"},
    };
    YLTestResources resources;
    const auto plugin = YLI18nPdPlugin::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags.join(u',').toStdString());
        QVariantMap configs;
        for (const QString& flag : row.flags)
            configs.insert(flag, true);
        resources.writeConfigs(configs);
        // Calling the plug-in directly leaves out tables and the current language, so only the
        // settings and the arguments matter.
        EXPECT_EQ(plugin->modifyResult(QStringLiteral("yalvo_plugin_menu_title"), QStringLiteral("❤️ 雅沃"),
                                       I18N_LANG_ZH_CN),
                  QString::fromUtf8(row.expectedMenu));
    }
}
