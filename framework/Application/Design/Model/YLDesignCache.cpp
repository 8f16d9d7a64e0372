#include "Application/Design/Model/YLDesignCache.h"

#include "Application/Design/Model/YLDesignConfigData.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLUserDefaults.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"

#include <QJsonObject>
#include <QSettings>

#include <variant>

using namespace Qt::StringLiterals;

namespace {

// Process-wide, never persisted; they start as "" rather than as nothing.
QString& currentDocumentID()
{
    static QString id;
    return id;
}

QString& currentTeamID()
{
    static QString id;
    return id;
}

QString& currentAppID()
{
    static QString id;
    return id;
}

QString teamDocumentKey()
{
    return u"%1_%2"_s.arg(currentTeamID(), currentDocumentID());
}

QString appDocumentKey()
{
    return u"%1_%2"_s.arg(currentAppID(), currentDocumentID());
}

// What a per-document key holds: nothing, a text that is no dictionary, or the dictionary's entry.
struct Absent
{
};
struct Unreadable
{
    QString text;
};
using Stored = std::variant<Absent, Unreadable, std::optional<QJsonValue>>;

Stored readEntry(const QString& key, const QString& entryKey)
{
    const std::optional<QVariant> stored = YLUserDefaults::value(key);
    if (!stored)
        return Absent{};
    const QString text = stored->toString();
    const QJsonValue parsed = YLCommonUtils::jsonToObject(text);
    if (!parsed.isObject())
        return Unreadable{text};
    const QJsonObject dictionary = parsed.toObject();
    if (!dictionary.contains(entryKey))
        return std::optional<QJsonValue>();
    return std::optional<QJsonValue>(dictionary.value(entryKey));
}

// An entry's text; an id the service sent as a number is kept in its decimal form.
std::optional<QString> entryText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return std::nullopt;
}

// Adds or replaces one entry; an unreadable stored text is dropped at this first write.
void writeEntry(const QString& key, const QString& entryKey, const QString& value, const QString& errorLine)
{
    QJsonObject dictionary;
    if (const std::optional<QVariant> stored = YLUserDefaults::value(key))
        dictionary = YLCommonUtils::jsonToObject(stored->toString()).toObject();
    dictionary.insert(entryKey, value);
    const std::optional<QString> text = YLCommonUtils::dictionaryToJSON(dictionary);
    if (!text) {
        YL_LOG(errorLine);
        return;
    }
    YLUserDefaults::setValue(key, *text);
}

// The text of a per-document key, or nothing; a device key without an entry remembers "auto_match".
std::optional<QString> readText(const QString& key, const QString& entryKey)
{
    const Stored stored = readEntry(key, entryKey);
    if (const auto* unreadable = std::get_if<Unreadable>(&stored))
        return unreadable->text;
    if (const auto* entry = std::get_if<std::optional<QJsonValue>>(&stored); entry && *entry)
        return entryText(**entry);
    return std::nullopt;
}

QString readDevice(const QString& key, void (*setter)(const QString&))
{
    if (const std::optional<QString> text = readText(key, appDocumentKey()))
        return *text;
    setter(DESIGN_CONST_AUTO_MATCH);
    return DESIGN_CONST_AUTO_MATCH;
}

std::optional<bool> storedFlag(const QString& key)
{
    const std::optional<QVariant> stored = YLUserDefaults::value(key);
    if (!stored)
        return std::nullopt;
    if (stored->typeId() == QMetaType::Bool)
        return stored->toBool();
    const QString text = stored->toString();
    if (text == "true"_L1)
        return true;
    if (text == "false"_L1)
        return false;
    return std::nullopt;
}

bool flag(const QString& key, bool fallback)
{
    return storedFlag(key).value_or(fallback);
}

// A flag whose default is written back the first time it is read.
bool flagWrittenBack(const QString& key, bool fallback)
{
    if (const std::optional<bool> stored = storedFlag(key))
        return *stored;
    if (!YLUserDefaults::contains(key))
        YLUserDefaults::setValue(key, fallback);
    return fallback;
}

void setFlag(const QString& key, bool on)
{
    YLUserDefaults::setValue(key, on);
}

} // namespace

std::unique_ptr<QSettings> YLDesignCache::getCacheStore()
{
    return YLUserDefaults::open();
}

QString YLDesignCache::documentID()
{
    return currentDocumentID();
}

void YLDesignCache::setDocumentID(const QString& documentID)
{
    if (documentID.isEmpty()) {
        YL_LOG(u"document ID cache not empty!"_s);
        return;
    }
    currentDocumentID() = documentID;
}

QString YLDesignCache::teamID()
{
    return currentTeamID();
}

void YLDesignCache::setTeamID(const QString& teamID)
{
    if (teamID.isEmpty()) {
        YL_LOG(u"team ID cache not empty!"_s);
        return;
    }
    currentTeamID() = teamID;
}

std::optional<QString> YLDesignCache::appID()
{
    return readText(CACHE_DESIGN_APP_ID, teamDocumentKey());
}

void YLDesignCache::setAppID(const QString& appID)
{
    if (appID.isEmpty()) {
        YL_LOG(u"app ID cache not empty!"_s);
        return;
    }
    currentAppID() = appID;
    writeEntry(CACHE_DESIGN_APP_ID, teamDocumentKey(), appID, u"app id cache NSJSONSerialization error!"_s);
}

std::optional<QString> YLDesignCache::groupID()
{
    return readText(CACHE_DESIGN_GROUP_ID, appDocumentKey());
}

void YLDesignCache::setGroupID(const QString& groupID)
{
    if (groupID.isEmpty()) {
        YL_LOG(u"group ID cache not empty!"_s);
        return;
    }
    writeEntry(CACHE_DESIGN_GROUP_ID, appDocumentKey(), groupID, u"group id cache NSJSONSerialization error!"_s);
}

QString YLDesignCache::deviceType()
{
    return readDevice(CACHE_DESIGN_DEVICE_TYPE, &YLDesignCache::setDeviceType);
}

void YLDesignCache::setDeviceType(const QString& deviceType)
{
    if (deviceType.isEmpty()) {
        YL_LOG(u"device type cache not empty!"_s);
        return;
    }
    writeEntry(CACHE_DESIGN_DEVICE_TYPE, appDocumentKey(), deviceType,
               u"device type cache NSJSONSerialization error!"_s);
}

QString YLDesignCache::deviceSize()
{
    return readDevice(CACHE_DESIGN_DEVICE_SIZE, &YLDesignCache::setDeviceSize);
}

void YLDesignCache::setDeviceSize(const QString& deviceSize)
{
    if (deviceSize.isEmpty()) {
        YL_LOG(u"device size cache not empty!"_s);
        return;
    }
    writeEntry(CACHE_DESIGN_DEVICE_SIZE, appDocumentKey(), deviceSize,
               u"device size cache NSJSONSerialization error!"_s);
}

QJsonArray YLDesignCache::referLibs()
{
    const Stored stored = readEntry(CACHE_DESIGN_REFER_LIBS, appDocumentKey());
    const auto* entry = std::get_if<std::optional<QJsonValue>>(&stored);
    if (!entry || !*entry)
        return {};
    // The entry is itself JSON text: the array is encoded twice.
    return YLCommonUtils::jsonToObject((*entry)->toString()).toArray();
}

void YLDesignCache::setReferLibs(const std::optional<QJsonArray>& libs)
{
    std::optional<QString> text = libs ? YLCommonUtils::arrayToJSON(*libs) : std::nullopt;
    if (!text || text->isEmpty())
        text = u"[]"_s;
    writeEntry(CACHE_DESIGN_REFER_LIBS, appDocumentKey(), *text, u"refer libs cache NSJSONSerialization error!"_s);
}

QString YLDesignCache::uploadType()
{
    if (const std::optional<QVariant> stored = YLUserDefaults::value(CACHE_DESIGN_UPLOAD_TYPE))
        return stored->toString();
    setUploadType(DESIGN_UPLOAD_TYPE_SELECTED_ARTBOARDS);
    return DESIGN_UPLOAD_TYPE_SELECTED_ARTBOARDS;
}

void YLDesignCache::setUploadType(const QString& uploadType)
{
    if (uploadType.isEmpty()) {
        YL_LOG(u"upload type cache not empty!"_s);
        return;
    }
    YLUserDefaults::setValue(CACHE_DESIGN_UPLOAD_TYPE, uploadType);
}

bool YLDesignCache::isUploadHQDesign()
{
    return flag(CACHE_DESIGN_UPLOAD_HQ_DESIGN, false);
}

void YLDesignCache::setUploadHQDesign(bool on)
{
    setFlag(CACHE_DESIGN_UPLOAD_HQ_DESIGN, on);
}

bool YLDesignCache::isUploadHDSlice()
{
    return flag(CACHE_DESIGN_UPLOAD_HD_SLICE, false);
}

void YLDesignCache::setUploadHDSlice(bool on)
{
    setFlag(CACHE_DESIGN_UPLOAD_HD_SLICE, on);
}

bool YLDesignCache::isUploadSymbolArtboard()
{
    return flag(CACHE_DESIGN_UPLOAD_SYMBOL_ARTBOARD, false);
}

void YLDesignCache::setUploadSymbolArtboard(bool on)
{
    setFlag(CACHE_DESIGN_UPLOAD_SYMBOL_ARTBOARD, on);
}

bool YLDesignCache::isAutoCheckDeletedArtboard()
{
    return flag(CACHE_DESIGN_AUTO_CHECK_DELETE_ARTBOARD, false);
}

void YLDesignCache::setAutoCheckDeletedArtboard(bool on)
{
    setFlag(CACHE_DESIGN_AUTO_CHECK_DELETE_ARTBOARD, on);
}

bool YLDesignCache::uploadArtboardNumber()
{
    return flag(CACHE_DESIGN_UPLOADED_ARTBOARD_NUMBER, false);
}

void YLDesignCache::setUploadArtboardNumber(bool on)
{
    setFlag(CACHE_DESIGN_UPLOADED_ARTBOARD_NUMBER, on);
}

bool YLDesignCache::alwaysCoverOldState()
{
    return flag(CACHE_DESIGN_ALWAYS_COVER_OLD_STATE, false);
}

void YLDesignCache::setAlwaysCoverOldState(bool on)
{
    setFlag(CACHE_DESIGN_ALWAYS_COVER_OLD_STATE, on);
}

bool YLDesignCache::identifyByName()
{
    return flag(CACHE_DESIGN_IDENTIFY_BY_NAME, false);
}

void YLDesignCache::setIdentifyByName(bool on)
{
    setFlag(CACHE_DESIGN_IDENTIFY_BY_NAME, on);
}

bool YLDesignCache::syncPagesOrder()
{
    return flagWrittenBack(CACHE_DESIGN_SYNC_PAGES_ORDER, true);
}

void YLDesignCache::setSyncPagesOrder(bool on)
{
    setFlag(CACHE_DESIGN_SYNC_PAGES_ORDER, on);
}

bool YLDesignCache::isMarkVisibleArea()
{
    return flag(CACHE_DESIGN_MARK_VISIBLE_AREA, false);
}

void YLDesignCache::setMarkVisibleArea(bool on)
{
    setFlag(CACHE_DESIGN_MARK_VISIBLE_AREA, on);
}

bool YLDesignCache::showSkipLintTips()
{
    return flagWrittenBack(CACHE_DESIGN_SHOW_SKIP_LINT, true);
}

void YLDesignCache::setSkipLintTips(bool on)
{
    setFlag(CACHE_DESIGN_SHOW_SKIP_LINT, on);
}

bool YLDesignCache::showGuide()
{
    return flag(CACHE_DESIGN_SHOW_GUIDE, true);
}

void YLDesignCache::setShowGuide(bool on)
{
    setFlag(CACHE_DESIGN_SHOW_GUIDE, on);
}

QStringList YLDesignCache::clearedKeys()
{
    return {CACHE_DESIGN_TEAM_ID,
            CACHE_DESIGN_APP_ID,
            CACHE_DESIGN_GROUP_ID,
            CACHE_DESIGN_UPLOAD_TYPE,
            CACHE_DESIGN_DEVICE_TYPE,
            CACHE_DESIGN_DEVICE_SIZE,
            CACHE_DESIGN_UPLOAD_HQ_DESIGN,
            CACHE_DESIGN_UPLOAD_HD_SLICE,
            CACHE_DESIGN_UPLOAD_SYMBOL_ARTBOARD,
            CACHE_DESIGN_AUTO_CHECK_DELETE_ARTBOARD,
            CACHE_DESIGN_UPLOADED_ARTBOARD_NUMBER,
            CACHE_DESIGN_ALWAYS_COVER_OLD_STATE,
            CACHE_DESIGN_IDENTIFY_BY_NAME,
            CACHE_DESIGN_SYNC_PAGES_ORDER,
            CACHE_DESIGN_MARK_VISIBLE_AREA,
            CACHE_DESIGN_SHOW_SKIP_LINT,
            CACHE_DESIGN_REFER_LIBS};
}

void YLDesignCache::clear()
{
    for (const QString& key : clearedKeys())
        YLUserDefaults::remove(key);
}

void YLDesignCache::resetForTesting()
{
    currentDocumentID().clear();
    currentTeamID().clear();
    currentAppID().clear();
}
