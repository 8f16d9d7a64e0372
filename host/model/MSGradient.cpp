/*
 * Reads a gradient's ends and stops from its JSON when asked, and builds the JSON of a default
 * gradient. The fallback ends match those defaultJson() writes, so a gradient whose points do not
 * parse still runs from top centre to bottom centre.
 */
#include "model/MSGradient.h"

#include "model/YLHostGeometry.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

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
    // Entries that are not objects are skipped, so an index in the result can differ from the
    // index in the file.
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).isObject())
            result.append(MSGradientStop(m_storage, list.at(i).raw()));
    }
    return result;
}

QJsonObject MSGradient::defaultJson()
{
    // The value fills all three channels: stop(0, 1) is white at the start, stop(1, 0) black at
    // the end.
    auto stop = [](double position, double value) {
        return QJsonObject{{u"_class"_s, u"gradientStop"_s},
                           {u"position"_s, position},
                           {u"color"_s, QJsonObject{{u"_class"_s, u"color"_s},
                                                    {u"alpha"_s, 1},
                                                    {u"blue"_s, value},
                                                    {u"green"_s, value},
                                                    {u"red"_s, value}}}};
    };
    return QJsonObject{{u"_class"_s, u"gradient"_s}, {u"elipseLength"_s, 0},
                       {u"from"_s, u"{0.5, 0}"_s},   {u"gradientType"_s, 0},
                       {u"to"_s, u"{0.5, 1}"_s},     {u"stops"_s, QJsonArray{stop(0, 1), stop(1, 0)}}};
}

MSGradient MSGradient::create()
{
    return MSGradient(defaultJson(), Detached{});
}
