/*
 * Writes masked, length-limited log lines to standard error and redacts URLs meant for them.
 * Registered secrets sit in one list, and its mutex is held from masking to flushing, so lines
 * from several threads do not mix. A secret must be registered before the first line that could
 * contain it.
 */
#include "Application/Common/YLLog.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace YLLog {

namespace {

std::mutex s_mutex;
QStringList s_secrets; // guarded by s_mutex

} // namespace

void write(const char* function, const char* file, int line, const QString& message)
{
    QString body = message;
    std::lock_guard lock(s_mutex);
    // Secrets go before the cut, so that no part of one survives it.
    for (const QString& secret : std::as_const(s_secrets))
        body.replace(secret, u"***"_s);
    if (body.size() > MessageCap) {
        const qsizetype length = body.size();
        // Never split a surrogate pair.
        qsizetype keep = MessageCap;
        // For a message of 5000 units, keep is 4096 and the unit at index 4095 is tested; if it
        // opens a pair, 4095 are kept.
        if (body.at(keep - 1).isHighSurrogate())
            --keep;
        body.truncate(keep);
        body += u"… (cut, %1 characters in all)"_s.arg(length);
    }
    // The message is inserted last, so a "%1" inside it is not taken for a placeholder.
    const QString text =
        u"%1[%2:%3] %4\n"_s.arg(QString::fromUtf8(function), QFileInfo(QString::fromUtf8(file)).fileName())
            .arg(line)
            .arg(body);
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void addSecret(const QString& value)
{
    // Replacing an empty string would put "***" between all characters of a message.
    if (value.isEmpty())
        return;
    std::lock_guard lock(s_mutex);
    if (!s_secrets.contains(value))
        s_secrets.append(value);
}

// Values are held once however often they are added, so one removal ends the masking.
void removeSecret(const QString& value)
{
    std::lock_guard lock(s_mutex);
    s_secrets.removeAll(value);
}

QString redactedUrl(const QString& url)
{
    QUrl parsed(url);
    if (!parsed.isValid() || !parsed.hasQuery())
        return url;
    QUrlQuery query(parsed);
    const auto items = query.queryItems(QUrl::FullyEncoded);
    QUrlQuery redacted;
    // "pluginCode=abc&id=7" becomes "pluginCode=***&id=7"; names are compared without regard to
    // case.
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
