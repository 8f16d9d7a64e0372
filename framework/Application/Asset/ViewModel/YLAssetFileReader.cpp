/*
 * Turns an asynchronous download into a blocking read. The reply is written to a file in a
 * temporary folder while a local event loop runs, and the file is read back once the reply reports
 * no error. The folder goes away with the call, so only the returned bytes outlive it.
 */
#include "Application/Asset/ViewModel/YLAssetFileReader.h"

#include "Application/Common/YLRequest.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

std::optional<QByteArray> YLAssetFileReader::readSync(YLRequest& request, const QString& address, int timeoutMs,
                                                      qint64 sizeCap)
{
    const QUrl url(request.completionURL(address));
    if (address.isEmpty() || !url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s))
        return std::nullopt;
    QTemporaryDir folder;
    if (!folder.isValid())
        return std::nullopt;
    const QString path = folder.filePath(u"drop"_s);
    QEventLoop loop;
    bool ok = false;
    bool done = false;
    YLRequestTask task = request.fetchToFile(url.toString(), path, {}, sizeCap, &loop, {}, [&](const YLReply& reply) {
        ok = !reply.error;
        done = true;
        loop.quit();
    });
    if (!task.isValid())
        return std::nullopt;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
        task.cancel();
        loop.quit();
    });
    timeout.start(timeoutMs);
    // The reply may already have come during fetchToFile. A quit sent before exec has no effect,
    // so entering the loop then would wait out the whole timeout.
    if (!done)
        loop.exec();
    if (!ok)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}
