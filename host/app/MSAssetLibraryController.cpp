/*
 * Keeps the ordered library list in memory and mirrors the user's part of it to a JSON file. The
 * file is loaded once, during construction; adding, removing or switching a user library then
 * rewrites it whole and emits librariesChanged. A list that could not be read leaves an error
 * text, which makes libraries() throw until a save succeeds, while lookups and additions keep
 * working on what is in memory.
 */
#include "app/MSAssetLibraryController.h"

#include "app/MSAssetLibrary.h"
#include "model/YLHostException.h"
#include "model/MSDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// 16 << 20 is 16,777,216 bytes, or 16 MiB; a larger list is refused before it is read into memory.
constexpr qint64 kMaxListSize = 16 << 20;

// Symbolic links are not resolved, so one file reached through two link paths counts as two
// locations.
QString absolutePath(const QUrl& url)
{
    return QFileInfo(url.toLocalFile()).absoluteFilePath();
}

} // namespace

MSAssetLibraryController::MSAssetLibraryController(const QString& listPath, QObject* parent)
    : QObject(parent), m_listPath(listPath)
{
    load();
}

MSAssetLibraryController::~MSAssetLibraryController() = default;

void MSAssetLibraryController::load()
{
    QFile file(m_listPath);
    // No file means no list has been saved yet, which is an empty list and not an error.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxListSize) {
        m_listError = QStringLiteral("The library list %1 cannot be read.").arg(m_listPath);
        return;
    }
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
    // Malformed text parses to a null document, so this one test covers both broken JSON and a
    // wrong layout.
    if (!json.isObject() || !json.object().value(QLatin1String("libraries")).isArray()) {
        m_listError = QStringLiteral("The library list %1 is damaged.").arg(m_listPath);
        return;
    }
    for (const QJsonValue& entry : json.object().value(QLatin1String("libraries")).toArray()) {
        const QString path = entry[QLatin1String("locationOnDisk")].toString();
        if (path.isEmpty())
            continue;
        const int type = entry[QLatin1String("libraryType")].toInt(MSAssetLibrary::LocalUser);
        const bool enabled = entry[QLatin1String("enabled")].toBool(true);
        // The library file is not opened here, so an entry whose file has vanished stays in the
        // list and reports itself through valid(). A missing type was read as LocalUser and a
        // missing switch as on.
        m_userLibraries.append(new MSAssetLibrary(QUrl::fromLocalFile(path), type, enabled, this));
    }
}

bool MSAssetLibraryController::save()
{
    QJsonArray entries;
    for (const MSAssetLibrary* library : std::as_const(m_userLibraries)) {
        entries.append(QJsonObject{{QStringLiteral("locationOnDisk"), absolutePath(library->locationOnDisk())},
                                   {QStringLiteral("libraryType"), library->libraryType()},
                                   {QStringLiteral("enabled"), library->enabled()}});
    }
    // On a first run the folder may not exist, and QSaveFile does not create it.
    QDir().mkpath(QFileInfo(m_listPath).absolutePath());
    // QSaveFile writes to a temporary file and replaces the list only in commit(), so a failed
    // save keeps the old one. commit() also reports an earlier failed write, which is why the
    // write below is not tested.
    QSaveFile file(m_listPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("libraries"), entries}}).toJson());
    if (!file.commit())
        return false;
    // The list on disk is whole again.
    m_listError.clear();
    return true;
}

QList<MSAssetLibrary*> MSAssetLibraryController::libraries() const
{
    if (!m_listError.isEmpty())
        throw YLHostException(m_listError);
    return m_appLibraries + m_userLibraries;
}

MSAssetLibrary* MSAssetLibraryController::libraryForURL(const QUrl& url) const
{
    if (!url.isLocalFile())
        return nullptr;
    const QString path = absolutePath(url);
    for (MSAssetLibrary* library : m_appLibraries + m_userLibraries) {
        if (absolutePath(library->locationOnDisk()) == path)
            return library;
    }
    return nullptr;
}

int MSAssetLibraryController::addAssetLibraryAtURL(const QUrl& url)
{
    if (!url.isLocalFile())
        return 1;
    const QUrl location = QUrl::fromLocalFile(absolutePath(url));
    if (MSAssetLibrary* listed = libraryForURL(location); listed && m_userLibraries.contains(listed)) {
        m_userLibraries.removeOne(listed);
        m_userLibraries.prepend(listed);
        // Set directly, because setEnabled would save and signal here, and both happen once below.
        listed->m_enabled = true;
    } else {
        // Held by a unique_ptr although this object is its parent, so that a file found unreadable
        // is deleted on return instead of lingering as a child.
        auto library = std::make_unique<MSAssetLibrary>(location, MSAssetLibrary::LocalUser, true, this);
        if (!library->valid())
            return 2;
        m_userLibraries.prepend(library.release());
    }
    save();
    emit librariesChanged();
    return 0;
}

void MSAssetLibraryController::removeAssetLibrary(MSAssetLibrary* library)
{
    // Null and libraries outside the user's list, the application's own among them, are ignored
    // without a signal.
    if (!library || !m_userLibraries.removeOne(library))
        return;
    save();
    emit librariesChanged();
    // Deleted last and deferred, so slots called directly by the signal can still use the pointer.
    library->deleteLater();
}

void MSAssetLibraryController::notifyLibraryChange(MSAssetLibrary* library)
{
    Q_UNUSED(library);
    // Nothing is saved, since a replaced file changes none of the stored fields; the library
    // notices the new file by its modification time.
    emit librariesChanged();
}

MSAssetLibrary* MSAssetLibraryController::addApplicationLibrary(const QUrl& url)
{
    // Unlike a user's addition, the file is not checked, so the caller may get a library whose
    // valid() is false.
    auto* library = new MSAssetLibrary(QUrl::fromLocalFile(absolutePath(url)), MSAssetLibrary::Internal, true, this);
    m_appLibraries.append(library);
    emit librariesChanged();
    return library;
}

void MSAssetLibraryController::libraryDidChange(MSAssetLibrary* library)
{
    // Switching an application library is signalled but not stored, so it lasts only as long as
    // the object.
    if (m_userLibraries.contains(library))
        save();
    emit librariesChanged();
}
