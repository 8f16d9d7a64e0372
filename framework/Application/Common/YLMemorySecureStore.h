#pragma once

#include "Application/Common/YLSecureStore.h"

#include <QHash>

#include <mutex>

// A secure store that lives in this process only: the stand-in for the keyring in unit tests,
// which can also play a keyring that does not answer.
class YLMemorySecureStore final : public YLSecureStore
{
public:
    YLResult<std::optional<QString>> read(const QString& key) override;
    YLResult<void> write(const QString& key, const QString& value) override;
    YLResult<void> remove(const QString& key) override;

    // While unavailable every operation fails and the entries stay as they are.
    void setAvailable(bool available);

private:
    std::mutex m_mutex;
    QHash<QString, QString> m_entries;
    bool m_available = true;
};
