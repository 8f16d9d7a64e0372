/*
 * Keeps one process-wide map, created on first use by a function-local static; reads hand out a
 * copy.
 */
#include "Application/Asset/Model/YLAssetTreeNode.h"

namespace {

QVariantMap& pasteboard()
{
    static QVariantMap data;
    return data;
}

} // namespace

void YLAssetTreeNodePasteboard::setPasteboardData(const QVariantMap& data)
{
    pasteboard() = data;
}

QVariantMap YLAssetTreeNodePasteboard::pasteboardData()
{
    return pasteboard();
}
