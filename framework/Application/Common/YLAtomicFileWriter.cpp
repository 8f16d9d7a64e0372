#include "Application/Common/YLAtomicFileWriter.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace YLAtomicFileWriter {

YLResult<void> write(const QString& path, const QByteArray& bytes)
{
    // Plain system calls: a parse writes one file per artboard.
    static std::atomic<quint64> written{0};
    const QByteArray target = QFile::encodeName(path);
    const QByteArray partial =
        target + ".part-" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(written++);
    const auto failure = [&partial](int code, bool created) {
        if (created)
            ::unlink(partial.constData());
        return YLResult<void>(YLError{code, QString::fromLocal8Bit(std::strerror(code))});
    };
    const int file = ::open(partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        return failure(errno, false);
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t count = ::write(file, at, size_t(left));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            const int code = count < 0 ? errno : EIO;
            ::close(file);
            return failure(code, true);
        }
        at += count;
        left -= count;
    }
    if (::close(file) != 0)
        return failure(errno, true);
    if (::rename(partial.constData(), target.constData()) != 0)
        return failure(errno, true);
    return {};
}

} // namespace YLAtomicFileWriter
