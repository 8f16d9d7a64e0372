/*
 * Shows short messages as boxes stacked in a window's message area and removes them by timer or by
 * id. popMessage either renews a shown toast or builds a box, appends it to the list, lays out the
 * area and starts the removal timer. Expiry and close take the entry out and lay out again, so the
 * remaining toasts close the gap. One static list holds the toasts of all windows, and since it
 * deals in widgets, everything here belongs on the GUI thread.
 */
#include "YLCore/UIComponent/YLMessage.h"

#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLMessageOption.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLPanel.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextLayout>

#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kLineHeight = 16.0;
constexpr double kPadding = 8.0;
constexpr double kSpacing = 8.0;

// The wrapping label of a toast: wraps by word and truncates its last visible line.
class ToastLabel final : public QWidget
{
public:
    // The font is fixed here because popMessage measures the text with this label's font before it
    // sizes the label.
    ToastLabel(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
    {
        QFont small = font();
        small.setPixelSize(12);
        setFont(small);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QTextLayout layout(m_text, font());
        QTextOption option;
        // Breaks between words, and inside a word only when the word alone is wider than the
        // label.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QList<std::pair<int, int>> lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width());
            lines.append({line.textStart(), line.textLength()});
        }
        layout.endLayout();

        QPainter painter(this);
        painter.setPen(YLAppearance::instance()->labelColor());
        // Only whole lines are drawn: a height of 48 has room for 3, even when the text wraps into
        // 5.
        const int visible = int(std::min<qsizetype>(lines.size(), qsizetype(height() / kLineHeight)));
        const QFontMetrics metrics(font());
        for (int index = 0; index < visible; ++index) {
            QString text = m_text.mid(lines[index].first, lines[index].second).trimmed();
            // The last visible line takes all the text from its start onward, not just its own
            // part, so that the elision has something to cut and the reader sees that more
            // follows.
            if (index == visible - 1 && visible < lines.size())
                text = metrics.elidedText(m_text.mid(lines[index].first).simplified(), Qt::ElideRight, width());
            painter.drawText(QRectF(0, index * kLineHeight, width(), kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             text);
        }
    }

private:
    QString m_text;
};

// A toast's rounded box in the registry's pop-up background colour.
class ToastBox final : public QWidget
{
public:
    explicit ToastBox(QWidget* parent) : QWidget(parent)
    {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(Qt::gray);
        // Without an offset the shadow spreads evenly on all sides; the widget takes ownership of
        // the effect.
        shadow->setOffset(0, 0);
        shadow->setBlurRadius(4);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(path, YLAssets::loadColor(u"yl-color-bgPop"_s));
    }
};

struct Entry
{
    int itemID = 0;
    // Shared so that popMessage can still set the timer through its own pointer after the entry
    // has been copied into the list.
    std::shared_ptr<YLMessageOption> option;
    // Becomes null when the box is destroyed, for instance together with its window, while the
    // entry itself stays in the list.
    QPointer<QWidget> box;
    float width = 0;
    float height = 0;
};

// Oldest first; boxOrigins relies on this order to place the newest toast lowest.
QList<Entry> s_shown;
qint32 s_counter = 0;

// Timers remember an id and look the position up here, because each removal shifts the entries
// behind it. Answers -1 when the toast has already been taken out.
qsizetype indexOfItem(int itemID)
{
    for (qsizetype index = 0; index < s_shown.size(); ++index)
        if (s_shown[index].itemID == itemID)
            return index;
    return -1;
}

// The removal of a toast when its delay is over.
QTimer* startRemovalTimer(int itemID, double delay, QWidget* box, QPointer<YLAppWindow> window)
{
    auto* timer = new QTimer(box); // the toast's timer goes with its box
    timer->setSingleShot(true);
    // The box is the context, so the callback is dropped with it; the window is held weakly
    // because it may close before the delay ends.
    QObject::connect(timer, &QTimer::timeout, box, [itemID, window, timer] {
        const qsizetype index = indexOfItem(itemID);
        // A timer replaced by a longer life no longer decides, even when it was already due.
        if (index >= 0 && s_shown[index].option->timer != timer)
            return;
        if (index >= 0) {
            if (QWidget* box = s_shown[index].box) {
                box->hide();
                // The running timer is a child of this box, so deleting the box at once would
                // destroy the timer inside its own signal.
                box->deleteLater();
            }
            s_shown.removeAt(index);
        }
        if (window)
            YLMessage::messageLayout(window);
        timer->stop();
    });
    // The delay is in seconds: 1.5 becomes 1500 ms.
    timer->start(int(std::lround(delay * 1000.0)));
    return timer;
}

} // namespace

// Estimates the line count from the width of the unwrapped text. A text of 500 with a maximum of
// 200 gives trunc(3.5) = 3 lines, so 200 by 48, or 200 by 32 when maxLine is 2. A maximum of 0 or
// less counts as one line and avoids the division.
QSizeF YLMessage::labelSize(double textWidth, double maxWidth, int maxLine)
{
    const double width = std::min(maxWidth, textWidth);
    const double estimated = maxWidth > 0 ? std::trunc(textWidth / maxWidth + 1.0) : 1.0;
    return {width, std::min(double(maxLine), estimated) * kLineHeight};
}

QList<QPointF> YLMessage::boxOrigins(const QList<QSizeF>& boxes, double windowWidth)
{
    QList<QPointF> origins(boxes.size());
    double y = kSpacing;
    // Walks from the newest upward, with y counted from the bottom edge. Two boxes 32 high get y =
    // 8 for the newer and 48 for the older.
    for (qsizetype index = boxes.size() - 1; index >= 0; --index) {
        origins[index] = QPointF((windowWidth - boxes[index].width()) / 2.0, y);
        y += boxes[index].height() + kSpacing;
    }
    return origins;
}

double YLMessage::areaHeight(const QList<QSizeF>& boxes)
{
    double total = kSpacing;
    for (const QSizeF& box : boxes)
        total += box.height() + kSpacing;
    return total;
}

void YLMessage::popMessage(const YLMessageOption& option, YLAppWindow* window)
{
    if (!window || !window->messageBoxView())
        return;
    const int maxLine = option.maxLineOrDefault();
    const double delay = double(float(option.delayOrDefault()));
    const double maxWidth = option.maxWidthOrDefault();

    // A toast with the same id is kept with its text and only its lifetime starts over. The search
    // covers the toasts of every window.
    if (option.single && option.msgID) {
        for (Entry& entry : s_shown) {
            if (!entry.option->msgID || *entry.option->msgID != *option.msgID)
                continue;
            if (entry.option->timer) {
                entry.option->timer->stop();
                entry.option->timer->deleteLater();
            }
            entry.option->timer = nullptr;
            // Without a positive delay no timer is started, and the toast stays until it is
            // closed.
            if (delay > 0 && entry.box)
                entry.option->timer = startRemovalTimer(entry.itemID, delay, entry.box, window);
            return;
        }
    }

    const int itemID = s_counter++;
    auto* box = new ToastBox(window->messageBoxView());
    auto* label = new ToastLabel(option.message, box);
    const double textWidth = QFontMetricsF(label->font()).horizontalAdvance(option.message);
    const QSizeF size = labelSize(textWidth, maxWidth, maxLine);
    // Rounded outward, so a width of 100.4 gives the label 101 pixels and the text is not cut by
    // the fraction.
    label->setGeometry(QRectF(QPointF(kPadding, kPadding), size).toAlignedRect());
    const QSizeF boxSize(size.width() + 2 * kPadding, size.height() + 2 * kPadding);
    box->resize(boxSize.toSize());
    box->setObjectName(u"message-%1"_s.arg(itemID));
    box->show();

    // The entry gets its own copy, so the caller's option stays unchanged, and a timer carried
    // over in the copy must not count as this toast's.
    auto stored = std::make_shared<YLMessageOption>(option);
    stored->timer = nullptr;
    s_shown.append(Entry{itemID, stored, box, float(boxSize.width()), float(boxSize.height())});
    messageLayout(window);
    if (delay > 0)
        stored->timer = startRemovalTimer(itemID, delay, box, window);
}

void YLMessage::message(const QString& text, YLAppWindow* window)
{
    YLMessageOption option;
    option.message = text;
    popMessage(option, window);
}

// Repeating the call with the same id while the toast is up does not stack a second one.
void YLMessage::singleMessage(const QString& text, YLAppWindow* window, const QString& msgID)
{
    YLMessageOption option;
    option.message = text;
    option.msgID = msgID;
    option.single = true;
    popMessage(option, window);
}

void YLMessage::success(const QString& text, YLAppWindow* window)
{
    YLMessageOption option;
    option.message = text;
    option.type = u"success"_s;
    popMessage(option, window);
}

void YLMessage::warning(const QString& text, YLAppWindow* window)
{
    YLMessageOption option;
    option.message = text;
    option.type = u"warning"_s;
    popMessage(option, window);
}

void YLMessage::error(const QString& text, YLAppWindow* window)
{
    YLMessageOption option;
    option.message = text;
    option.type = u"error"_s;
    popMessage(option, window);
}

// Closes the oldest toast with this id and leaves later ones alone; toasts without an id never
// match.
void YLMessage::close(const QString& msgID, YLAppWindow* window)
{
    for (qsizetype index = 0; index < s_shown.size(); ++index) {
        Entry& entry = s_shown[index];
        if (!entry.option->msgID || *entry.option->msgID != msgID)
            continue;
        // The box lives on until the event loop deletes it, so its timer could otherwise still
        // fire.
        if (entry.option->timer)
            entry.option->timer->stop();
        if (entry.box) {
            entry.box->hide();
            entry.box->deleteLater();
        }
        // `entry` refers into the list and is invalid from here on, hence the return without
        // another pass.
        s_shown.removeAt(index);
        messageLayout(window);
        return;
    }
}

void YLMessage::messageLayout(YLAppWindow* window)
{
    if (!window || !window->window() || !window->messageBoxView())
        return;
    QWidget* area = window->messageBoxView();
    // Only this window's toasts: a toast of another window keeps its own place.
    QList<QWidget*> boxes;
    QList<QSizeF> sizes;
    for (const Entry& entry : std::as_const(s_shown)) {
        if (entry.box && entry.box->parentWidget() == area) {
            boxes.append(entry.box);
            sizes.append(QSizeF(entry.width, entry.height));
        }
    }
    // The kept sizes are used, not the boxes' rounded ones, so the spacing follows the values
    // computed in popMessage.
    const double width = window->window()->width();
    const double total = areaHeight(sizes);
    const QList<QPointF> origins = boxOrigins(sizes, width);
    // The area hangs from the top of the panel's content; the platform's origin is at the lower left.
    area->setGeometry(QRectF(0, 0, width, total).toRect());
    for (qsizetype index = 0; index < boxes.size(); ++index) {
        // Flips y to count from the top. With two boxes 32 high the total is 88, so the older
        // lands at 88 - 48 - 32 = 8 and the newer at 48.
        const double top = total - origins[index].y() - sizes[index].height();
        boxes[index]->move(QPointF(origins[index].x(), top).toPoint());
    }
    // Keeps the toasts above sibling widgets that were raised or added since.
    area->raise();
}

QList<YLMessageItem> YLMessage::shownItems()
{
    QList<YLMessageItem> items;
    for (const Entry& entry : std::as_const(s_shown)) {
        // An entry whose box is gone is still listed, with the text from its stored option.
        auto* label = entry.box ? entry.box->findChild<ToastLabel*>() : nullptr;
        items.append(YLMessageItem{entry.itemID, entry.option->msgID.value_or(QString()),
                                   label ? label->text() : entry.option->message, entry.box, entry.width,
                                   entry.height});
    }
    return items;
}

// The timers need no handling of their own, as they are children of the boxes; ids start again at
// 0.
void YLMessage::resetForTesting()
{
    for (const Entry& entry : std::as_const(s_shown))
        if (entry.box)
            entry.box->deleteLater();
    s_shown.clear();
    s_counter = 0;
}
