/*
 * Checks what YLDesignCache returns and what it leaves in the settings, since a getter here can
 * also write. The tests call the cache's static getters and setters, then read the raw entries
 * through YLUserDefaults to compare both sides. Several values live in one JSON dictionary per
 * setting, keyed by an owner id and the document id, so the identifiers have to be set before the
 * values that depend on them. The ids and settings are static state shared between tests, which is
 * why the fixture resets them around each one.
 */
#include "Application/Design/Model/YLDesignCache.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLUserDefaults.h"
#include "Application/Design/Model/YLDesignConfigData.h"

#include "support/YLLogCapture.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reads past the cache. A key that was never written gives nullopt rather than an empty string, so
// a test can tell a default that was merely returned from one that was also stored.
std::optional<QString> storedText(const QString& key)
{
    const std::optional<QVariant> value = YLUserDefaults::value(key);
    return value ? std::optional<QString>(value->toString()) : std::nullopt;
}

// An absent key is parsed as an empty string, and toObject() turns whatever is not an object into
// an empty one, so a missing entry shows up as a failed comparison.
QJsonObject storedDictionary(const QString& key)
{
    return YLCommonUtils::jsonToObject(storedText(key).value_or(QString())).toObject();
}

// Every test starts on an empty settings suite and without in-memory ids.
class YLDesignCacheTest : public testing::Test
{
protected:
    void SetUp() override { YLDesignCache::resetForTesting(); }
    // Resets again afterwards, because the ids are static and would otherwise reach tests that use
    // another fixture in the same process.
    void TearDown() override { YLDesignCache::resetForTesting(); }
};

} // namespace

// The rows run on one suite without a reset in between, so each row has its own key and a
// write-back by one cannot disturb the next.
TEST_F(YLDesignCacheTest, FreshSuiteDefaultsAndWriteBacks)
{
    const struct
    {
        const char* name;
        std::function<QVariant()> read;
        // Held as a QVariant so that text, flags and a list size fit one table; comparing
        // QVariants converts between number types, so the int 0 matches the list's size type.
        QVariant expected;
        QString key;
        // The text expected after the read: nullopt means that the getter returned its default
        // without storing it.
        std::optional<QString> storedAfter;
    } rows[] = {
        {"UploadTypeStored", [] { return QVariant(YLDesignCache::uploadType()); }, u"selectedArtboards"_s,
         CACHE_DESIGN_UPLOAD_TYPE, u"selectedArtboards"_s},
        {"SyncPagesOrderStored", [] { return QVariant(YLDesignCache::syncPagesOrder()); }, true,
         CACHE_DESIGN_SYNC_PAGES_ORDER, u"true"_s},
        {"SkipLintTipsStored", [] { return QVariant(YLDesignCache::showSkipLintTips()); }, true,
         CACHE_DESIGN_SHOW_SKIP_LINT, u"true"_s},
        {"GuideOnNotStored", [] { return QVariant(YLDesignCache::showGuide()); }, true, CACHE_DESIGN_SHOW_GUIDE,
         std::nullopt},
        {"HQDesignOff", [] { return QVariant(YLDesignCache::isUploadHQDesign()); }, false,
         CACHE_DESIGN_UPLOAD_HQ_DESIGN, std::nullopt},
        {"HDSliceOff", [] { return QVariant(YLDesignCache::isUploadHDSlice()); }, false, CACHE_DESIGN_UPLOAD_HD_SLICE,
         std::nullopt},
        {"SymbolArtboardOff", [] { return QVariant(YLDesignCache::isUploadSymbolArtboard()); }, false,
         CACHE_DESIGN_UPLOAD_SYMBOL_ARTBOARD, std::nullopt},
        {"AutoCheckDeletedOff", [] { return QVariant(YLDesignCache::isAutoCheckDeletedArtboard()); }, false,
         CACHE_DESIGN_AUTO_CHECK_DELETE_ARTBOARD, std::nullopt},
        {"ArtboardNumberOff", [] { return QVariant(YLDesignCache::uploadArtboardNumber()); }, false,
         CACHE_DESIGN_UPLOADED_ARTBOARD_NUMBER, std::nullopt},
        {"CoverOldStateOff", [] { return QVariant(YLDesignCache::alwaysCoverOldState()); }, false,
         CACHE_DESIGN_ALWAYS_COVER_OLD_STATE, std::nullopt},
        {"IdentifyByNameOff", [] { return QVariant(YLDesignCache::identifyByName()); }, false,
         CACHE_DESIGN_IDENTIFY_BY_NAME, std::nullopt},
        {"MarkVisibleAreaOff", [] { return QVariant(YLDesignCache::isMarkVisibleArea()); }, false,
         CACHE_DESIGN_MARK_VISIBLE_AREA, std::nullopt},
        {"NoAppRemembered", [] { return QVariant(YLDesignCache::appID().has_value()); }, false, CACHE_DESIGN_APP_ID,
         std::nullopt},
        {"NoGroupRemembered", [] { return QVariant(YLDesignCache::groupID().has_value()); }, false,
         CACHE_DESIGN_GROUP_ID, std::nullopt},
        {"NoLibraries", [] { return QVariant(YLDesignCache::referLibs().size()); }, 0, CACHE_DESIGN_REFER_LIBS,
         std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The read has to come before the look at the settings, because for the first three rows
        // it is the getter itself that stores the default.
        EXPECT_EQ(row.read(), row.expected);
        EXPECT_EQ(storedText(row.key), row.storedAfter);
    }
    EXPECT_EQ(YLDesignCache::documentID(), QString(u""_s));
    EXPECT_EQ(YLDesignCache::teamID(), QString(u""_s));
}

TEST_F(YLDesignCacheTest, DeviceChoiceIsKeptPerAppAndDocument)
{
    YLDesignCache::setDocumentID(u"doc-1"_s);
    // Before any app is chosen the entries are keyed by "_" and the document id.
    EXPECT_EQ(YLDesignCache::deviceType(), DESIGN_CONST_AUTO_MATCH);
    // Asking for the device type was enough to store "auto_match"; no setter for it has run yet.
    EXPECT_EQ(storedDictionary(CACHE_DESIGN_DEVICE_TYPE), QJsonObject({{u"_doc-1"_s, u"auto_match"_s}}));

    // The team goes first because the app is remembered under team and document, here
    // "team-1_doc-1", as the last check of this test shows.
    YLDesignCache::setTeamID(u"team-1"_s);
    YLDesignCache::setAppID(u"app-1"_s);
    YLDesignCache::setDeviceType(u"iOS"_s);
    YLDesignCache::setDeviceSize(u"ios2x"_s);
    // Only the document changes. The app id in memory stays "app-1", so the next reads use the key
    // "app-1_doc-2" although no app was stored for doc-2.
    YLDesignCache::setDocumentID(u"doc-2"_s);
    EXPECT_EQ(YLDesignCache::deviceType(), DESIGN_CONST_AUTO_MATCH);
    EXPECT_EQ(YLDesignCache::deviceSize(), DESIGN_CONST_AUTO_MATCH);
    // Three entries now exist: the one from before the app was chosen, the explicit "iOS", and the
    // default written by the read for doc-2. Switching documents must not overwrite the earlier
    // ones.
    EXPECT_EQ(storedDictionary(CACHE_DESIGN_DEVICE_TYPE),
              QJsonObject(
                  {{u"_doc-1"_s, u"auto_match"_s}, {u"app-1_doc-1"_s, u"iOS"_s}, {u"app-1_doc-2"_s, u"auto_match"_s}}));

    // Going back to doc-1 restores the key "app-1_doc-1", so the explicit choices are found again
    // instead of the defaults.
    YLDesignCache::setDocumentID(u"doc-1"_s);
    EXPECT_EQ(YLDesignCache::deviceType(), u"iOS"_s);
    EXPECT_EQ(YLDesignCache::deviceSize(), u"ios2x"_s);
    EXPECT_EQ(YLDesignCache::appID(), u"app-1"_s);

    // Another team has no app for this document until one is remembered; nothing is written by asking.
    YLDesignCache::setTeamID(u"team-2"_s);
    // The lookup key is now "team-2_doc-1", which has no entry. Unlike deviceType(), appID()
    // leaves the dictionary as it was.
    EXPECT_EQ(YLDesignCache::appID(), std::nullopt);
    EXPECT_EQ(storedDictionary(CACHE_DESIGN_APP_ID), QJsonObject({{u"team-1_doc-1"_s, u"app-1"_s}}));
}

TEST_F(YLDesignCacheTest, EmptyValuesAreRefused)
{
    // Valid values come first, so that a refused write has something to damage if it gets through.
    YLDesignCache::setDocumentID(u"doc-1"_s);
    YLDesignCache::setTeamID(u"team-1"_s);
    YLDesignCache::setAppID(u"app-1"_s);
    YLDesignCache::setGroupID(u"group-1"_s);
    YLLogCapture log;
    const struct
    {
        const char* name;
        std::function<void()> write;
        QString logLine;
    } rows[] = {
        {"Document", [] { YLDesignCache::setDocumentID(QString()); }, u"document ID cache not empty!"_s},
        {"Team", [] { YLDesignCache::setTeamID(u""_s); }, u"team ID cache not empty!"_s},
        {"App", [] { YLDesignCache::setAppID(u""_s); }, u"app ID cache not empty!"_s},
        {"Group", [] { YLDesignCache::setGroupID(u""_s); }, u"group ID cache not empty!"_s},
        {"DeviceType", [] { YLDesignCache::setDeviceType(u""_s); }, u"device type cache not empty!"_s},
        {"DeviceSize", [] { YLDesignCache::setDeviceSize(u""_s); }, u"device size cache not empty!"_s},
        {"UploadType", [] { YLDesignCache::setUploadType(u""_s); }, u"upload type cache not empty!"_s},
    };
    // The raw text is kept for comparison because an entry changed under any key would show in it,
    // not just one that appID() looks up.
    const QString appText = storedText(CACHE_DESIGN_APP_ID).value_or(QString());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.write();
        // Each setter has its own message, so a line logged by an earlier row cannot satisfy a
        // later one.
        EXPECT_TRUE(log.contains(row.logLine));
    }
    EXPECT_EQ(YLDesignCache::documentID(), u"doc-1"_s);
    EXPECT_EQ(YLDesignCache::teamID(), u"team-1"_s);
    EXPECT_EQ(storedText(CACHE_DESIGN_APP_ID), appText);
    // Refused writes must also leave the document id alone, since this lookup is built from it.
    EXPECT_EQ(YLDesignCache::groupID(), u"group-1"_s);
    // The in-memory app id stayed too: the group entry is still found under it.
    EXPECT_EQ(storedDictionary(CACHE_DESIGN_GROUP_ID), QJsonObject({{u"app-1_doc-1"_s, u"group-1"_s}}));
}

// The stored texts are a bare word, a number, a list and a cut-off object. None of them is a JSON
// object, so no per-document entry can be looked up in them.
TEST_F(YLDesignCacheTest, UnreadableStoredTextIsReturnedThenReplaced)
{
    YLDesignCache::setDocumentID(u"doc-1"_s);
    YLDesignCache::setTeamID(u"team-1"_s);
    const struct
    {
        const char* name;
        QString key;
        QString stored;
        std::function<std::optional<QString>()> read;
    } rows[] = {
        {"PlainAppID", CACHE_DESIGN_APP_ID, u"app-legacy"_s, [] { return YLDesignCache::appID(); }},
        {"BareNumberGroup", CACHE_DESIGN_GROUP_ID, u"42"_s, [] { return YLDesignCache::groupID(); }},
        {"ListDeviceType", CACHE_DESIGN_DEVICE_TYPE, u"[\"iOS\"]"_s,
         [] { return std::optional<QString>(YLDesignCache::deviceType()); }},
        {"BrokenDeviceSize", CACHE_DESIGN_DEVICE_SIZE, u"{\"a\":"_s,
         [] { return std::optional<QString>(YLDesignCache::deviceSize()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Written straight to the settings, because the setters store a dictionary and could not
        // produce such text.
        YLUserDefaults::setValue(row.key, row.stored);
        EXPECT_EQ(row.read(), row.stored);
        // Reading must not convert or drop the old text; only a later write replaces it.
        EXPECT_EQ(storedText(row.key), row.stored);
    }
    // The write starts a new dictionary with a single entry, and "app-legacy" is not carried over.
    YLDesignCache::setAppID(u"app-1"_s);
    EXPECT_EQ(storedDictionary(CACHE_DESIGN_APP_ID), QJsonObject({{u"team-1_doc-1"_s, u"app-1"_s}}));

    // The library list has no plain text to fall back on, so unreadable content gives an empty
    // list here.
    YLUserDefaults::setValue(CACHE_DESIGN_REFER_LIBS, u"not json"_s);
    EXPECT_TRUE(YLDesignCache::referLibs().isEmpty());
}

TEST_F(YLDesignCacheTest, ReferenceLibrariesAreEncodedTwice)
{
    YLDesignCache::setDocumentID(u"doc-1"_s);
    YLDesignCache::setTeamID(u"team-1"_s);
    YLDesignCache::setAppID(u"app-1"_s);
    const QJsonArray libs{QJsonObject{{u"_id"_s, u"lib-1"_s}, {u"name"_s, u"Brand"_s}}};
    YLDesignCache::setReferLibs(libs);
    EXPECT_EQ(YLDesignCache::referLibs(), libs);
    const QJsonValue entry = storedDictionary(CACHE_DESIGN_REFER_LIBS).value(u"app-1_doc-1"_s);
    // Confirms the double encoding: the dictionary value is a string holding JSON text, not a
    // nested array. Without this check toString() would quietly give an empty string for an array.
    ASSERT_TRUE(entry.isString());
    EXPECT_EQ(YLCommonUtils::jsonToObject(entry.toString()).toArray(), libs);

    // Passing nullopt keeps the key and stores the text "[]", so the entry is emptied rather than
    // removed.
    YLDesignCache::setReferLibs(std::nullopt);
    EXPECT_EQ(storedDictionary(CACHE_DESIGN_REFER_LIBS).value(u"app-1_doc-1"_s).toString(), u"[]"_s);
    EXPECT_TRUE(YLDesignCache::referLibs().isEmpty());
}

TEST_F(YLDesignCacheTest, ClearKeepsTheGuideFlagAndTheIdentifiers)
{
    YLDesignCache::setDocumentID(u"doc-1"_s);
    YLDesignCache::setTeamID(u"team-1"_s);
    YLDesignCache::setAppID(u"app-1"_s);
    YLDesignCache::setGroupID(u"group-1"_s);
    YLDesignCache::setUploadType(u"allPages"_s);
    // The values set here differ from the defaults (sync order true, HD slice false, guide true),
    // so the checks after clear() can tell a reset from a kept value.
    YLDesignCache::setSyncPagesOrder(false);
    YLDesignCache::setUploadHDSlice(true);
    YLDesignCache::setShowGuide(false);

    YLDesignCache::clear();

    // Has to run before the getters below, because uploadType() and syncPagesOrder() store their
    // defaults again when read.
    for (const QString& key : YLDesignCache::clearedKeys())
        EXPECT_FALSE(YLUserDefaults::contains(key)) << key.toStdString();
    // A fresh suite gives true, so false proves that the stored flag survived.
    EXPECT_FALSE(YLDesignCache::showGuide());
    EXPECT_EQ(YLDesignCache::uploadType(), u"selectedArtboards"_s);
    EXPECT_TRUE(YLDesignCache::syncPagesOrder());
    EXPECT_FALSE(YLDesignCache::isUploadHDSlice());
    // The group entry is gone although the document and team ids, checked next, remain in memory.
    EXPECT_EQ(YLDesignCache::groupID(), std::nullopt);
    EXPECT_EQ(YLDesignCache::documentID(), u"doc-1"_s);
    EXPECT_EQ(YLDesignCache::teamID(), u"team-1"_s);
}
