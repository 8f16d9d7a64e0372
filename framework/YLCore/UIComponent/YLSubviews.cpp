/*
 * Lists, finds and removes the direct child widgets of a view, passing over windows and children
 * already marked by remove. The mark counts at once, while the deletion waits for the event loop.
 */
#include "YLCore/UIComponent/YLSubviews.h"

#include <QWidget>

namespace {
constexpr char REMOVED_PROPERTY[] = "ylRemovedSubview";
}

namespace YLSubviews {

QList<QWidget*> of(const QWidget* view)
{
    QList<QWidget*> result;
    if (!view)
        return result;
    for (QObject* child : view->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && !isRemoved(widget))
            result.append(widget);
    }
    return result;
}

QWidget* withIdentifier(const QWidget* view, const QString& identifier)
{
    for (QWidget* subview : of(view)) {
        if (subview->objectName() == identifier)
            return subview;
    }
    return nullptr;
}

void remove(QWidget* subview)
{
    if (!subview || isRemoved(subview))
        return;
    subview->setProperty(REMOVED_PROPERTY, true);
    subview->hide();
    subview->deleteLater();
}

void removeAll(QWidget* view, const QList<QWidget*>& keep)
{
    // The list is a separate copy, so removing children inside the loop does not disturb it.
    for (QWidget* subview : of(view)) {
        if (!keep.contains(subview))
            remove(subview);
    }
}

// Dereferences its argument, so callers check for null first, as of and remove do.
bool isRemoved(const QWidget* subview)
{
    return subview->property(REMOVED_PROPERTY).toBool();
}

} // namespace YLSubviews
