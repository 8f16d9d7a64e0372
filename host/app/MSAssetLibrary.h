#pragma once

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class MSDocument;
class MSDocumentData;
class MSAssetLibraryController;

// A library in the host's library list: a .sketch document whose symbols, styles and swatches other
// documents can use. It is known by its document's id (libraryID) and its file name (name).
// Reading it is safe from any thread; changing it (setEnabled) belongs to the main thread.
class MSAssetLibrary final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSAssetLibrary)
public:
    enum LibraryType { Internal = 0, LocalUser = 1, RemoteUser = 2, RemoteTeam = 3, RemoteThirdParty = 4 };

    MSAssetLibrary(const QUrl& locationOnDisk, int libraryType, bool enabled, MSAssetLibraryController* controller);
    ~MSAssetLibrary() override;

    QString className() const { return QStringLiteral("MSAssetLibrary"); }
    // The library document's id; "" when the file cannot be read.
    QString libraryID() const;
    // The file's name without ".sketch".
    QString name() const;
    QUrl locationOnDisk() const { return m_location; }
    int libraryType() const { return m_type; }
    // The file is there and is a document this host can read.
    bool valid() const;
    bool enabled() const { return m_enabled; }
    // Switches the library on or off; the list remembers it.
    void setEnabled(bool enabled);
    // The file's modification time (UTC); invalid when the file is missing.
    QDateTime dateLastModified() const;
    // The library's document, read on first use and again after the file changed; nullptr when unreadable.
    MSDocumentData* document() const;

private:
    void refreshIfChangedLocked() const;

    QUrl m_location;
    int m_type = LocalUser;
    bool m_enabled = true;
    MSAssetLibraryController* m_controller = nullptr; // owns this library

    // The lazily read id and document may be asked for from a worker (a library upload's parse).
    mutable QMutex m_mutex;
    mutable QDateTime m_readStamp; // file time when libraryID/document were read
    mutable QString m_libraryID;
    mutable bool m_idRead = false;
    mutable std::unique_ptr<MSDocument> m_document;
    mutable bool m_documentRead = false;

    friend class MSAssetLibraryController;
};
