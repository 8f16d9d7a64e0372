/*
 * Turns a request to centre the selection into a signal for listeners.
 */
#include "app/MSContentDrawView.h"

void MSContentDrawView::centerSelectionInVisibleArea()
{
    emit selectionCentred();
}
