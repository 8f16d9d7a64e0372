/*
 * Computes a stored object's ETag from its current bytes.
 */
#include "YLStandinState.h"

#include <QCryptographicHash>

QByteArray YLStandinStoredObject::etag() const
{
    return '"' + QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex() + '"';
}
