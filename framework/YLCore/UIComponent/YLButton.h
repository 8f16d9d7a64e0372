#pragma once

#include <QPushButton>

// The kit's push button. It draws with the accent colour and stays readable in dark mode: in dark
// mode with any accent colour but the graphite grey it takes the light appearance.
class YLButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLButton)

public:
    enum class Appearance { Light, Dark };

    explicit YLButton(QWidget* parent = nullptr);
    YLButton(const QString& title, QWidget* parent = nullptr);

    // Momentary push-in, regular square bezel in the accent colour; then the appearance rule.
    void customStyle();
    // Chooses the button's own appearance from the current one and the accent colour.
    void updateAppearance();
    Appearance appliedAppearance() const { return m_appliedAppearance; }

    // The rule alone: dark with a non-graphite accent gives light; otherwise the current one.
    static Appearance appearanceFor(bool currentIsDark, const QColor& accent);

private:
    void applyPalette();

    Appearance m_appliedAppearance = Appearance::Light;
    bool m_bezelIsAccent = false;
};
