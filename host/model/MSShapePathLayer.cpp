/*
 * Reads a path's points and closed flag, looking on the layer itself first and then under "path".
 */
#include "model/MSShapePathLayer.h"

QList<MSCurvePoint> MSShapePathLayer::points() const
{
    YLHostJsonView list = json()["points"];
    if (!list.isArray())
        list = json()["path"]["points"];
    QList<MSCurvePoint> result;
    result.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).isObject())
            result.append(MSCurvePoint(m_storage, list.at(i).raw()));
    }
    return result;
}

bool MSShapePathLayer::isClosed() const
{
    // A valid value here wins even when it is false; "path" is asked only without one.
    const YLHostJsonView closed = json()["isClosed"];
    return closed.isValid() ? closed.toBool() : json()["path"]["isClosed"].toBool(false);
}
