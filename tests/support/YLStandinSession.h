#pragma once

#include "Application/Common/YLRequest.h"

#include "YLStandinNetworkAccessManager.h"
#include "YLStandinServer.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The stand-in service on loopback and a request layer of its own signed in to it with the token of
// one of its seeded users. A test fixture takes it as a base beside its test class and starts it in
// its set-up; nothing of it outlives the fixture.
class YLStandinSession
{
public:
    // The seed's default user, a member of every seeded team.
    static QString defaultToken();

    // Starts the service and signs the request layer in; false when the service could not listen.
    [[nodiscard]] bool startStandin(const QString& token = defaultToken(), bool online = true);
    // Signs the request layer in anew, as another seeded user or the same one on or off line.
    void signInRequest(const QString& token, bool online = true);

    // The seeded user with that token, as the service describes it (without the token); empty when
    // the seed has none.
    QJsonObject seededUser(const QString& token) const;
    // The API paths the service was asked for, in order, as "<method> <path>" (without the API root).
    QStringList apiPaths() const;
    // The bodies of the requests of that method whose path holds pathPart, in order.
    QList<QJsonObject> receivedBodies(const QString& method, const QString& pathPart) const;

    YLStandinServer m_standin;
    std::unique_ptr<YLStandinNetworkAccessManager> m_network;
    std::unique_ptr<YLRequest> m_request;
};
