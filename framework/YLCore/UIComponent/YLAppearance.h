#pragma once

#include "YLCore/UIComponent/YLAppearanceSource.h"

#include <QObject>

#include <memory>

// The process-wide appearance the kit's views draw with: dark or light, the accent colour and the
// label colours derived from them. Views listen to changed() to restyle.
class YLAppearance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAppearance)

public:
    static YLAppearance* instance();

    bool isDark() const;
    QColor accentColor() const;
    // Text colour of labels, placeholders and the clear colour of the current appearance.
    QColor labelColor() const;
    QColor placeholderColor() const;

    // Replaces where the appearance is read; null goes back to the system's. Views restyle.
    void setSource(std::shared_ptr<YLAppearanceSource> source);
    // Tells every listening view that the appearance changed.
    void notifyChanged();

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    YLAppearance();
    std::shared_ptr<YLAppearanceSource> m_source;
};
