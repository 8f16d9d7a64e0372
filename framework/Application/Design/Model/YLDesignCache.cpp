#include "Application/Design/Model/YLDesignCache.h"

#include "Application/Common/YLUserDefaults.h"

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
