#pragma once

#include <QString>

#include <optional>

// File and entry names built from a document's content (object ids, page references).
namespace YLHostSafeName {

constexpr int kMaxNameLength = 200;

// One path component from outside text: ordinary names unchanged; path separators, NUL and control
// characters replaced by "_"; cut to kMaxNameLength. Refused (nullopt) for "", "." and "..".
std::optional<QString> fileName(const QString& text);
// Whether an archive entry path is relative, uses "/" only, and has no empty, "." or ".." component
// or control character, so that unpacking it stays inside the destination folder.
bool isSafeEntryPath(const QString& path);

} // namespace YLHostSafeName
