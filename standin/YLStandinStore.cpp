#include "YLStandinStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// Creates the parent folders and writes through a temporary file, so a failed write leaves an
// earlier file of that name as it was.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return u"cannot create the folder of %1"_s.arg(path);
    QSaveFile file(path);
    // commit() is reached only after a complete write, and it alone puts the new file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return u"cannot write %1: %2"_s.arg(path, file.errorString());
    return {};
}

QString readFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"cannot read %1: %2"_s.arg(path, file.errorString());
    bytes = file.readAll();
    return {};
}

// Makes an index entry. A null bucket marks a file of the service's own store, whose entry has no
// bucket field.
QJsonObject describe(const QString& bucket, const QString& key, const YLStandinStoredObject& object)
{
    QJsonObject entry{{u"key"_s, key},
                      {u"contentType"_s, object.contentType},
                      {u"lastModified"_s, object.lastModified.toString(Qt::ISODateWithMs)}};
    if (!bucket.isNull())
        entry[u"bucket"_s] = bucket;
    return entry;
}

// The reverse of describe(), with the bytes read separately; a missing time gives an invalid date,
// not an error.
YLStandinStoredObject stored(const QJsonObject& entry, QByteArray data)
{
    return {std::move(data), entry.value(u"contentType"_s).toString(),
            QDateTime::fromString(entry.value(u"lastModified"_s).toString(), Qt::ISODateWithMs)};
}

} // namespace

// The fallback place for a key whose own path cannot be written. Its length is fixed whatever the
// key, and it follows from the key alone, so load() finds it without a note in the index.
QString YLStandinStore::hashedPath(const QString& key)
{
    // "%by-key" is no encoded segment, so it never meets a key's own path.
    return u"%by-key/"_s +
           QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Builds a summary for readers outside the program: it gives sizes instead of contents, and load()
// does not read it. Apps without groups are left out, and files of the service's own store appear
// with an empty bucket name.
QJsonObject YLStandinStore::published(const YLStandinState& state)
{
    QJsonObject groups;
    for (const QJsonValue& app : state.data.value(u"apps"_s).toArray())
        if (!app.toObject().value(u"groups"_s).toArray().isEmpty())
            groups[app.toObject().value(u"_id"_s).toString()] = app.toObject().value(u"groups"_s);
    QJsonArray objects;
    for (auto bucket = state.buckets.cbegin(); bucket != state.buckets.cend(); ++bucket)
        for (auto object = bucket->cbegin(); object != bucket->cend(); ++object)
            objects.append(QJsonObject{
                {u"bucket"_s, bucket.key()}, {u"key"_s, object.key()}, {u"size"_s, qint64(object->data.size())}});
    for (auto file = state.files.cbegin(); file != state.files.cend(); ++file)
        objects.append(
            QJsonObject{{u"bucket"_s, QString()}, {u"key"_s, file.key()}, {u"size"_s, qint64(file->data.size())}});
    return {{u"pages"_s, state.data.value(u"designPages"_s)},
            {u"groups"_s, groups},
            {u"sourceFiles"_s, state.data.value(u"designSourceFiles"_s)},
            {u"objects"_s, objects}};
}

// Turns a key into a path that stays below its folder and is unique to the key: "a//../b c"
// becomes "a/%/%2E%2E/b%20c". An empty key gives "%".
QString YLStandinStore::relativePath(const QString& key)
{
    QStringList segments;
    for (const QString& segment : key.split(u'/')) {
        // Percent-encoding never yields a bare "%" nor "%2E" for a dot, so these spellings stay unique.
        if (segment.isEmpty())
            segments.append(u"%"_s);
        else if (segment == u"."_s)
            segments.append(u"%2E"_s);
        else if (segment == u".."_s)
            segments.append(u"%2E%2E"_s);
        else
            segments.append(QString::fromLatin1(QUrl::toPercentEncoding(segment, "@+=,")));
    }
    return segments.join(u'/');
}

// A folder without state.json counts as nothing saved yet: it returns no error and leaves the
// state alone.
QString YLStandinStore::load(const QString& folder, YLStandinState& state)
{
    const QDir dir(folder);
    if (!dir.exists(u"state.json"_s))
        return {};
    QByteArray bytes;
    if (QString error = readFile(dir.filePath(u"state.json"_s), bytes); !error.isEmpty())
        return error;
    QJsonParseError parseError;
    const QJsonDocument data = QJsonDocument::fromJson(bytes, &parseError);
    if (!data.isObject())
        return u"%1 is not a JSON object: %2"_s.arg(dir.filePath(u"state.json"_s), parseError.errorString());
    if (QString error = readFile(dir.filePath(u"index.json"_s), bytes); !error.isEmpty())
        return error;
    const QJsonObject index = QJsonDocument::fromJson(bytes).object();

    // Everything is collected here first, so an error halfway leaves the caller's state unchanged.
    YLStandinState loaded;
    loaded.data = data.object();
    loaded.issuedCredentials = index.value(u"issuedCredentials"_s).toInt();
    for (const QJsonValue& value : index.value(u"objects"_s).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString bucket = entry.value(u"bucket"_s).toString();
        const QString key = entry.value(u"key"_s).toString();
        const QString folderOfBucket = dir.filePath(u"objects/"_s + relativePath(bucket));
        // The key's own path is tried first and the hashed one only if no regular file is there; a
        // folder of that name does not count.
        const QString path = folderOfBucket + u'/' + relativePath(key);
        if (QString error = readFile(QFileInfo(path).isFile() ? path : folderOfBucket + u'/' + hashedPath(key), bytes);
            !error.isEmpty())
            return error;
        loaded.buckets[bucket].insert(key, stored(entry, bytes));
    }
    for (const QJsonValue& value : index.value(u"files"_s).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString key = entry.value(u"key"_s).toString();
        const QString path = dir.filePath(u"files/"_s + relativePath(key));
        if (QString error =
                readFile(QFileInfo(path).isFile() ? path : dir.filePath(u"files/"_s + hashedPath(key)), bytes);
            !error.isEmpty())
            return error;
        loaded.files.insert(key, stored(entry, bytes));
    }
    state = std::move(loaded);
    return {};
}

// Clears the old contents first, because load() prefers a key's own path and a leftover file there
// would hide the hashed one. After that it carries on past errors, saves what it can and returns
// all the messages joined.
QString YLStandinStore::save(const YLStandinState& state, const QString& folder)
{
    QDir dir(folder);
    if (!dir.mkpath(u"."_s))
        return u"cannot create %1"_s.arg(folder);
    // Only the folders this store writes are cleared; anything else a person put there stays.
    for (const QString& kept : {u"objects"_s, u"files"_s})
        if (dir.exists(kept) && !QDir(dir.filePath(kept)).removeRecursively())
            return u"cannot clear %1"_s.arg(dir.filePath(kept));

    QStringList errors;
    QJsonArray objects;
    for (auto bucket = state.buckets.cbegin(); bucket != state.buckets.cend(); ++bucket)
        for (auto object = bucket->cbegin(); object != bucket->cend(); ++object) {
            const QString folderOfBucket = dir.filePath(u"objects/"_s + relativePath(bucket.key()));
            // The keys "a" and "a/b" cannot both have their own path, as "a" would be a file and a
            // folder at once. Keys come in sorted order, so "a" gets its path and "a/b" goes to
            // the hashed one.
            QString error = writeFile(folderOfBucket + u'/' + relativePath(object.key()), object->data);
            if (!error.isEmpty())
                error = writeFile(folderOfBucket + u'/' + hashedPath(object.key()), object->data);
            // Only what was written enters the index, since load() gives up on an entry whose file
            // it cannot read.
            if (!error.isEmpty())
                errors.append(error);
            else
                objects.append(describe(bucket.key(), object.key(), *object));
        }
    QJsonArray files;
    for (auto file = state.files.cbegin(); file != state.files.cend(); ++file) {
        QString error = writeFile(dir.filePath(u"files/"_s + relativePath(file.key())), file->data);
        if (!error.isEmpty())
            error = writeFile(dir.filePath(u"files/"_s + hashedPath(file.key())), file->data);
        if (!error.isEmpty())
            errors.append(error);
        else
            files.append(describe(QString(), file.key(), *file));
    }
    const QJsonObject index{
        {u"objects"_s, objects}, {u"files"_s, files}, {u"issuedCredentials"_s, state.issuedCredentials}};
    // The index goes before state.json, whose presence tells load() that there is something to
    // read. A first save cut short between the two is therefore taken as no save.
    for (const auto& [name, json] : {std::pair{u"index.json"_s, index}, std::pair{u"state.json"_s, state.data},
                                     std::pair{u"published.json"_s, published(state)}})
        if (QString error = writeFile(dir.filePath(name), QJsonDocument(json).toJson()); !error.isEmpty())
            errors.append(error);
    return errors.join(u"; "_s);
}
