#pragma once

#include "Application/Common/YLSecureStore.h"

// The user's keyring through the Secret Service. Its jobs are asynchronous; each operation here
// waits for its job in a local event loop, up to a time limit.
class YLKeychainSecureStore final : public YLSecureStore
{
public:
    explicit YLKeychainSecureStore(const QString& service, int timeoutMs = 30000);

    // "sketch_plugin_yalvo_5.0.0", the name the plug-in's suite also carries.
    static QString defaultService();

    YLResult<std::optional<QString>> read(const QString& key) override;
    YLResult<void> write(const QString& key, const QString& value) override;
    YLResult<void> remove(const QString& key) override;

private:
    QString m_service;
    int m_timeoutMs;
};
