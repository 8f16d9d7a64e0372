#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QString>

#include <functional>

// The plug-in's own registry of named images ("yl_icon_...", "yl_img_...") and named colours
// ("yl-color-..."). The host's named-image lookup does not see the framework's resources, so
// views ask here; the "CommonAssets" scene fills it when a window is built.
class YLAssets
{
public:
    // Replaces both tables by empty ones.
    static void assetInit();
    static void addImage(const QString& name, const QIcon& image);
    static void addColor(const QString& name, const QColor& color);
    // The host's or the system's image of that name first, then the registry's; a null icon when neither has it.
    static QIcon loadImage(const QString& name);
    // The registry's colour; an invalid colour when it has none.
    static QColor loadColor(const QString& name);

    static const QHash<QString, QIcon>& imageTable();
    static const QHash<QString, QColor>& colorTable();

    // The host's and the system's named images; answers a null icon for names they do not define.
    using NamedImageProvider = std::function<QIcon(const QString& name)>;
    static void setPlatformImageProvider(NamedImageProvider provider);
    static QIcon defaultPlatformImage(const QString& name);

    // Reads an image file of the framework's resources: SVG stays sharp at every size.
    static QIcon imageFromFile(const QString& path);
    // "#RRGGBB" or "#RRGGBBAA" (alpha last); an invalid colour for anything else.
    static QColor colorFromHex(const QString& text);
};
