#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>

// A read-only view of one value of a document's file JSON, for data the model does not type.
// It stays valid while the object it came from is alive and unchanged; copy what you keep.
class YLHostJsonView
{
public:
    YLHostJsonView() = default;

    bool isValid() const { return m_value != nullptr; } // false for a missing key
    bool isNull() const;
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isNumber() const;
    bool isBool() const;

    QString toString(const QString& fallback = {}) const;
    double toDouble(double fallback = 0) const;
    qint64 toInteger(qint64 fallback = 0) const;
    bool toBool(bool fallback = false) const;

    // Objects: members in file order. Arrays: elements. A missing key gives an invalid view.
    YLHostJsonView operator[](const char* key) const;
    YLHostJsonView at(int index) const;
    int size() const;
    QStringList keys() const;
    bool contains(const char* key) const;
    // The object's "_class", or "" for anything else.
    QString fileClass() const;

    // Copies out of the document (slower; for small values and tests).
    QVariant toVariant() const;
    QJsonValue toJsonValue() const;
    QByteArray serialized() const; // compact JSON text

    // For the host library itself: wraps a rapidjson value.
    static YLHostJsonView fromRaw(const void* value)
    {
        YLHostJsonView view;
        view.m_value = value;
        return view;
    }
    const void* raw() const { return m_value; }

private:
    const void* m_value = nullptr;
};
