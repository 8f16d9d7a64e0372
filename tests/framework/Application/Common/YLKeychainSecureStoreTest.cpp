/*
 * Runs the keychain store against a real keyring, first directly and then through YLLoginCache,
 * which moves an old token from the settings file into it. The fixture builds a store under a
 * service name of its own process and deletes the entry after each test. Without the environment
 * switch the tests are skipped.
 */
#include "Application/Common/YLKeychainSecureStore.h"

#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Common/YLPlatformPaths.h"

#include "support/YLTestSupport.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

// These run against a real keyring, which scripts/test provides on a private session bus.
class YLKeychainSecureStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("YL_REAL_KEYRING") != QLatin1String("1"))
            GTEST_SKIP() << "no real keyring (YL_REAL_KEYRING is not 1)";
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown after a skipped or failed test too, when there may be no entry
        // or no keyring, so the result is dropped on purpose.
        if (m_store)
            (void)m_store->remove(m_key);
    }

    // A service of its own per process, so parallel tests never touch each other's entries
    // nor the plug-in's.
    const QString m_service = QStringLiteral("%1-test-%2")
                                  .arg(YLKeychainSecureStore::defaultService())
                                  .arg(QCoreApplication::applicationPid());
    const QString m_key = YLLoginCache::tokenKey();
    // Members are initialized in the order of their declaration, so m_service has to stay above
    // this one.
    std::shared_ptr<YLKeychainSecureStore> m_store = std::make_shared<YLKeychainSecureStore>(m_service);
};

} // namespace

TEST_F(YLKeychainSecureStoreTest, WritesReadsReplacesAndRemovesAnEntry)
{
    // A missing entry is a successful read that holds nullopt; an error would mean that the
    // keyring itself could not be read.
    const auto empty = m_store->read(m_key);
    ASSERT_TRUE(empty) << empty.error().message.toStdString();
    EXPECT_EQ(*empty, std::nullopt);

    ASSERT_TRUE(m_store->write(m_key, QStringLiteral("token-é-1")));
    ASSERT_TRUE(m_store->write(m_key, QStringLiteral("token-é-2")));
    const auto stored = m_store->read(m_key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, QStringLiteral("token-é-2"));

    ASSERT_TRUE(m_store->remove(m_key));
    EXPECT_EQ(*m_store->read(m_key), std::nullopt);
    EXPECT_TRUE(m_store->remove(m_key));
}

TEST_F(YLKeychainSecureStoreTest, TheSignInStoreMovesALegacyTokenIntoTheKeyring)
{
    YLSecureStore::setShared(m_store);
    {
        // Leaving this block destroys the QSettings object, which writes the token to the file
        // before the login cache looks for it.
        QSettings suite(YLPlatformPaths::settingsFilePath(), QSettings::IniFormat);
        suite.setValue(QStringLiteral("user_token"), QStringLiteral("legacy-token"));
    }
    EXPECT_EQ(YLLoginCache::userToken(), QStringLiteral("legacy-token"));
    const auto stored = m_store->read(m_key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, QStringLiteral("legacy-token"));
    QSettings suite(YLPlatformPaths::settingsFilePath(), QSettings::IniFormat);
    EXPECT_FALSE(suite.contains(QStringLiteral("user_token")));

    YLLoginCache::clear();
    EXPECT_EQ(*m_store->read(m_key), std::nullopt);
}
