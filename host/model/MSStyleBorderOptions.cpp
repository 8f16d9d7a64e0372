#include "model/MSStyleBorderOptions.h"

QList<double> MSStyleBorderOptions::dashPattern() const
{
    QList<double> dashes;
    const YLHostJsonView list = json()["dashPattern"];
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).isNumber())
            dashes.append(list.at(i).toDouble());
    }
    return dashes;
}
