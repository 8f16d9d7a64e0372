/*
 * Answers from the artboard's JSON at each call and keeps no field of its own; without a stored
 * value hasBackgroundColor reads as false but includeBackgroundColorInExport as true, and canvas
 * frame and clipping are fixed.
 */
#pragma once

#include "model/MSColor.h"
#include "model/MSLayerGroup.h"

// An artboard, as hosts before 2025.1.1 read a file's "artboard".
class MSArtboardGroup : public MSLayerGroup
{
public:
    QString className() const override { return QStringLiteral("MSArtboardGroup"); }
    bool hasBackgroundColor() const { return json()["hasBackgroundColor"].toBool(false); }
    MSColor backgroundColor() const { return MSColor::fromJson(json()["backgroundColor"]); }
    bool includeBackgroundColorInExport() const { return json()["includeBackgroundColorInExport"].toBool(true); }
    bool isCanvasFrame() const override { return true; }
    bool clipsContents() const override { return true; }

protected:
    using MSLayerGroup::MSLayerGroup;
    friend class YLHostLayerFactory;
};
