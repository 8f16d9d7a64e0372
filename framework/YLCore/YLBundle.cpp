/*
 * Works out the framework's folders at run time from the file that the loaded library came from.
 * The resources folder, the files in it and the plug-in folder derive from that one path unless a
 * test override stands in, and a path whose base is empty comes back empty.
 */
#include "YLCore/YLBundle.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

QString s_resourcesOverride;
QString s_frameworkOverride;

QString loadedLibraryFolder()
{
    Dl_info info{};
    // dladdr maps an address inside this library to its file on disk; it returns 0 when no library
    // holds the address.
    if (dladdr(reinterpret_cast<void*>(&YLBundle::frameworkPath), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

} // namespace

namespace YLBundle {

QString frameworkPath()
{
    if (!s_frameworkOverride.isEmpty())
        return s_frameworkOverride;
    const QString folder = loadedLibraryFolder();
    return folder.endsWith(QStringLiteral(".framework")) ? folder : QString();
}

QString resourcesPath()
{
    if (!s_resourcesOverride.isEmpty())
        return s_resourcesOverride;
    // Only the bundle's own copy: a folder named at build time may hold anything on another machine.
    const QString framework = frameworkPath();
    if (!framework.isEmpty() && QFileInfo(framework + QStringLiteral("/Resources")).isDir())
        return framework + QStringLiteral("/Resources");
    return {};
}

QString resourcePath(const QString& relative)
{
    const QString folder = resourcesPath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + relative;
}

QString pluginPath()
{
    const QString framework = frameworkPath();
    // The absolute path of a folder is its parent: "/x/Yalvo.framework" gives "/x".
    return framework.isEmpty() ? QString() : QFileInfo(framework).absolutePath();
}

void setResourcesPathForTesting(const QString& path)
{
    s_resourcesOverride = path;
}

void setFrameworkPathForTesting(const QString& path)
{
    s_frameworkOverride = path;
}

} // namespace YLBundle
