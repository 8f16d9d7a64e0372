#pragma once

#include "Application/Common/YLRequest.h"
#include "Application/Common/YLResult.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// Turns items read from the host into the items the asset service stores. Colours and styles are
// converted at once; components, icons and images first upload their images and archive as Base64
// and keep the returned addresses.
class YLAssetResourceManager
{
public:
    using Callback = std::function<void(const YLResult<QList<QVariantMap>>& items)>;

    // Colours are colour texts, the other types dictionaries. The callback runs exactly once for types 0-6: at once for
    // colours and styles, after the last upload reply for the others, with an error when any upload failed, was refused
    // or gave no address. A type above 6 does nothing.
    static void handleResourceData(quint64 type, const QVariantList& items, Callback callback,
                                   YLRequest& request = YLRequest::instance());
};
