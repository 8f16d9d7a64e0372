#pragma once

#include "Application/Common/YLSketchVersion.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

// The running host's version and its comparison with the dotted thresholds that choose between
// older and newer host operations. Start-up stores the host's version once in the shared helper.
class YLSketchVersionHelper
{
public:
    // The shared helper, made once on first use.
    static YLSketchVersionHelper& instance();

    YLSketchVersionHelper() = default;
    explicit YLSketchVersionHelper(const YLSketchVersion& version);
    explicit YLSketchVersionHelper(const QString& text);
    YLSketchVersionHelper(const YLSketchVersionHelper&) = delete;
    YLSketchVersionHelper& operator=(const YLSketchVersionHelper&) = delete;

    static YLSketchVersion parseSketchVersionWithString(const QString& text);

    // Whether the host's version is above / at or above / below / at or below the threshold.
    bool isGreate(const YLSketchVersion& threshold) const;
    bool isGreateWithString(const QString& threshold) const;
    bool isGreateAndEqual(const YLSketchVersion& threshold) const;
    bool isGreateAndEqualWithString(const QString& threshold) const;
    bool isLess(const YLSketchVersion& threshold) const;
    bool isLessWithString(const QString& threshold) const;
    bool isLessAndEqual(const YLSketchVersion& threshold) const;
    bool isLessAndEqualWithString(const QString& threshold) const;

    // Absent until start-up stored it; comparisons then read it as 0.0.0.
    std::optional<YLSketchVersion> currentVersion() const;
    void setCurrentVersion(const YLSketchVersion& version);

private:
    YLSketchVersion current() const;
    void store(const std::optional<YLSketchVersion>& version);

    // Written once at start-up on the main thread, read for many layers by every parse walker at once:
    // readers take no lock (a sequence count tells them to read again if a write came between).
    std::mutex m_writeMutex;
    std::atomic<std::uint32_t> m_sequence{0};
    std::atomic<bool> m_hasVersion{false};
    std::atomic<std::int32_t> m_major{0};
    std::atomic<std::int32_t> m_minor{0};
    std::atomic<std::int32_t> m_patch{0};
};
