#pragma once

#include "model/MSModelObject.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>

class MSColor;

// A piece of a style read from the file (fill, border, shadow, blur, gradient, ...). A handle on the
// document's JSON: valid while the layer or shared style it came from is unchanged.
//
// Parts the host makes anew (create(), copy()) belong to no document; giving one to a style or a layer
// copies it there. Setters change the JSON the handle points at (main thread for a document's parts).
class MSStylePart : public MSModelObject
{
public:
    MSStylePart() = default;
    MSStylePart(const std::shared_ptr<YLHostDocumentStorage>& storage, const void* json)
        : MSModelObject(storage, const_cast<void*>(json))
    {
    }

    QString className() const override { return QStringLiteral("MSStylePart"); }
    bool isValid() const { return m_json != nullptr; }
    // Every style part has "isEnabled"; missing means enabled.
    bool isEnabled() const { return json()["isEnabled"].toBool(true); }
    void setIsEnabled(bool enabled);

protected:
    struct Detached
    {
    };
    // A new part of no document, from the file JSON the host writes for it.
    MSStylePart(const QJsonObject& json, Detached);
    // A deep copy of another part, belonging to no document.
    MSStylePart(const MSStylePart& source, Detached);

    // A style part found under `key` of this part's JSON.
    template <typename Part> Part part(const char* key) const { return Part(m_storage, json()[key].raw()); }

    void writeNumber(const char* key, double value);
    void writeBool(const char* key, bool value);
    void writeString(const char* key, const QString& value);
    void writeNumbers(const char* key, const QList<double>& values);
    // {"_class": "color", "alpha", "blue", "green", "red"} and the swatch id when the colour has one.
    void writeColor(const char* key, const MSColor& color);
    // The file's "{x, y}" text.
    void writePoint(const char* key, const QPointF& point);
    // Copies of the parts into this part's storage; an invalid part removes the key.
    void writePart(const char* key, const MSStylePart& value);
    void writeParts(const char* key, const QList<const MSStylePart*>& values);
    void removeKey(const char* key);

    template <typename Part> static QList<const MSStylePart*> pointers(const QList<Part>& parts)
    {
        QList<const MSStylePart*> result;
        for (const Part& part : parts)
            result.append(&part);
        return result;
    }
};
