#pragma once

// Internal to the host library: the parsed JSON of one document. Public headers never include this.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include "model/YLHostReadOptions.h"
#include "model/YLHostZipArchive_p.h"

#include <rapidjson/document.h>

#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

class MSDocumentData;

using YLHostJson = rapidjson::Value;
using YLHostJsonDocument = rapidjson::Document;
using YLHostJsonAllocator = rapidjson::MemoryPoolAllocator<>;

// Every JSON entry of the archive, parsed once, plus what is needed to copy the other entries on save.
// Values are never freed one by one (pool allocators), so a value may move between the documents below.
struct YLHostDocumentStorage
{
    struct Page
    {
        QString entryName; // "pages/<id>.json" as found in the archive
        std::unique_ptr<YLHostJsonDocument> json;
        QByteArray text; // the parsed text: strings of the JSON point into it
    };

    YLHostJsonDocument document;
    YLHostJsonDocument meta;
    YLHostJsonDocument user;
    bool hasUser = false;
    std::vector<QByteArray> texts; // texts of document.json, meta.json and user.json (strings point into them)
    std::vector<Page> pages;

    // Edits allocate here (main thread only). Every edit passes through, so the count of calls tells
    // whether the model changed since a moment (the document's unsaved-changes test). Values built on
    // another thread, outside the document, come from that thread's own pool instead (see
    // YLHostThreadEdits); they enter the document through an edit on the main thread.
    YLHostJsonAllocator& allocator()
    {
        if (t_threadPool && t_threadPoolOwner == this)
            return *t_threadPool;
        ++editCount;
        return document.GetAllocator();
    }
    quint64 editCount = 0;

    // The calling thread's own pool, kept as long as the storage: pools never free single values.
    YLHostJsonAllocator& threadPool()
    {
        QMutexLocker lock(&threadPoolMutex);
        std::unique_ptr<YLHostJsonAllocator>& pool = threadPools[std::this_thread::get_id()];
        if (!pool)
            pool = std::make_unique<YLHostJsonAllocator>();
        return *pool;
    }
    QMutex threadPoolMutex;
    std::unordered_map<std::thread::id, std::unique_ptr<YLHostJsonAllocator>> threadPools;
    static inline thread_local YLHostJsonAllocator* t_threadPool = nullptr;
    static inline thread_local const YLHostDocumentStorage* t_threadPoolOwner = nullptr;

    // Where the other entries (images, previews, fonts, ...) come from when saving.
    QString sourcePath;
    QByteArray sourceBytes; // set when the document was read from memory
    QStringList otherEntries;
    YLHostReadOptions readOptions;
    // The source archive, open and indexed once for the document's life (after sourceBytes: it may
    // read from them). Used under entryMutex: the archive handle is not thread-safe.
    std::unique_ptr<YLHostZipArchive> archive;

    // A snapshot reads its image entries from the storage it was taken from (which has the archive).
    std::shared_ptr<YLHostDocumentStorage> entrySource;

    MSDocumentData* documentData = nullptr; // back-link, cleared when the document data goes away
    bool canvasFrames = false;              // read by a host with canvas frames (artboards are groups)

    // Styles as a host with canvas frames presents an artboard read from an older file: its background
    // colour as the bottom fill. Built once per artboard, outside the document (never saved).
    QMutex presentedMutex;
    std::unordered_map<const void*, YLHostJson*> presentedStyles; // under presentedMutex
    YLHostJsonAllocator presentedPool;                            // under presentedMutex

    QMutex entryMutex;                       // reading other entries from the source archive
    QHash<QString, QByteArray> entryDigests; // under entryMutex
};

// While alive, edits of the storage made on this thread allocate from the thread's own pool: for
// values built away from the main thread that are not (yet) part of the document.
class YLHostThreadEdits
{
public:
    explicit YLHostThreadEdits(YLHostDocumentStorage& storage)
        : m_pool(YLHostDocumentStorage::t_threadPool), m_owner(YLHostDocumentStorage::t_threadPoolOwner)
    {
        YLHostDocumentStorage::t_threadPool = &storage.threadPool();
        YLHostDocumentStorage::t_threadPoolOwner = &storage;
    }
    ~YLHostThreadEdits()
    {
        YLHostDocumentStorage::t_threadPool = m_pool;
        YLHostDocumentStorage::t_threadPoolOwner = m_owner;
    }
    YLHostThreadEdits(const YLHostThreadEdits&) = delete;
    YLHostThreadEdits& operator=(const YLHostThreadEdits&) = delete;

private:
    YLHostJsonAllocator* m_pool;
    const YLHostDocumentStorage* m_owner;
};

// Reads a JSON value without throwing; absent or mistyped values give the fallback.
namespace YLHostJsonRead {
const YLHostJson* member(const YLHostJson* object, const char* key);
QString string(const YLHostJson* object, const char* key, const QString& fallback = {});
double number(const YLHostJson* object, const char* key, double fallback = 0);
qint64 integer(const YLHostJson* object, const char* key, qint64 fallback = 0);
bool boolean(const YLHostJson* object, const char* key, bool fallback = false);
QString toString(const YLHostJson* value);
} // namespace YLHostJsonRead

// Writes a JSON value in place, adding the key when it is missing.
namespace YLHostJsonWrite {
void set(YLHostJson* object, const char* key, YLHostJson&& value, YLHostJsonAllocator& allocator);
void setString(YLHostJson* object, const char* key, const QString& text, YLHostJsonAllocator& allocator);
void setNumber(YLHostJson* object, const char* key, double value, YLHostJsonAllocator& allocator);
void setBool(YLHostJson* object, const char* key, bool value, YLHostJsonAllocator& allocator);
// A deep copy whose strings are all copied too: a value may leave the storage whose texts it points into.
YLHostJson deepCopy(const YLHostJson& source, YLHostJsonAllocator& allocator);
} // namespace YLHostJsonWrite
