#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class MSAssetLibrary;

// The host's library list (main thread only). The user's libraries are remembered in
// "libraries.json" of the host's application-support folder, newest first; the application's own
// libraries are not stored.
class MSAssetLibraryController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSAssetLibraryController)
public:
    // listPath: where the user's list is kept.
    explicit MSAssetLibraryController(const QString& listPath, QObject* parent = nullptr);
    ~MSAssetLibraryController() override;

    // Every library: the application's own, then the user's. Raises YLHostException when the stored
    // list cannot be read (a damaged file), until the list is written again.
    QList<MSAssetLibrary*> libraries() const;
    // The application's own libraries (never stored).
    QList<MSAssetLibrary*> appLibraries() const { return m_appLibraries; }
    // The user's libraries, the most recently added first.
    QList<MSAssetLibrary*> userLibraries() const { return m_userLibraries; }

    // Adds a library file to the user's list, first, switched on. 0 on success; 1 when the address is not
    // a local file, 2 when the file is missing or not a readable document. A file already listed moves
    // to the front.
    int addAssetLibraryAtURL(const QUrl& url);
    // Takes a library out of the list; its file stays.
    void removeAssetLibrary(MSAssetLibrary* library);
    // Tells observers that a library changed (its file was replaced, say).
    void notifyLibraryChange(MSAssetLibrary* library);
    // The library listed for a file, or nullptr.
    MSAssetLibrary* libraryForURL(const QUrl& url) const;

    // An application library (for the desktop program and tests).
    MSAssetLibrary* addApplicationLibrary(const QUrl& url);

    QString listPath() const { return m_listPath; }

signals:
    void librariesChanged();

private:
    void load();
    bool save();
    void libraryDidChange(MSAssetLibrary* library);

    QString m_listPath;
    QList<MSAssetLibrary*> m_appLibraries;  // children of this object
    QList<MSAssetLibrary*> m_userLibraries; // children of this object
    QString m_listError;                    // why the stored list could not be read

    friend class MSAssetLibrary;
};
