/*
 * Works out where temporary files, log, settings and downloads go, and deletes folder trees
 * without following symlinks. temporaryRoot also creates its folder and checks who owns it, and
 * temporaryPath builds on that result; the log and settings paths are only put together from
 * environment variables and the home folder. The one piece of shared state is the log file
 * override, which wins over the computed path while it is not empty.
 */
#include "Application/Common/YLPlatformPaths.h"

#include "Application/Common/YLLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString s_logFileOverride;

QString xdgFolder(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    // A relative value is ignored, as it would change meaning with the working directory.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + QLatin1Char('/') + fallbackUnderHome;
}

} // namespace

namespace YLPlatformPaths {

YLResult<QString> temporaryRoot()
{
    QString base = qEnvironmentVariable("TMPDIR");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QStringLiteral("/tmp");
    // The user id keeps users of a shared folder apart: user 1000 gets "/tmp/yalvo-1000" by
    // default.
    const QString root = QDir::cleanPath(base) + QStringLiteral("/yalvo-") + QString::number(getuid());
    const QByteArray native = QFile::encodeName(root);
    // A name that already exists is no error yet; the check below decides whether it can be used.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        const QString message =
            QStringLiteral("cannot create temporary folder %1: %2").arg(root, qt_error_string(errno));
        YL_LOG(message);
        return YLError{errno, message};
    }
    struct stat info
    {
    };
    // lstat looks at the name itself, so a symlink is refused even when it leads to a folder of
    // this user.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
        const QString message =
            QStringLiteral("refusing temporary folder %1: not a folder owned by this user").arg(root);
        YL_LOG(message);
        return YLError{EPERM, message};
    }
    // Any right for group or others is taken away: mode 0755 leaves 0055 under the mask and
    // becomes 0700.
    if ((info.st_mode & 0077) != 0)
        ::chmod(native.constData(), 0700);
    return root;
}

QString temporaryPath(const QString& relative)
{
    const auto root = temporaryRoot();
    // Failure shows only as an empty path, which callers must test before they use it.
    if (!root)
        return {};
    return relative.isEmpty() ? *root : *root + QLatin1Char('/') + relative;
}

QString logFilePath()
{
    if (!s_logFileOverride.isEmpty())
        return s_logFileOverride;
    return xdgFolder("XDG_STATE_HOME", QStringLiteral(".local/state")) +
           QStringLiteral("/yalvo-sketch-plugin/yalvo-sketch-plugin.log");
}

void setLogFilePathForTesting(const QString& path)
{
    s_logFileOverride = path;
}

QString settingsFilePath()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/sketch_plugin_yalvo_5.0.0.ini");
}

QString downloadsPath()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return path.isEmpty() ? QDir::homePath() + QStringLiteral("/Downloads") : path;
}

bool removeRecursively(const QString& path)
{
    const QFileInfo info(path);
    // The link test comes first because isDir follows links. A path that does not exist counts as
    // removed, while a dangling link is still unlinked.
    if (info.isSymLink() || !info.isDir())
        return !info.exists() && !info.isSymLink() ? true : QFile::remove(path);
    bool ok = true;
    // System entries include symlinks; they are unlinked, never followed.
    const auto entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // The removal stands before "&& ok", so the remaining entries are still tried after one
        // has failed.
        if (entry.isSymLink() || !entry.isDir())
            ok = QFile::remove(entry.filePath()) && ok;
        else
            ok = removeRecursively(entry.filePath()) && ok;
    }
    // rmdir takes only an empty folder, so an entry left behind keeps its parents in place and the
    // result is false.
    return QDir().rmdir(path) && ok;
}

} // namespace YLPlatformPaths
