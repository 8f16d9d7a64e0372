#pragma once

#include <QString>

#include <compare>

// The version of the host being emulated (its "appVersion"), a setting of the whole host.
// It decides how documents are read (artboards or canvas frames), which operations answer,
// and which document formats the host can open. The start value comes from the environment
// variable YL_HOST_APP_VERSION, else kDefault.
class YLHostVersion
{
public:
    static constexpr const char* kDefault = "2025.2.1";
    // The first host release with canvas frames in place of artboards.
    static constexpr const char* kFramesRelease = "2025.1.1";

    YLHostVersion() = default;
    YLHostVersion(int major, int minor, int patch) : m_major(major), m_minor(minor), m_patch(patch) {}
    // Reads "major.minor.patch": each part's leading integer; missing or non-numeric parts are 0.
    explicit YLHostVersion(const QString& text);

    int major() const { return m_major; }
    int minor() const { return m_minor; }
    int patch() const { return m_patch; }
    QString toString() const;

    auto operator<=>(const YLHostVersion&) const = default;
    bool isAtLeast(const char* text) const { return *this >= YLHostVersion(QString::fromLatin1(text)); }

    // The running host's version text and value. Setting is thread-safe; documents already open
    // keep the classes they were read with.
    static QString currentText();
    static YLHostVersion current();
    static void setCurrent(const QString& text);
    // Whether the running host has canvas frames (from kFramesRelease).
    static bool hasCanvasFrames();

    // The newest document format this host opens, or -1 when it opens every format (a host at or
    // after the newest release known here stands for today's host).
    static int newestReadableFormat(const YLHostVersion& host);
    // The first host release that writes a format, for messages ("2025.1" for 168).
    static QString releaseForFormat(int format);

private:
    int m_major = 0;
    int m_minor = 0;
    int m_patch = 0;
};
