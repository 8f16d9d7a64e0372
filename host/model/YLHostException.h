#pragma once

#include <QString>

#include <stdexcept>

// A failure raised by a host operation. Callers that the host's own callers guard catch it; the rest
// let it pass, as a host exception would.
class YLHostException : public std::runtime_error
{
public:
    explicit YLHostException(const QString& reason) : std::runtime_error(reason.toStdString()), m_reason(reason) {}
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};
