/*
 * Writes a new object id into a shared style's JSON, ignoring empty ids and handles without JSON
 * or storage.
 */
#include "model/MSSharedStyle.h"

#include "model/YLHostDocumentStorage_p.h"

void MSSharedStyle::setObjectID(const QString& objectID)
{
    if (!m_json || !m_storage || objectID.isEmpty())
        return;
    YLHostJsonWrite::setString(static_cast<YLHostJson*>(m_json), "do_objectID", objectID, m_storage->allocator());
}
