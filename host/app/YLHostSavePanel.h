#pragma once

#include <QString>

#include <functional>
#include <optional>

class MSDocument;

// The host's save panel, behind an interface: the desktop program shows a file dialog, tests answer
// with a scripted path or a cancel.
class YLHostSavePanel
{
public:
    virtual ~YLHostSavePanel() = default;
    // Asks where to save a document that has no file yet. done gets the chosen path, or nothing when
    // the user cancelled; it may run later, on the main thread.
    virtual void chooseSaveLocation(MSDocument* document, const QString& suggestedName,
                                    std::function<void(const std::optional<QString>& path)> done) = 0;
};
