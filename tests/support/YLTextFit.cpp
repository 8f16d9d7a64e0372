/*
 * Finds texts that a widget tree cannot show whole, and texts that lie over each other. Both
 * public functions walk root and all its descendants, skip what is hidden, and return readable
 * entries, so an empty list means nothing was found. Fit is judged by widget kind: labels and
 * buttons are measured with their own font against the room they have, while a kit label is asked
 * what it displays. Sizes are read as they stand, so the layout must be done and root shown before
 * the call.
 */
#include "support/YLTextFit.h"

#include "YLCore/UIComponent/YLKitLabel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <optional>

using namespace Qt::StringLiterals;

namespace YLTestSupport {

namespace {

// Falls back to the class name for a widget without an object name, and puts the nearest named
// ancestor in front. An unnamed QLabel somewhere inside "toolbar" becomes "toolbar/QLabel".
QString nameOf(const QWidget* widget)
{
    QString name = widget->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (!parent->objectName().isEmpty())
            return parent->objectName() + u'/' + name;
    }
    return name;
}

QString entry(const QWidget* widget, const QString& text, const QSize& needed, const QSize& room)
{
    return u"%1 \"%2\": needs %3x%4, has %5x%6"_s.arg(nameOf(widget), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

// Whether the widget and all its parents up to root are shown.
bool shown(const QWidget* widget, const QWidget* root)
{
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        // isHidden() tells of the widget's own state, not its parents', so a label in a hidden
        // panel is found out only by walking up. Root is tested as well: if it is hidden,
        // everything under it is skipped.
        if (at->isHidden())
            return false;
        if (at == root)
            return true;
    }
    return true;
}

std::optional<QString> labelCut(const QLabel* label)
{
    const QString text = label->text();
    if (text.isEmpty() || label->textFormat() == Qt::RichText)
        return std::nullopt;
    const QFontMetrics metrics(label->font());
    // The room is the contents rectangle less the margin on every side and the indent once.
    // Contents of 100 by 20 with margin 4 and indent 6 leave 86 by 12. A negative indent, Qt's
    // mark for an automatic one, counts as 0.
    QRect room = label->contentsRect();
    const int margin = label->margin();
    room.adjust(margin, margin, -margin, -margin);
    const int indent = label->indent() > 0 ? label->indent() : 0;
    room.setWidth(room.width() - indent);
    int flags = int(label->alignment());
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    // QLabel treats "&" as a mnemonic mark only when it has a buddy; without one the character is
    // drawn and takes up width.
    if (label->buddy())
        flags |= Qt::TextShowMnemonic;
    // The great height leaves width as the sole limit: wrapped text grows downwards and shows up
    // as too tall, while an unwrapped line, or a single word longer than the room, shows up as too
    // wide.
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), flags, text);
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return std::nullopt;
    return entry(label, text, needed.size(), room.size());
}

std::optional<QString> buttonCut(const QAbstractButton* button)
{
    const QString text = button->text();
    if (text.isEmpty())
        return std::nullopt;
    const QFontMetrics metrics(button->font());
    // The text as the button draws it: "&&" is one "&", a single "&" marks a mnemonic.
    const QSize textSize = metrics.size(Qt::TextShowMnemonic, text);
    QStyleOptionButton option;
    // initFrom() copies the general widget state such as rectangle, font metrics and palette. The
    // text and icon belong to the button's option and have to be filled in by hand before the
    // style is asked for its rectangles.
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QRect room;
    int needed = textSize.width();
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        const bool check = qobject_cast<const QCheckBox*>(button);
        room = button->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                               &option, button);
        // The contents rectangle starts after the indicator and its spacing.
        room.setRight(std::min(room.right(), button->rect().right()));
    } else {
        if (auto* push = qobject_cast<const QPushButton*>(button); push && push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        // Any button that is neither a check box nor a radio button is measured as a push button.
        // The icon shares this rectangle with the text, so it adds its width and a gap of 4: a 16
        // wide icon beside 50 of text needs 70.
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        if (!option.icon.isNull())
            needed += option.iconSize.width() + 4;
    }
    if (needed <= room.width() && textSize.height() <= room.height())
        return std::nullopt;
    return entry(button, text, QSize(needed, textSize.height()), room.size());
}

// Compares the label's displayed text with its full text instead of measuring. Line breaks become
// spaces first, so "a\nb" displayed as "a b" is not taken for a cut.
std::optional<QString> kitLabelCut(const YLKitLabel* label)
{
    QString whole = label->text();
    whole.replace(u'\n', u' ');
    if (whole.isEmpty() || label->displayedText() == whole)
        return std::nullopt;
    return entry(label, label->text(), QSize(label->naturalWidth(), label->height()), label->size());
}

// Knows the same three kinds of widget as cutTexts; a new kind has to be added in both places.
bool holdsText(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().isEmpty();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return !button->text().isEmpty();
    if (auto* label = qobject_cast<const YLKitLabel*>(widget))
        return !label->text().isEmpty();
    return false;
}

} // namespace

QStringList cutTexts(QWidget* root)
{
    QStringList cut;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren() leaves out the widget it is called on, so root is added by hand.
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (!shown(widget, root))
            continue;
        std::optional<QString> found;
        if (auto* label = qobject_cast<QLabel*>(widget))
            found = labelCut(label);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            found = buttonCut(button);
        else if (auto* kitLabel = qobject_cast<YLKitLabel*>(widget))
            found = kitLabelCut(kitLabel);
        if (!found)
            continue;
        cut.append(*found);
    }
    return cut;
}

QStringList overlappingTexts(QWidget* root)
{
    QStringList crossing;
    QList<QWidget*> parents = root->findChildren<QWidget*>();
    parents.prepend(root);
    for (QWidget* parent : parents) {
        if (!shown(parent, root))
            continue;
        QList<QWidget*> texts;
        // Only direct children are compared, since their geometries share the parent's
        // coordinates. The parent has already passed shown(), so the child's own hidden state is
        // enough here.
        for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isHidden() && holdsText(child))
                texts.append(child);
        }
        for (qsizetype i = 0; i < texts.size(); ++i) {
            // Starting after i reports each pair once and never a widget against itself. Frames
            // that merely touch do not cross: one covering x 0 to 49 and the next starting at 50
            // are fine.
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                if (texts.at(i)->geometry().intersects(texts.at(j)->geometry()))
                    crossing.append(nameOf(texts.at(i)) + u" / "_s + nameOf(texts.at(j)));
            }
        }
    }
    return crossing;
}

} // namespace YLTestSupport
