/*
 * Holds process-wide tables of icons and colours by name, and can build icons from files and
 * colours from hex text. An icon lookup asks the platform provider first and turns to the table
 * when that yields nothing; a colour lookup uses the table alone. assetInit() empties both tables,
 * so it must run before the registrations that are meant to last.
 */
#include "YLCore/UIComponent/YLAssets.h"

#include <QFile>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QHash<QString, QIcon> s_images;
QHash<QString, QColor> s_colors;
YLAssets::NamedImageProvider s_platformImages = &YLAssets::defaultPlatformImage;

// Renders an SVG document at whatever size a view asks for.
class SvgIconEngine final : public QIconEngine
{
public:
    // The renderer reads m_data, not the moved-from parameter, so m_data must stay declared before
    // m_renderer.
    explicit SvgIconEngine(QByteArray data) : m_data(std::move(data)), m_renderer(m_data) {}
    bool isValid() const { return m_renderer.isValid(); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Multiplying keeps any opacity the painter already has: 0.5 becomes 0.2.
        if (mode == QIcon::Disabled)
            painter->setOpacity(painter->opacity() * 0.4);
        m_renderer.render(painter, QRectF(rect));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap result(size);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return result;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // Fits the drawing's own proportions into the request: a 40x20 drawing asked for 16x16
        // gives 16x8. A drawing without a size takes the request as it is.
        const QSize natural = m_renderer.defaultSize();
        return natural.isEmpty() ? size : natural.scaled(size, Qt::KeepAspectRatio);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_renderer.defaultSize()}; }
    bool isNull() override { return !m_renderer.isValid(); }
    // QSvgRenderer is a QObject and cannot be copied, so the clone parses the data again.
    QIconEngine* clone() const override { return new SvgIconEngine(m_data); }
    QString key() const override { return u"YLSvgIconEngine"_s; }

private:
    QByteArray m_data;
    mutable QSvgRenderer m_renderer;
};

// The system's "add" template image: a plus sign drawn in black on transparent.
QIcon addTemplateImage()
{
    QPixmap pixmap(32, 32);
    // With a ratio of 2, the 32 pixels span 16 drawing units, which puts the centre of the plus at
    // (8, 8).
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8, 3), QPointF(8, 13));
    painter.drawLine(QPointF(3, 8), QPointF(13, 8));
    return QIcon(pixmap);
}

} // namespace

void YLAssets::assetInit()
{
    s_images = {};
    s_colors = {};
}

void YLAssets::addImage(const QString& name, const QIcon& image)
{
    // A name that is already registered gets the new image.
    s_images.insert(name, image);
}

void YLAssets::addColor(const QString& name, const QColor& color)
{
    s_colors.insert(name, color);
}

QIcon YLAssets::loadImage(const QString& name)
{
    // A platform image hides a registered one of the same name. An empty provider skips this step,
    // and a name unknown to both gives a null icon.
    if (s_platformImages) {
        const QIcon platform = s_platformImages(name);
        if (!platform.isNull())
            return platform;
    }
    return s_images.value(name);
}

QColor YLAssets::loadColor(const QString& name)
{
    return s_colors.value(name);
}

const QHash<QString, QIcon>& YLAssets::imageTable()
{
    // This is the live table, not a copy, so later registrations show through the reference.
    return s_images;
}

const QHash<QString, QColor>& YLAssets::colorTable()
{
    return s_colors;
}

void YLAssets::setPlatformImageProvider(NamedImageProvider provider)
{
    s_platformImages = std::move(provider);
}

QIcon YLAssets::defaultPlatformImage(const QString& name)
{
    if (name == "NSAddTemplate"_L1) {
        // Drawn on first use rather than at load time, because a QPixmap needs a running
        // QGuiApplication.
        static const QIcon image = addTemplateImage();
        return image;
    }
    return {};
}

QIcon YLAssets::imageFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    // The file's suffix, in any letter case, decides how the data is read. Unreadable or invalid
    // files give a null icon.
    if (QFileInfo(path).suffix().compare("svg"_L1, Qt::CaseInsensitive) == 0) {
        auto engine = std::make_unique<SvgIconEngine>(data);
        if (!engine->isValid())
            return {};
        return QIcon(engine.release()); // the icon owns its engine
    }
    QPixmap pixmap;
    if (!pixmap.loadFromData(data))
        return {};
    return QIcon(pixmap);
}

QColor YLAssets::colorFromHex(const QString& text)
{
    // Only "#" with six or eight digits is accepted; anything else gives an invalid colour.
    if (!text.startsWith(u'#') || (text.size() != 7 && text.size() != 9))
        return {};
    bool ok = false;
    const uint value = text.mid(1).toUInt(&ok, 16);
    if (!ok)
        return {};
    // Six digits carry no alpha, so the top byte is set to make the colour opaque.
    if (text.size() == 7)
        return QColor::fromRgb(QRgb(0xff000000u | value));
    // With eight digits the alpha comes last: "#11223380" gives red 17, green 34, blue 51 and
    // alpha 128.
    return QColor(int(value >> 24), int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}
