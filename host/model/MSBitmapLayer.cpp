#include "model/MSBitmapLayer.h"

#include "model/MSDocumentData.h"

#include <QCryptographicHash>

QString MSBitmapLayer::imageReference() const { return json()["image"]["_ref"].toString(); }

QByteArray MSBitmapLayer::imageData() const
{
    const YLHostJsonView image = json()["image"];
    const QString reference = image["_ref"].toString();
    if (!reference.isEmpty()) {
        MSDocumentData* data = documentData();
        return data ? data->dataForEntry(reference) : QByteArray();
    }
    const QString inlineData = image["data"]["_data"].toString();
    return QByteArray::fromBase64(inlineData.toLatin1());
}

qint64 MSBitmapLayer::imageHash() const
{
    const QByteArray data = imageData();
    if (data.isEmpty()) return 0;
    const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Sha1);
    quint64 value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | quint8(digest[i]);
    return qint64(value);
}
