#pragma once

#include "model/MSModelObject.h"
#include "model/MSStyle.h"

// A shared layer or text style of the document ("layerStyles" / "layerTextStyles"), or the local copy of
// a library's style.
class MSSharedStyle : public MSModelObject
{
public:
    MSSharedStyle() = default;
    MSSharedStyle(const std::shared_ptr<YLHostDocumentStorage>& storage, const void* json)
        : MSModelObject(storage, const_cast<void*>(json))
    {
    }

    QString className() const override { return QStringLiteral("MSSharedStyle"); }
    bool isValid() const { return m_json != nullptr; }
    QString name() const { return json()["name"].toString(); }
    MSStyle value() const { return MSStyle(m_storage, json()["value"].raw()); }
    // The host's other name for value().
    MSStyle style() const { return value(); }
    bool isTextStyle() const { return json()["value"]["textStyle"].isObject(); }
    // Gives the shared style another object id (main thread): layers follow it by that id.
    void setObjectID(const QString& objectID);
};
