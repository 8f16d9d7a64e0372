/*
 * Checks how the plug-in's configuration file is read and rewritten, and how a domain is added to
 * the transport exceptions of an Info.plist. The configuration tests put a file in place through
 * YLTestResources, query the static getters of YLPluginConfigs, and compare the values and the
 * text logged to stderr. The white list tests use a fixture that writes a property list to a
 * temporary folder, runs the change and reads the file back. Both groups depend on YLPropertyList
 * for turning maps into files.
 */
#include "Application/Common/YLPluginConfigs.h"

#include "framework/YLTestResources.h"

#include <QFile>

using testing::HasSubstr;

namespace {

// Returns an empty array when the file can't be opened. Comparing with a non-empty expected text
// therefore also fails if the file has vanished.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(YLPluginConfigsTest, ReadsTheShippedSettingsFile)
{
    // The file in the framework's resources: an online build of the plug-in's current version.
    EXPECT_EQ(YLPluginConfigs::pluginVersion(), QStringLiteral("5.0.0"));
    EXPECT_FALSE(YLPluginConfigs::isDebug());
    EXPECT_FALSE(YLPluginConfigs::isPd());
    EXPECT_TRUE(YLPluginConfigs::language().has_value());
}

TEST(YLPluginConfigsTest, AMissingFileReadsAsNothingAndFalse)
{
    YLTestResources resources;
    // Capturing has to start before the first query, or the warning would go to the real stderr.
    // GetCapturedStderr ends the capture, so it is called once, after the queries.
    testing::internal::CaptureStderr();
    EXPECT_EQ(YLPluginConfigs::getConfigs(), std::nullopt);
    EXPECT_EQ(YLPluginConfigs::pluginVersion(), std::nullopt);
    EXPECT_EQ(YLPluginConfigs::language(), std::nullopt);
    EXPECT_FALSE(YLPluginConfigs::useOSS());
    EXPECT_FALSE(YLPluginConfigs::isPd());
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("plugin configs unreadable"));
    // Queries only read: asking for values must not create the file that was missing.
    EXPECT_FALSE(QFile::exists(resources.configsPath()));
}

TEST(YLPluginConfigsTest, ABrokenFileReadsAsNothingAndIsLeftAsItWas)
{
    YLTestResources resources;
    // The version entry is complete and the fault comes after it, as isDebug has no value and the
    // dictionary is never closed. The version must still read as nullopt, which shows that values
    // parsed before a fault aren't handed out.
    const QByteArray broken = "<plist><dict><key>pluginVersion</key><string>5.0.0</string><key>isDebug</key>";
    resources.writeRawConfigs(broken);
    testing::internal::CaptureStderr();
    EXPECT_EQ(YLPluginConfigs::pluginVersion(), std::nullopt);
    EXPECT_FALSE(YLPluginConfigs::isDebug());
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("line 1"));
    EXPECT_EQ(fileBytes(resources.configsPath()), broken);
}

TEST(YLPluginConfigsTest, ARootThatIsNotADictionaryReadsAsNothing)
{
    YLTestResources resources;
    resources.writeRawConfigs("<plist><array><string>5.0.0</string></array></plist>");
    EXPECT_EQ(YLPluginConfigs::getConfigs(), std::nullopt);
    EXPECT_EQ(YLPluginConfigs::pluginVersion(), std::nullopt);
}

TEST(YLPluginConfigsTest, ValuesOfTheWrongTypeReadAsUnsetAndTheOthersStillRead)
{
    YLTestResources resources;
    // Three entries have a type their getter can't use and two are valid. A bad entry counts as
    // unset on its own, without making the whole file unreadable.
    resources.writeConfigs({
        {QStringLiteral("pluginVersion"), qint64(5)},
        {QStringLiteral("platform"), QVariantList{QStringLiteral("mac")}},
        {QStringLiteral("language"), QStringLiteral("zh-tw")},
        {QStringLiteral("isDebug"), QVariantMap{{QStringLiteral("on"), true}}},
        {QStringLiteral("useOSS"), true},
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(YLPluginConfigs::pluginVersion(), std::nullopt);
    EXPECT_EQ(YLPluginConfigs::platform(), std::nullopt);
    EXPECT_FALSE(YLPluginConfigs::isDebug());
    // The log is fetched before language and useOSS are queried, so it covers just the three
    // mistyped entries.
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("\"pluginVersion\" is a number, not a text"));
    EXPECT_THAT(log, HasSubstr("\"platform\" is an array, not a text"));
    EXPECT_THAT(log, HasSubstr("\"isDebug\" is a dictionary, not a flag"));
    EXPECT_EQ(YLPluginConfigs::language(), QStringLiteral("zh-tw"));
    EXPECT_TRUE(YLPluginConfigs::useOSS());
}

TEST(YLPluginConfigsTest, FlagsAreReadThroughTheirBooleanValue)
{
    struct Row
    {
        const char* name;
        QVariant value;
        bool expected;
    };
    // Numbers count as true when they aren't zero, and 0.5 must not be cut down to 0 first. In the
    // padded text, blanks, the plus sign and leading zeros are passed over until the 1 decides. An
    // empty text and a date both give false, although a value is present.
    const Row rows[] = {
        {"True", true, true},
        {"False", false, false},
        {"IntegerOne", qint64(1), true},
        {"IntegerZero", qint64(0), false},
        {"RealHalf", 0.5, true},
        {"TextYes", QStringLiteral("YES"), true},
        {"TextTrue", QStringLiteral("true"), true},
        {"TextPaddedOne", QStringLiteral("  +001"), true},
        {"TextNo", QStringLiteral("no"), false},
        {"TextZero", QStringLiteral("0"), false},
        {"TextEmpty", QString(), false},
        {"Date", QDateTime::currentDateTimeUtc(), false},
    };
    YLTestResources resources;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each write replaces the whole file, so no value from the row before is left over.
        resources.writeConfigs({{QStringLiteral("supportHMI"), row.value}});
        EXPECT_EQ(YLPluginConfigs::supportHMI(), row.expected);
    }
}

TEST(YLPluginConfigsTest, EveryEditionAndThePrivateDeploymentBuildArePd)
{
    YLTestResources resources;
    for (const char* flag : {"isNorvik", "isTarsel", "isBrakken", "isORBA", "isPrivateDeployment"}) {
        SCOPED_TRACE(flag);
        // For the four edition flags the second entry sets isPrivateDeployment to false, so the
        // edition flag alone must make isPd true. For isPrivateDeployment itself both entries have
        // the same key and the value true, so it doesn't matter which one the map keeps.
        resources.writeConfigs({{QString::fromLatin1(flag), true},
                                {QStringLiteral("isPrivateDeployment"),
                                 QString::fromLatin1(flag) == QLatin1String("isPrivateDeployment")}});
        EXPECT_TRUE(YLPluginConfigs::isPd());
    }
    // Counterpart to the loop: true flags that name no edition must not turn isPd on.
    resources.writeConfigs({{QStringLiteral("isDebug"), true}, {QStringLiteral("supportHMI"), true}});
    EXPECT_FALSE(YLPluginConfigs::isPd());
}

TEST(YLPluginConfigsTest, AnEditedFileTakesEffectAtTheNextQuery)
{
    YLTestResources resources;
    resources.writeConfigs({{QStringLiteral("pluginVersion"), QStringLiteral("5.0.0")}});
    // This first query matters, because a value cached here would make the check after the second
    // write fail.
    EXPECT_EQ(YLPluginConfigs::pluginVersion(), QStringLiteral("5.0.0"));
    resources.writeConfigs({{QStringLiteral("pluginVersion"), QStringLiteral("5.0.1beta")}});
    EXPECT_EQ(YLPluginConfigs::pluginVersion(), QStringLiteral("5.0.1beta"));
}

TEST(YLPluginConfigsTest, SetConfigsReplacesTheFileAndKeepsKeysItDoesNotKnow)
{
    YLTestResources resources;
    resources.writeConfigs({{QStringLiteral("pluginVersion"), QStringLiteral("5.0.0")}});
    // Dereferencing is valid only while getConfigs finds a readable file, which the write just
    // above provides. The map is a full copy to edit and hand back, so keys without a getter
    // travel along with it.
    QVariantMap configs = *YLPluginConfigs::getConfigs();
    configs.insert(QStringLiteral("isTarsel"), true);
    configs.insert(QStringLiteral("somethingNew"), QVariantList{qint64(1)});
    ASSERT_TRUE(YLPluginConfigs::setConfigs(configs));
    EXPECT_TRUE(YLPluginConfigs::isTarsel());
    EXPECT_EQ(YLPluginConfigs::getConfigs()->value(QStringLiteral("somethingNew")), QVariant(QVariantList{qint64(1)}));
}

// Gives each test its own Info.plist path in a temporary folder that is deleted with the fixture.
// No file exists there until writeInfo is called.
class YLHttpWhiteListTest : public testing::Test
{
protected:
    QString writeInfo(const QVariantMap& info)
    {
        // EXPECT is used since ASSERT macros return without a value and so can't be used in a
        // function that returns one. The path is returned even if the write failed.
        EXPECT_TRUE(YLPropertyList::writeFile(m_path, info));
        return m_path;
    }
    // An unreadable file and an empty dictionary both come back as an empty map.
    QVariantMap readInfo() const { return YLPropertyList::readFile(m_path).value_or(QVariant()).toMap(); }
    // A missing level at any step turns into an empty map, so the result is empty rather than an
    // error when the file has no exception list.
    QVariantMap exceptions() const
    {
        return readInfo()
            .value(QStringLiteral("NSAppTransportSecurity"))
            .toMap()
            .value(QStringLiteral("NSExceptionDomains"))
            .toMap();
    }

    // Must stay declared before m_path, whose initializer calls it; members are initialized in
    // declaration order.
    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(QStringLiteral("Info.plist"));
};

TEST_F(YLHttpWhiteListTest, AddsAnExceptionAndKeepsTheOthers)
{
    // Carries two keys, so the comparison below notices if an existing entry is trimmed or
    // overwritten with the single-key form used for a new domain.
    const QVariantMap other{{QStringLiteral("NSExceptionAllowsInsecureHTTPLoads"), true},
                            {QStringLiteral("NSIncludesSubdomains"), true}};
    writeInfo(
        {{QStringLiteral("CFBundleName"), QStringLiteral("Host")},
         {QStringLiteral("NSAppTransportSecurity"),
          QVariantMap{{QStringLiteral("NSExceptionDomains"), QVariantMap{{QStringLiteral("a.example"), other}}}}}});
    EXPECT_TRUE(YLPluginConfigs::setHttpWhiteList(QStringLiteral("10.0.0.5"), m_path));
    EXPECT_EQ(exceptions().value(QStringLiteral("a.example")).toMap(), other);
    EXPECT_EQ(exceptions().value(QStringLiteral("10.0.0.5")).toMap(),
              (QVariantMap{{QStringLiteral("NSExceptionAllowsInsecureHTTPLoads"), true}}));
    EXPECT_EQ(readInfo().value(QStringLiteral("CFBundleName")).toString(), QStringLiteral("Host"));
    // A second call for the same domain changes nothing and says so.
    EXPECT_FALSE(YLPluginConfigs::setHttpWhiteList(QStringLiteral("10.0.0.5"), m_path));
}

TEST_F(YLHttpWhiteListTest, CreatesTheExceptionListWhenMissing)
{
    // The transport dictionary is present but empty, so only the inner list has to be created.
    writeInfo({{QStringLiteral("NSAppTransportSecurity"), QVariantMap{}}});
    EXPECT_TRUE(YLPluginConfigs::setHttpWhiteList(QStringLiteral("10.0.0.5"), m_path));
    EXPECT_TRUE(exceptions().contains(QStringLiteral("10.0.0.5")));
}

TEST_F(YLHttpWhiteListTest, WithoutTransportSettingsOrFileNothingIsAdded)
{
    writeInfo({{QStringLiteral("CFBundleName"), QStringLiteral("Host")}});
    // The call returns true here although the file stays as it was, so true doesn't prove that an
    // entry was written. The contents have to be compared as well.
    EXPECT_TRUE(YLPluginConfigs::setHttpWhiteList(QStringLiteral("10.0.0.5"), m_path));
    EXPECT_EQ(readInfo(), (QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Host")}}));

    // The parent folder doesn't exist either, and the call must not create the file.
    const QString missing = m_dir.filePath(QStringLiteral("missing/Info.plist"));
    EXPECT_TRUE(YLPluginConfigs::setHttpWhiteList(QStringLiteral("10.0.0.5"), missing));
    EXPECT_FALSE(QFile::exists(missing));
}
