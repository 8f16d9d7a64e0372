#pragma once

#include <QString>

#include <optional>

// File and entry names built from outside text (object ids of a document, library names of the service).
namespace YLHostSafeName {

// Room is left below the file system's 255 bytes for the temporary names of atomic writes.
constexpr int MaxNameBytes = 200;
// The marker of a changed name: "~" and this many hexadecimal digits of the original's digest.
constexpr int DigestLength = 10;

// One path component from outside text. Ordinary names stay unchanged. Path separators, NUL, control
// and bidirectional control characters become "_", and the name is cut to maxBytes in the file
// system's encoding on a character boundary, keeping a short extension ("x.json"). A name changed or
// cut this way gets "~" and a digest of the original before its extension, so that different texts
// never share a name (an ordinary name that already ends like that gets one too). Refused (nullopt)
// for "", "." and "..".
std::optional<QString> fileName(const QString& text, int maxBytes = MaxNameBytes);
// Whether an archive entry path is relative, uses "/" only, and has no empty, "." or ".." component
// or control character, so that unpacking it stays inside the destination folder.
bool isSafeEntryPath(const QString& path);

} // namespace YLHostSafeName
