/*
 * Turns the stored dash list into numbers and back, and builds the JSON of new border options.
 */
#include "model/MSStyleBorderOptions.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

QList<double> MSStyleBorderOptions::dashPattern() const
{
    QList<double> dashes;
    const YLHostJsonView list = json()["dashPattern"];
    for (int i = 0; i < list.size(); ++i) {
        // Entries that aren't numbers are dropped, so [4, "x", 2] reads as 4, 2.
        if (list.at(i).isNumber())
            dashes.append(list.at(i).toDouble());
    }
    return dashes;
}

void MSStyleBorderOptions::setDashPattern(const QList<double>& dashes)
{
    // Replaces the whole list; no dashes leaves an empty array, as in create(), not a missing key.
    writeNumbers("dashPattern", dashes);
}

MSStyleBorderOptions MSStyleBorderOptions::create()
{
    return MSStyleBorderOptions(QJsonObject{{u"_class"_s, u"borderOptions"_s},
                                            {u"isEnabled"_s, true},
                                            {u"dashPattern"_s, QJsonArray()},
                                            {u"lineCapStyle"_s, 0},
                                            {u"lineJoinStyle"_s, 0}},
                                Detached{});
}
