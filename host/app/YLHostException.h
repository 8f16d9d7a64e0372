#pragma once

#include <QString>

#include <stdexcept>

// A failure the host reports by raising, where callers are expected to catch it (reading the library
// list, asking an instance for a master it cannot find, ...).
class YLHostException : public std::runtime_error
{
public:
    explicit YLHostException(const QString& reason) : std::runtime_error(reason.toStdString()), m_reason(reason) {}
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};
