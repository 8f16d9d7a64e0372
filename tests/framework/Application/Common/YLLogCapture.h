/*
 * Points the standard error descriptor at a temporary file on construction and back again on
 * destruction, flushing stderr before each switch so that buffered text lands on the right side.
 */
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

// Catches what the log writes to standard error while it lives, so tests can read log lines.
class YLLogCapture
{
public:
    YLLogCapture()
    {
        std::fflush(stderr);
        m_file.open();
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~YLLogCapture() { restore(); }
    YLLogCapture(const YLLogCapture&) = delete;
    YLLogCapture& operator=(const YLLogCapture&) = delete;

    QString text()
    {
        std::fflush(stderr);
        // Opened again by name, so reading does not move the offset at which the log goes on
        // writing.
        QFile file(m_file.fileName());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};
