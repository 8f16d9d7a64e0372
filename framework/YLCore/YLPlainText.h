#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

// Names from the service or a document, shown exactly as they are: never a keyboard mnemonic,
// never markup.
class YLPlainText
{
public:
    // A button's or a menu item's text in which "&" stands for itself ("R&D" stays "R&D").
    static QString buttonText(const QString& text);
    // A tool tip that shows the text as written, or nothing for an empty text.
    static QString toolTip(const QString& text);
    static void setButtonText(QAbstractButton* button, const QString& text);
    static void setToolTip(QWidget* widget, const QString& text);
};
