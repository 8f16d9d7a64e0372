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
    m_bezelColor = YLAppearance::instance()->accentColor();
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
    QPalette palette = m_appliedAppearance == Appearance::Light && YLAppearance::instance()->isDark()
                           ? lightPalette()
                           : QApplication::palette(this);
    if (m_bezelColor.isValid()) {
        palette.setColor(QPalette::Button, m_bezelColor);
        palette.setColor(QPalette::ButtonText, m_bezelColor.lightness() < 170 ? Qt::white : Qt::black);
    }
    setPalette(palette);
}
