/*
 * Covers the lookup of a text by its key, from the merged tables of the current language through
 * the plug-ins that may change the key, translate it, fill a gap or alter the result. Language,
 * plug-in list and change handler are static, so the fixture resets them around each test and
 * writes small tables of its own. A scripted plug-in lets a test supply just the operations it
 * needs. The last two tests read the shipped tables instead and compare their keys across
 * languages and files.
 */
#include "YLCore/YLI18n.h"

#include "YLCore/YLBundle.h"
#include "YLCore/YLI18nPlugin.h"
#include "YLCore/YLI18nPluginDelegate.h"
#include "framework/YLTestResources.h"

#include <QDirIterator>
#include <QJsonArray>

using testing::HasSubstr;
using testing::Not;

namespace {

// A plug-in whose optional operations are set per test; unset ones are not implemented.
class ScriptedPlugin final : public YLI18nPluginDelegate
{
public:
    // The first three functions take the key and the language; the last one takes the key, the
    // result so far and the language.
    std::function<QString(const QString&, const QString&)> onModifyKey;
    std::function<QString(const QString&, const QString&)> onCustomTranslate;
    std::function<QString(const QString&, const QString&)> onHandleEmpty;
    std::function<QString(const QString&, const QString&, const QString&)> onModifyResult;

    // The flags follow from which functions are set. They tell the lookup what it may call, so a
    // test only has to assign a function to switch an operation on.
    Operations implementedOperations() const override
    {
        Operations operations;
        operations.setFlag(ModifyKey, bool(onModifyKey));
        operations.setFlag(CustomTranslate, bool(onCustomTranslate));
        operations.setFlag(HandleEmpty, bool(onHandleEmpty));
        operations.setFlag(ModifyResult, bool(onModifyResult));
        return operations;
    }
    // The calls are forwarded without a check. Calling an unset std::function throws, so these
    // rely on the caller respecting implementedOperations.
    QString modifyKey(const QString& key, const QString& lang) override { return onModifyKey(key, lang); }
    QString customTranslate(const QString& key, const QString& lang) override { return onCustomTranslate(key, lang); }
    QString handleEmpty(const QString& key, const QString& lang) override { return onHandleEmpty(key, lang); }
    QString modifyResult(const QString& key, const QString& result, const QString& lang) override
    {
        return onModifyResult(key, result, lang);
    }
};

class YLI18nTest : public testing::Test
{
protected:
    // The handler is cleared before the language changes, because changeLanguage calls whatever
    // handler is set.
    void SetUp() override
    {
        YLI18n::removeAllPlugin();
        YLI18n::setLanguageChangedHandler({});
        YLI18n::changeLanguage(I18N_LANG_EN_US);
        m_resources.writeTable(I18N_LANG_EN_US, QStringLiteral("common"),
                               {{"common_ok", "OK"}, {"common_cancel", "Cancel"}, {"common_blank", ""}});
        m_resources.writeTable(I18N_LANG_EN_US, QStringLiteral("login"), {{"login_title", "Sign in"}});
        m_resources.writeTable(I18N_LANG_ZH_CN, QStringLiteral("common"), {{"common_ok", "好的"}});
    }
    // Handlers set by a test capture its local variables by reference, and these are gone by now.
    // A handler left in place would use them at the next language change.
    void TearDown() override
    {
        YLI18n::removeAllPlugin();
        YLI18n::setLanguageChangedHandler({});
    }

    YLTestResources m_resources;
};

} // namespace

// An empty text in the table counts as missing, so common_blank gives its key and a log line just
// like a key that is in no table.
TEST_F(YLI18nTest, WithoutPluginsAKeyGivesItsTextOrItself)
{
    struct Row
    {
        const char* language;
        const char* key;
        const char* expected;
        bool logged;
    };
    const Row rows[] = {
        {"en-us", "common_ok", "OK", false},
        {"en-us", "login_title", "Sign in", false}, // tables of every module are merged
        {"zh-cn", "common_ok", "好的", false},
        {"zh-cn", "login_title", "login_title", true}, // no fall-back to another language
        {"en-us", "common_blank", "common_blank", true},
        {"en-us", "missing_key", "missing_key", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.language) + " " + row.key);
        YLI18n::changeLanguage(QString::fromLatin1(row.language));
        // The capture starts after the language change, so it holds only what the lookup logs.
        // Each capture must be ended exactly once, which is why both branches below fetch it.
        testing::internal::CaptureStderr();
        EXPECT_EQ(YLI18n::localizedString(QString::fromLatin1(row.key)), QString::fromUtf8(row.expected));
        const std::string notFound = "localizedString error, \"" + std::string(row.key) + "\" not found!";
        if (row.logged)
            EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(notFound));
        else
            EXPECT_THAT(testing::internal::GetCapturedStderr(), Not(HasSubstr("not found")));
    }
}

// A rejected code does not keep the previous language: after zh-tw, "fr" leads to en-us. Codes are
// case-sensitive, so "ZH-CN" is rejected too.
TEST_F(YLI18nTest, ChangeLanguageAcceptsOnlyTheThreeCodesAndAlwaysRefreshesTitles)
{
    int refreshes = 0;
    QString languageSeenByHandler;
    // The handler reads the language itself, which proves that the new one is already in force
    // when it is called.
    YLI18n::setLanguageChangedHandler([&] {
        ++refreshes;
        languageSeenByHandler = YLI18n::language();
    });
    struct Row
    {
        QString code;
        QString expected;
        const char* logged;
    };
    const Row rows[] = {
        {QStringLiteral("zh-tw"), QStringLiteral("zh-tw"), nullptr},
        {QStringLiteral("fr"), QStringLiteral("en-us"), "change language error, \"fr\" not exsit!"},
        {QStringLiteral("zh-cn"), QStringLiteral("zh-cn"), nullptr},
        {QString(), QStringLiteral("en-us"), "change language error, \"(null)\" not exsit!"},
        {QStringLiteral("ZH-CN"), QStringLiteral("en-us"), "change language error, \"ZH-CN\" not exsit!"},
        {QStringLiteral("en-us"), QStringLiteral("en-us"), nullptr},
    };
    int expectedRefreshes = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code.toStdString());
        testing::internal::CaptureStderr();
        YLI18n::changeLanguage(row.code);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(YLI18n::language(), row.expected);
        EXPECT_EQ(languageSeenByHandler, row.expected);
        // Exactly one call per row, also for rejected codes and for the last row, where en-us is
        // chosen while it is already current.
        EXPECT_EQ(refreshes, ++expectedRefreshes);
        if (row.logged)
            EXPECT_THAT(log, HasSubstr(row.logged));
        else
            EXPECT_THAT(log, Not(HasSubstr("change language error")));
    }
}

// With both plug-ins registered, the first still turns common_ok into "Cancel", but that result is
// dropped. The second starts again from common_ok, finds "OK" and makes "OK (en-us)" of it.
TEST_F(YLI18nTest, EachPluginStartsFromTheCallersKeyAndTheLastLiveOneDecides)
{
    auto renaming = std::make_shared<ScriptedPlugin>();
    QStringList keysSeen;
    renaming->onModifyKey = [&](const QString& key, const QString&) {
        keysSeen << key;
        return QStringLiteral("common_cancel");
    };
    auto suffixing = std::make_shared<ScriptedPlugin>();
    suffixing->onModifyResult = [&](const QString& key, const QString& result, const QString& lang) {
        keysSeen << key;
        return result + QStringLiteral(" (") + lang + QStringLiteral(")");
    };
    YLI18n::addPlugin(renaming);
    EXPECT_EQ(YLI18n::localizedString(QStringLiteral("common_ok")), QStringLiteral("Cancel"));

    YLI18n::addPlugin(suffixing);
    // The first lookup has already recorded a key; clearing leaves one entry per plug-in for the
    // second lookup.
    keysSeen.clear();
    EXPECT_EQ(YLI18n::localizedString(QStringLiteral("common_ok")), QStringLiteral("OK (en-us)"));
    EXPECT_EQ(keysSeen, (QStringList{QStringLiteral("common_ok"), QStringLiteral("common_ok")}));
}

TEST_F(YLI18nTest, CustomTranslateReplacesTheTableAndAnEmptyAnswerFallsBack)
{
    auto plugin = std::make_shared<ScriptedPlugin>();
    // For other keys the answer is a null string, which is treated as a missing text.
    plugin->onCustomTranslate = [](const QString& key, const QString& lang) {
        return key == QLatin1String("common_ok") ? QStringLiteral("custom ") + lang : QString();
    };
    YLI18n::addPlugin(plugin);
    EXPECT_EQ(YLI18n::localizedString(QStringLiteral("common_ok")), QStringLiteral("custom en-us"));
    // The table has a text for this key, but the plug-in's empty answer wins over it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(YLI18n::localizedString(QStringLiteral("login_title")), QStringLiteral("login_title"));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("\"login_title\" not found!"));
}

// The key common_ok becomes common_ok_v2, which no table has, so the miss is logged under the new
// name. handleEmpty receives that new name as well, and modifyResult then turns its text into
// capitals.
TEST_F(YLI18nTest, HandleEmptySuppliesTheTextButTheMissLogsAllTheSame)
{
    auto plugin = std::make_shared<ScriptedPlugin>();
    plugin->onModifyKey = [](const QString& key, const QString&) { return key + QStringLiteral("_v2"); };
    plugin->onHandleEmpty = [](const QString& key, const QString&) { return QStringLiteral("fallback for ") + key; };
    plugin->onModifyResult = [](const QString&, const QString& result, const QString&) { return result.toUpper(); };
    YLI18n::addPlugin(plugin);
    testing::internal::CaptureStderr();
    EXPECT_EQ(YLI18n::localizedString(QStringLiteral("common_ok")), QStringLiteral("FALLBACK FOR COMMON_OK_V2"));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("\"common_ok_v2\" not found!"));
}

TEST_F(YLI18nTest, APluginThatWentAwayIsSkippedAndPruned)
{
    auto gone = std::make_shared<ScriptedPlugin>();
    gone->onModifyResult = [](const QString&, const QString&, const QString&) { return QStringLiteral("gone"); };
    auto live = std::make_shared<ScriptedPlugin>();
    live->onModifyResult = [](const QString&, const QString& result, const QString&) { return result + u'!'; };
    YLI18n::addPlugin(live);
    YLI18n::addPlugin(gone);
    // The list holds plug-ins weakly, so this destroys the plug-in while its holder stays behind;
    // the size is therefore still two.
    gone.reset();
    ASSERT_EQ(YLI18n::plugins().size(), 2);

    // The dead plug-in was registered last, yet it does not decide: the live one turns "OK" into
    // "OK!". The lookup also removes the dead holder.
    EXPECT_EQ(YLI18n::localizedString(QStringLiteral("common_ok")), QStringLiteral("OK!"));
    ASSERT_EQ(YLI18n::plugins().size(), 1);
    EXPECT_TRUE(YLI18n::hasPlugin(live));

    // When every plug-in went away during a lookup, it gives the empty text; the next one takes the plain path.
    live.reset();
    EXPECT_EQ(YLI18n::localizedString(QStringLiteral("common_ok")), QString());
    EXPECT_TRUE(YLI18n::plugins().isEmpty());
    EXPECT_EQ(YLI18n::localizedString(QStringLiteral("common_ok")), QStringLiteral("OK"));
}

// Adding the first plug-in again neither duplicates it nor moves it to the end.
TEST_F(YLI18nTest, RegistrationKeepsOneHolderPerPluginInOrder)
{
    auto first = std::make_shared<ScriptedPlugin>();
    auto second = std::make_shared<ScriptedPlugin>();
    YLI18n::addPlugin(first);
    YLI18n::addPlugin(second);
    YLI18n::addPlugin(first);
    // This is a copy of the list, so its second holder can still be used after the first plug-in
    // has been removed.
    const auto holders = YLI18n::plugins();
    ASSERT_EQ(holders.size(), 2);
    EXPECT_EQ(holders.at(0)->pluginDelegate.lock(), first);
    EXPECT_EQ(holders.at(1)->pluginDelegate.lock(), second);

    YLI18n::removePlugin(first);
    EXPECT_FALSE(YLI18n::hasPlugin(first));
    // removePlugin takes the plug-in itself, deletePlugin the holder that wraps it.
    YLI18n::deletePlugin(holders.at(1));
    EXPECT_FALSE(YLI18n::hasPlugin(second));
    EXPECT_TRUE(YLI18n::plugins().isEmpty());
}

// The first file breaks off inside a string and does not parse; the second is valid JSON but an
// array. In the third, the number 3 is not accepted as a text, so common_count gives its key while
// common_ok still loads.
TEST_F(YLI18nTest, ABrokenTableIsSkippedAndTheOthersStillLoad)
{
    m_resources.writeRawTable(I18N_LANG_ZH_TW, QStringLiteral("broken"), "{\"common_ok\": \"好");
    m_resources.writeRawTable(I18N_LANG_ZH_TW, QStringLiteral("array"), "[\"common_ok\"]");
    m_resources.writeTable(I18N_LANG_ZH_TW, QStringLiteral("common"), {{"common_ok", "好的"}, {"common_count", 3}});
    YLI18n::changeLanguage(I18N_LANG_ZH_TW);
    // Tables are read at the first lookup and not by changeLanguage, so a capture started here
    // still sees the messages about skipped files.
    testing::internal::CaptureStderr();
    EXPECT_EQ(YLI18n::localizedString(QStringLiteral("common_ok")), QStringLiteral("好的"));
    EXPECT_EQ(YLI18n::localizedString(QStringLiteral("common_count")), QStringLiteral("common_count"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("broken.json skipped"));
    EXPECT_THAT(log, HasSubstr("array.json skipped: not an object"));
    EXPECT_THAT(log, HasSubstr("\"common_count\" is not a text"));
}

TEST(YLI18nTablesTest, EveryLanguageHasTheSameKeysWithText)
{
    // The shipped tables: a key missing in one language would show as the bare key there.
    QMap<QString, QHash<QString, QString>> tables;
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_ZH_TW, I18N_LANG_EN_US})
        tables.insert(language, YLI18n::table(language));
    // Each English key must have a text in each language. As the sizes must also match, no
    // language can have a key that English lacks.
    const QStringList reference = tables.value(I18N_LANG_EN_US).keys();
    // With no keys the loops below would check nothing and the test would pass.
    ASSERT_FALSE(reference.isEmpty());
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        for (const QString& key : reference)
            EXPECT_FALSE(it.value().value(key).isEmpty()) << key.toStdString();
        EXPECT_EQ(it.value().size(), reference.size());
    }
}

TEST(YLI18nTablesTest, AKeyHasOneTextAcrossTheFilesOfALanguage)
{
    using namespace Qt::StringLiterals;
    // Tables load in file order, so a key written twice would show whichever file came last.
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_ZH_TW, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        // The files are read one by one because YLI18n::table returns them merged, where a
        // repeated key can no longer be seen.
        const QDir folder(YLBundle::resourcePath(u"i18n/"_s + language));
        QHash<QString, QString> firstFile;
        for (const QString& file : folder.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
            QFile json(folder.filePath(file));
            ASSERT_TRUE(json.open(QIODevice::ReadOnly));
            const QJsonObject table = QJsonDocument::fromJson(json.readAll()).object();
            for (auto it = table.begin(); it != table.end(); ++it) {
                // The test goes on after a failure, so one run lists all repeated keys. Repeats
                // inside a single file do not show, as a QJsonObject holds one value per key.
                EXPECT_FALSE(firstFile.contains(it.key()))
                    << it.key().toStdString() << " in " << firstFile.value(it.key()).toStdString() << " and "
                    << file.toStdString();
                firstFile.insert(it.key(), file);
            }
        }
    }
}
