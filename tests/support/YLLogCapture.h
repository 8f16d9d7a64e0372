#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

// Captures what the process writes to standard error (the log) while it lives, so a test can
// assert on log lines. Restores the previous standard error when it goes away.
class YLLogCapture
{
public:
    YLLogCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~YLLogCapture()
    {
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    YLLogCapture(const YLLogCapture&) = delete;
    YLLogCapture& operator=(const YLLogCapture&) = delete;

    QString text()
    {
        std::fflush(stderr);
        QFile reader(m_file.fileName());
        reader.open(QIODevice::ReadOnly);
        return QString::fromUtf8(reader.readAll());
    }
    bool contains(const QString& part) { return text().contains(part); }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};
