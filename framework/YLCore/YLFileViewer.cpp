/*
 * Checks that a file exists before the installed viewer's reveal() is called, so an implementation
 * of reveal() gets only existing paths.
 */
#include "YLCore/YLFileViewer.h"

#include "Application/Common/YLLog.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

class DesktopFileViewer final : public YLFileViewer
{
protected:
    bool reveal(const QString& path) override
    {
        // The last path component is dropped, so "/a/b.txt" opens "/a", and a folder "/a/c" opens
        // "/a" as well.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    }
};

YLFileViewer* s_installed = nullptr;

} // namespace

bool YLFileViewer::selectFile(const QString& path, const QString& rootPath)
{
    Q_UNUSED(rootPath);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        YL_LOG(u"nothing to show at %1"_s.arg(path));
        return false;
    }
    if (!reveal(path)) {
        YL_LOG(u"the file viewer did not show %1"_s.arg(path));
        return false;
    }
    return true;
}

YLFileViewer& YLFileViewer::instance()
{
    static DesktopFileViewer desktop;
    // Chosen anew at each call, so setInstance() also takes effect after the desktop viewer was
    // built.
    return s_installed ? *s_installed : desktop;
}

void YLFileViewer::setInstance(YLFileViewer* viewer)
{
    s_installed = viewer;
}
