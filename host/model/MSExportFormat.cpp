/*
 * Makes export format values from a caller's arguments or from stored JSON; both ways start from a
 * default-constructed object, so formatWithScale leaves naming scheme, absolute size and visible
 * scale type at 0.
 */
#include "model/MSExportFormat.h"

MSExportFormat MSExportFormat::formatWithScale(double scale, const QString& name, const QString& fileFormat)
{
    MSExportFormat format;
    format.m_scale = scale;
    format.m_name = name;
    format.m_fileFormat = fileFormat;
    return format;
}

MSExportFormat MSExportFormat::fromJson(const YLHostJsonView& json)
{
    MSExportFormat format;
    // The fallbacks here and below repeat the member defaults, so an empty object reads as png at
    // scale 1.
    format.m_fileFormat = json["fileFormat"].toString(QStringLiteral("png"));
    format.m_scale = json["scale"].toDouble(1);
    format.m_name = json["name"].toString();
    format.m_namingScheme = int(json["namingScheme"].toInteger(0));
    format.m_absoluteSize = json["absoluteSize"].toDouble(0);
    format.m_visibleScaleType = int(json["visibleScaleType"].toInteger(0));
    return format;
}
