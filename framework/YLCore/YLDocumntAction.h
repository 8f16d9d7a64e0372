#pragma once

#include <QPointer>
#include <QVariant>

#include <functional>

// A page's registration for one of its window's document events: 0 the document changed, 1 the
// selection changed, 2 a document window became the main window. The target is not owned: once
// it is gone the registration is dropped at the next event.
struct YLDocumntAction
{
    unsigned actionType = 0;
    QPointer<QObject> target;
    std::function<void(const QVariant& param)> selector;
    quint64 serial = 0; // order of registration, so that registrations made during a dispatch are kept
};
