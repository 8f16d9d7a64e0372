/*
 * Resolves test files against folders fixed at compile time, saves pictures of widgets as PNG
 * files, and reads the home folder from the environment at each call.
 */
#include "support/YLTestSupport.h"
#include "YLBuildPaths.h"

#include <QDir>
#include <QWidget>

namespace YLTestSupport {

QString fixturePath(const QString& name)
{
    return QDir(QStringLiteral(YL_FIXTURES_DIR)).filePath(name);
}

QString testDataPath(const QString& name)
{
    return QDir(QStringLiteral(YL_TEST_DATA_DIR)).filePath(name);
}

QString saveScreenshot(QWidget* widget, const QString& name)
{
    QDir dir(QStringLiteral(YL_SCREENSHOT_DIR));
    // Saving an image does not create missing folders, so this comes first.
    dir.mkpath(QStringLiteral("."));
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    widget->grab().save(path);
    return path;
}

QString homePath()
{
    return qEnvironmentVariable("HOME");
}

} // namespace YLTestSupport
