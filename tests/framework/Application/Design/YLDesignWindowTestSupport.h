#pragma once

#include "Application/Common/YLRequest.h"
#include "Application/Login/Model/YLLoginCache.h"

#include "YLStandinNetworkAccessManager.h"
#include "YLStandinServer.h"
#include "support/YLTestSupport.h"

#include "app/MSDocumentController.h"
#include "model/MSDocument.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// The stand-in on loopback with a request layer signed in as one of its seeded users, and the
// signed-in user's record in the sign-in store, as the design window finds them.
class YLDesignWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_standin.start());
        m_network = std::make_unique<YLStandinNetworkAccessManager>(m_standin.port());
        m_request = std::make_unique<YLRequest>(m_network.get());
        signInAs(QStringLiteral("standin-token-ana"));
    }

    void TearDown() override { MSDocumentController::sharedDocumentController()->closeAllDocuments(); }

    // Uses the seeded user with that token for the request layer and the stored user record.
    void signInAs(const QString& token)
    {
        YLRequestConfig config;
        config.version = QStringLiteral("5.0.0");
        config.platform = QStringLiteral("linux");
        config.domain = m_standin.origin();
        config.token = token;
        m_request->updateConfig(config, true, false);
        for (const QJsonValue& user : m_standin.data().value(QStringLiteral("users")).toArray()) {
            QJsonObject record = user.toObject();
            if (record.value(QStringLiteral("token")).toString() != token)
                continue;
            record.remove(QStringLiteral("token"));
            YLLoginCache::setUserInfo(record);
        }
        YLLoginCache::updateLoginState(true);
    }

    MSDocument* openFixture(const QString& name)
    {
        return MSDocumentController::sharedDocumentController()->openDocument(YLTestSupport::fixturePath(name), true);
    }

    MSDocument* open(std::unique_ptr<MSDocument> document)
    {
        return MSDocumentController::sharedDocumentController()->addDocument(std::move(document), true);
    }

    // The API paths the stand-in was asked for, in order (without the API root).
    QStringList apiPaths() const
    {
        QStringList paths;
        for (const YLStandinRequest& request : m_standin.received()) {
            if (!request.apiRoot.isEmpty())
                paths.append(request.method + QLatin1Char(' ') + request.path.mid(request.apiRoot.size() + 1));
        }
        return paths;
    }

    YLStandinServer m_standin;
    std::unique_ptr<YLStandinNetworkAccessManager> m_network;
    std::unique_ptr<YLRequest> m_request;
};

// Every signal of a view model in the order they came, as "<signal> <argument>" texts.
struct YLDesignSignalLog
{
    QStringList events;
    QList<QVariant> params;

    bool contains(const QString& event) const { return events.contains(event); }
    qsizetype count(const QString& event) const { return events.count(event); }
    void clear()
    {
        events.clear();
        params.clear();
    }
};
