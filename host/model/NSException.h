#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A failure the host reports by throwing, as its platform does; callers catch it where the host may
// fail (for example a test double of a host object, or a host operation on a damaged layer).
class NSException : public std::exception
{
public:
    NSException(QString name, QString reason) : m_name(std::move(name)), m_reason(std::move(reason)), m_what(m_reason.toUtf8()) {}
    QString name() const { return m_name; }
    QString reason() const { return m_reason; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_name;
    QString m_reason;
    QByteArray m_what;
};
