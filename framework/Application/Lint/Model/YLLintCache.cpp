#include "Application/Lint/Model/YLLintCache.h"

#include "Application/Common/YLUserDefaults.h"

void YLLintCache::clear()
{
    for (const QString& key : keys())
        YLUserDefaults::remove(key);
}
