/*
 * Answers whether the host is older or newer than a threshold, from a version that one thread
 * stores and many may read at once. The comparisons go through current(), which takes a consistent
 * snapshot from currentVersion(); the text forms parse their threshold first. Writes go through
 * store(), which makes a sequence count odd while the fields change and even again afterwards, so
 * a reader can tell when to retry.
 */
#include "Application/Common/YLSketchVersionHelper.h"

YLSketchVersionHelper& YLSketchVersionHelper::instance()
{
    static YLSketchVersionHelper shared;
    return shared;
}

YLSketchVersionHelper::YLSketchVersionHelper(const YLSketchVersion& version)
{
    store(version);
}

YLSketchVersionHelper::YLSketchVersionHelper(const QString& text)
{
    store(parseSketchVersionWithString(text));
}

YLSketchVersion YLSketchVersionHelper::parseSketchVersionWithString(const QString& text)
{
    return YLSketchVersion(text);
}

YLSketchVersion YLSketchVersionHelper::current() const
{
    // With no version stored this gives 0.0.0, so against 52.0.0 isLess is true and isGreate is
    // false.
    return currentVersion().value_or(YLSketchVersion());
}

bool YLSketchVersionHelper::isGreate(const YLSketchVersion& threshold) const
{
    return current() > threshold;
}

bool YLSketchVersionHelper::isGreateWithString(const QString& threshold) const
{
    return isGreate(parseSketchVersionWithString(threshold));
}

bool YLSketchVersionHelper::isGreateAndEqual(const YLSketchVersion& threshold) const
{
    return current() >= threshold;
}

bool YLSketchVersionHelper::isGreateAndEqualWithString(const QString& threshold) const
{
    return isGreateAndEqual(parseSketchVersionWithString(threshold));
}

bool YLSketchVersionHelper::isLess(const YLSketchVersion& threshold) const
{
    return current() < threshold;
}

bool YLSketchVersionHelper::isLessWithString(const QString& threshold) const
{
    return isLess(parseSketchVersionWithString(threshold));
}

bool YLSketchVersionHelper::isLessAndEqual(const YLSketchVersion& threshold) const
{
    return current() <= threshold;
}

bool YLSketchVersionHelper::isLessAndEqualWithString(const QString& threshold) const
{
    return isLessAndEqual(parseSketchVersionWithString(threshold));
}

std::optional<YLSketchVersion> YLSketchVersionHelper::currentVersion() const
{
    for (;;) {
        const std::uint32_t before = m_sequence.load(std::memory_order_acquire);
        if (before & 1)
            continue; // a write is under way
        const bool has = m_hasVersion.load(std::memory_order_relaxed);
        const YLSketchVersion version(m_major.load(std::memory_order_relaxed), m_minor.load(std::memory_order_relaxed),
                                      m_patch.load(std::memory_order_relaxed));
        // Keeps the field loads above ahead of the second look at the count; without this fence a
        // mix of old and new numbers could pass the check.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_sequence.load(std::memory_order_relaxed) != before)
            continue;
        return has ? std::optional<YLSketchVersion>(version) : std::nullopt;
    }
}

void YLSketchVersionHelper::setCurrentVersion(const YLSketchVersion& version)
{
    store(version);
}

void YLSketchVersionHelper::store(const std::optional<YLSketchVersion>& version)
{
    // Serialises writers: two of them starting from the same count would break its odd and even
    // meaning.
    std::lock_guard lock(m_writeMutex);
    const std::uint32_t sequence = m_sequence.load(std::memory_order_relaxed);
    // The odd count marks a write in progress, and the fence after it makes a reader that sees a
    // new field also see that the count moved.
    m_sequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    m_hasVersion.store(version.has_value(), std::memory_order_relaxed);
    const YLSketchVersion value = version.value_or(YLSketchVersion());
    m_major.store(value.major, std::memory_order_relaxed);
    m_minor.store(value.minor, std::memory_order_relaxed);
    m_patch.store(value.patch, std::memory_order_relaxed);
    // Even again, as in 0, 1, 2. The release order publishes the fields to a reader whose first
    // load sees this count.
    m_sequence.store(sequence + 2, std::memory_order_release);
}
