#pragma once

#include "model/YLHostJsonView.h"

#include <QString>

#include <memory>

struct YLHostDocumentStorage;

// The root of every host object: its exact host class name and the class tests by name.
// Objects read from a document also keep a link to their file JSON, so that what the model does not
// understand is kept as it is.
class MSModelObject
{
public:
    virtual ~MSModelObject();

    // The exact host class, e.g. "MSSymbolInstance".
    virtual QString className() const = 0;
    // The host superclass of className(); a subclass made outside the host overrides both.
    virtual QString superclassName() const;

    bool isMemberOfClass(const QString& name) const { return className() == name; }
    // True for className() and each of its superclasses; false for an unknown name.
    bool isKindOfClass(const QString& name) const;

    // The host's class hierarchy by name: the superclass of a host class, "" for a root or an unknown name.
    static QString superclassOf(const QString& name);
    static bool isKnownClass(const QString& name);
    static bool classIsKindOf(const QString& name, const QString& ancestor);

    // The file's "do_objectID", "" when the object has none.
    QString objectID() const;
    // The object's file JSON (read-only; valid while the object is unchanged).
    YLHostJsonView json() const { return YLHostJsonView::fromRaw(m_json); }
    // The file's "_class", e.g. "symbolInstance".
    QString fileClass() const { return json().fileClass(); }

protected:
    MSModelObject() = default;
    MSModelObject(const std::shared_ptr<YLHostDocumentStorage>& storage, void* json);
    MSModelObject(const MSModelObject&) = default;
    MSModelObject& operator=(const MSModelObject&) = default;

    std::shared_ptr<YLHostDocumentStorage> m_storage;
    void* m_json = nullptr; // a rapidjson value inside m_storage

    friend class YLHostModelAccess;
};
