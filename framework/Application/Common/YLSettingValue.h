#pragma once

#include "Application/Common/YLLog.h"
#include "Application/Common/YLUserDefaults.h"

#include <QString>

#include <optional>

// One key of the settings suite with its type. A stored value of another type reads as absent
// (with a log line) and is left in place.
template <typename T> class YLSettingValue
{
public:
    explicit YLSettingValue(const char* key) : m_key(QString::fromLatin1(key)) {}

    const QString& key() const { return m_key; }
    bool isStored() const { return YLUserDefaults::contains(m_key); }

    std::optional<T> get() const
    {
        const std::optional<QVariant> stored = YLUserDefaults::value(m_key);
        if (!stored)
            return std::nullopt;
        std::optional<T> typed = convert(*stored);
        if (!typed)
            YL_LOG(QStringLiteral("settings \"%1\" holds a value of the wrong type; read as unset").arg(m_key));
        return typed;
    }
    bool set(const T& value) const { return YLUserDefaults::setValue(m_key, QVariant::fromValue(value)); }
    bool remove() const { return YLUserDefaults::remove(m_key); }

private:
    static std::optional<T> convert(const QVariant& stored);

    QString m_key;
};

// The INI file keeps texts as they are and flags as "true" or "false"; a hand-edited list
// ("a, b") or any other form is the wrong type.
template <> inline std::optional<QString> YLSettingValue<QString>::convert(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

template <> inline std::optional<bool> YLSettingValue<bool>::convert(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}
