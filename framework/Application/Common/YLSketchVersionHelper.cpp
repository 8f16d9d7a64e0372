#include "Application/Common/YLSketchVersionHelper.h"

YLSketchVersionHelper& YLSketchVersionHelper::instance()
{
    static YLSketchVersionHelper shared;
    return shared;
}

YLSketchVersionHelper::YLSketchVersionHelper(const YLSketchVersion& version) : m_currentVersion(version) {}

YLSketchVersionHelper::YLSketchVersionHelper(const QString& text)
    : m_currentVersion(parseSketchVersionWithString(text))
{
}

YLSketchVersion YLSketchVersionHelper::parseSketchVersionWithString(const QString& text)
{
    return YLSketchVersion(text);
}

YLSketchVersion YLSketchVersionHelper::current() const
{
    std::lock_guard lock(m_mutex);
    return m_currentVersion.value_or(YLSketchVersion());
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
    std::lock_guard lock(m_mutex);
    return m_currentVersion;
}

void YLSketchVersionHelper::setCurrentVersion(const YLSketchVersion& version)
{
    std::lock_guard lock(m_mutex);
    m_currentVersion = version;
}
