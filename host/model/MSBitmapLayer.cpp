#include "model/MSBitmapLayer.h"

#include "model/MSDocumentData.h"

#include <QCryptographicHash>

QString MSBitmapLayer::imageReference() const
{
    return json()["image"]["_ref"].toString();
}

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
    QByteArray digest;
    const QString reference = imageReference();
    if (!reference.isEmpty()) {
        const MSDocumentData* data = documentData();
        digest = data ? data->digestForEntry(reference) : QByteArray();
    } else if (const QByteArray data = imageData(); !data.isEmpty()) {
        digest = QCryptographicHash::hash(data, QCryptographicHash::Sha1);
    }
    if (digest.size() < 8)
        return 0;
    quint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | quint8(digest[i]);
    return qint64(value);
}
