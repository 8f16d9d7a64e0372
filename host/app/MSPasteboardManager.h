#pragma once

#include "app/MSPasteboardLayers.h"

#include <QObject>

#include <optional>

// The host's general pasteboard for layers (main thread only). It holds what was last written until it
// is replaced or cleared.
class MSPasteboardManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSPasteboardManager)

public:
    static MSPasteboardManager* applicationPasteboardManager();

    void writePasteboardLayers(const MSPasteboardLayers& layers);
    // What is on the pasteboard, or nothing.
    std::optional<MSPasteboardLayers> readPasteboardLayers() const;
    void clearPasteboard();

signals:
    void pasteboardChanged();

private:
    MSPasteboardManager() = default;
    std::optional<MSPasteboardLayers> m_layers;
};
