#pragma once

#include "Application/Common/YLResult.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The plug-in's settings file "plugin_configs.plist" in the framework's resources. Every query
// reads the file again, so an edit takes effect at the next query. A missing or broken file, or a
// value of the wrong type, is logged and reads as nothing (texts) or false (flags).
class YLPluginConfigs
{
public:
    static QString configsFilePath();
    // The file's root dictionary, or nothing when the file is missing, broken or not a dictionary.
    static std::optional<QVariantMap> getConfigs();
    // Replaces the settings file atomically.
    static YLResult<void> setConfigs(const QVariantMap& configs);

    static std::optional<QString> pluginName();
    static std::optional<QString> pluginVersion();
    static std::optional<QString> environment();
    static std::optional<QString> language();
    static std::optional<QString> clientType();
    static std::optional<QString> platform();
    static std::optional<QString> testApi();
    static std::optional<QString> testHome();
    static std::optional<QString> testSign();

    static bool useOSS();
    static bool isDebug();
    static bool isNorvik();
    static bool isTarsel();
    static bool isBrakken();
    static bool isORBA();
    static bool isPrivateDeployment();
    static bool supportHMI();
    // A build that talks to a private deployment: the private-deployment build and every client edition.
    static bool isPd();

    // Reading one key of an already read settings dictionary, with the same rules as the accessors.
    static std::optional<QString> textValue(const std::optional<QVariantMap>& configs, const QString& key);
    static bool flagValue(const std::optional<QVariantMap>& configs, const QString& key);

    // Lets the host load plain-HTTP addresses of a domain through an exception in the host's
    // "Contents/Info.plist". False when the domain already has one; otherwise true once tried.
    static bool setHttpWhiteList(const QString& domain);
    static bool setHttpWhiteList(const QString& domain, const QString& hostInfoPlistPath);
};
