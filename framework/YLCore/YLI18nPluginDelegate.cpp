#include "YLCore/YLI18nPluginDelegate.h"

// Defaults for operations a plug-in leaves out; the lookup never calls them for such a plug-in.

QString YLI18nPluginDelegate::modifyKey(const QString& key, const QString&)
{
    return key;
}

QString YLI18nPluginDelegate::customTranslate(const QString&, const QString&)
{
    return {};
}

QString YLI18nPluginDelegate::handleEmpty(const QString& key, const QString&)
{
    return key;
}

QString YLI18nPluginDelegate::modifyResult(const QString&, const QString& result, const QString&)
{
    return result;
}
