#pragma once

#include "YLCore/YLI18nPluginDelegate.h"

#include <memory>

// The client editions' own wording of a few simplified-Chinese texts.
class YLI18nPdPlugin final : public YLI18nPluginDelegate
{
public:
    // The process-wide plug-in, created and registered with YLI18n at the first call.
    static std::shared_ptr<YLI18nPdPlugin> instance();

    Operations implementedOperations() const override { return ModifyResult; }
    // Rewrites zh-cn texts for the first edition flag that is set (Norvik, Tarsel, Brakken, ORBA).
    QString modifyResult(const QString& key, const QString& result, const QString& lang) override;

    QString handleNorvikI18n(const QString& key, const QString& result, const QString& lang) const;
    QString handleTarselI18n(const QString& key, const QString& result, const QString& lang) const;
    QString handleBrakkenI18n(const QString& key, const QString& result, const QString& lang) const;
    QString handleORBAI18n(const QString& key, const QString& result, const QString& lang) const;

private:
    YLI18nPdPlugin() = default;
    static std::shared_ptr<YLI18nPdPlugin> initPlugin();
};
