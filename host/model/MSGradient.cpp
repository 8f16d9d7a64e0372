#include "model/MSGradient.h"

#include "model/YLHostGeometry.h"

QPointF MSGradient::from() const
{
    return YLHostGeometry::parsePoint(json()["from"].toString()).value_or(QPointF(0.5, 0));
}

QPointF MSGradient::to() const
{
    return YLHostGeometry::parsePoint(json()["to"].toString()).value_or(QPointF(0.5, 1));
}

QList<MSGradientStop> MSGradient::stops() const
{
    QList<MSGradientStop> result;
    const YLHostJsonView list = json()["stops"];
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).isObject())
            result.append(MSGradientStop(m_storage, list.at(i).raw()));
    }
    return result;
}
