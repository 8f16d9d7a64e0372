#pragma once

#include "Application/Common/YLResult.h"

#include <QByteArray>
#include <QString>

// Writes a file so that a reader never sees half of it: beside the target, then renamed over it.
namespace YLAtomicFileWriter {

// A failure carries the system's error number as its code (28: disk full) and leaves no partial file.
// The files are not forced to disk: the callers' files are temporary and many.
YLResult<void> write(const QString& path, const QByteArray& bytes);

// A file of a folder that nothing reads before its writer is done (and gives up on a failure): written
// in place, without the rename, which holds every writer of the folder on its lock. A failure leaves no
// partial file either.
YLResult<void> writeUnread(const QString& path, const QByteArray& bytes);

} // namespace YLAtomicFileWriter
