#include "model/MSStylePart.h"

#include "model/YLHostDocumentStorage_p.h"

void MSStylePart::setIsEnabled(bool enabled)
{
    if (!m_json || !m_storage)
        return;
    YLHostJsonWrite::setBool(static_cast<YLHostJson*>(m_json), "isEnabled", enabled, m_storage->allocator());
}
