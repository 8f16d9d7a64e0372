#pragma once

#include "YLCore/UIComponent/YLAppearance.h"

#include <memory>

// A scripted appearance for tests: dark or light and an accent colour, changed at will.
class YLFakeAppearance final : public YLAppearanceSource
{
public:
    static inline const QColor BLUE = QColor(0, 122, 255);
    static inline const QColor GRAPHITE = QColor(140, 140, 140);

    // Installs a fake as the process's appearance and returns it.
    static std::shared_ptr<YLFakeAppearance> install(bool dark = false, const QColor& accent = BLUE)
    {
        auto fake = std::make_shared<YLFakeAppearance>();
        fake->m_dark = dark;
        fake->m_accent = accent;
        YLAppearance::instance()->setSource(fake);
        return fake;
    }

    // Changes the appearance; the views restyle as after a desktop switch.
    void set(bool dark, const QColor& accent)
    {
        m_dark = dark;
        m_accent = accent;
        YLAppearance::instance()->notifyChanged();
    }

    bool isDark() const override { return m_dark; }
    QColor accentColor() const override { return m_accent; }

private:
    bool m_dark = false;
    QColor m_accent = BLUE;
};
