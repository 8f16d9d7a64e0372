#include "YLCore/UIComponent/YLFlexLayoutView.h"

#include <QEvent>
#include <QLayout>

bool YLFlexLayoutView::event(QEvent* event)
{
    // A layout set on the view stays switched off, so it never moves the subviews.
    if (QLayout* own = layout(); own && own->isEnabled())
        own->setEnabled(false);
    if (event->type() == QEvent::LayoutRequest)
        return true;
    return QWidget::event(event);
}
