/*
 * Drives the login cache through its static functions and then looks at the two places behind it:
 * the settings file, read with a separate QSettings, and the shared secure store, replaced here by
 * an in-memory double. The fixture's tests begin with an empty store, a cleared cache and a build
 * whose language is zh-tw, so reading an unset value derives a known default. Reading is not
 * passive: some getters write back the default they derive, and reading the token can move it from
 * the settings file to the secure store. The order of reads and raw checks therefore matters. The
 * last test needs none of this state and covers only the conversion of a stored record into user
 * info.
 */
#include "Application/Login/Model/YLLoginCache.h"

#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLRequest.h"
#include "Application/Common/YLSecureStore.h"
#include "Application/Login/Model/YLUserInfo.h"
#include "framework/YLTestResources.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace {

// A secure store whose reads and writes can be refused separately.
class ScriptedSecureStore final : public YLSecureStore
{
public:
    // With this true and writable false, a lookup succeeds but finds nothing, a different failure
    // from a store that does not answer at all. Tests flip the flags between calls.
    bool readable = true;
    bool writable = true;
    // Public so that tests can seed or inspect it directly, whatever the two flags say.
    QHash<QString, QString> entries;

    // Has three outcomes: an error when reads are refused, an empty optional for a missing key,
    // and the value otherwise. An error must stay distinct from "no entry".
    YLResult<std::optional<QString>> read(const QString& key) override
    {
        if (!readable)
            return YLError{-1, QStringLiteral("keyring locked")};
        // The contains check is needed because QHash::value returns a default QString for a
        // missing key, which would look like a stored empty value.
        return entries.contains(key) ? std::optional<QString>(entries.value(key)) : std::optional<QString>();
    }
    YLResult<void> write(const QString& key, const QString& value) override
    {
        if (!writable)
            return YLError{-1, QStringLiteral("keyring locked")};
        entries.insert(key, value);
        return {};
    }
    // Follows the writable flag as write does. Removing a key that is not there still succeeds.
    YLResult<void> remove(const QString& key) override
    {
        if (!writable)
            return YLError{-1, QStringLiteral("keyring locked")};
        entries.remove(key);
        return {};
    }
};

class YLLoginCacheTest : public testing::Test
{
protected:
    // The store goes in first because clear also empties the secure store, so it has to reach this
    // test's double. The configs supply the zh-tw that later tests expect whenever no language is
    // stored.
    void SetUp() override
    {
        YLSecureStore::setShared(m_store);
        YLLoginCache::clear();
        m_resources.writeConfigs({{"language", "zh-tw"}, {"pluginVersion", "5.0.0"}});
    }
    void TearDown() override { YLLoginCache::clear(); }

    // The suite as another program would read it.
    static QVariant raw(const char* key)
    {
        // A fresh QSettings per call keeps the check independent of the cache's getters, which may
        // derive or move values while reading.
        QSettings settings(YLPlatformPaths::settingsFilePath(), QSettings::IniFormat);
        return settings.value(QString::fromLatin1(key));
    }
    static void writeRaw(const char* key, const QVariant& value)
    {
        // The local object writes its pending change to the file when it is destroyed at the end
        // of this function, so the value is in place before the next cache call. The setters'
        // checks are bypassed, which lets tests plant values the cache would refuse.
        QSettings settings(YLPlatformPaths::settingsFilePath(), QSettings::IniFormat);
        settings.setValue(QString::fromLatin1(key), value);
    }
    // Returns the whole file so a test can search for a secret under whatever key it might appear.
    // A file that cannot be opened gives an empty array.
    static QByteArray suiteBytes()
    {
        QFile file(YLPlatformPaths::settingsFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Shared with the code under test, so changing a flag or an entry here takes effect on the
    // cache's next call.
    std::shared_ptr<ScriptedSecureStore> m_store = std::make_shared<ScriptedSecureStore>();
    YLTestResources m_resources;
};

} // namespace

TEST_F(YLLoginCacheTest, AFreshInstallationDerivesAndStoresItsDefaultsFromTheBuild)
{
    struct Row
    {
        const char* name;
        QVariantMap configs;
        QString expectedType;
        // Empty means that no language can be derived, so the getter must return nothing and store
        // nothing.
        std::optional<QString> expectedLang;
    };
    // Either isPrivateDeployment or isNorvik alone turns the type into "pd"; without them it is
    // "online". The language is taken over only if it is a known one, so "fr" ends like a missing
    // entry.
    const Row rows[] = {
        {"OnlineBuild", {{"language", "zh-tw"}}, "online", "zh-tw"},
        {"PrivateDeploymentBuild", {{"language", "en-us"}, {"isPrivateDeployment", true}}, "pd", "en-us"},
        {"EditionBuild", {{"language", "zh-cn"}, {"isNorvik", true}}, "pd", "zh-cn"},
        {"UnknownSettingsLanguage", {{"language", "fr"}}, "online", std::nullopt},
        {"NoSettingsLanguage", {}, "online", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Needed for each row because loginType stores what it derives. Without it, the "online"
        // of the first row would still be returned for the private deployment row.
        YLLoginCache::clear();
        m_resources.writeConfigs(row.configs);
        EXPECT_FALSE(YLLoginCache::isLogin());
        EXPECT_EQ(YLLoginCache::userToken(), std::nullopt);
        EXPECT_EQ(YLLoginCache::userDomain(), std::nullopt);
        EXPECT_EQ(YLLoginCache::userInfo(), std::nullopt);

        EXPECT_EQ(YLLoginCache::loginType(), row.expectedType);
        // No setter has run, so the value in the file can only come from the getter call just
        // before.
        EXPECT_EQ(raw("user_login_type").toString(), row.expectedType);
        // Capture begins after loginType so that the log holds only what userLang prints.
        testing::internal::CaptureStderr();
        EXPECT_EQ(YLLoginCache::userLang(), row.expectedLang);
        const std::string log = testing::internal::GetCapturedStderr();
        if (row.expectedLang) {
            EXPECT_EQ(raw("user_lang").toString(), *row.expectedLang);
        } else {
            EXPECT_FALSE(raw("user_lang").isValid());
            EXPECT_THAT(log, HasSubstr("user lang cache not empty!"));
        }
    }
}

TEST_F(YLLoginCacheTest, StoredValuesWinOverALaterBuild)
{
    // These two reads also set the scene: they store "online" and "zh-tw" before the build
    // changes. If the getters derived afresh each time, the language would turn into "en-us"
    // below.
    EXPECT_EQ(YLLoginCache::loginType(), LOGIN_TYPE_ONLINE);
    EXPECT_EQ(YLLoginCache::userLang(), QStringLiteral("zh-tw"));
    m_resources.writeConfigs({{"language", "en-us"}, {"isTarsel", true}});
    EXPECT_EQ(YLLoginCache::loginType(), LOGIN_TYPE_ONLINE);
    EXPECT_EQ(YLLoginCache::userLang(), QStringLiteral("zh-tw"));
}

TEST_F(YLLoginCacheTest, WritesReachTheSuiteAndStayPrivateToTheUser)
{
    YLLoginCache::updateLoginState(true);
    YLLoginCache::setLoginType(LOGIN_TYPE_PD);
    YLLoginCache::setUserDomain(QStringLiteral("https://pd.example.org:8443"));
    YLLoginCache::setUserLang(QStringLiteral("en-us"));
    // The name mixes non-ASCII text, a comma and quotes, which need escaping in an INI file, and
    // the array checks that nested values survive the round trip through text.
    const QJsonObject record{{"id", 123},
                             {"name", "张三, \"Zhang\""},
                             {"email", "zhang@example.org"},
                             {"teams", QJsonArray{1, 2}},
                             {"defaultQiroTeamID", "t-1"}};
    YLLoginCache::setUserInfo(record);

    EXPECT_TRUE(YLLoginCache::isLogin());
    EXPECT_EQ(YLLoginCache::loginType(), LOGIN_TYPE_PD);
    EXPECT_EQ(YLLoginCache::userDomain(), QStringLiteral("https://pd.example.org:8443"));
    EXPECT_EQ(YLLoginCache::userLang(), QStringLiteral("en-us"));
    EXPECT_EQ(YLLoginCache::userInfo(), record);
    // The record is kept as pretty-printed JSON text.
    EXPECT_TRUE(raw("user_info").toString().contains(QStringLiteral("\n    \"email\": \"zhang@example.org\"")));
    EXPECT_EQ(raw("user_is_login").toString(), QStringLiteral("true"));

    const QFileInfo suite(YLPlatformPaths::settingsFilePath());
    // Masks out the owner's and current user's read and write bits; whatever is left must be zero.
    // A file with mode 0644, for example, would leave the group and other read bits and fail.
    EXPECT_EQ(suite.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner), 0);
}

TEST_F(YLLoginCacheTest, EmptyWritesAreRefusedAndKeepTheStoredValue)
{
    // "pd" and "zh-cn" differ from the build's defaults, "online" and "zh-tw", so the final checks
    // can tell a kept value from one that was lost and derived again.
    YLLoginCache::setLoginType(LOGIN_TYPE_PD);
    YLLoginCache::setUserDomain(QStringLiteral("https://pd.example.org"));
    YLLoginCache::setUserLang(QStringLiteral("zh-cn"));
    YLLoginCache::setUserInfo(QJsonObject{{"id", 7}});
    YLLoginCache::setUserToken(QStringLiteral("token-1"));

    struct Row
    {
        std::function<void()> write;
        const char* logLine;
    };
    // Covers both null and empty strings, which are refused alike, and an absent record for the
    // user info.
    const Row rows[] = {
        {[] { YLLoginCache::setLoginType(QString()); }, "login type cache not empty!"},
        {[] { YLLoginCache::setUserDomain(QStringLiteral("")); }, "user domain cache not empty!"},
        {[] { YLLoginCache::setUserLang(QString()); }, "user lang cache not empty!"},
        {[] { YLLoginCache::setUserInfo(std::nullopt); }, "user info cache not empty!"},
        {[] { YLLoginCache::setUserToken(QStringLiteral("")); }, "user token cache not empty!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.logLine);
        testing::internal::CaptureStderr();
        row.write();
        EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(row.logLine));
    }
    EXPECT_EQ(YLLoginCache::loginType(), LOGIN_TYPE_PD);
    EXPECT_EQ(YLLoginCache::userDomain(), QStringLiteral("https://pd.example.org"));
    EXPECT_EQ(YLLoginCache::userLang(), QStringLiteral("zh-cn"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(YLLoginCache::userInfo(), (QJsonObject{{"id", 7}}));
    EXPECT_EQ(YLLoginCache::userToken(), QStringLiteral("token-1"));
}

TEST_F(YLLoginCacheTest, TheTokenLivesInTheSecureStoreOnly)
{
    // Two writes show that the second replaces the first. Both values share the prefix
    // "secret-token", so one search of the file covers them.
    YLLoginCache::setUserToken(QStringLiteral("secret-token-1"));
    YLLoginCache::setUserToken(QStringLiteral("secret-token-2"));
    EXPECT_EQ(m_store->entries.value(YLLoginCache::tokenKey()), QStringLiteral("secret-token-2"));
    EXPECT_EQ(YLLoginCache::userToken(), QStringLiteral("secret-token-2"));
    EXPECT_FALSE(suiteBytes().contains("secret-token"));
}

TEST_F(YLLoginCacheTest, ALegacyTokenMovesIntoTheSecureStore)
{
    writeRaw("user_token", QStringLiteral("legacy-token"));
    // This read does the move: it returns the old value, puts it into the secure store and drops
    // the settings entry. The read at the end of the test can then only be served from the secure
    // store.
    EXPECT_EQ(YLLoginCache::userToken(), QStringLiteral("legacy-token"));
    EXPECT_EQ(m_store->entries.value(YLLoginCache::tokenKey()), QStringLiteral("legacy-token"));
    EXPECT_FALSE(raw("user_token").isValid());
    EXPECT_EQ(YLLoginCache::userToken(), QStringLiteral("legacy-token"));
}

TEST_F(YLLoginCacheTest, ALegacyTokenStaysWhereItWasUntilTheSecureStoreTakesIt)
{
    writeRaw("user_token", QStringLiteral("legacy-token"));
    struct Row
    {
        const char* name;
        bool readable;
        bool writable;
    };
    // In the first row the lookup itself fails; in the second it finds nothing but the copy cannot
    // be written. Either way the caller still gets the token, and the settings entry must stay,
    // since dropping it before a successful write would lose the only copy.
    for (const Row& row : {Row{"StoreSilent", false, false}, Row{"StoreRefusesWrites", true, false}}) {
        SCOPED_TRACE(row.name);
        m_store->readable = row.readable;
        m_store->writable = row.writable;
        EXPECT_EQ(YLLoginCache::userToken(), QStringLiteral("legacy-token"));
        EXPECT_EQ(raw("user_token").toString(), QStringLiteral("legacy-token"));
        EXPECT_TRUE(m_store->entries.isEmpty());
    }
    // Earlier failures are not final: the next read tries the move again and completes it.
    m_store->readable = m_store->writable = true;
    EXPECT_EQ(YLLoginCache::userToken(), QStringLiteral("legacy-token"));
    EXPECT_FALSE(raw("user_token").isValid());
}

TEST_F(YLLoginCacheTest, ASecureTokenWinsOverALegacyOneWhichASuccessfulWriteRemoves)
{
    writeRaw("user_token", QStringLiteral("legacy-token"));
    // Inserted directly, because setUserToken would remove the legacy entry that this test needs
    // to be present.
    m_store->entries.insert(YLLoginCache::tokenKey(), QStringLiteral("secure-token"));
    EXPECT_EQ(YLLoginCache::userToken(), QStringLiteral("secure-token"));
    YLLoginCache::setUserToken(QStringLiteral("new-token"));
    EXPECT_FALSE(raw("user_token").isValid());
}

TEST_F(YLLoginCacheTest, WithoutASecureStoreTheTokenLastsForThisProcessOnly)
{
    m_store->writable = false;
    testing::internal::CaptureStderr();
    YLLoginCache::setUserToken(QStringLiteral("session-token"));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("kept in memory for this session only"));
    // With reads refused and no entry in the store, the token can only come from memory.
    m_store->readable = false;
    EXPECT_EQ(YLLoginCache::userToken(), QStringLiteral("session-token"));
    EXPECT_FALSE(suiteBytes().contains("session-token"));
    EXPECT_TRUE(m_store->entries.isEmpty());

    // Once the store answers again, a new sign-in goes there and the session copy is dropped.
    m_store->readable = m_store->writable = true;
    YLLoginCache::setUserToken(QStringLiteral("stored-token"));
    EXPECT_EQ(YLLoginCache::userToken(), QStringLiteral("stored-token"));
    // Shows that neither the stored token nor an older session copy comes back after clearing.
    YLLoginCache::clear();
    EXPECT_EQ(YLLoginCache::userToken(), std::nullopt);
}

TEST_F(YLLoginCacheTest, ClearRemovesTheSignInStateOnly)
{
    YLLoginCache::updateLoginState(true);
    YLLoginCache::setLoginType(LOGIN_TYPE_PD);
    YLLoginCache::setUserToken(QStringLiteral("token"));
    YLLoginCache::setUserDomain(QStringLiteral("https://pd.example.org"));
    YLLoginCache::setUserLang(QStringLiteral("en-us"));
    YLLoginCache::setUserInfo(QJsonObject{{"id", 1}});
    // Has to come after setUserToken, whose successful write removes this entry.
    writeRaw("user_token", QStringLiteral("legacy"));
    writeRaw("design_show_guide", true);

    YLLoginCache::clear();
    // Runs before any getter, because userLang below stores its derived default and would make its
    // key valid again.
    for (const QString& key : YLLoginCache::keys())
        EXPECT_FALSE(raw(key.toLatin1().constData()).isValid()) << key.toStdString();
    EXPECT_TRUE(m_store->entries.isEmpty());
    EXPECT_TRUE(raw("design_show_guide").isValid());
    EXPECT_FALSE(YLLoginCache::isLogin());
    // The secure store is empty here, so a surviving legacy entry would be returned by this call.
    EXPECT_EQ(YLLoginCache::userToken(), std::nullopt);
    EXPECT_EQ(YLLoginCache::userDomain(), std::nullopt);
    EXPECT_EQ(YLLoginCache::userInfo(), std::nullopt);
    // Back to the build's language rather than the "en-us" set above, so the value was derived
    // anew.
    EXPECT_EQ(YLLoginCache::userLang(), QStringLiteral("zh-tw"));
}

TEST_F(YLLoginCacheTest, OnlySigningOutEndsASessionAndOnlyThatOfTheGivenRequestLayer)
{
    struct Row
    {
        const char* name;
        std::function<void(YLRequest&)> act;
        bool endsSession;
        bool keepsToken;
    };
    // Signing out and lowering the flag both leave the token in place; clearing removes it. Of the
    // three, only signing out emits sessionEnded.
    const Row rows[] = {
        {"SignOut", [](YLRequest& request) { YLLoginCache::signOut(request); }, true, true},
        {"FlagOnly", [](YLRequest&) { YLLoginCache::updateLoginState(false); }, false, true},
        // The caller that clears the store ends the session of its own layer.
        {"Clear", [](YLRequest&) { YLLoginCache::clear(); }, false, false},
    };
    QNetworkAccessManager network;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Created anew for each row so the spies start at zero. The second request layer shares
        // the network manager but must stay silent.
        YLRequest window(&network);
        YLRequest otherWindow(&network);
        QSignalSpy ended(&window, &YLRequest::sessionEnded);
        QSignalSpy otherEnded(&otherWindow, &YLRequest::sessionEnded);
        YLLoginCache::updateLoginState(true);
        YLLoginCache::setUserToken(u"token"_s);

        row.act(window);
        EXPECT_FALSE(YLLoginCache::isLogin());
        EXPECT_EQ(YLLoginCache::userToken().has_value(), row.keepsToken);
        // An assertion that stops the test, because the next step takes the first element of the
        // list and needs it to exist.
        ASSERT_EQ(ended.size(), row.endsSession ? 1 : 0);
        if (row.endsSession)
            EXPECT_TRUE(ended.first().first().toBool()) << "announced as a sign-out";
        EXPECT_EQ(otherEnded.size(), 0);
    }
}

TEST_F(YLLoginCacheTest, UnreadableStoredValuesReadAsUnsetAndAreLeftInPlace)
{
    struct Row
    {
        const char* name;
        const char* key;
        QVariant stored;
        std::function<void()> check;
        const char* logLine;
    };
    // Values that do not parse, parse to the wrong kind or are not in the known set. "[1, 2]" is
    // valid JSON but not an object. The type and language fall back to the build's "online" and
    // "zh-tw", the others to unset.
    const Row rows[] = {
        {"UserInfoNotJson", "user_info", QStringLiteral("{not json"),
         [] { EXPECT_EQ(YLLoginCache::userInfo(), std::nullopt); }, "get user info NSJSONSerialization error!"},
        {"UserInfoNotAnObject", "user_info", QStringLiteral("[1, 2]"),
         [] { EXPECT_EQ(YLLoginCache::userInfo(), std::nullopt); }, "get user info NSJSONSerialization error!"},
        {"UserInfoAList", "user_info", QStringList{"a", "b"}, [] { EXPECT_EQ(YLLoginCache::userInfo(), std::nullopt); },
         "wrong type"},
        {"LoginFlagNotAFlag", "user_is_login", QStringLiteral("maybe"), [] { EXPECT_FALSE(YLLoginCache::isLogin()); },
         "wrong type"},
        {"LoginTypeUnknown", "user_login_type", QStringLiteral("sso"),
         [] { EXPECT_EQ(YLLoginCache::loginType(), LOGIN_TYPE_ONLINE); }, "not \"online\" or \"pd\""},
        {"LanguageUnknown", "user_lang", QStringLiteral("fr"),
         [] { EXPECT_EQ(YLLoginCache::userLang(), QStringLiteral("zh-tw")); }, "not a known language"},
        {"DomainAList", "user_domain", QStringList{"https://a", "https://b"},
         [] { EXPECT_EQ(YLLoginCache::userDomain(), std::nullopt); }, "wrong type"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeRaw(row.key, row.stored);
        testing::internal::CaptureStderr();
        row.check();
        EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(row.logLine));
        // The fallback must not be written back here, unlike the default derived for an absent
        // value.
        EXPECT_EQ(raw(row.key), row.stored);
    }
}

TEST_F(YLLoginCacheTest, ChangingTeamWritesTheIdIntoTheStoredRecordAndKeepsTheRest)
{
    const QJsonObject record{{"id", 5}, {"name", "Li"}, {"defaultQiroTeamID", "old"}, {"extra", QJsonArray{1}}};
    YLLoginCache::setUserInfo(record);
    YLLoginCache::updateDefaultTeam(QStringLiteral("team-42"));
    // Inserting an existing key replaces its value, so the expected record differs from the
    // original in the team id alone.
    QJsonObject expected = record;
    expected.insert("defaultQiroTeamID", "team-42");
    EXPECT_EQ(YLLoginCache::userInfo(), expected);
    EXPECT_EQ(YLUserInfo::fromRecord(YLLoginCache::userInfo()).defaultQiroTeamID, QStringLiteral("team-42"));
}

TEST(YLUserInfoTest, FillsTheRecordFromTheStoredOne)
{
    struct Row
    {
        const char* name;
        QJsonValue id;
        const char* expectedId;
    };
    // Text is read up to its first non-digit after leading spaces, so " 78abc" gives 78 and "abc"
    // gives 0. Numbers lose their fraction, 12.9 becoming 12, and 3000000000 must survive although
    // it exceeds the signed 32-bit maximum of 2147483647. 1e300 fits no 64-bit integer and gives
    // 0.
    const Row rows[] = {
        {"Number", 123, "123"},
        {"Absent", QJsonValue(QJsonValue::Undefined), "0"},
        {"Null", QJsonValue(), "0"},
        {"Text", "456", "456"},
        {"TextWithTrailingLetters", " 78abc", "78"},
        {"Letters", "abc", "0"},
        {"Beyond32Bits", 3000000000.0, "3000000000"},
        {"Fraction", 12.9, "12"},
        {"Huge", 1e300, "0"},
        {"Negative", -5, "-5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QJsonObject record{{"email", "a@example.org"}};
        // Undefined stands for a key that is missing altogether, while the "Null" row does insert
        // a JSON null. Both must give "0".
        if (!row.id.isUndefined())
            record.insert("id", row.id);
        EXPECT_EQ(YLUserInfo::fromRecord(record).id, QString::fromLatin1(row.expectedId));
    }

    // The large numbers are held as doubles and must come out as plain digits, without an exponent
    // or rounding. The last two keys are present in the record but are not taken over.
    const YLUserInfo info = YLUserInfo::fromRecord(QJsonObject{{"email", "a@example.org"},
                                                               {"name", "王五"},
                                                               {"avatar", "https://cdn.example.org/a.png"},
                                                               {"addTime", 1700000000000.0},
                                                               {"phone", 13800000000.0},
                                                               {"position", QJsonValue()},
                                                               {"userType", 2},
                                                               {"larkUserID", "not read"},
                                                               {"isSystemAdmin", true}});
    EXPECT_EQ(info.email, QStringLiteral("a@example.org"));
    EXPECT_EQ(info.name, QStringLiteral("王五"));
    EXPECT_EQ(info.avatar, QStringLiteral("https://cdn.example.org/a.png"));
    EXPECT_EQ(info.addTime, QStringLiteral("1700000000000"));
    EXPECT_EQ(info.phone, QStringLiteral("13800000000"));
    EXPECT_EQ(info.position, QString());
    EXPECT_EQ(info.userType, QStringLiteral("2"));
    EXPECT_EQ(info.larkUserID, QString());
    EXPECT_FALSE(info.isSystemAdmin);

    // No record at all still gives the id "0", the same as a record without an id.
    const YLUserInfo none = YLUserInfo::fromRecord(std::nullopt);
    EXPECT_EQ(none.id, QStringLiteral("0"));
    EXPECT_TRUE(none.email.isEmpty());
}
