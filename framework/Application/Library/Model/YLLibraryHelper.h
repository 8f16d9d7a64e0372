#pragma once

#include "Application/Library/Model/YLLocalLibraryInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class MSAssetLibrary;

// The host's library list and the plug-in's folder of downloaded libraries in the host's
// "Libraries" folder, plus the version and date helpers of the library window. Main thread only.
class YLLibraryHelper
{
public:
    YLLibraryHelper() = delete;

    // "<host Libraries folder>/Yalvo_sketch_libraries"
    static QString librariesFolder();
    // The name a cloud library is stored under: the safe file name of "<name>.sketch" without the
    // extension. Ordinary names stay unchanged; a name that had to change or be cut gets a digest of
    // the original, so that different names never share a file. The host lists the library under
    // this name. Empty when the name cannot be one.
    static QString libraryStoredName(const QString& name);
    // The folder "yalvo_<stored name>" and its file "<stored name>.sketch" for a cloud library name;
    // empty when the name cannot be stored.
    static QString libraryFolder(const QString& name);
    static QString libraryFilePath(const QString& name);

    // The host's library entries; its application libraries when the list cannot be read.
    static QList<MSAssetLibrary*> getLocalAllLibraries();
    // One record per host library, in the host's order.
    static QList<YLLocalLibraryInfo> getLocalAllLibraryInfos();
    // Switches the downloaded library of that name, adding its file to the host's list when the list
    // does not hold it. False when the host refuses the file or no entry can be switched.
    static bool changeLibraryEnable(const QString& name, bool enable);
    // Opens the file as a shown document; the callback receives the error text, empty on success.
    static void openDocumentByPath(const QString& path, std::function<void(const QString& error)> callback);
    // Switches off and removes from the host's list the first library listed under the stored name of
    // that cloud name that has a file, and deletes the plug-in's own folder of that name. Nothing at all
    // when the host lists none.
    static void deleteLibraryFile(const QString& name);

    // The next version: "1.0.0" for none; else the middle number raised by one ("2.9.3" gives
    // "2.10.3"). Missing parts count as 0; parts after the third are dropped.
    static QString addLibraryVersion(const std::optional<QString>& version);

    // "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'" read in local time (the Z is a plain letter); invalid otherwise.
    static QDateTime dateByISOString(const QString& text);
    // With the format, or "yyyy-MM-dd HH:mm:ss" when none is given.
    static QDateTime dateFromString(const QString& text, const std::optional<QString>& format);
    static QString stringFromDate(const QDateTime& date, const std::optional<QString>& format);
    // The host's text of a date: "2024-01-05 10:11:12 +0000".
    static QString hostDateText(const QDateTime& date);
    // "Internal", "LocalUser", "RemoteUser", "RemoteTeam", "RemoteThirdParty", else the number.
    static QString libraryTypeName(int libraryType);
};
