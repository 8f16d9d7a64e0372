#pragma once

#include <QList>

class QWidget;

// Subviews as the kit's views see them. A view taken out of its parent may still be handling the
// event that removed it, so it is hidden, marked and deleted later; until then it no longer
// counts as a subview and is never reused.
namespace YLSubviews {

// The direct child widgets of a view that have not been removed, bottom to top.
QList<QWidget*> of(const QWidget* view);
// The first live subview whose identifier (object name) is the given one.
QWidget* withIdentifier(const QWidget* view, const QString& identifier);
void remove(QWidget* subview);
// Removes every live subview except the ones kept.
void removeAll(QWidget* view, const QList<QWidget*>& keep = {});
bool isRemoved(const QWidget* subview);

} // namespace YLSubviews
