/*
 * Writes bytes to a file in one of two ways: through a partial file renamed over the target, or
 * straight into the target. Both share one write loop and report the system's error code and text.
 */
#include "Application/Common/YLAtomicFileWriter.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace YLAtomicFileWriter {

namespace {

// The code arrives as an argument, so the unlink cannot overwrite it. A file that was never opened
// is left alone.
YLResult<void> failure(const QByteArray& name, int code, bool created)
{
    if (created)
        ::unlink(name.constData());
    return YLResult<void>(YLError{code, QString::fromLocal8Bit(std::strerror(code))});
}

// Plain system calls: a parse writes one file per artboard.
YLResult<void> writeFile(const QByteArray& name, int flags, const QByteArray& bytes)
{
    const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | flags, 0600);
    if (file < 0)
        return failure(name, errno, false);
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    // A single write may take only part of the bytes, and a signal may interrupt it.
    while (left > 0) {
        const ssize_t count = ::write(file, at, size_t(left));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            // Saved before the close, which may change errno.
            const int code = count < 0 ? errno : EIO;
            ::close(file);
            return failure(name, code, true);
        }
        at += count;
        left -= count;
    }
    if (::close(file) != 0)
        return failure(name, errno, true);
    return {};
}

} // namespace

YLResult<void> write(const QString& path, const QByteArray& bytes)
{
    static std::atomic<quint64> written{0};
    const QByteArray target = QFile::encodeName(path);
    // The process id and the counter keep concurrent writers apart. Staying beside the target lets
    // the rename replace it in one step.
    const QByteArray partial =
        target + ".part-" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(written++);
    if (YLResult<void> result = writeFile(partial, O_EXCL, bytes); !result)
        return result;
    if (::rename(partial.constData(), target.constData()) != 0)
        return failure(partial, errno, true);
    return {};
}

YLResult<void> writeUnread(const QString& path, const QByteArray& bytes)
{
    // Truncates in place, so readers can see a half-written file.
    return writeFile(QFile::encodeName(path), O_TRUNC, bytes);
}

} // namespace YLAtomicFileWriter
