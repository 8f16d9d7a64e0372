#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

// An action of a legacy button: the operation its target performs for one action type. The target
// is not owned; a record whose target has gone is dropped at the next dispatch.
struct YLButtonOldAction
{
    quint64 actionType = 0;
    QPointer<QObject> target;
    std::function<void(const QVariant& param)> selector;
};
