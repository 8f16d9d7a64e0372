#pragma once

#include "Application/Common/YLResult.h"

#include <QString>

// Where the plug-in keeps its files on this system.
namespace YLPlatformPaths {

// The per-user temporary folder "$TMPDIR/yalvo-<uid>" (else /tmp), created with mode 0700.
// Refused when it is a symlink or belongs to someone else.
YLResult<QString> temporaryRoot();
// A path under the temporary root, e.g. "yalvo-sketch-plugin/images"; empty when the root is refused.
QString temporaryPath(const QString& relative);

// "$XDG_STATE_HOME/yalvo-sketch-plugin/yalvo-sketch-plugin.log" unless a test set another.
QString logFilePath();
void setLogFilePathForTesting(const QString& path);

// The settings suite as one INI file under $XDG_CONFIG_HOME.
QString settingsFilePath();

// The user's Downloads folder.
QString downloadsPath();

// Removes a file or folder tree without ever following a symlink out of it.
bool removeRecursively(const QString& path);

} // namespace YLPlatformPaths
