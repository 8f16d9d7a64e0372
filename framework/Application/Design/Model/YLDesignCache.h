#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

// Keys of the design settings in the settings suite.
inline const QString CACHE_DESIGN_TEAM_ID = QStringLiteral("design_team_id");
inline const QString CACHE_DESIGN_APP_ID = QStringLiteral("design_app_id");
inline const QString CACHE_DESIGN_GROUP_ID = QStringLiteral("design_group_id");
inline const QString CACHE_DESIGN_UPLOAD_TYPE = QStringLiteral("design_upload_type");
inline const QString CACHE_DESIGN_DEVICE_TYPE = QStringLiteral("design_device_type");
inline const QString CACHE_DESIGN_DEVICE_SIZE = QStringLiteral("design_device_size");
inline const QString CACHE_DESIGN_UPLOAD_HQ_DESIGN = QStringLiteral("design_upload_hq_design");
inline const QString CACHE_DESIGN_UPLOAD_HD_SLICE = QStringLiteral("design_upload_hd_slice");
inline const QString CACHE_DESIGN_UPLOAD_SYMBOL_ARTBOARD = QStringLiteral("design_upload_symbol_artboard");
inline const QString CACHE_DESIGN_AUTO_CHECK_DELETE_ARTBOARD = QStringLiteral("design_auto_check_deleted_artboard");
inline const QString CACHE_DESIGN_UPLOADED_ARTBOARD_NUMBER = QStringLiteral("design_auto_uploaded_artboard_number");
inline const QString CACHE_DESIGN_ALWAYS_COVER_OLD_STATE = QStringLiteral("design_always_cover_old_state");
inline const QString CACHE_DESIGN_IDENTIFY_BY_NAME = QStringLiteral("design_identify_by_name");
inline const QString CACHE_DESIGN_SYNC_PAGES_ORDER = QStringLiteral("design_sync_pages_order");
inline const QString CACHE_DESIGN_MARK_VISIBLE_AREA = QStringLiteral("design_mark_visible_area");
inline const QString CACHE_DESIGN_SHOW_SKIP_LINT = QStringLiteral("design_show_skip_lint");
inline const QString CACHE_DESIGN_REFER_LIBS = QStringLiteral("design_refer_libs");
inline const QString CACHE_DESIGN_SHOW_GUIDE = QStringLiteral("design_show_guide");

// The design window's settings store in the settings suite. The app, group, device and
// reference-library choices are kept per document: one JSON dictionary text per key, its entries
// keyed "<team>_<document>" (app) or "<app>_<document>" (the others) from the current identifiers,
// which live in memory only.
class YLDesignCache
{
public:
    YLDesignCache() = delete;

    // A new handle on the suite.
    static std::unique_ptr<QSettings> getCacheStore();

    // The in-memory identifiers; "" until set. An empty text is refused with a log line.
    static QString documentID();
    static void setDocumentID(const QString& documentID);
    static QString teamID();
    static void setTeamID(const QString& teamID);

    // The app remembered for the current team and document; an unreadable stored text is returned as it is.
    static std::optional<QString> appID();
    // Makes the id the current app and remembers it for the current team and document.
    static void setAppID(const QString& appID);
    // The group remembered for the current app and document.
    static std::optional<QString> groupID();
    static void setGroupID(const QString& groupID);
    // The device platform and size value for the current app and document; "auto_match" (stored)
    // when none is remembered yet.
    static QString deviceType();
    static void setDeviceType(const QString& deviceType);
    static QString deviceSize();
    static void setDeviceSize(const QString& deviceSize);
    // The reference libraries of the lint step for the current app and document; never fails.
    static QJsonArray referLibs();
    static void setReferLibs(const std::optional<QJsonArray>& libs);

    // The upload range; "selectedArtboards" (stored) while unset.
    static QString uploadType();
    static void setUploadType(const QString& uploadType);

    static bool isUploadHQDesign();
    static void setUploadHQDesign(bool on);
    static bool isUploadHDSlice();
    static void setUploadHDSlice(bool on);
    static bool isUploadSymbolArtboard();
    static void setUploadSymbolArtboard(bool on);
    static bool isAutoCheckDeletedArtboard();
    static void setAutoCheckDeletedArtboard(bool on);
    static bool uploadArtboardNumber();
    static void setUploadArtboardNumber(bool on);
    static bool alwaysCoverOldState();
    static void setAlwaysCoverOldState(bool on);
    static bool identifyByName();
    static void setIdentifyByName(bool on);
    // On (stored) while unset.
    static bool syncPagesOrder();
    static void setSyncPagesOrder(bool on);
    static bool isMarkVisibleArea();
    static void setMarkVisibleArea(bool on);
    // On (stored) while unset.
    static bool showSkipLintTips();
    static void setSkipLintTips(bool on);
    // On while unset; nothing is stored by reading.
    static bool showGuide();
    static void setShowGuide(bool on);

    // The keys that clearing removes: every design key except the first-run guide flag.
    static QStringList clearedKeys();
    // Removes those keys; the in-memory identifiers stay.
    static void clear();
    // The in-memory identifiers back to "", as a host that has just loaded the plug-in has them.
    static void resetForTesting();
};
