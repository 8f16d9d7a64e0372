#pragma once

#include "Application/Common/YLRequest.h"
#include "Application/Login/Model/YLLoginCache.h"

#include "support/YLStandinSession.h"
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
class YLDesignWindowTest : public testing::Test, public YLStandinSession
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startStandin(QStringLiteral("standin-token-ana")));
        signInAs(QStringLiteral("standin-token-ana"));
    }

    void TearDown() override { MSDocumentController::sharedDocumentController()->closeAllDocuments(); }

    // Uses the seeded user with that token for the request layer and the stored user record.
    void signInAs(const QString& token)
    {
        signInRequest(token);
        const QJsonObject user = seededUser(token);
        if (!user.isEmpty())
            YLLoginCache::setUserInfo(user);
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
