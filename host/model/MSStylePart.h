#pragma once

#include "model/MSModelObject.h"

// A piece of a style read from the file (fill, border, shadow, blur, gradient, ...). A handle on the
// document's JSON: valid while the layer or shared style it came from is unchanged.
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
    // A style part found under `key` of this part's JSON.
    template <typename Part> Part part(const char* key) const { return Part(m_storage, json()[key].raw()); }
};
