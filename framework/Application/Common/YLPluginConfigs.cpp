/*
 * Reads the plug-in's settings plist through YLPropertyList and turns single keys into texts or
 * flags. The accessors are generated by two macros; each one calls getConfigs(), which parses the
 * file anew, and passes the result to textValue() or flagValue(). Nothing is cached, so two
 * accessor calls may see different contents if the file changes between them. The HTTP exception
 * methods work on another plist, the host's Info.plist, and share no data with the settings.
 */
#include "Application/Common/YLPluginConfigs.h"

#include "Application/Common/YLLog.h"
#include "Application/Common/YLPropertyList.h"
#include "YLCore/YLBundle.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Wording for the log lines about wrongly typed values; the cases match the types the property
// list reader produces, and other types fall back to Qt's own type name.
QString typeName(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return QStringLiteral("a dictionary");
    case QMetaType::QVariantList:
        return QStringLiteral("an array");
    case QMetaType::Bool:
        return QStringLiteral("a flag");
    case QMetaType::LongLong:
    case QMetaType::Double:
        return QStringLiteral("a number");
    case QMetaType::QString:
        return QStringLiteral("a text");
    case QMetaType::QDateTime:
        return QStringLiteral("a date");
    case QMetaType::QByteArray:
        return QStringLiteral("data");
    default:
        return QString::fromLatin1(value.typeName());
    }
}

// The boolean value of a text: true when, after blanks, a sign and leading zeros, it starts with
// Y, y, T, t or a digit 1 to 9 ("YES", "true", "1").
bool textBoolValue(const QString& text)
{
    // For example "  -007" passes the blanks, the sign and both zeros, stops at 7 and is true;
    // "000" runs to the end and is false; "0.5" stops at the dot and is false.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    while (i < text.size() && text.at(i) == u'0')
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

} // namespace

QString YLPluginConfigs::configsFilePath()
{
    return YLBundle::resourcePath(QStringLiteral("plugin_configs.plist"));
}

// An empty dictionary is still a result, so a caller can tell it from the empty optional of an
// unreadable file.
std::optional<QVariantMap> YLPluginConfigs::getConfigs()
{
    const auto root = YLPropertyList::readFile(configsFilePath());
    if (!root) {
        YL_LOG(QStringLiteral("plugin configs unreadable, every setting reads as unset: %1").arg(root.error().message));
        return std::nullopt;
    }
    if (root->typeId() != QMetaType::QVariantMap) {
        YL_LOG(QStringLiteral("plugin configs hold %1, not a dictionary; every setting reads as unset")
                   .arg(typeName(*root)));
        return std::nullopt;
    }
    return root->toMap();
}

YLResult<void> YLPluginConfigs::setConfigs(const QVariantMap& configs)
{
    auto written = YLPropertyList::writeFile(configsFilePath(), configs);
    if (!written)
        YL_LOG(QStringLiteral("plugin configs not written: %1").arg(written.error().message));
    return written;
}

// A missing key is normal and stays silent, while a wrong type is logged. An empty text counts as
// set and is returned as it is.
std::optional<QString> YLPluginConfigs::textValue(const std::optional<QVariantMap>& configs, const QString& key)
{
    if (!configs)
        return std::nullopt;
    const auto it = configs->constFind(key);
    if (it == configs->cend())
        return std::nullopt;
    if (it->typeId() != QMetaType::QString) {
        YL_LOG(QStringLiteral("plugin configs: \"%1\" is %2, not a text; read as unset").arg(key, typeName(*it)));
        return std::nullopt;
    }
    return it->toString();
}

bool YLPluginConfigs::flagValue(const std::optional<QVariantMap>& configs, const QString& key)
{
    if (!configs)
        return false;
    const auto it = configs->constFind(key);
    if (it == configs->cend())
        return false;
    // Numbers are true when not zero, so 2 and 0.5 both count as true; texts go through
    // textBoolValue(), so "YES" works like a real flag.
    switch (it->typeId()) {
    case QMetaType::Bool:
        return it->toBool();
    case QMetaType::LongLong:
    case QMetaType::Double:
        return it->toDouble() != 0;
    case QMetaType::QString:
        return textBoolValue(it->toString());
    default:
        YL_LOG(QStringLiteral("plugin configs: \"%1\" is %2, not a flag; read as false").arg(key, typeName(*it)));
        return false;
    }
}

// #name makes the method name the plist key as well, so renaming an accessor also changes the key
// it looks up.
#define YL_CONFIG_TEXT(name)                                                                                           \
    std::optional<QString> YLPluginConfigs::name()                                                                     \
    {                                                                                                                  \
        return textValue(getConfigs(), QStringLiteral(#name));                                                         \
    }
#define YL_CONFIG_FLAG(name)                                                                                           \
    bool YLPluginConfigs::name()                                                                                       \
    {                                                                                                                  \
        return flagValue(getConfigs(), QStringLiteral(#name));                                                         \
    }

YL_CONFIG_TEXT(pluginName)
YL_CONFIG_TEXT(pluginVersion)
YL_CONFIG_TEXT(environment)
YL_CONFIG_TEXT(language)
YL_CONFIG_TEXT(clientType)
YL_CONFIG_TEXT(platform)
YL_CONFIG_TEXT(testApi)
YL_CONFIG_TEXT(testHome)
YL_CONFIG_TEXT(testSign)
YL_CONFIG_FLAG(useOSS)
YL_CONFIG_FLAG(isDebug)
YL_CONFIG_FLAG(isNorvik)
YL_CONFIG_FLAG(isTarsel)
YL_CONFIG_FLAG(isBrakken)
YL_CONFIG_FLAG(isORBA)
YL_CONFIG_FLAG(isPrivateDeployment)
YL_CONFIG_FLAG(supportHMI)

bool YLPluginConfigs::isPd()
{
    // One read serves all five flags, so they are judged against the same file contents; calling
    // the accessors would parse the file up to five times.
    const auto configs = getConfigs();
    for (const char* flag : {"isNorvik", "isTarsel", "isBrakken", "isORBA", "isPrivateDeployment"}) {
        if (flagValue(configs, QString::fromLatin1(flag)))
            return true;
    }
    return false;
}

// With the executable in "/X/Host.app/Contents/MacOS", the bundle comes out as "/X/Host.app".
bool YLPluginConfigs::setHttpWhiteList(const QString& domain)
{
    // The host's bundle is two levels above its executable ("<bundle>/Contents/MacOS/<name>").
    const QString bundle = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../.."));
    return setHttpWhiteList(domain, bundle + QStringLiteral("/Contents/Info.plist"));
}

bool YLPluginConfigs::setHttpWhiteList(const QString& domain, const QString& hostInfoPlistPath)
{
    const auto read = YLPropertyList::readFile(hostInfoPlistPath);
    if (!read || read->typeId() != QMetaType::QVariantMap) {
        YL_LOG(QStringLiteral("host info plist unreadable, no exception added for %1").arg(domain));
        return true;
    }
    QVariantMap info = read->toMap();
    const QString transportKey = QStringLiteral("NSAppTransportSecurity");
    const QString domainsKey = QStringLiteral("NSExceptionDomains");
    if (info.value(transportKey).typeId() == QMetaType::QVariantMap) {
        QVariantMap transport = info.value(transportKey).toMap();
        // toMap() yields an empty map when the exceptions entry is missing or not a dictionary, so
        // the first exception starts a new one.
        QVariantMap domains = transport.value(domainsKey).toMap();
        if (domains.contains(domain))
            return false;
        // The maps are copies, so each changed inner map has to be inserted back into the one
        // around it; otherwise the new exception would not reach the file.
        domains.insert(domain, QVariantMap{{QStringLiteral("NSExceptionAllowsInsecureHTTPLoads"), true}});
        transport.insert(domainsKey, domains);
        info.insert(transportKey, transport);
    }
    const auto written = YLPropertyList::writeFile(hostInfoPlistPath, info);
    if (!written)
        YL_LOG(QStringLiteral("host info plist not written: %1").arg(written.error().message));
    return true;
}
