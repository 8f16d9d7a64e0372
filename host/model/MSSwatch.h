#pragma once

#include "model/MSColor.h"
#include "model/MSModelObject.h"

// A colour variable of the document ("sharedSwatches"); colours refer to it by its objectID.
class MSSwatch : public MSModelObject
{
public:
    MSSwatch() = default;
    MSSwatch(const std::shared_ptr<YLHostDocumentStorage>& storage, const void* json)
        : MSModelObject(storage, const_cast<void*>(json))
    {
    }

    QString className() const override { return QStringLiteral("MSSwatch"); }
    bool isValid() const { return m_json != nullptr; }
    QString name() const { return json()["name"].toString(); }
    MSColor value() const { return MSColor::fromJson(json()["value"]); }
};
