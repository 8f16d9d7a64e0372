#include "Application/Asset/Model/YLAssetCache.h"

#include "Application/Common/YLUserDefaults.h"

void YLAssetCache::clear()
{
    YLUserDefaults::remove(CACHE_ASSET_LIB_ID);
}
