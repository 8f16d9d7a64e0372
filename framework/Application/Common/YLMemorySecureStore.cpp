/*
 * Keeps secrets in a hash table in memory, with one mutex guarding both the entries and the
 * availability flag, so a switch of availability never falls in the middle of an operation.
 */
#include "Application/Common/YLMemorySecureStore.h"

namespace {

YLError unavailable()
{
    return YLError{-1, QStringLiteral("secure store unavailable")};
}

} // namespace

YLResult<std::optional<QString>> YLMemorySecureStore::read(const QString& key)
{
    std::lock_guard lock(m_mutex);
    if (!m_available)
        return unavailable();
    // A missing key is a success with an empty optional; only unavailability is an error.
    const auto it = m_entries.constFind(key);
    return it == m_entries.cend() ? std::optional<QString>() : std::optional<QString>(*it);
}

YLResult<void> YLMemorySecureStore::write(const QString& key, const QString& value)
{
    std::lock_guard lock(m_mutex);
    if (!m_available)
        return unavailable();
    m_entries.insert(key, value);
    return {};
}

YLResult<void> YLMemorySecureStore::remove(const QString& key)
{
    std::lock_guard lock(m_mutex);
    if (!m_available)
        return unavailable();
    m_entries.remove(key);
    return {};
}

void YLMemorySecureStore::setAvailable(bool available)
{
    std::lock_guard lock(m_mutex);
    m_available = available;
}
