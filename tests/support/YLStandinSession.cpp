/*
 * Runs a local service and points a request layer at it, then answers questions from the service's
 * own seed data and its record of received requests. startStandin has to succeed before
 * signInRequest is used, because it creates the request layer that signInRequest configures.
 */
#include "support/YLStandinSession.h"

#include "Application/Common/YLRequestConfig.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

QString YLStandinSession::defaultToken()
{
    return u"standin-token-mei"_s;
}

bool YLStandinSession::startStandin(const QString& token, bool online)
{
    if (!m_standin.start())
        return false;
    // The port is known only once the service has started, and the request layer works through
    // this manager, so the order is fixed.
    m_network = std::make_unique<YLStandinNetworkAccessManager>(m_standin.port());
    m_request = std::make_unique<YLRequest>(m_network.get());
    signInRequest(token, online);
    return true;
}

void YLStandinSession::signInRequest(const QString& token, bool online)
{
    YLRequestConfig config;
    config.version = u"5.0.0"_s;
    config.platform = u"linux"_s;
    config.domain = m_standin.origin();
    config.token = token;
    m_request->updateConfig(config, online, false);
}

QJsonObject YLStandinSession::seededUser(const QString& token) const
{
    for (const QJsonValue& user : m_standin.data().value(u"users"_s).toArray()) {
        QJsonObject record = user.toObject();
        if (record.value(u"token"_s).toString() != token)
            continue;
        // Changes only this copy; the service keeps the token.
        record.remove(u"token"_s);
        return record;
    }
    return {};
}

QStringList YLStandinSession::apiPaths() const
{
    QStringList paths;
    for (const YLStandinRequest& request : m_standin.received()) {
        // The extra 1 drops the slash after the root: with root /api, a GET of /api/users gives
        // "GET users".
        if (!request.apiRoot.isEmpty())
            paths.append(request.method + u' ' + request.path.mid(request.apiRoot.size() + 1));
    }
    return paths;
}

QList<QJsonObject> YLStandinSession::receivedBodies(const QString& method, const QString& pathPart) const
{
    QList<QJsonObject> bodies;
    for (const YLStandinRequest& request : m_standin.received()) {
        if (request.method == method && request.path.contains(pathPart))
            bodies.append(request.json().toObject());
    }
    return bodies;
}
