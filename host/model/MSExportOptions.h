#pragma once

#include "model/MSExportFormat.h"
#include "model/MSModelObject.h"

#include <QList>

// A layer's export settings. Reads and writes the layer's own "exportOptions".
class MSExportOptions : public MSModelObject
{
public:
    MSExportOptions() = default;
    MSExportOptions(const std::shared_ptr<YLHostDocumentStorage>& storage, void* layerJson)
        : MSModelObject(storage, layerJson)
    {
    }

    QString className() const override { return QStringLiteral("MSExportOptions"); }
    // Empty when the layer has no export format.
    QList<MSExportFormat> exportFormats() const;
    // Whether exportFormats() has any, without building them.
    bool hasExportFormats() const;
    void setExportFormats(const QList<MSExportFormat>& formats);
    // 2 on a slice: export only the contents of the slice's group.
    int layerOptions() const;
    void setLayerOptions(int options);
    bool shouldTrim() const;
};
