/*
 * Ties a cloud library name to one file below the plug-in's own folder and uses that mapping to
 * find, add, switch and remove entries in the host's library list. The name passes through
 * libraryStoredName, libraryFolder and libraryFilePath in turn; an empty result from one makes the
 * next empty, and the list-changing methods stop on it before they touch the host. Nothing is
 * cached here, so each operation reads the host's list anew. The version, date and type-name
 * helpers at the end work on their arguments alone.
 */
#include "Application/Library/Model/YLLibraryHelper.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLPlatformPaths.h"

#include "app/AppController.h"
#include "app/MSAssetLibrary.h"
#include "app/MSAssetLibraryController.h"
#include "app/MSDocumentController.h"
#include "model/YLHostSafeName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

MSAssetLibraryController* controller()
{
    return AppController::sharedInstance()->librariesController();
}

const QString LibraryExtension = u".sketch"_s;

// Cleaned so that it can be compared as plain text with libraryFilePath, which is built on a
// cleaned root. An entry without a local file gives an empty path, which equals no library file
// path.
QString locationPath(const MSAssetLibrary* library)
{
    const QUrl location = library->locationOnDisk();
    return location.isLocalFile() ? QDir::cleanPath(location.toLocalFile()) : QString();
}

// The leading whole number of a text, 0 when it has none.
int leadingInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed.at(end) == u'-' || trimmed.at(end) == u'+'))
        ++end;
    while (end < trimmed.size() && trimmed.at(end).isDigit())
        ++end;
    // "12-beta" yields 12. With no digits, a lone sign or a number too large for int, toInt fails
    // and the result is 0.
    bool ok = false;
    const int value = trimmed.left(end).toInt(&ok);
    return ok ? value : 0;
}

} // namespace

QString YLLibraryHelper::librariesFolder()
{
    return QDir(AppController::librariesFolder()).filePath(u"Yalvo_sketch_libraries"_s);
}

QString YLLibraryHelper::libraryStoredName(const QString& name)
{
    // Checked before the extension is added, since ".sketch" alone would no longer look empty.
    if (name.isEmpty())
        return {};
    // Made as a file name with its extension, so that a long name is cut before the extension.
    const std::optional<QString> file = YLHostSafeName::fileName(name + LibraryExtension);
    // The extension must have survived, because the last line cuts a fixed number of characters; a
    // result of nothing but the extension has no name left.
    if (!file || !file->endsWith(LibraryExtension) || file->size() == LibraryExtension.size())
        return {};
    return file->chopped(LibraryExtension.size());
}

QString YLLibraryHelper::libraryFolder(const QString& name)
{
    const QString stored = libraryStoredName(name);
    const QString root = QDir::cleanPath(librariesFolder());
    if (stored.isEmpty() || root.isEmpty())
        return {};
    // cleanPath resolves any ".." first, and only then is the prefix tested. A stored part
    // "a/../../x" would land beside the root and give an empty result. The slash in the test keeps
    // a sibling folder whose name merely begins like the root from passing.
    const QString folder = QDir::cleanPath(root + u"/yalvo_"_s + stored);
    return folder.startsWith(root + u'/') ? folder : QString();
}

QString YLLibraryHelper::libraryFilePath(const QString& name)
{
    const QString folder = libraryFolder(name);
    return folder.isEmpty() ? QString() : folder + u'/' + libraryStoredName(name) + LibraryExtension;
}

QList<MSAssetLibrary*> YLLibraryHelper::getLocalAllLibraries()
{
    return YLCommonUtils::getLocalAllLibraries();
}

QList<YLLocalLibraryInfo> YLLibraryHelper::getLocalAllLibraryInfos()
{
    QList<YLLocalLibraryInfo> infos;
    for (const MSAssetLibrary* library : getLocalAllLibraries()) {
        YLLocalLibraryInfo info;
        info._id = library->libraryID();
        info.name = library->name();
        info.lastModifiedAt = hostDateText(library->dateLastModified());
        // The host's date is the fallback. For a LocalUser library with a local path, the text of
        // ".updateAt" beside the library file replaces it as it stands, even when that file is
        // empty.
        info.updateAt = info.lastModifiedAt;
        info.libraryType = libraryTypeName(library->libraryType());
        info.valid = library->valid();
        info.enabled = library->enabled();
        const QString path = locationPath(library);
        if (library->libraryType() == MSAssetLibrary::LocalUser && !path.isEmpty()) {
            QFile stamp(QFileInfo(path).dir().filePath(u".updateAt"_s));
            if (stamp.open(QIODevice::ReadOnly))
                info.updateAt = QString::fromUtf8(stamp.readAll());
        }
        infos.append(info);
    }
    return infos;
}

bool YLLibraryHelper::changeLibraryEnable(const QString& name, bool enable)
{
    const QString path = libraryFilePath(name);
    if (path.isEmpty())
        return false;
    // Entries are matched by full path, so a library of the same name stored elsewhere is not
    // switched.
    for (MSAssetLibrary* library : getLocalAllLibraries()) {
        if (locationPath(library) == path) {
            library->setEnabled(enable);
            return true;
        }
    }
    const QUrl url = QUrl::fromLocalFile(path);
    // Any result other than 0 counts as a refusal by the host.
    if (controller()->addAssetLibraryAtURL(url) != 0)
        return false;
    // The added entry is found by its file, not by its place in the list.
    MSAssetLibrary* added = controller()->libraryForURL(url);
    if (!added)
        return false;
    added->setEnabled(enable);
    return true;
}

void YLLibraryHelper::openDocumentByPath(const QString& path, std::function<void(const QString& error)> callback)
{
    MSDocumentController::sharedDocumentController()->openDocumentWithContentsOfURL(
        QUrl::fromLocalFile(path), true,
        [callback = std::move(callback)](MSDocument* document, bool, const YLHostReadError& error) {
            QString message;
            // The missing document decides about failure, not the error text, so the callback gets
            // a non-empty message exactly when no document came back.
            if (!document) {
                message = error.message.isEmpty() ? u"the document could not be opened"_s : error.message;
                YL_LOG(u"open document error: %1"_s.arg(message));
            }
            if (callback)
                callback(message);
        });
}

void YLLibraryHelper::deleteLibraryFile(const QString& name)
{
    // The host knows the library by its file's name, the stored form of the cloud name.
    const QString stored = libraryStoredName(name);
    if (stored.isEmpty())
        return;
    MSAssetLibrary* found = nullptr;
    for (MSAssetLibrary* library : getLocalAllLibraries()) {
        // Entries without a location are passed over, so a match further down the list can still
        // be found.
        if (library->name() == stored && !library->locationOnDisk().isEmpty()) {
            found = library;
            break;
        }
    }
    if (!found)
        return;
    // Switched off while it is still listed; the entry is not used again after its removal.
    found->setEnabled(false);
    controller()->removeAssetLibrary(found);
    // Only the folder derived from the name is deleted, so a listed file that lies elsewhere stays
    // on disk. By now the host's entry is gone, whether or not a folder exists.
    const QString folder = libraryFolder(name);
    if (folder.isEmpty() || !QFileInfo::exists(folder))
        return;
    // Never follows a symlink out of the folder.
    if (!YLPlatformPaths::removeRecursively(folder))
        YL_LOG(u"delete library file error!"_s);
}

QString YLLibraryHelper::addLibraryVersion(const std::optional<QString>& version)
{
    if (!version || version->isEmpty())
        return u"1.0.0"_s;
    // Only the middle part is read as a number; the first and third are copied as text. "3"
    // becomes "3.1.0", and "1.x.2" becomes "1.1.2" because "x" reads as 0.
    const QStringList parts = version->split(u'.');
    const QString first = parts.value(0);
    const int second = leadingInteger(parts.value(1));
    const QString third = parts.size() > 2 ? parts.at(2) : u"0"_s;
    return u"%1.%2.%3"_s.arg(first).arg(second + 1).arg(third);
}

QDateTime YLLibraryHelper::dateByISOString(const QString& text)
{
    return QDateTime::fromString(text, u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"_s);
}

QDateTime YLLibraryHelper::dateFromString(const QString& text, const std::optional<QString>& format)
{
    // The default replaces only an absent format; an empty string that was passed in is used as
    // given.
    return QDateTime::fromString(text, format.value_or(u"yyyy-MM-dd HH:mm:ss"_s));
}

QString YLLibraryHelper::stringFromDate(const QDateTime& date, const std::optional<QString>& format)
{
    return date.toString(format.value_or(u"yyyy-MM-dd HH:mm:ss"_s));
}

QString YLLibraryHelper::hostDateText(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    // The conversion to UTC is what makes the fixed "+0000" true: 12:11:12 in a zone two hours
    // ahead is written as 10:11:12.
    return date.toUTC().toString(u"yyyy-MM-dd HH:mm:ss"_s) + u" +0000"_s;
}

QString YLLibraryHelper::libraryTypeName(int libraryType)
{
    // The position in the list is the type's number, so the order must not change. Numbers outside
    // the list, such as -1 or 5, come back as digits.
    static const QStringList names = {u"Internal"_s, u"LocalUser"_s, u"RemoteUser"_s, u"RemoteTeam"_s,
                                      u"RemoteThirdParty"_s};
    if (libraryType >= 0 && libraryType < names.size())
        return names.at(libraryType);
    return QString::number(libraryType);
}
