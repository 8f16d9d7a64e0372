#pragma once

#include <QJsonValue>
#include <QString>

// How the design records read the service's values.
namespace YLDesignJson {
// A text as sent; a number in its decimal form; anything else "".
QString text(const QJsonValue& value);
// The truth value: true, a non-zero number, or the text "true" or of a non-zero number.
bool truth(const QJsonValue& value);
// A whole number; "not set" (0) when missing or outside the 32-bit range.
int integer(const QJsonValue& value);
} // namespace YLDesignJson
