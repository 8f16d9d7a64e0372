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
        std::fflush(stderr);
        if (!m_file.open())
            return;
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~YLLogCapture() { restore(); }
    YLLogCapture(const YLLogCapture&) = delete;
    YLLogCapture& operator=(const YLLogCapture&) = delete;

    QString text()
    {
        std::fflush(stderr);
        QFile reader(m_file.fileName());
        if (!reader.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(reader.readAll());
    }
    bool contains(const QString& part) { return text().contains(part); }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};
