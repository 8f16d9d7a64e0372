/*
 * Reads and writes the plug-in's settings in one INI file that is kept private to the user. Each
 * operation opens its own QSettings on that path. A write first prepares the file with a private
 * mode, then sets the value, and finishWrite flushes it and reports whether it reached the disk.
 */
#include "Application/Common/YLUserDefaults.h"

#include "Application/Common/YLLog.h"
#include "Application/Common/YLPlatformPaths.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates the folder and an empty file, both private, before the first write, so that the suite
// is never readable by others even for a moment; tightens the mode of an existing file.
void preparePrivateFile(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // mkdir makes the last folder alone, so its parent must already exist; a folder that is
    // already there is the normal case and is not logged.
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        YL_LOG(QStringLiteral("cannot create settings folder %1: %2")
                   .arg(QString::fromLocal8Bit(folder), qt_error_string(errno)));
    const QByteArray file = QFile::encodeName(path);
    // Without O_TRUNC the existing settings survive, and O_NOFOLLOW refuses a symbolic link in the
    // file's place. The mode given here applies just to a new file, hence the fchmod.
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

bool finishWrite(QSettings& settings, const QString& key)
{
    // setValue and remove change memory first; sync() does the writing, so status() can report a
    // failed write only after it.
    settings.sync();
    ::chmod(QFile::encodeName(settings.fileName()).constData(), 0600);
    if (settings.status() != QSettings::NoError) {
        YL_LOG(QStringLiteral("settings \"%1\" not written to %2").arg(key, settings.fileName()));
        return false;
    }
    return true;
}

} // namespace

QString YLUserDefaults::suiteName()
{
    return QStringLiteral("sketch_plugin_yalvo_5.0.0");
}

std::unique_ptr<QSettings> YLUserDefaults::open()
{
    return std::make_unique<QSettings>(YLPlatformPaths::settingsFilePath(), QSettings::IniFormat);
}

std::optional<QVariant> YLUserDefaults::value(const QString& key)
{
    const auto settings = open();
    if (!settings->contains(key))
        return std::nullopt;
    return settings->value(key);
}

bool YLUserDefaults::setValue(const QString& key, const QVariant& value)
{
    preparePrivateFile(YLPlatformPaths::settingsFilePath());
    const auto settings = open();
    settings->setValue(key, value);
    return finishWrite(*settings, key);
}

bool YLUserDefaults::remove(const QString& key)
{
    const auto settings = open();
    // Returning early here counts an absent key as removed and avoids writing the file for
    // nothing.
    if (!settings->contains(key))
        return true;
    settings->remove(key);
    return finishWrite(*settings, key);
}

bool YLUserDefaults::contains(const QString& key)
{
    return open()->contains(key);
}
