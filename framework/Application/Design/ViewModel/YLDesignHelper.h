#pragma once

#include <QList>
#include <QString>

#include <memory>

class MSLayer;

// Tests on host layers that the design window's range counting needs.
class YLDesignHelper
{
public:
    YLDesignHelper() = delete;

    // Whether some selected layer lies inside the artboard with that object id.
    static bool isSelectedArtboartd(const QString& artboardID, const QList<std::shared_ptr<MSLayer>>& selectedLayers);
};
