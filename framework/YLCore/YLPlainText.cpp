#include "YLCore/YLPlainText.h"

#include <QAbstractButton>

using namespace Qt::Literals::StringLiterals;

QString YLPlainText::buttonText(const QString& text)
{
    return QString(text).replace(u'&', u"&&"_s);
}

QString YLPlainText::toolTip(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Escaped inside a paragraph: the tip is then never guessed as markup, and spaces and lines stay.
    return u"<p style='white-space:pre-wrap'>"_s + text.toHtmlEscaped() + u"</p>"_s;
}

void YLPlainText::setButtonText(QAbstractButton* button, const QString& text)
{
    if (button)
        button->setText(buttonText(text));
}

void YLPlainText::setToolTip(QWidget* widget, const QString& text)
{
    if (widget)
        widget->setToolTip(toolTip(text));
}
