#pragma once

#include <QString>
#include <QStringList>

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

// The design window's settings store in the settings suite.
class YLDesignCache
{
public:
    // The keys that clearing removes: every design key except the first-run guide flag.
    static QStringList clearedKeys();
    static void clear();
};
