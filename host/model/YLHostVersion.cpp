/*
 * Parses and compares host versions, keeps the process-wide version setting, and maps versions to
 * document formats through one table. The setting is stored as text and parsed again at each
 * query, so a change shows at the next call. Both table lookups scan from the oldest entry and
 * depend on releases and formats rising together.
 */
#include "model/YLHostVersion.h"

#include <QMutex>
#include <QStringList>

#include <array>
#include <cstdlib>

namespace {

struct FormatRelease
{
    YLHostVersion release;
    int format;
};

// Document formats and the host release that first wrote each, oldest first.
const std::array<FormatRelease, 21> kFormats = {{
    {{43, 0, 0}, 88},    {{46, 0, 0}, 93},  {{48, 0, 0}, 97},  {{50, 0, 0}, 101}, {{51, 0, 0}, 105},
    {{52, 0, 0}, 112},   {{54, 0, 0}, 118}, {{55, 0, 0}, 119}, {{59, 0, 0}, 121}, {{62, 0, 0}, 123},
    {{64, 0, 0}, 125},   {{65, 0, 0}, 127}, {{66, 0, 0}, 128}, {{67, 0, 0}, 129}, {{68, 0, 0}, 130},
    {{69, 0, 0}, 134},   {{71, 0, 0}, 136}, {{85, 0, 0}, 139}, {{97, 0, 0}, 146}, {{2025, 1, 0}, 168},
    {{2025, 2, 0}, 173},
}};

int leadingInteger(const QString& part)
{
    const QByteArray latin = part.toLatin1();
    // strtol semantics: leading blanks and one sign, then digits; anything else gives 0.
    return int(std::strtol(latin.constData(), nullptr, 10));
}

QMutex& settingMutex()
{
    static QMutex mutex;
    return mutex;
}

// Returns a reference to the shared text, so callers hold settingMutex() for as long as they use
// it. The environment is read once, at the first call; an empty variable counts as unset.
QString& settingText()
{
    static QString text = [] {
        const QByteArray fromEnvironment = qgetenv("YL_HOST_APP_VERSION");
        return fromEnvironment.isEmpty() ? QString::fromLatin1(YLHostVersion::kDefault)
                                         : QString::fromUtf8(fromEnvironment);
    }();
    return text;
}

} // namespace

YLHostVersion::YLHostVersion(const QString& text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() > 0)
        m_major = leadingInteger(parts[0]);
    if (parts.size() > 1)
        m_minor = leadingInteger(parts[1]);
    if (parts.size() > 2)
        m_patch = leadingInteger(parts[2]);
}

QString YLHostVersion::toString() const
{
    return QStringLiteral("%1.%2.%3").arg(m_major).arg(m_minor).arg(m_patch);
}

QString YLHostVersion::currentText()
{
    QMutexLocker lock(&settingMutex());
    // The copy is made before the lock is released.
    return settingText();
}

YLHostVersion YLHostVersion::current()
{
    return YLHostVersion(currentText());
}

void YLHostVersion::setCurrent(const QString& text)
{
    QMutexLocker lock(&settingMutex());
    settingText() = text;
}

bool YLHostVersion::hasCanvasFrames()
{
    return current().isAtLeast(kFramesRelease);
}

int YLHostVersion::newestReadableFormat(const YLHostVersion& host)
{
    // From 2025.2.0 on there is no limit. Below that the last matching entry wins: host 70 gives
    // 134, from release 69, and host 42 matches none and gives 0.
    if (host >= kFormats.back().release)
        return -1;
    int newest = 0;
    for (const FormatRelease& entry : kFormats) {
        if (entry.release <= host)
            newest = entry.format;
    }
    return newest;
}

QString YLHostVersion::releaseForFormat(int format)
{
    for (const FormatRelease& entry : kFormats) {
        // A format between two entries gets the later one: 100 stops at 101 and gives "50".
        if (entry.format >= format) {
            const YLHostVersion& r = entry.release;
            return r.patch() ? r.toString()
                             : (r.minor() ? QStringLiteral("%1.%2").arg(r.major()).arg(r.minor())
                                          : QString::number(r.major()));
        }
    }
    return QStringLiteral("a newer release");
}
