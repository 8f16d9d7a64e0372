#pragma once

#include <memory>

class YLI18nPluginDelegate;

// One registration in the translation chain. It does not own its plug-in: once the plug-in is
// gone the holder stays, empty, until the chain is pruned.
class YLI18nPlugin
{
public:
    explicit YLI18nPlugin(const std::shared_ptr<YLI18nPluginDelegate>& plugin) : pluginDelegate(plugin) {}

    std::weak_ptr<YLI18nPluginDelegate> pluginDelegate;
};
