#pragma once

// Internal to the host library: the parsed JSON of one document. Public headers never include this.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <rapidjson/document.h>

#include <memory>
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
    // whether the model changed since a moment (the document's unsaved-changes test).
    YLHostJsonAllocator& allocator()
    {
        ++editCount;
        return document.GetAllocator();
    }
    quint64 editCount = 0;

    // Where the other entries (images, previews, fonts, ...) come from when saving.
    QString sourcePath;
    QByteArray sourceBytes; // set when the document was read from memory
    QStringList otherEntries;

    MSDocumentData* documentData = nullptr; // back-link, cleared when the document data goes away
    bool canvasFrames = false;              // read by a host with canvas frames (artboards are groups)

    QMutex entryMutex; // reading other entries from the source archive
    QHash<QString, QByteArray> entryDigests; // under entryMutex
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
} // namespace YLHostJsonWrite
