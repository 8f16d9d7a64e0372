/*
 * Stores, reads and deletes secrets in the system keyring through QtKeychain, turning its
 * asynchronous jobs into calls that return a result. Each operation creates a job, gives it its
 * key and hands it to runJob, which starts it and spins a local event loop until it finishes or
 * the time limit passes. The outcome is then mapped to success, absence or an error built by
 * failure. Events other than user input are still delivered during the wait, so other code on the
 * calling thread can run before an operation returns.
 */
#include "Application/Common/YLKeychainSecureStore.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

// What a job reported. While finished is false the other fields hold only their defaults, so
// callers test it before they trust error: a time-out leaves error at NoError.
struct Outcome
{
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// Starts a job that deletes itself when done and waits for it. On a time-out the job lives on
// and cleans up after itself; only the shared outcome outlives this call.
template <typename Job> std::shared_ptr<Outcome> runJob(Job* job, int timeoutMs)
{
    auto outcome = std::make_shared<Outcome>();
    QEventLoop loop;
    job->setAutoDelete(true);
    // Never fall back to storing the secret in a plain settings file.
    job->setInsecureFallback(false);
    // The loop is also the connection's context, so destroying it on return drops the connection.
    // A job that finishes after the time-out therefore never touches the dead loop.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job* done) {
        outcome->finished = true;
        outcome->error = done->error();
        outcome->errorString = done->errorString();
        // The cast gives null for write and delete jobs, whose text stays empty.
        if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome->text = reader->textData();
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(), when quit() has no running loop to stop. Entering exec()
    // then would wait out the whole time limit.
    if (!outcome->finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return outcome;
}

// Code -1 stands for a time-out; otherwise the code and reason are the keychain's own.
YLError failure(const QString& action, const QString& service, const std::shared_ptr<Outcome>& outcome)
{
    const QString reason = outcome->finished ? outcome->errorString : QStringLiteral("no answer in time");
    return YLError{outcome->finished ? int(outcome->error) : -1,
                   QStringLiteral("secure store \"%1\" %2 failed: %3").arg(service, action, reason)};
}

} // namespace

YLKeychainSecureStore::YLKeychainSecureStore(const QString& service, int timeoutMs)
    : m_service(service), m_timeoutMs(timeoutMs)
{
}

QString YLKeychainSecureStore::defaultService()
{
    return QStringLiteral("sketch_plugin_yalvo_5.0.0");
}

YLResult<std::optional<QString>> YLKeychainSecureStore::read(const QString& key)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    const auto outcome = runJob(job, m_timeoutMs);
    if (outcome->finished && outcome->error == QKeychain::NoError)
        return std::optional<QString>(outcome->text);
    // A missing entry is a successful read with an empty optional, which lets callers tell "never
    // stored" from a keyring that failed.
    if (outcome->finished && outcome->error == QKeychain::EntryNotFound)
        return std::optional<QString>();
    return failure(QStringLiteral("read"), m_service, outcome);
}

YLResult<void> YLKeychainSecureStore::write(const QString& key, const QString& value)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    const auto outcome = runJob(job, m_timeoutMs);
    if (outcome->finished && outcome->error == QKeychain::NoError)
        return {};
    return failure(QStringLiteral("write"), m_service, outcome);
}

YLResult<void> YLKeychainSecureStore::remove(const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const auto outcome = runJob(job, m_timeoutMs);
    // Removing an entry that does not exist counts as success, so a removal can be repeated.
    if (outcome->finished && (outcome->error == QKeychain::NoError || outcome->error == QKeychain::EntryNotFound))
        return {};
    return failure(QStringLiteral("remove"), m_service, outcome);
}
