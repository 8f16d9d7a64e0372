#pragma once

#include <QObject>

// A document's canvas. The stand-in has no viewport: centring only tells whoever listens.
class MSContentDrawView final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSContentDrawView)

public:
    using QObject::QObject;

    // Scrolls the canvas so that the selection sits in the middle of the visible area.
    void centerSelectionInVisibleArea();

signals:
    void selectionCentred();
};
