#pragma once

#include "Application/Common/YLResult.h"

#include <QString>

#include <memory>
#include <optional>

// The platform's secure credential store, one entry per key. An error means the store did not
// answer; a missing entry is not an error.
class YLSecureStore
{
public:
    virtual ~YLSecureStore() = default;

    virtual YLResult<std::optional<QString>> read(const QString& key) = 0;
    virtual YLResult<void> write(const QString& key, const QString& value) = 0;
    // Removing an entry that is not there succeeds.
    virtual YLResult<void> remove(const QString& key) = 0;

    // The process's store: the system keyring unless a test installed another.
    static std::shared_ptr<YLSecureStore> shared();
    static void setShared(std::shared_ptr<YLSecureStore> store);
};
