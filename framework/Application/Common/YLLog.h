#pragma once

#include <QString>
#include <QtGlobal>

// Writes one log line "function[file:line] message" to standard error, which start-up redirects
// into the plug-in's log file.
namespace YLLog {

// A message longer than this (service text can be of any size) is cut, with its length noted.
constexpr qsizetype MessageCap = 4096;

void write(const char* function, const char* file, int line, const QString& message);

// Replaces the values of sensitive query items ("pluginCode", tokens) before a URL is logged.
QString redactedUrl(const QString& url);

// A value no log line may show, wherever it appears (a sign-in code inside an address's path): every
// line written while it is registered shows "***" in its place.
void addSecret(const QString& value);
void removeSecret(const QString& value);

} // namespace YLLog

#define YL_LOG(message) YLLog::write(__func__, __FILE__, __LINE__, (message))
