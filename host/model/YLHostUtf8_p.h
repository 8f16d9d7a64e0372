#pragma once

// Internal to the host library: text at the edges of UTF-8 and JSON.

#include <QByteArray>

namespace YLHostUtf8 {

// Rewrites each JSON escape of a lone UTF-16 surrogate ("\ud800" without its pair) to "\ufffd" in
// place, as JSON readers commonly read them; the text keeps its length. Returns how many were
// rewritten. Only text inside strings can hold escapes, so no string tracking is needed.
qsizetype replaceLoneSurrogateEscapes(char* text, qsizetype size);
// Whether the text holds a lone surrogate escape (so that a caller with const text copies first).
bool hasLoneSurrogateEscape(const char* text, qsizetype size);

bool isValid(const char* text, qsizetype size);
// The text itself when it is valid UTF-8, otherwise a copy with each invalid sequence replaced by
// U+FFFD.
QByteArray sanitized(const QByteArray& text);

} // namespace YLHostUtf8
