/*
 * Turns step texts into functions that find a widget by object name, send it input and report to a
 * text stream. Parsing touches no window: the search and the waiting start when the returned
 * function runs. Each wait polls its condition while running the event loop, and gives up once the
 * text snapshot of the visible windows has brought nothing new for the idle timeout. The returned
 * functions keep a reference to the stream, so it must outlive them.
 */
#include "shell/YLHostUiSteps.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVariant>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QLineEdit>
#include <QTextStream>
#include <QThread>
#include <QWidget>

namespace {

// The first visible widget of that name in any visible window.
template <typename Widget> Widget* findVisible(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        // findChildren() does not include the window itself, so its own name is tested first.
        if (window->objectName() == name && qobject_cast<Widget*>(window))
            return qobject_cast<Widget*>(window);
        for (Widget* widget : window->findChildren<Widget*>(name))
            if (widget->isVisible())
                return widget;
    }
    return nullptr;
}

void typeText(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    // Key by key, so the field reports each edit as a user's.
    const auto send = [field](int key, const QString& character) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::sendEvent(field, &release);
    };
    // With everything selected, one Backspace empties the field, so an empty text simply clears
    // it. The characters that follow carry key code 0, as the field inserts the event's text.
    send(Qt::Key_Backspace, QString());
    for (const QChar character : text)
        send(0, QString(character));
}

} // namespace

bool YLHostUiSteps::waitUntil(const Waiting& waiting, const std::function<bool()>& condition)
{
    QElapsedTimer steady;
    steady.start();
    const auto now = [&] { return waiting.now ? waiting.now() : steady.elapsed(); };
    // The look at the start already counts as seen, so the idle time runs from here until
    // something new shows.
    qint64 changedAt = now();
    // Only a look the page has not had before is a change: a page that cycles through the same
    // looks (tips taking turns, a blinking text) while its work is stuck stands still.
    QSet<size_t> seen{qHash(visibleState())};
    // The condition is tested before the clock, so one that already holds returns without running
    // any events.
    while (!condition()) {
        const qint64 time = now();
        // With a timeout of 30000 ms and the last new look at 5000 ms, the wait fails at the first
        // pass later than 35000 ms that brings no new look. A new look on that very pass restarts
        // the time instead.
        if (const size_t look = qHash(visibleState()); !seen.contains(look)) {
            seen.insert(look);
            changedAt = time;
        } else if (time - changedAt > waiting.idleTimeoutMs) {
            return false;
        }
        // Events must run here, or the windows could not change while this blocks their thread;
        // the short sleep keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

QString YLHostUiSteps::visibleState()
{
    // Properties through which the host's and the plug-in's widgets show what they are doing.
    static const char* const shown[] = {"windowTitle", "text", "currentText", "value", "progress"};
    QString state;
    const auto describe = [&state](const QWidget* widget) {
        state += QString::fromLatin1(widget->metaObject()->className()) + u'#' + widget->objectName();
        for (const char* name : shown) {
            const QVariant value = widget->property(name);
            // A property the class lacks is invalid and leaves no mark, while an empty one adds a
            // bare "|". A QPushButton "save" labelled Save, with no window title, gives
            // "QPushButton#save||Save".
            if (value.isValid())
                state += u'|' + value.toString();
        }
        state += u'\n';
    };
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        describe(window);
        for (const QWidget* widget : window->findChildren<QWidget*>())
            if (widget->isVisible())
                describe(widget);
    }
    return state;
}

std::function<bool()> YLHostUiSteps::parse(const QString& step, QTextStream& out, const Waiting& waiting)
{
    const QString kind = step.section(QLatin1Char(':'), 0, 0);
    // Only the first ":" splits, and below only the first "=", so "type:name=a:b=c" types "a:b=c"
    // into "name".
    const QString argument = step.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("click")) {
        return [&out, argument, waiting] {
            QAbstractButton* button = nullptr;
            const bool shown = waitUntil(waiting, [&] {
                // Searched anew on each pass, because the page may replace the widget while the
                // step waits. A disabled button keeps it waiting too.
                button = findVisible<QAbstractButton>(argument);
                return button && button->isEnabled();
            });
            if (!shown) {
                out << "yalvo-host: no button " << argument << Qt::endl;
                return false;
            }
            // Written before the click, whose handlers may close the window and destroy the
            // button.
            out << "yalvo-host: click " << argument << " \"" << button->text() << "\"" << Qt::endl;
            button->click();
            return true;
        };
    }
    if (kind == QLatin1String("type")) {
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        const QString text = argument.section(QLatin1Char('='), 1);
        return [&out, name, text, waiting] {
            QLineEdit* field = nullptr;
            if (!waitUntil(waiting, [&] { return (field = findVisible<QLineEdit>(name)) != nullptr; })) {
                out << "yalvo-host: no text field " << name << Qt::endl;
                return false;
            }
            out << "yalvo-host: type \"" << text << "\" into " << name << Qt::endl;
            typeText(field, text);
            return true;
        };
    }
    if (kind == QLatin1String("choose")) {
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        const QString text = argument.section(QLatin1Char('='), 1);
        return [&out, name, text, waiting] {
            QComboBox* box = nullptr;
            int index = -1;
            const bool shown = waitUntil(waiting, [&] {
                box = findVisible<QComboBox>(name);
                // A disabled box counts as having no match, so the step waits for both the box and
                // its item. MatchContains alone ignores case.
                index = box && box->isEnabled() ? box->findText(text, Qt::MatchContains) : -1;
                return index >= 0;
            });
            if (!shown) {
                out << "yalvo-host: no pop-up item \"" << text << "\" in " << name << Qt::endl;
                return false;
            }
            out << "yalvo-host: choose \"" << box->itemText(index) << "\" in " << name << Qt::endl;
            box->setCurrentIndex(index);
            // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so code
            // listening for it would miss the step.
            emit box->activated(index);
            return true;
        };
    }
    if (kind == QLatin1String("row") || kind == QLatin1String("press")) {
        // A tree row is named "row-" and its node's id; either is pressed and released at its centre,
        // by the deepest widget there, as by the mouse.
        const QString name = kind == QLatin1String("row") ? QStringLiteral("row-") + argument : argument;
        return [&out, name, waiting] {
            QWidget* widget = nullptr;
            if (!waitUntil(waiting,
                           [&] { return (widget = findVisible<QWidget>(name)) != nullptr && widget->isEnabled(); })) {
                out << "yalvo-host: nothing to press named " << name << Qt::endl;
                return false;
            }
            out << "yalvo-host: press " << name << Qt::endl;
            QPoint centre(widget->width() / 2, widget->height() / 2);
            QWidget* target = widget;
            if (QWidget* inner = widget->childAt(centre)) {
                // The event needs the child's own coordinates: in a 100 by 40 widget the centre is
                // (50, 20), which a direct child at (40, 10) receives as (10, 10).
                centre = inner->mapFrom(widget, centre);
                target = inner;
            }
            const QPointF global = target->mapToGlobal(QPointF(centre));
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(centre), global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            // The buttons argument is the state after the event, so the release says that none is
            // held.
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(centre), global, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
            QCoreApplication::sendEvent(target, &release);
            return true;
        };
    }
    if (kind == QLatin1String("wait") || kind == QLatin1String("wait-gone")) {
        const bool gone = kind == QLatin1String("wait-gone");
        return [&out, argument, gone, waiting] {
            out << "yalvo-host: wait until " << argument << (gone ? " is gone" : " shows") << Qt::endl;
            // Absence is compared with the wish: "wait" needs absent == false, "wait-gone" needs
            // absent == true. A hidden widget counts as absent.
            if (waitUntil(waiting, [&] { return (findVisible<QWidget>(argument) == nullptr) == gone; }))
                return true;
            out << "yalvo-host: " << argument << (gone ? " stayed" : " did not show")
                << " (the windows stood still for " << waiting.idleTimeoutMs / 1000.0 << " s)" << Qt::endl;
            return false;
        };
    }
    // The caller must test the result before calling it, since calling an empty std::function
    // throws.
    return {};
}
