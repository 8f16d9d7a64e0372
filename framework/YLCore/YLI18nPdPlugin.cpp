/*
 * Adjusts texts at the end of a lookup, after the table has been read. modifyResult() picks one
 * edition from the configuration flags, and the four edition handlers all lead to
 * editionRewrite(), which tries the shared rewrites before the edition's own. A key that matches
 * neither keeps its text. Nothing passes through here until instance() has been called once, since
 * that call joins the chain.
 */
#include "YLCore/YLI18nPdPlugin.h"

#include "Application/Common/YLPluginConfigs.h"
#include "YLCore/YLI18n.h"

namespace {

// Must match the brand as spelled in the zh-cn tables; a text without it passes through
// replaceBrand() unchanged.
const QString brandName = QStringLiteral("雅沃");

enum class Edition { Norvik, Tarsel, Brakken, ORBA };

// Takes the text by value because replace() edits in place. An empty replacement deletes the
// brand, so "雅沃设计" becomes "设计".
QString replaceBrand(QString text, const QString& with)
{
    return text.replace(brandName, with);
}

// The rewrites every edition shares; `handled` tells whether the key is one of them.
QString commonRewrite(const QString& key, const QString& result, bool& handled)
{
    // Assumed true and reset only when no key matched. The returned text cannot serve as the
    // signal, since an empty text is a valid rewrite for the welcome title.
    handled = true;
    if (key == QLatin1String("login_view_online_welcome_title"))
        return QStringLiteral("");
    if (key == QLatin1String("design_view_upload_failure_contact_yalvo") ||
        key == QLatin1String("library_view_dialog_failure_button_contact"))
        return QStringLiteral("联系我们");
    if (key == QLatin1String("library_view_home_empty_title") || key == QLatin1String("asset_view_welcome_title"))
        return replaceBrand(result, QString());
    if (key == QLatin1String("asset_view_welcome_tips"))
        return replaceBrand(result, QStringLiteral("设计素材"));
    handled = false;
    return result;
}

QString editionRewrite(Edition edition, const QString& key, const QString& result)
{
    bool handled = false;
    const QString common = commonRewrite(key, result, handled);
    if (handled)
        return common;
    const bool tarsel = edition == Edition::Tarsel;
    // Norvik, Brakken and ORBA share the second wording.
    if (key == QLatin1String("login_view_pdlogin_tooltip_title"))
        return replaceBrand(result, tarsel ? QStringLiteral("Sylvane") : QStringLiteral("设计协作"));
    if (key == QLatin1String("design_view_home_upload_btn_text"))
        return tarsel ? QStringLiteral("下一步") : result;
    // Norvik and Brakken match neither branch and keep the table's title.
    if (key == QLatin1String("yalvo_plugin_menu_title")) {
        if (tarsel)
            return QStringLiteral("Sylvane");
        if (edition == Edition::ORBA)
            return replaceBrand(result, QStringLiteral("需求原型设计"));
    }
    return result;
}

} // namespace

std::shared_ptr<YLI18nPdPlugin> YLI18nPdPlugin::instance()
{
    // Owned here for the life of the process; the chain only holds it weakly.
    static const std::shared_ptr<YLI18nPdPlugin> plugin = initPlugin();
    return plugin;
}

std::shared_ptr<YLI18nPdPlugin> YLI18nPdPlugin::initPlugin()
{
    // Uses new because the constructor is private and out of reach for std::make_shared.
    std::shared_ptr<YLI18nPdPlugin> plugin(new YLI18nPdPlugin);
    YLI18n::addPlugin(plugin);
    return plugin;
}

QString YLI18nPdPlugin::modifyResult(const QString& key, const QString& result, const QString& lang)
{
    if (lang != I18N_LANG_ZH_CN)
        return result;
    // Fetched at each call; the first flag that is set wins, so with both isNorvik and isTarsel
    // set the Norvik wording applies.
    const auto configs = YLPluginConfigs::getConfigs();
    if (YLPluginConfigs::flagValue(configs, QStringLiteral("isNorvik")))
        return handleNorvikI18n(key, result, lang);
    if (YLPluginConfigs::flagValue(configs, QStringLiteral("isTarsel")))
        return handleTarselI18n(key, result, lang);
    if (YLPluginConfigs::flagValue(configs, QStringLiteral("isBrakken")))
        return handleBrakkenI18n(key, result, lang);
    if (YLPluginConfigs::flagValue(configs, QStringLiteral("isORBA")))
        return handleORBAI18n(key, result, lang);
    return result;
}

QString YLI18nPdPlugin::handleNorvikI18n(const QString& key, const QString& result, const QString&) const
{
    return editionRewrite(Edition::Norvik, key, result);
}

QString YLI18nPdPlugin::handleTarselI18n(const QString& key, const QString& result, const QString&) const
{
    return editionRewrite(Edition::Tarsel, key, result);
}

QString YLI18nPdPlugin::handleBrakkenI18n(const QString& key, const QString& result, const QString&) const
{
    return editionRewrite(Edition::Brakken, key, result);
}

QString YLI18nPdPlugin::handleORBAI18n(const QString& key, const QString& result, const QString&) const
{
    return editionRewrite(Edition::ORBA, key, result);
}
