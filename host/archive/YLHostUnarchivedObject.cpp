/*
 * Builds the two non-null kinds of result; the m_dictionary flag, not the contents, marks the
 * second, so a dictionary with no layers and no symbols still differs from a null object.
 */
#include "archive/YLHostUnarchivedObject.h"

#include "model/MSSymbolMaster.h"

YLHostUnarchivedObject YLHostUnarchivedObject::withLayer(MSLayerPtr layer)
{
    YLHostUnarchivedObject object;
    object.m_layer = std::move(layer);
    return object;
}

YLHostUnarchivedObject YLHostUnarchivedObject::withDictionary(QList<MSLayerPtr> layers,
                                                              QMap<QString, std::shared_ptr<MSSymbolMaster>> symbols)
{
    YLHostUnarchivedObject object;
    object.m_dictionary = true;
    object.m_layers = std::move(layers);
    object.m_symbols = std::move(symbols);
    return object;
}
