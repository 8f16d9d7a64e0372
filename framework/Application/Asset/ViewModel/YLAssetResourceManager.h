#pragma once

#include "Application/Asset/Model/YLAssetGetResourceResult.h"
#include "Application/Common/YLRequest.h"
#include "Application/Common/YLResult.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

// Turns items read from the host into the items the asset service stores. Colours and styles are
// converted at once; components, icons and images first upload their images and archive as Base64
// and keep the returned addresses.
class YLAssetResourceManager
{
public:
    using Callback = std::function<void(const YLResult<QList<QVariantMap>>& items)>;

    // Reads the resources of an asset type from the host's current document: 0 the selection's colours,
    // 1 text styles, 2 layer styles, 3 components, 4 icons, 5 images, 6 all the document's colours.
    // Nothing for a type above 6.
    static std::optional<YLAssetGetResourceResult> getResourceBySketch(quint64 type);

    // Colours are colour texts, the other types dictionaries. The callback runs exactly once for types 0-6: at once for
    // colours and styles, after the last upload reply for the others, with an error when any upload failed, was refused
    // or gave no address. A type above 6 does nothing.
    static void handleResourceData(quint64 type, const QVariantList& items, Callback callback, YLRequest& request);
};
