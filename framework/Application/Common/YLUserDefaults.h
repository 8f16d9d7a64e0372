#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// The settings suite "sketch_plugin_yalvo_5.0.0": one INI file readable by the user only, shared
// by the sign-in, design, lint and asset stores. Each call opens the suite afresh.
class YLUserDefaults
{
public:
    static QString suiteName();
    // A new handle on the suite.
    static std::unique_ptr<QSettings> open();

    // The stored value, or nothing when the key is absent.
    static std::optional<QVariant> value(const QString& key);
    // Writes one value (or removes the key) and keeps the file private to the user; false, with a
    // log line, when the file could not be written.
    static bool setValue(const QString& key, const QVariant& value);
    static bool remove(const QString& key);
    static bool contains(const QString& key);
};
