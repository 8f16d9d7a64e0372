/*
 * Hands out one credential store for the whole process, built on first request and replaceable
 * through setShared, with a mutex guarding both.
 */
#include "Application/Common/YLSecureStore.h"

#include "Application/Common/YLKeychainSecureStore.h"

#include <mutex>

namespace {

std::mutex s_mutex;
std::shared_ptr<YLSecureStore> s_shared;

} // namespace

std::shared_ptr<YLSecureStore> YLSecureStore::shared()
{
    std::lock_guard lock(s_mutex);
    if (!s_shared)
        s_shared = std::make_shared<YLKeychainSecureStore>(YLKeychainSecureStore::defaultService());
    return s_shared;
}

void YLSecureStore::setShared(std::shared_ptr<YLSecureStore> store)
{
    // After a null store is set here, the next shared() builds the keyring store again.
    std::lock_guard lock(s_mutex);
    s_shared = std::move(store);
}
