#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class YLRequest;

// Reads a file the service names, at once, while a drop waits for it: http and https only,
// within a time limit and a size cap.
class YLAssetFileReader
{
public:
    static constexpr int TimeoutMs = 15000;
    static constexpr qint64 SizeCap = qint64(50) << 20;

    // The bytes at the address (completed against the service), or nothing when it could not be read.
    static std::optional<QByteArray> readSync(YLRequest& request, const QString& address, int timeoutMs = TimeoutMs,
                                              qint64 sizeCap = SizeCap);
};
