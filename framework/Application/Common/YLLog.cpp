#include "Application/Common/YLLog.h"

#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>
#include <mutex>

namespace YLLog {

void write(const char* function, const char* file, int line, const QString& message)
{
    static std::mutex mutex;
    const QByteArray text = QStringLiteral("%1[%2:%3] %4\n")
                                .arg(QString::fromUtf8(function), QFileInfo(QString::fromUtf8(file)).fileName())
                                .arg(line)
                                .arg(message)
                                .toUtf8();
    std::lock_guard lock(mutex);
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

QString redactedUrl(const QString& url)
{
    QUrl parsed(url);
    if (!parsed.isValid() || !parsed.hasQuery())
        return url;
    QUrlQuery query(parsed);
    const auto items = query.queryItems(QUrl::FullyEncoded);
    QUrlQuery redacted;
    for (const auto& [key, value] : items) {
        const QString lower = key.toLower();
        const bool secret = lower == QLatin1String("plugincode") || lower == QLatin1String("plugcode") ||
                            lower.contains(QLatin1String("token"));
        redacted.addQueryItem(key, secret ? QStringLiteral("***") : value);
    }
    parsed.setQuery(redacted);
    return parsed.toString(QUrl::FullyEncoded);
}

} // namespace YLLog
