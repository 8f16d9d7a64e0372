#include "YLCore/UIComponent/YLButton.h"

#include "YLCore/UIComponent/YLAppearance.h"

#include <QApplication>

namespace {

// The graphite accent is grey 140/255, opaque; compared as the six-decimal texts.
bool isGraphite(const QColor& color)
{
    const QString grey = QStringLiteral("0.549020");
    return QString::asprintf("%f", color.redF()) == grey && QString::asprintf("%f", color.greenF()) == grey &&
           QString::asprintf("%f", color.blueF()) == grey && QString::asprintf("%f", color.alphaF()) == u"1.000000";
}

QPalette lightPalette()
{
    QPalette palette(QColor(236, 236, 236), QColor(246, 246, 246));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0, 217));
    palette.setColor(QPalette::Text, QColor(0, 0, 0, 217));
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 0, 217));
    palette.setColor(QPalette::Base, Qt::white);
    return palette;
}

QPalette darkPalette()
{
    QPalette palette(QColor(70, 70, 70), QColor(40, 40, 40));
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, 217));
    palette.setColor(QPalette::Text, QColor(255, 255, 255, 217));
    palette.setColor(QPalette::ButtonText, QColor(255, 255, 255, 217));
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    return palette;
}

} // namespace

YLButton::YLButton(QWidget* parent) : QPushButton(parent)
{
    customStyle();
    connect(YLAppearance::instance(), &YLAppearance::changed, this, &YLButton::updateAppearance);
}

YLButton::YLButton(const QString& title, QWidget* parent) : YLButton(parent)
{
    setText(title);
}

void YLButton::customStyle()
{
    updateAppearance();
    setCheckable(false);
    setFlat(false);
    // The accent colour itself, so the bezel follows when the desktop's accent changes.
    m_bezelIsAccent = true;
    applyPalette();
}

YLButton::Appearance YLButton::appearanceFor(bool currentIsDark, const QColor& accent)
{
    if (currentIsDark && !isGraphite(accent))
        return Appearance::Light;
    return currentIsDark ? Appearance::Dark : Appearance::Light;
}

void YLButton::updateAppearance()
{
    const YLAppearance* appearance = YLAppearance::instance();
    m_appliedAppearance = appearanceFor(appearance->isDark(), appearance->accentColor());
    applyPalette();
}

void YLButton::applyPalette()
{
    // The desktop's palette when the button follows it; a fixed one when it departs from it, or when
    // the appearance comes from elsewhere than the desktop.
    const bool desktopIsDark = QApplication::palette(this).color(QPalette::Window).lightness() < 128;
    QPalette palette = QApplication::palette(this);
    if (m_appliedAppearance == Appearance::Light && desktopIsDark)
        palette = lightPalette();
    else if (m_appliedAppearance == Appearance::Dark && !desktopIsDark)
        palette = darkPalette();
    if (m_bezelIsAccent) {
        const QColor bezel = YLAppearance::instance()->accentColor();
        palette.setColor(QPalette::Button, bezel);
        palette.setColor(QPalette::ButtonText, bezel.lightness() < 170 ? Qt::white : Qt::black);
    }
    setPalette(palette);
}
