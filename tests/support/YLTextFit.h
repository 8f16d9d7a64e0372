#pragma once

#include <QStringList>

class QWidget;

namespace YLTestSupport {

// Every shown label, button and kit label under root (root included) whose text does not fit its
// frame at its own font: wider than the text area on one line, or taller once wrapped. Each entry
// names the widget, its text and what it needed.
QStringList cutTexts(QWidget* root);
// Shown labels and buttons that share a parent and whose frames cross, as "a / b".
QStringList overlappingTexts(QWidget* root);

} // namespace YLTestSupport
