#pragma once

#include <QByteArray>
#include <QString>

class MSImmutableLayer;

// Writes frozen layers as the host's JSON archive: the layer's file JSON, optionally with the
// archive header around it.
class MSJSONDataArchiver
{
public:
    // With object ids on (the default), every "do_objectID" is written; off, they are left out.
    void setArchiveObjectIDs(bool archive) { m_archiveObjectIDs = archive; }
    bool archiveObjectIDs() const { return m_archiveObjectIDs; }

    // The object's JSON text (UTF-8); empty, and the reason, for no object.
    QByteArray archivedDataWithRootObject(const MSImmutableLayer* object, QString* error = nullptr) const;
    // {"_class": "MSArchiveHeader", "version": <format this host writes>, "metadata": {...}, "root": <object>}.
    static QByteArray archivedDataWithHeaderAndRootObject(const MSImmutableLayer* object, QString* error = nullptr);

private:
    bool m_archiveObjectIDs = true;
};
