// The stand-in's folder store: what it keeps comes back after a restart, a person finds each object
// under its key, and no key writes outside the folder.
#include "YLStandinStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

YLStandinStoredObject object(const QByteArray& data, const QString& type = u"image/png"_s)
{
    return {data, type, QDateTime(QDate(2026, 12, 18), QTime(6, 30, 1, 250), Qt::UTC)};
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(YLStandinStoreTest, KeepsObjectsFilesAndStateAcrossARestart)
{
    QTemporaryDir folder;
    YLStandinState state;
    state.data = QJsonObject{{u"designPages"_s, QJsonArray{QJsonObject{{u"_id"_s, u"p1"_s}, {u"name"_s, u"Home"_s}}}},
                             {u"users"_s, QJsonArray{u"ana"_s}}};
    state.buckets[u"yalvo-standin"_s].insert(u"design/abc/image.png"_s, object("png bytes"));
    state.buckets[u"yalvo-standin"_s].insert(u"design/abc/data.json"_s, object("{}", u"application/json"_s));
    state.files.insert(u"source/Home.sketch"_s, object("zip", u"application/zip"_s));
    state.credentials.insert(u"key-1"_s, {u"key-1"_s, u"secret"_s, u"token"_s, u"ana"_s});
    state.issuedCredentials = 3;

    ASSERT_EQ(YLStandinStore::save(state, folder.path()), QString());

    // A person opens the images and design data where the keys say.
    EXPECT_EQ(readAll(folder.filePath(u"objects/yalvo-standin/design/abc/image.png"_s)), "png bytes");
    EXPECT_EQ(readAll(folder.filePath(u"files/source/Home.sketch"_s)), "zip");
    const QJsonObject published = QJsonDocument::fromJson(readAll(folder.filePath(u"published.json"_s))).object();
    EXPECT_EQ(published.value(u"pages"_s).toArray().at(0)[u"name"_s].toString(), u"Home"_s);
    EXPECT_EQ(published.value(u"objects"_s).toArray().size(), 3);
    // Issued credentials and their secrets never reach the disk.
    for (const QString& file : filesUnder(folder.path()))
        EXPECT_FALSE(readAll(folder.filePath(file)).contains("secret")) << file.toStdString();

    // A restarted service reads it all back, in place of its seed.
    YLStandinState restarted;
    restarted.data = QJsonObject{{u"seed"_s, true}};
    ASSERT_EQ(YLStandinStore::load(folder.path(), restarted), QString());
    EXPECT_EQ(restarted.data, state.data);
    EXPECT_EQ(restarted.issuedCredentials, 3);
    EXPECT_TRUE(restarted.credentials.isEmpty());
    ASSERT_EQ(restarted.buckets.value(u"yalvo-standin"_s).size(), 2);
    const YLStandinStoredObject image = restarted.buckets[u"yalvo-standin"_s].value(u"design/abc/image.png"_s);
    EXPECT_EQ(image.data, "png bytes");
    EXPECT_EQ(image.contentType, u"image/png"_s);
    EXPECT_EQ(image.lastModified, object({}).lastModified);
    EXPECT_EQ(restarted.files.value(u"source/Home.sketch"_s).data, "zip");

    // Saving again replaces what was kept: a deleted object does not come back.
    restarted.buckets[u"yalvo-standin"_s].remove(u"design/abc/data.json"_s);
    ASSERT_EQ(YLStandinStore::save(restarted, folder.path()), QString());
    YLStandinState again;
    ASSERT_EQ(YLStandinStore::load(folder.path(), again), QString());
    EXPECT_EQ(again.buckets.value(u"yalvo-standin"_s).keys(), QStringList{u"design/abc/image.png"_s});
}

TEST(YLStandinStoreTest, AFolderWithoutAStateLeavesTheSeed)
{
    QTemporaryDir folder;
    YLStandinState state;
    state.data = QJsonObject{{u"seed"_s, true}};
    EXPECT_EQ(YLStandinStore::load(folder.path(), state), QString());
    EXPECT_EQ(state.data, QJsonObject({{u"seed"_s, true}}));

    QFile broken(folder.filePath(u"state.json"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("[not an object");
    broken.close();
    EXPECT_NE(YLStandinStore::load(folder.path(), state), QString());
    EXPECT_EQ(state.data, QJsonObject({{u"seed"_s, true}}));
}

// Keys come from clients: each stays a file inside the folder, and each comes back under its own key.
TEST(YLStandinStoreTest, KeysThatLookLikePathsStayInsideTheFolder)
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(u"store"_s);
    const QStringList keys{u"../escape.png"_s,
                           u"../../etc/x"_s,
                           u"/absolute"_s,
                           u"a//b"_s,
                           u"./dot"_s,
                           u"..."_s,
                           u"%2E%2E/x"_s,
                           u"%"_s,
                           u"sp ace/ü.png"_s,
                           u"back\\slash/..\\x"_s,
                           u"."_s,
                           u".."_s};
    YLStandinState state;
    for (const QString& key : keys)
        state.buckets[u"../bucket"_s].insert(key, object(key.toUtf8()));

    ASSERT_EQ(YLStandinStore::save(state, folder), QString());
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"store"_s});
    // Each key has one file: its own path, or its hashed one where another key's folder took that
    // ("." beside "./dot").
    const QStringList written = filesUnder(folder);
    const QString bucket = u"objects/"_s + YLStandinStore::relativePath(u"../bucket"_s) + u'/';
    for (const QString& key : keys)
        EXPECT_EQ(written.count(bucket + YLStandinStore::relativePath(key)) +
                      written.count(bucket + YLStandinStore::hashedPath(key)),
                  1)
            << key.toStdString();
    EXPECT_EQ(written.filter(u"objects/"_s).size(), keys.size());

    YLStandinState loaded;
    ASSERT_EQ(YLStandinStore::load(folder, loaded), QString());
    for (const QString& key : keys)
        EXPECT_EQ(loaded.buckets[u"../bucket"_s].value(key).data, key.toUtf8()) << key.toStdString();
}

} // namespace
