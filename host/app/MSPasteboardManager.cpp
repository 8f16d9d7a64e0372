/*
 * Keeps one optional layer set for the whole process; writing replaces it and clearing empties it,
 * both before the signal, so slots read the new state.
 */
#include "app/MSPasteboardManager.h"

MSPasteboardManager* MSPasteboardManager::applicationPasteboardManager()
{
    static MSPasteboardManager* manager = new MSPasteboardManager();
    return manager;
}

void MSPasteboardManager::writePasteboardLayers(const MSPasteboardLayers& layers)
{
    m_layers = layers;
    emit pasteboardChanged();
}

std::optional<MSPasteboardLayers> MSPasteboardManager::readPasteboardLayers() const
{
    return m_layers;
}

void MSPasteboardManager::clearPasteboard()
{
    m_layers.reset();
    emit pasteboardChanged();
}
