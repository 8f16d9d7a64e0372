#pragma once

#include "Application/Common/YLColorHelper.h"

#include <QVariantMap>

#include <functional>

class YLRequest;

// What the item views ask of the open document: apply a colour, a text style or a layer style to
// the selected layers, and replace a dropped component placeholder, whose archive is read through the
// request layer of the item's window. They act on the host's current document from the start; tests
// put their own in place, and an action left empty does nothing.
struct YLAssetItemActions
{
    std::function<void(const YLColorHelper& color)> applyColorToFill;
    std::function<void(const YLColorHelper& color)> applyColorToStroke;
    std::function<void(const QVariantMap& record)> applyFontStyle;
    std::function<void(const QVariantMap& record)> applyLayerStyle;
    std::function<void(YLRequest& request, const QVariantMap& record)> dragComponentToSketch;

    // The actions on the host's current document.
    static YLAssetItemActions defaults();
    static YLAssetItemActions& current();
};
