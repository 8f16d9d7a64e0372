/*
 * Opens a zipped document from a path or from bytes and builds the model over its parsed JSON.
 * Both entry points check the first bytes, open the archive and hand it to read(), which parses
 * meta.json, document.json and user.json in turn, then the pages on several threads, and finally
 * wraps pages and library masters as layers on the calling thread. One storage object, shared with
 * the model, ends up owning the JSON, the text it points into and the archive. Failures return
 * null with the error filled in; lesser troubles become warnings on the document.
 */
#include "model/YLHostSketchReader_p.h"

#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostDocumentStorage_p.h"
#include "model/YLHostLayerFactory_p.h"
#include "model/YLHostSafeName.h"
#include "model/YLHostUtf8_p.h"
#include "model/YLHostVersion.h"
#include "model/YLHostZipArchive_p.h"

#include <QFile>
#include <QSet>
#include <QThread>

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

namespace {

constexpr char kSQLiteMagic[] = "SQLite format 3";

bool fail(YLHostReadError* error, YLHostReadError::Code code, const QString& message)
{
    if (error)
        *error = {code, message};
    return false;
}

// Documents before host 43 are SQLite databases.
bool refuseNonZip(const QByteArray& head, YLHostReadError* error)
{
    // sizeof counts the terminating NUL, which belongs to the 16-byte header of an SQLite file, so
    // the comparison covers all 16 bytes.
    if (head.startsWith(QByteArray(kSQLiteMagic, int(sizeof(kSQLiteMagic))))) {
        return fail(error, YLHostReadError::Code::SQLiteDocument,
                    QStringLiteral(
                        "This document was saved by a host older than 43 (an SQLite database), which is not supported. "
                        "Open and save it in a host from 43 to 50 first."));
    }
    // Every zip archive starts with a "PK" record; anything else is not a document.
    if (!head.startsWith("PK"))
        return fail(error, YLHostReadError::Code::NotADocument,
                    QStringLiteral("The file is not a Sketch document (not a zip archive)."));
    return true;
}

// Forwards the parser's events to the document, refusing nesting deeper than a limit, so that every
// later walk of the values runs on bounded depth.
class DepthLimitedHandler
{
public:
    DepthLimitedHandler(YLHostJsonDocument& document, int maxDepth) : m_document(document), m_maxDepth(maxDepth) {}
    bool tooDeep() const { return m_tooDeep; }

    bool Null() { return m_document.Null(); }
    bool Bool(bool value) { return m_document.Bool(value); }
    bool Int(int value) { return m_document.Int(value); }
    bool Uint(unsigned value) { return m_document.Uint(value); }
    bool Int64(int64_t value) { return m_document.Int64(value); }
    bool Uint64(uint64_t value) { return m_document.Uint64(value); }
    bool Double(double value) { return m_document.Double(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy)
    {
        return m_document.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return m_document.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return m_document.Key(text, length, copy); }
    bool StartObject() { return enter() && m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType members)
    {
        --m_depth;
        return m_document.EndObject(members);
    }
    bool StartArray() { return enter() && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements)
    {
        --m_depth;
        return m_document.EndArray(elements);
    }

private:
    bool enter()
    {
        // Counts open containers, not containers in total, since EndObject and EndArray step back
        // down. With a limit of 2, {"a":[{}]} is refused at the inner object, the third level,
        // while {"a":[],"b":[]} passes. Returning false makes the parser stop at once.
        if (++m_depth <= m_maxDepth)
            return true;
        m_tooDeep = true;
        return false;
    }

    YLHostJsonDocument& m_document;
    int m_maxDepth;
    int m_depth = 0;
    bool m_tooDeep = false;
};

QString pageEntryName(const QString& reference)
{
    // "pages/A" and "pages/A.json" give the same entry name, so the duplicate check on page
    // references catches a mix of both spellings.
    return reference.endsWith(QLatin1String(".json")) ? reference : reference + QLatin1String(".json");
}

// A large JSON entry that does not begin with an object is refused from its first bytes, before it is
// inflated whole: inflating a page of zeros under the cap alone takes about a second.
bool beginsWithObject(YLHostZipArchive& archive, const YLHostZipArchive::Entry& entry, YLHostReadError* error)
{
    // Entries under 1 MiB are cheap enough to inflate whole, so they skip this peek and are judged
    // by the parser.
    constexpr quint64 kCheckedFrom = quint64(1) << 20;
    if (entry.size < kCheckedFrom)
        return true;
    // This check refuses only on proof. An entry that is encrypted or cannot be opened here is let
    // through, and the full read that follows decides about it.
    if (entry.encrypted)
        return true;
    // Only the first bytes are inflated.
    zip_file_t* file = zip_fopen_index(archive.handle(), entry.index, 0);
    if (!file)
        return true;
    char head[4096];
    const zip_int64_t count = zip_fread(file, head, sizeof head);
    zip_fclose(file);
    // zip_fread returns -1 on failure; clamping it to 0 gives an empty view, so the loop does not
    // run and the entry goes on to the full read.
    for (const char c : std::string_view(head, size_t(std::max<zip_int64_t>(count, 0)))) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        if (c == '{')
            return true;
        return fail(error, YLHostReadError::Code::MalformedJson,
                    QStringLiteral("\"%1\" is not valid JSON (it does not begin with an object).").arg(entry.name));
    }
    // Unreadable or blank so far: reading it whole decides.
    return true;
}

} // namespace

namespace {

template <unsigned kFlags, typename Stream>
bool parseWithDepthLimit(Stream& stream, YLHostJsonDocument* document, const QString& entryName, int maxDepth,
                         YLHostReadError* error)
{
    // Populate runs the generator, which sends parser events through the depth counter into the
    // document's value stack, and takes the finished root from there only if the generator returns
    // true. The result and the depth flag are kept outside the lambda because the handler and the
    // reader are gone by the time the error is worded.
    rapidjson::ParseResult result;
    bool tooDeep = false;
    auto generate = [&](YLHostJsonDocument& into) {
        DepthLimitedHandler handler(into, maxDepth);
        rapidjson::Reader reader;
        result = reader.Parse<kFlags>(stream, handler);
        tooDeep = handler.tooDeep();
        return bool(result);
    };
    document->Populate(generate);
    // Tested before the parse result: a handler that returns false also ends the parse with a
    // general termination error, which would hide the real reason.
    if (tooDeep)
        return fail(error, YLHostReadError::Code::MalformedJson,
                    QStringLiteral("\"%1\" is nested too deeply.").arg(entryName));
    if (!result) {
        return fail(error, YLHostReadError::Code::MalformedJson,
                    QStringLiteral("\"%1\" is not valid JSON (%2 at byte %3).")
                        .arg(entryName, QString::fromLatin1(rapidjson::GetParseError_En(result.Code())))
                        .arg(result.Offset()));
    }
    if (!document->IsObject())
        return fail(error, YLHostReadError::Code::MalformedJson,
                    QStringLiteral("\"%1\" does not hold a JSON object.").arg(entryName));
    return true;
}

// Full precision keeps doubles exact to the nearest value. The iterative parser keeps its state on
// the heap instead of recursing, so nesting in the text does not use up the thread's stack while
// parsing.
constexpr unsigned kParseFlags = rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag;

} // namespace

bool YLHostSketchReader::parseJson(const QByteArray& text, void* target, const QString& entryName, int maxDepth,
                                   YLHostReadError* error)
{
    // The text is const here, so it is copied only when it holds a lone surrogate escape. The
    // second call gets the mended copy, no longer finds one and parses it, so the recursion is one
    // level deep.
    if (YLHostUtf8::hasLoneSurrogateEscape(text.constData(), text.size())) {
        QByteArray mended = text;
        YLHostUtf8::replaceLoneSurrogateEscapes(mended.data(), mended.size());
        return parseJson(mended, target, entryName, maxDepth, error);
    }
    // This stream is bounded by the given length and steps over a UTF-8 byte order mark. Parsing
    // is not in situ, so the document copies its strings and the text, including a mended
    // temporary, may go away afterwards.
    rapidjson::MemoryStream memory(text.constData(), size_t(text.size()));
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
    return parseWithDepthLimit<kParseFlags>(stream, static_cast<YLHostJsonDocument*>(target), entryName, maxDepth,
                                            error);
}

bool YLHostSketchReader::parseJsonInPlace(QByteArray& text, void* target, const QString& entryName, int maxDepth,
                                          YLHostReadError* error)
{
    // Half of a pair (say, half an emoji) is read as U+FFFD instead of refusing the whole document.
    YLHostUtf8::replaceLoneSurrogateEscapes(text.data(), text.size());
    // In situ parsing decodes strings inside the buffer and lets the JSON values point into it.
    // The caller must therefore keep this text alive and unmodified as long as the document is
    // used. The stream finds its end at the NUL that QByteArray keeps after its data.
    rapidjson::InsituStringStream stream(text.data());
    return parseWithDepthLimit<kParseFlags | rapidjson::kParseInsituFlag>(
        stream, static_cast<YLHostJsonDocument*>(target), entryName, maxDepth, error);
}

std::unique_ptr<MSDocumentData> YLHostSketchReader::readFile(const QString& path, const YLHostReadOptions& options,
                                                             YLHostReadError* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, YLHostReadError::Code::CannotOpen,
             QStringLiteral("The file \"%1\" cannot be opened: %2").arg(path, file.errorString()));
        return nullptr;
    }
    // A peek at 32 bytes is enough for both signatures and gives an old or foreign file its own
    // message before the zip library sees it.
    if (!refuseNonZip(file.read(32), error))
        return nullptr;
    file.close();
    auto archive = std::make_unique<YLHostZipArchive>();
    if (!archive->openFile(path, options, error))
        return nullptr;
    auto storage = std::make_shared<YLHostDocumentStorage>();
    storage->sourcePath = path;
    return read(std::move(archive), storage, options, error);
}

std::unique_ptr<MSDocumentData> YLHostSketchReader::readBytes(const QByteArray& bytes, const YLHostReadOptions& options,
                                                              YLHostReadError* error)
{
    if (!refuseNonZip(bytes.left(32), error))
        return nullptr;
    auto storage = std::make_shared<YLHostDocumentStorage>();
    // The storage takes the bytes before the archive is opened on them, and read() later moves the
    // archive into the same storage, so the archive and its source share one lifetime.
    storage->sourceBytes = bytes;
    auto archive = std::make_unique<YLHostZipArchive>();
    if (!archive->openBytes(storage->sourceBytes, options, error))
        return nullptr;
    return read(std::move(archive), storage, options, error);
}

std::unique_ptr<MSDocumentData> YLHostSketchReader::read(std::unique_ptr<YLHostZipArchive> opened,
                                                         const std::shared_ptr<YLHostDocumentStorage>& storage,
                                                         const YLHostReadOptions& options, YLHostReadError* error)
{
    // Refers to the archive object itself, not to the pointer, so it and the entry pointers taken
    // from it stay good until the last step hands ownership to the storage. On an early return the
    // archive is closed with the local pointer.
    YLHostZipArchive& archive = *opened;
    QStringList warnings;
    // Names already accounted for. Whatever is not in here at the end is carried along as an other
    // entry or reported as left out.
    QSet<QString> consumed;

    auto readJsonEntry = [&](const YLHostZipArchive::Entry& entry, YLHostJsonDocument& into) {
        // The declared size is checked before any inflating, so an oversized entry costs no
        // memory.
        if (entry.size > quint64(options.maxEntrySize))
            return fail(error, YLHostReadError::Code::TooLarge,
                        QStringLiteral("The entry \"%1\" is larger than allowed.").arg(entry.name));
        if (!beginsWithObject(archive, entry, error))
            return false;
        QByteArray text;
        if (!archive.read(entry, &text, error))
            return false;
        const bool parsed = parseJsonInPlace(text, &into, entry.name, options.maxJsonDepth, error);
        // The parsed values point into this text, so the storage keeps it. Moving a QByteArray
        // hands over its heap buffer without relocating the characters, and growth of the list
        // moves only the handles, so those pointers stay valid.
        storage->texts.push_back(std::move(text));
        return parsed;
    };

    // meta.json first: a document of a newer format is refused before anything else is parsed.
    if (const YLHostZipArchive::Entry* meta = archive.find(QStringLiteral("meta.json"))) {
        if (!readJsonEntry(*meta, storage->meta))
            return nullptr;
        consumed.insert(meta->name);
    } else {
        storage->meta.SetObject();
        warnings.append(QStringLiteral("The document has no meta.json; its format is unknown."));
    }
    // A missing version reads as 0 and passes the check below, as does a document without
    // meta.json, whose meta was just set to an empty object.
    const int format = int(YLHostJsonView::fromRaw(&storage->meta)["version"].toInteger(0));
    const YLHostVersion host = YLHostVersion::current();
    const int newest = YLHostVersion::newestReadableFormat(host);
    // A negative newest format switches the check off. With a newest format of 120, for example,
    // 120 opens and 121 is refused.
    if (newest >= 0 && format > newest) {
        fail(error, YLHostReadError::Code::NewerFormat,
             QStringLiteral(
                 "This document was saved by a newer version of the host (format %1, from %2). This host (%3) opens "
                 "documents up to format %4.")
                 .arg(format)
                 .arg(YLHostVersion::releaseForFormat(format), YLHostVersion::currentText())
                 .arg(newest));
        return nullptr;
    }

    const YLHostZipArchive::Entry* documentEntry = archive.find(QStringLiteral("document.json"));
    if (!documentEntry) {
        fail(error, YLHostReadError::Code::MissingEntry,
             QStringLiteral("The document is damaged: document.json is missing."));
        return nullptr;
    }
    if (!readJsonEntry(*documentEntry, storage->document))
        return nullptr;
    consumed.insert(documentEntry->name);

    if (const YLHostZipArchive::Entry* user = archive.find(QStringLiteral("user.json"))) {
        YLHostReadError userError;
        if (readJsonEntry(*user, storage->user)) {
            storage->hasUser = true;
            // Marked as consumed only on success. After a failure the name stays unclaimed, so the
            // last loop lists user.json among the other entries, which is how it is kept
            // unchanged.
            consumed.insert(user->name);
        } else {
            // Per-user view settings only: keep the entry as it is and go on.
            storage->user.SetObject();
            warnings.append(QStringLiteral("user.json cannot be read and is kept unchanged: %1")
                                .arg(error ? error->message : QString()));
            // readJsonEntry wrote its failure into the caller's error. It has to be cleared once
            // quoted in the warning, or a successful read would return a document together with an
            // error.
            if (error)
                *error = {};
        }
    }

    // Page references, in document order.
    struct PendingPage
    {
        const YLHostZipArchive::Entry* entry = nullptr;
        QString savedName;
        QByteArray stored;
        QByteArray text;
        std::unique_ptr<YLHostJsonDocument> json;
        YLHostReadError error;
    };
    std::vector<PendingPage> pending;
    // The constness is cast away because a reference may be rewritten below when its page gets a
    // new name.
    auto* references = const_cast<YLHostJson*>(YLHostJsonRead::member(&storage->document, "pages"));
    if (references && references->IsArray()) {
        QSet<QString> seen;
        for (YLHostJson& reference : references->GetArray()) {
            const QString ref = YLHostJsonRead::string(&reference, "_ref");
            if (ref.isEmpty()) {
                warnings.append(QStringLiteral("A page reference without a file was skipped."));
                continue;
            }
            const QString entryName = pageEntryName(ref);
            const YLHostZipArchive::Entry* entry = archive.find(entryName);
            if (!entry) {
                fail(error, YLHostReadError::Code::MissingEntry,
                     QStringLiteral("The document is damaged: the page file \"%1\" is missing.").arg(entryName));
                return nullptr;
            }
            if (seen.contains(entryName)) {
                warnings.append(
                    QStringLiteral("The page file \"%1\" is listed twice; it is read once.").arg(entryName));
                continue;
            }
            seen.insert(entryName);
            // Entered under the archive's own name and before any renaming, so the last loop does
            // not report a renamed page as left out.
            consumed.insert(entryName);
            if (entry->size > quint64(options.maxEntrySize)) {
                fail(error, YLHostReadError::Code::TooLarge,
                     QStringLiteral("The entry \"%1\" is larger than allowed.").arg(entryName));
                return nullptr;
            }
            PendingPage page;
            page.entry = entry;
            page.savedName = entryName;
            // For the reference "../x" the entry is "../x.json". Its last section "x" is kept, the
            // reference becomes "pages/x" and the saved name "pages/x.json". A reference ending in
            // "/" or ".." leaves no usable name and gets a generated id. Reading still goes
            // through the original entry; only the saved name and the reference change.
            if (!YLHostSafeName::isSafeEntryPath(entryName) || !entryName.startsWith(QLatin1String("pages/"))) {
                // The page is saved under a safe name built from its reference, and the reference follows.
                const QString safe =
                    YLHostSafeName::fileName(ref.section(u'/', -1)).value_or(MSDocumentData::generateObjectID());
                const QString renamed =
                    QStringLiteral("pages/%1").arg(safe.endsWith(QLatin1String(".json")) ? safe.chopped(5) : safe);
                page.savedName = pageEntryName(renamed);
                YLHostJsonWrite::setString(&reference, "_ref", renamed, storage->allocator());
                warnings.append(QStringLiteral("The page file \"%1\" has an unsafe name; it is saved as \"%2\".")
                                    .arg(entryName, page.savedName));
            }
            // The archive is touched only here, on the calling thread, because a libzip handle
            // must not be used by several threads at once. Workers later inflate from these stored
            // bytes alone.
            if (!beginsWithObject(archive, *entry, error) || !archive.readStored(*entry, &page.stored, error))
                return nullptr;
            page.json = std::make_unique<YLHostJsonDocument>();
            pending.push_back(std::move(page));
        }
    }

    // Pages are inflated and parsed in parallel; each has its own allocator. Workers share a budget of
    // text being inflated and parsed, and the first page refused stops the others.
    const int threadCount = std::max(
        1, std::min<int>(int(pending.size()), options.threads > 0 ? options.threads : QThread::idealThreadCount()));
    std::atomic<size_t> next{0};
    std::atomic<bool> refused{false};
    std::mutex budgetMutex;
    std::condition_variable budgetFreed;
    quint64 inflating = 0;
    const quint64 budget = quint64(std::max<qint64>(0, options.maxInflatingPageBytes));
    auto worker = [&]() {
        // The atomic counter hands each index to exactly one worker, so a page's fields need no
        // lock. The vector must not grow while workers run, since they hold references into it.
        for (size_t i = next++; i < pending.size() && !refused; i = next++) {
            PendingPage& page = pending[i];
            const quint64 size = page.entry->size;
            {
                std::unique_lock lock(budgetMutex);
                // With a budget of 256 MiB and 200 in use, a page of 100 waits until enough is
                // freed. The test for zero lets a page larger than the whole budget run alone
                // instead of waiting forever. A refusal ends the wait too.
                budgetFreed.wait(lock, [&] { return refused || inflating == 0 || inflating + size <= budget; });
                if (refused)
                    return;
                inflating += size;
            }
            if (YLHostZipArchive::inflate(*page.entry, page.stored, &page.text, &page.error)) {
                // The compressed bytes are dropped before parsing, so a page does not hold them
                // beside its text and its JSON.
                page.stored = QByteArray();
                parseJsonInPlace(page.text, page.json.get(), page.entry->name, options.maxJsonDepth, &page.error);
            }
            if (page.error.code != YLHostReadError::Code::None) {
                page.text = QByteArray();
                page.json.reset();
                // Set before the lock below is taken. A waiting worker thus either sees the flag
                // when it tests its condition or is already asleep when the notification comes, so
                // the wake-up cannot be missed.
                refused = true;
            }
            {
                std::lock_guard lock(budgetMutex);
                inflating -= size;
            }
            // All are woken, not one: waiting pages differ in size, and the one that now fits need
            // not be the first in line. After a refusal every waiter has to leave.
            budgetFreed.notify_all();
        }
    };
    if (threadCount <= 1) {
        worker();
    } else {
        std::vector<std::thread> threads;
        // The calling thread works as well, so one thread fewer is started. All are joined before
        // the results are read, because the workers use this function's locals.
        for (int i = 0; i < threadCount - 1; ++i)
            threads.emplace_back(worker);
        worker();
        for (std::thread& thread : threads)
            thread.join();
    }
    // Only the calling thread touches the caller's error. If several pages failed, the first in
    // document order is reported, whichever failed first in time. Pages skipped after a refusal
    // have no JSON, but this return keeps them from being used.
    for (const PendingPage& page : pending) {
        if (page.error.code != YLHostReadError::Code::None) {
            if (error)
                *error = page.error;
            return nullptr;
        }
    }

    std::unique_ptr<MSDocumentData> data(new MSDocumentData());
    YLHostModelAccess::set(*data, storage, &storage->document);
    storage->documentData = data.get();
    storage->canvasFrames = YLHostVersion::hasCanvasFrames();

    YLHostLayerFactory::Context context;
    context.canvasFrames = storage->canvasFrames;
    for (PendingPage& page : pending) {
        // Must come before the wrap: the static cast to a page checks nothing at run time, so the
        // class in the JSON is what justifies it.
        if (YLHostJsonRead::string(page.json.get(), "_class") != QLatin1String("page")) {
            fail(error, YLHostReadError::Code::MalformedJson,
                 QStringLiteral("\"%1\" does not hold a page.").arg(page.entry->name));
            return nullptr;
        }
        auto wrapped = std::static_pointer_cast<MSPage>(YLHostLayerFactory::wrap(storage, page.json.get(), context));
        data->m_pages.append(wrapped);
        // The layers were built over the document behind page.json. Moving the pointer leaves that
        // document where it is, and moving the text leaves its characters in place, so both the
        // layers and the in situ strings remain valid.
        storage->pages.push_back({page.savedName, std::move(page.json), std::move(page.text)});
    }

    // Library masters live in document.json; they are layers too.
    auto* foreign = const_cast<YLHostJson*>(YLHostJsonRead::member(&storage->document, "foreignSymbols"));
    if (foreign && foreign->IsArray()) {
        for (YLHostJson& entry : foreign->GetArray()) {
            auto* master = const_cast<YLHostJson*>(YLHostJsonRead::member(&entry, "symbolMaster"));
            // As with pages, the class is checked before the unchecked cast. A bad library entry
            // is only skipped with a warning, whereas a bad page refuses the whole document.
            if (!master || !master->IsObject() ||
                YLHostJsonRead::string(master, "_class") != QLatin1String("symbolMaster")) {
                warnings.append(QStringLiteral("A library symbol without a master was skipped."));
                continue;
            }
            auto wrapped = std::static_pointer_cast<MSSymbolMaster>(YLHostLayerFactory::wrap(storage, master, context));
            data->m_foreignSymbols.append(MSForeignSymbol(storage, &entry, wrapped));
        }
    }

    // The context was shared by all wrap calls, so these warnings cover pages and library masters
    // together, with one line per unknown class rather than one per layer.
    for (const QString& unknown : std::as_const(context.unknownClasses))
        warnings.append(QStringLiteral("Layers of the unknown class \"%1\" are kept as they are.").arg(unknown));
    if (context.unreadableTexts > 0)
        warnings.append(QStringLiteral("%1 text layer(s) were saved by a host from 43 to 50 in a form this host cannot "
                                       "read; they show no text. "
                                       "Open and save the document in a newer host to convert them.")
                            .arg(context.unreadableTexts));

    for (const YLHostZipArchive::Entry& entry : archive.entries()) {
        if (consumed.contains(entry.name))
            continue;
        if (!YLHostSafeName::isSafeEntryPath(entry.name)) {
            warnings.append(
                QStringLiteral("The entry \"%1\" has an unsafe name and is left out when saving.").arg(entry.name));
            continue;
        }
        // Claiming the name here also makes a second entry of the same name fall out at the top of
        // the loop, so a name is listed once.
        consumed.insert(entry.name);
        storage->otherEntries.append(entry.name);
        if (entry.size > quint64(options.maxImageSize))
            warnings.append(
                QStringLiteral("The entry \"%1\" unpacks to %2 bytes, more than the %3 allowed for an image; "
                               "it is not shown, and kept when saving.")
                    .arg(entry.name)
                    .arg(entry.size)
                    .arg(options.maxImageSize));
    }
    data->m_warnings = warnings;
    storage->readOptions = options;
    // Done last, since the loop above still walks the archive's entries. From here on the storage
    // owns the open archive.
    storage->archive = std::move(opened);
    return data;
}
