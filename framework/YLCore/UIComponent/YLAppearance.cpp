/*
 * Answers whether the desktop is dark and which colours to draw with, by asking a replaceable
 * source each time instead of caching. A palette change seen by the application's event filter, or
 * a new source, ends in changed(), after which listeners read the values again.
 */
#include "YLCore/UIComponent/YLAppearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>

namespace {

// The desktop's appearance as Qt 6.4 exposes it: dark when the window colour is dark, the
// selection highlight as the accent colour.
class YLSystemAppearanceSource final : public YLAppearanceSource
{
public:
    // Lightness runs from 0 to 255, so a window grey of 30 is dark and one of 239 is light.
    bool isDark() const override { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; }
    QColor accentColor() const override { return QGuiApplication::palette().color(QPalette::Highlight); }
};

} // namespace

YLAppearance::YLAppearance() : m_source(std::make_shared<YLSystemAppearanceSource>())
{
    // Without an application there is no filter, and only setSource() or a direct notifyChanged()
    // raises the signal.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

YLAppearance* YLAppearance::instance()
{
    // Parented to the application, so it goes away with it.
    static QPointer<YLAppearance> appearance;
    // The QPointer turns null when the application deletes the object, so a later call builds a
    // new one instead of returning a dangling pointer.
    if (!appearance) {
        appearance = new YLAppearance;
        appearance->setParent(QCoreApplication::instance());
    }
    return appearance;
}

bool YLAppearance::isDark() const
{
    return m_source->isDark();
}

QColor YLAppearance::accentColor() const
{
    return m_source->accentColor();
}

QColor YLAppearance::labelColor() const
{
    // An alpha of 217 out of 255 is about 85% opaque; the placeholder's 64 is about 25%.
    return isDark() ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217);
}

QColor YLAppearance::placeholderColor() const
{
    return isDark() ? QColor(255, 255, 255, 64) : QColor(0, 0, 0, 64);
}

void YLAppearance::setSource(std::shared_ptr<YLAppearanceSource> source)
{
    // m_source is never null, which lets the getters use it unchecked.
    m_source = source ? std::move(source) : std::make_shared<YLSystemAppearanceSource>();
    notifyChanged();
}

void YLAppearance::notifyChanged()
{
    emit changed();
}

bool YLAppearance::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application sees the events of other objects too, hence the check of the
    // receiver. The event is passed on, not consumed.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        notifyChanged();
    return QObject::eventFilter(watched, event);
}
