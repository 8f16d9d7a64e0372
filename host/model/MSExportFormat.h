#pragma once

#include "model/MSModelObject.h"

// One export format of a layer or slice: file format ("png", "jpg", "svg", ...), scale and name suffix.
// A value; MSExportOptions::setExportFormats writes a list of them into the layer.
class MSExportFormat : public MSModelObject
{
public:
    MSExportFormat() = default;
    static MSExportFormat formatWithScale(double scale, const QString& name, const QString& fileFormat);
    static MSExportFormat fromJson(const YLHostJsonView& format);

    QString className() const override { return QStringLiteral("MSExportFormat"); }
    QString fileFormat() const { return m_fileFormat; }
    double scale() const { return m_scale; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    int namingScheme() const { return m_namingScheme; }
    void setNamingScheme(int scheme) { m_namingScheme = scheme; }
    double absoluteSize() const { return m_absoluteSize; }
    int visibleScaleType() const { return m_visibleScaleType; }

private:
    QString m_fileFormat = QStringLiteral("png");
    double m_scale = 1;
    QString m_name;
    int m_namingScheme = 0;
    double m_absoluteSize = 0;
    int m_visibleScaleType = 0;
};
