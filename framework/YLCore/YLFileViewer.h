#pragma once

#include <QString>

// Shows a file in the desktop's file viewer: its folder is opened, never through a shell. Tests
// install a fake that records what would have been shown.
class YLFileViewer
{
public:
    virtual ~YLFileViewer() = default;
    // False, with a log line, when the file is missing or the desktop refused. An empty root
    // means no particular root.
    bool selectFile(const QString& path, const QString& rootPath);

    // The process's viewer: the desktop's unless one was installed.
    static YLFileViewer& instance();
    // Installs a viewer; the caller keeps it alive while installed. Null restores the desktop's.
    static void setInstance(YLFileViewer* viewer);

protected:
    virtual bool reveal(const QString& path) = 0;
};
