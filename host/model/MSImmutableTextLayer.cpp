#include "model/MSImmutableTextLayer.h"

#include "model/MSTextLayer.h"
#include "model/YLHostLayerFactory_p.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

MSImmutableTextLayer::MSImmutableTextLayer(const MSTextLayer& layer)
    : MSModelObject(YLHostLayerFactory::storageOf(layer), YLHostLayerFactory::jsonOf(layer)),
      m_fontName(layer.fontPostScriptName()),
      m_fontSize(layer.fontSize())
{
}

double MSImmutableTextLayer::defaultLineHeight() const
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return m_fontSize * 1.2;
    QFont font(MSTextLayer::familyForPostScriptName(m_fontName));
    font.setPixelSize(std::max(1, qRound(m_fontSize)));
    // Bold and italic faces from the PostScript name ("Arial-BoldItalicMT").
    const QString style = m_fontName.section(u'-', 1).toLower();
    if (style.contains(QLatin1String("bold"))) font.setBold(true);
    if (style.contains(QLatin1String("italic")) || style.contains(QLatin1String("oblique"))) font.setItalic(true);
    const double scale = m_fontSize / font.pixelSize();
    return QFontMetricsF(font).lineSpacing() * scale;
}
