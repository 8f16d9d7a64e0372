#pragma once

#include "model/MSLayer.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class MSSymbolMaster;

// What an archive gives back: one layer, or a dictionary of layers with the symbol masters they need
// ({"layers": [...], "symbols": {symbolID: master}}). The layers belong to no document; putting one into
// a group copies it into that group's document.
class YLHostUnarchivedObject
{
public:
    YLHostUnarchivedObject() = default;
    static YLHostUnarchivedObject withLayer(MSLayerPtr layer);
    static YLHostUnarchivedObject withDictionary(QList<MSLayerPtr> layers,
                                                 QMap<QString, std::shared_ptr<MSSymbolMaster>> symbols);

    bool isNull() const { return !m_layer && !m_dictionary; }
    explicit operator bool() const { return !isNull(); }
    bool isDictionary() const { return m_dictionary; }
    // The root layer; nullptr for a dictionary.
    MSLayerPtr layer() const { return m_layer; }
    // The dictionary's "layers" and "symbols"; empty for a single layer.
    QList<MSLayerPtr> layers() const { return m_layers; }
    QMap<QString, std::shared_ptr<MSSymbolMaster>> symbols() const { return m_symbols; }

private:
    MSLayerPtr m_layer;
    bool m_dictionary = false;
    QList<MSLayerPtr> m_layers;
    QMap<QString, std::shared_ptr<MSSymbolMaster>> m_symbols;
};
