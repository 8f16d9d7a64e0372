/*
 * Keeps a document's model on top of a shared storage of JSON trees; wrappers for pages, symbols
 * and styles point into those trees. Indexes of layers and of symbol masters are guarded by
 * m_indexMutex and rebuilt by the first lookup after invalidateIndexes. Archive entries are read
 * on demand under the storage's entryMutex, and their digests are remembered. immutableSnapshot
 * copies the JSON into a new storage on several threads but goes on reading entries from the
 * original archive. dumpJSON writes the trees out as one text.
 */
#include "model/MSDocumentData.h"

#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostLayerFactory_p.h"
#include "model/YLHostSha1_p.h"

#include <QJsonDocument>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cstring>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "model/YLHostUtf8_p.h"
#include "model/YLHostZipArchive_p.h"

namespace {

// Entries that are not objects are skipped, so a position in the result need not be the position
// in the file: [object, null, object] gives two results, the second from index 2.
template <typename Object>
QList<Object> objectsOf(const std::shared_ptr<YLHostDocumentStorage>& storage, const YLHostJsonView& list)
{
    QList<Object> result;
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).isObject())
            result.append(Object(storage, list.at(i).raw()));
    }
    return result;
}

// Compares the raw text of "do_objectID", without building a wrapper or a QString for every entry:
// shared styles are looked up for every layer of a walk.
bool hasObjectID(const YLHostJson* object, const QByteArray& objectID)
{
    const YLHostJson* id = YLHostJsonRead::member(object, "do_objectID");
    // Lengths are compared first, so memcmp stays inside both buffers and an id that merely begins
    // with the wanted one does not match.
    return id && id->IsString() && id->GetStringLength() == rapidjson::SizeType(objectID.size()) &&
           std::memcmp(id->GetString(), objectID.constData(), size_t(objectID.size())) == 0;
}

// Searches the document's own list, then the library entries, whose local copy sits under
// localCopyKey; the first match wins. The result is built on the entry inside the document's JSON.
// An empty id finds nothing, so a layer without a shared style cannot match an entry stored with
// an empty id.
template <typename Object>
std::optional<Object> objectWithID(const std::shared_ptr<YLHostDocumentStorage>& storage, const YLHostJsonView& local,
                                   const YLHostJsonView& foreign, const char* localCopyKey, const QString& objectID)
{
    if (objectID.isEmpty())
        return std::nullopt;
    const QByteArray id = objectID.toUtf8();
    // Straight over the file's lists: the parse looks up a layer's shared style for every layer.
    if (const auto* list = static_cast<const YLHostJson*>(local.raw()); list && list->IsArray()) {
        for (const YLHostJson& entry : list->GetArray()) {
            if (entry.IsObject() && hasObjectID(&entry, id))
                return Object(storage, &entry);
        }
    }
    // A library object is known by its local copy's id.
    if (const auto* list = static_cast<const YLHostJson*>(foreign.raw()); list && list->IsArray()) {
        for (const YLHostJson& entry : list->GetArray()) {
            const YLHostJson* copy = YLHostJsonRead::member(&entry, localCopyKey);
            if (copy && copy->IsObject() && hasObjectID(copy, id))
                return Object(storage, copy);
        }
    }
    return std::nullopt;
}

std::optional<MSSharedStyle> styleWithID(const std::shared_ptr<YLHostDocumentStorage>& storage,
                                         const YLHostJsonView& local, const YLHostJsonView& foreign,
                                         const QString& objectID)
{
    return objectWithID<MSSharedStyle>(storage, local, foreign, "localSharedStyle", objectID);
}

} // namespace

MSDocumentData::~MSDocumentData()
{
    // Layers someone still holds outlive the document but no longer reach it.
    if (m_storage)
        m_storage->documentData = nullptr;
}

int MSDocumentData::currentPageIndex() const
{
    return int(json()["currentPageIndex"].toInteger(0));
}

int MSDocumentData::colorSpace() const
{
    return int(json()["colorSpace"].toInteger(0));
}

// Comes from the meta JSON, not the document JSON; 0 when no version is stored.
int MSDocumentData::formatVersion() const
{
    return int(meta()["version"].toInteger(0));
}

YLHostJsonView MSDocumentData::meta() const
{
    return YLHostJsonView::fromRaw(m_storage ? &m_storage->meta : nullptr);
}

// Gives the same null view without a storage and when no user JSON exists, so callers need not
// tell the two apart.
YLHostJsonView MSDocumentData::user() const
{
    return YLHostJsonView::fromRaw(m_storage && m_storage->hasUser ? &m_storage->user : nullptr);
}

// Library masters are left out; they live in m_foreignSymbols. Unlike the symbol index, the list
// keeps each local master, so two that share a symbolID both appear.
QList<std::shared_ptr<MSSymbolMaster>> MSDocumentData::allSymbols() const
{
    QList<std::shared_ptr<MSSymbolMaster>> masters;
    for (const std::shared_ptr<MSPage>& page : m_pages) {
        for (const MSLayerPtr& layer : page->allDescendants()) {
            if (auto master = std::dynamic_pointer_cast<MSSymbolMaster>(layer))
                masters.append(master);
        }
    }
    return masters;
}

// Only clears flags; the next lookup pays for the walk. Pass false for symbolsToo only when no
// master was added, removed or given another symbolID, because the symbol index then goes on
// answering from its stored pointers.
void MSDocumentData::invalidateIndexes(bool symbolsToo)
{
    QMutexLocker lock(&m_indexMutex);
    m_indexesValid = false;
    if (symbolsToo)
        m_symbolIndexValid = false;
}

// The caller must hold m_indexMutex. Of several masters with one symbolID the first in page order
// is kept, so the answer does not depend on when the index was built.
void MSDocumentData::rebuildSymbolIndexLocked() const
{
    m_localSymbols.clear();
    for (const std::shared_ptr<MSPage>& page : m_pages) {
        for (const MSLayerPtr& layer : page->allDescendants()) {
            if (auto* master = dynamic_cast<MSSymbolMaster*>(layer.get())) {
                if (!m_localSymbols.contains(master->symbolID()))
                    m_localSymbols.insert(master->symbolID(), master);
            }
        }
    }
    m_symbolIndexValid = true;
}

// The caller must hold m_indexMutex. The symbol index has a flag of its own, so finding a symbol
// does not need this larger index, and rebuilding one leaves the other as it was.
void MSDocumentData::rebuildIndexesLocked() const
{
    m_layersByID.clear();
    for (const std::shared_ptr<MSPage>& page : m_pages) {
        m_layersByID.insert(page->objectID(), page.get());
        for (const MSLayerPtr& layer : page->allDescendants()) {
            // The first layer with an id wins, as a walk in document order would find it.
            const QString id = layer->objectID();
            if (!m_layersByID.contains(id))
                m_layersByID.insert(id, layer.get());
        }
    }
    m_indexesValid = true;
}

// Does the walk ahead of time; until the flag is cleared, symbolWithID then holds the lock only
// for a map lookup.
void MSDocumentData::buildSymbolIndex() const
{
    QMutexLocker lock(&m_indexMutex);
    if (!m_symbolIndexValid)
        rebuildSymbolIndexLocked();
}

// A local master wins over a library master with the same symbolID. Library masters are not
// indexed but scanned in their stored order; an empty or unknown id gives nullptr.
std::shared_ptr<MSSymbolMaster> MSDocumentData::symbolWithID(const QString& symbolID) const
{
    if (symbolID.isEmpty())
        return nullptr;
    {
        QMutexLocker lock(&m_indexMutex);
        if (!m_symbolIndexValid)
            rebuildSymbolIndexLocked();
        // The index holds raw pointers. The owning pointer is taken while the lock still keeps
        // other threads from rebuilding the index.
        if (MSSymbolMaster* local = m_localSymbols.value(symbolID))
            return std::static_pointer_cast<MSSymbolMaster>(local->shared_from_this());
    }
    for (const MSForeignSymbol& foreign : m_foreignSymbols) {
        if (foreign.symbolMaster() && foreign.symbolMaster()->symbolID() == symbolID)
            return foreign.symbolMaster();
    }
    return nullptr;
}

// Pages are indexed beside their layers, so the id of a page finds the page.
std::shared_ptr<MSLayer> MSDocumentData::layerWithID(const QString& objectID) const
{
    if (objectID.isEmpty())
        return nullptr;
    QMutexLocker lock(&m_indexMutex);
    if (!m_indexesValid)
        rebuildIndexesLocked();
    MSLayer* layer = m_layersByID.value(objectID);
    return layer ? layer->shared_from_this() : nullptr;
}

// The name is the only mark of this page: it must be "Symbols" exactly, case included, and the
// first such page wins.
std::shared_ptr<MSPage> MSDocumentData::symbolsPage() const
{
    for (const std::shared_ptr<MSPage>& page : m_pages) {
        if (page->name() == QLatin1String("Symbols"))
            return page;
    }
    return nullptr;
}

std::shared_ptr<MSPage> MSDocumentData::symbolsPageCreatingIfNeeded()
{
    if (std::shared_ptr<MSPage> page = symbolsPage())
        return page;
    return addPage(QStringLiteral("Symbols"));
}

// Builds the page's JSON as a document of its own and registers it in three places that have to
// stay in step: the storage's pages, which dumpJSON writes; the "pages" references in the document
// JSON; and m_pages, which lookups and snapshots walk.
std::shared_ptr<MSPage> MSDocumentData::addPage(const QString& name)
{
    if (!m_storage)
        return nullptr;
    // A new page: its JSON goes with the others when the document is saved.
    YLHostJsonAllocator& allocator = m_storage->allocator();
    auto json = std::make_unique<YLHostJsonDocument>();
    json->SetObject();
    // Values inside the page come from the page's own allocator, while the reference added further
    // down belongs to the document JSON and uses the storage's. Mixing them would tie one tree to
    // memory that another tree owns.
    YLHostJsonAllocator& pageAllocator = json->GetAllocator();
    const QByteArray id = generateObjectID().toLatin1();
    json->AddMember("_class", "page", pageAllocator);
    // The allocator copies the characters here and for the name, since id and pageName end with
    // this function; string literals are merely referred to.
    json->AddMember("do_objectID", YLHostJson(id.constData(), rapidjson::SizeType(id.size()), pageAllocator),
                    pageAllocator);
    json->AddMember("booleanOperation", -1, pageAllocator);
    YLHostJson frame(rapidjson::kObjectType);
    frame.AddMember("_class", "rect", pageAllocator);
    frame.AddMember("constrainProportions", false, pageAllocator);
    frame.AddMember("height", 0, pageAllocator);
    frame.AddMember("width", 0, pageAllocator);
    frame.AddMember("x", 0, pageAllocator);
    frame.AddMember("y", 0, pageAllocator);
    json->AddMember("frame", frame, pageAllocator);
    json->AddMember("isVisible", true, pageAllocator);
    const QByteArray pageName = name.toUtf8();
    json->AddMember("name", YLHostJson(pageName.constData(), rapidjson::SizeType(pageName.size()), pageAllocator),
                    pageAllocator);
    json->AddMember("layers", YLHostJson(rapidjson::kArrayType), pageAllocator);

    // For an id A1 the entry is "pages/A1.json", while the reference below says "pages/A1" without
    // the extension.
    const QString entryName = QStringLiteral("pages/%1.json").arg(QString::fromLatin1(id));
    YLHostLayerFactory::Context context;
    context.canvasFrames = m_storage->canvasFrames;
    // The wrapper gets the address of the JSON root, which stays the same when the unique_ptr
    // moves into the storage on the next line.
    auto page = std::static_pointer_cast<MSPage>(YLHostLayerFactory::wrap(m_storage, json.get(), context));
    m_storage->pages.push_back({entryName, std::move(json), QByteArray()});

    // The document lists its pages as file references.
    auto* pages = const_cast<YLHostJson*>(YLHostJsonRead::member(&m_storage->document, "pages"));
    if (!pages || !pages->IsArray()) {
        YLHostJsonWrite::set(&m_storage->document, "pages", YLHostJson(rapidjson::kArrayType), allocator);
        // Looked up again because the old pointer is null or refers to the value that was just
        // replaced.
        pages = const_cast<YLHostJson*>(YLHostJsonRead::member(&m_storage->document, "pages"));
    }
    YLHostJson reference(rapidjson::kObjectType);
    reference.AddMember("_class", "MSJSONFileReference", allocator);
    reference.AddMember("_ref_class", "MSImmutablePage", allocator);
    const QByteArray ref = QStringLiteral("pages/%1").arg(QString::fromLatin1(id)).toLatin1();
    reference.AddMember("_ref", YLHostJson(ref.constData(), rapidjson::SizeType(ref.size()), allocator), allocator);
    pages->PushBack(reference, allocator);

    m_pages.append(page);
    // Without this, layerWithID could answer from an index built before the page existed.
    invalidateIndexes();
    return page;
}

std::shared_ptr<MSSymbolMaster> MSDocumentData::addSymbolMaster(const std::shared_ptr<MSSymbolMaster>& master)
{
    if (!master || !m_storage)
        return nullptr;
    // A copy keeps the original (for example a library's master) untouched; ids stay so overrides still match.
    MSLayerPtr copy = master->duplicate(false);
    auto local = std::dynamic_pointer_cast<MSSymbolMaster>(copy);
    if (!local)
        return nullptr;
    // The storage check at the top matters here: without a storage, addPage gives no page to add
    // the copy to.
    symbolsPageCreatingIfNeeded()->addLayer(local);
    return local;
}

// Leaves the kind of style open, so addSharedStyleJson decides from the style's JSON whether it is
// a text style.
MSSharedStyle MSDocumentData::addSharedStyle(const QString& name, const MSStyle& style, const QString& objectID)
{
    return addSharedStyleJson(name, YLHostLayerFactory::jsonOf(style), objectID, std::nullopt);
}

// The caller's flag overrides what the JSON looks like, so a style without a "textStyle" object
// can still go among the text styles.
MSSharedStyle MSDocumentData::addSharedStyleOfType(const QString& name, const MSStyle& style, const QString& objectID,
                                                   bool text)
{
    return addSharedStyleJson(name, YLHostLayerFactory::jsonOf(style), objectID, text);
}

// Goes through compact text because Qt's and RapidJSON's trees share no types. The parsed tree may
// die on return, as addSharedStyleJson copies it into the document's pool.
MSSharedStyle MSDocumentData::addSharedStyle(const QString& name, const QJsonObject& style, const QString& objectID)
{
    rapidjson::Document parsed;
    const QByteArray text = QJsonDocument(style).toJson(QJsonDocument::Compact);
    parsed.Parse(text.constData(), text.size());
    if (parsed.HasParseError() || !parsed.IsObject())
        return {};
    return addSharedStyleJson(name, &parsed, objectID, std::nullopt);
}

// style must point to a YLHostJson, whatever the signature allows. Without a storage, or when
// style is no object, the result is an empty MSSharedStyle and the document stays unchanged. The
// container and its "objects" array are made when absent, so the first shared style takes the same
// path as later ones.
MSSharedStyle MSDocumentData::addSharedStyleJson(const QString& name, const void* style, const QString& objectID,
                                                 std::optional<bool> isText)
{
    const auto* source = static_cast<const YLHostJson*>(style);
    if (!m_storage || !m_json || !source || !source->IsObject())
        return {};
    YLHostJsonAllocator& allocator = m_storage->allocator();
    YLHostJson value;
    value.CopyFrom(*source, allocator);
    // The shared style's value is its own object: a fresh id, and no link back to a shared style.
    YLHostJsonWrite::setString(&value, "do_objectID", generateObjectID(), allocator);
    value.RemoveMember("sharedObjectID");
    // Used when the caller does not name the kind: a style with {"textStyle": {}} goes to
    // layerTextStyles, one with only {"fills": []} to layerStyles.
    const bool text = isText.value_or(YLHostJsonRead::member(&value, "textStyle") &&
                                      YLHostJsonRead::member(&value, "textStyle")->IsObject());

    YLHostJson shared(rapidjson::kObjectType);
    shared.AddMember("_class", "sharedStyle", allocator);
    // A given id is kept, so references that already carry it can find the new style; an empty one
    // is replaced by a fresh id.
    YLHostJsonWrite::setString(&shared, "do_objectID", objectID.isEmpty() ? generateObjectID() : objectID, allocator);
    YLHostJsonWrite::setString(&shared, "name", name, allocator);
    // AddMember moves value and leaves it null, so its id and link have to be changed before this.
    shared.AddMember("value", value, allocator);

    auto* document = static_cast<YLHostJson*>(m_json);
    const char* containerKey = text ? "layerTextStyles" : "layerStyles";
    auto* container = const_cast<YLHostJson*>(YLHostJsonRead::member(document, containerKey));
    if (!container || !container->IsObject()) {
        YLHostJson created(rapidjson::kObjectType);
        created.AddMember("_class", "sharedStyleContainer", allocator);
        YLHostJsonWrite::setString(&created, "do_objectID", generateObjectID(), allocator);
        created.AddMember("objects", YLHostJson(rapidjson::kArrayType), allocator);
        YLHostJsonWrite::set(document, containerKey, std::move(created), allocator);
        container = const_cast<YLHostJson*>(YLHostJsonRead::member(document, containerKey));
    }
    auto* objects = const_cast<YLHostJson*>(YLHostJsonRead::member(container, "objects"));
    if (!objects || !objects->IsArray()) {
        YLHostJsonWrite::set(container, "objects", YLHostJson(rapidjson::kArrayType), allocator);
        objects = const_cast<YLHostJson*>(YLHostJsonRead::member(container, "objects"));
    }
    objects->PushBack(shared, allocator);
    // PushBack has moved shared into the array and left it null, so the result has to refer to the
    // array's last element.
    return MSSharedStyle(m_storage, &(*objects)[objects->Size() - 1]);
}

MSAssetCollection MSDocumentData::assets() const
{
    QList<MSColorAsset> colors;
    const YLHostJsonView list = json()["assets"]["colorAssets"];
    for (int i = 0; i < list.size(); ++i) {
        const YLHostJsonView asset = list.at(i);
        if (asset.isObject())
            colors.append(MSColorAsset(asset["name"].toString(), MSColor::fromJson(asset["color"])));
    }
    return MSAssetCollection(colors);
}

QList<MSSwatch> MSDocumentData::allSwatches() const
{
    return objectsOf<MSSwatch>(m_storage, json()["sharedSwatches"]["objects"]);
}

QList<MSSharedStyle> MSDocumentData::layerStyles() const
{
    return objectsOf<MSSharedStyle>(m_storage, json()["layerStyles"]["objects"]);
}

QList<MSSharedStyle> MSDocumentData::layerTextStyles() const
{
    return objectsOf<MSSharedStyle>(m_storage, json()["layerTextStyles"]["objects"]);
}

namespace {

// Appends the local copy that each library entry carries; an entry without one adds nothing. The
// document's own styles stay in front, matching the order in which objectWithID searches.
QList<MSSharedStyle> withLibraryCopies(const std::shared_ptr<YLHostDocumentStorage>& storage, QList<MSSharedStyle> own,
                                       const YLHostJsonView& foreign)
{
    for (int i = 0; i < foreign.size(); ++i) {
        const YLHostJsonView copy = foreign.at(i)["localSharedStyle"];
        if (copy.isObject())
            own.append(MSSharedStyle(storage, copy.raw()));
    }
    return own;
}

} // namespace

QList<MSSharedStyle> MSDocumentData::allTextStyles() const
{
    return withLibraryCopies(m_storage, layerTextStyles(), json()["foreignTextStyles"]);
}

QList<MSSharedStyle> MSDocumentData::allLayerStyles() const
{
    return withLibraryCopies(m_storage, layerStyles(), json()["foreignLayerStyles"]);
}

std::optional<MSSharedStyle> MSDocumentData::layerStyleWithID(const QString& objectID) const
{
    return styleWithID(m_storage, json()["layerStyles"]["objects"], json()["foreignLayerStyles"], objectID);
}

std::optional<MSSharedStyle> MSDocumentData::textStyleWithID(const QString& objectID) const
{
    return styleWithID(m_storage, json()["layerTextStyles"]["objects"], json()["foreignTextStyles"], objectID);
}

std::optional<MSSwatch> MSDocumentData::swatchWithID(const QString& objectID) const
{
    return objectWithID<MSSwatch>(m_storage, json()["sharedSwatches"]["objects"], json()["foreignSwatches"],
                                  "localSwatch", objectID);
}

// 36 upper-case characters in groups of 8-4-4-4-12 hex digits. They are plain ASCII, which addPage
// relies on when it converts the id to Latin-1.
QString MSDocumentData::generateObjectID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Renames the document object itself, not a layer, so the layer index stays valid.
void MSDocumentData::setObjectID(const QString& objectID)
{
    if (!m_storage || !m_json)
        return;
    YLHostJsonWrite::setString(static_cast<YLHostJson*>(m_json), "do_objectID", objectID, m_storage->allocator());
}

QStringList MSDocumentData::otherEntries() const
{
    return m_storage ? m_storage->otherEntries : QStringList();
}

bool MSDocumentData::hasCanvasFrames() const
{
    return m_storage && m_storage->canvasFrames;
}

// Empty for an entry that is missing, larger than maxImageSize, or fails to read or inflate; the
// caller cannot tell these apart. A snapshot reads through entrySource and locks that storage's
// mutex, so a document and its snapshots take turns at the one archive.
QByteArray MSDocumentData::dataForEntry(const QString& entryName) const
{
    if (!m_storage)
        return {};
    YLHostDocumentStorage& source = m_storage->entrySource ? *m_storage->entrySource : *m_storage;
    YLHostZipArchive::Entry entry;
    QByteArray stored;
    {
        // Only the read of the stored bytes shares the archive; inflating runs side by side.
        QMutexLocker lock(&source.entryMutex);
        YLHostZipArchive* archive = source.archive.get();
        const YLHostZipArchive::Entry* found = archive ? archive->find(entryName) : nullptr;
        // The reader warned about entries over the cap.
        if (!found || found->size > quint64(source.readOptions.maxImageSize))
            return {};
        // Copied out so that inflate can use it after the lock is released.
        entry = *found;
        if (!archive->readStored(entry, &stored, nullptr))
            return {};
    }
    QByteArray content;
    return YLHostZipArchive::inflate(entry, stored, &content, nullptr) ? content : QByteArray();
}

// The lock is dropped before dataForEntry, which takes the same mutex when this storage is its own
// source. Two threads may therefore hash one entry at the same time; both then store the same
// bytes. Digests are kept per storage, so a snapshot gathers its own.
QByteArray MSDocumentData::digestForEntry(const QString& entryName) const
{
    if (!m_storage)
        return {};
    {
        QMutexLocker lock(&m_storage->entryMutex);
        const auto found = m_storage->entryDigests.constFind(entryName);
        if (found != m_storage->entryDigests.constEnd())
            return *found;
    }
    const QByteArray data = dataForEntry(entryName);
    // A missing entry is not remembered: it may be added later.
    if (data.isEmpty())
        return {};
    const YLHostSha1::Digest sha1 = YLHostSha1::of(data);
    const QByteArray digest(reinterpret_cast<const char*>(sha1.data()), qsizetype(sha1.size()));
    QMutexLocker lock(&m_storage->entryMutex);
    m_storage->entryDigests.insert(entryName, digest);
    return digest;
}

namespace {

// Copies the JSON of a snapshot's pages: the layers of each page and the children of those layers are
// copied by helper threads and this one side by side, each into its own pool of the snapshot's storage;
// the rest is copied here first.
class SnapshotCopies
{
public:
    explicit SnapshotCopies(std::shared_ptr<YLHostDocumentStorage> storage) : m_shared(std::make_shared<Shared>())
    {
        m_shared->storage = std::move(storage);
    }

    // Makes `target` a copy of `source` once run() has returned.
    void plan(const YLHostJson& source, YLHostJson& target, YLHostJsonAllocator& allocator)
    {
        planLevel(source, target, allocator, 2);
    }

    // The calling thread works through jobs too, so the copy completes even when no helper gets to
    // start.
    void run()
    {
        // Helpers hold their own reference: one that starts after run() has returned finds no job
        // left, but still reads next and jobs.
        const std::shared_ptr<Shared> shared = m_shared;
        const int count = int(shared->jobs.size());
        // With 8 threads and 3 jobs, 2 helpers join this thread. Without jobs the result is -1, so
        // no helper starts and acquire(0) returns at once.
        const int helpers = std::min(std::max(QThread::idealThreadCount(), 1), count) - 1;
        for (int i = 0; i < helpers; ++i)
            pool().start([shared] { shared->work(); });
        shared->work();
        // Waits for jobs, not for threads: each finished job releases once, so all targets are
        // filled when this returns.
        shared->finished.acquire(count);
    }

private:
    // target is a slot whose address must hold from planning until the job has run.
    struct Job
    {
        const YLHostJson* source;
        YLHostJson* target;
    };

    // jobs is filled before the first helper starts and only read after that, so it needs no lock;
    // next and finished carry the coordination.
    struct Shared
    {
        std::shared_ptr<YLHostDocumentStorage> storage;
        std::vector<Job> jobs;
        std::atomic<size_t> next = 0;
        QSemaphore finished;

        void work()
        {
            YLHostJsonAllocator* allocator = nullptr;
            // The atomic increment gives each index to one thread only, so no two threads write
            // the same target.
            for (size_t index = next++; index < jobs.size(); index = next++) {
                // Asked for with the first job, so a helper that arrives too late takes no pool.
                // RapidJSON's pool allocators are not made for use by several threads at once.
                if (!allocator)
                    allocator = &storage->threadPool();
                *jobs[index].target = YLHostJsonWrite::deepCopy(*jobs[index].source, *allocator);
                finished.release();
            }
        }
    };

    // Threads of their own, so that a snapshot never waits behind image exports.
    static QThreadPool& pool()
    {
        static QThreadPool threads;
        return threads;
    }

    // An object with a "layers" array: its other members copied now, in order, and its layers planned,
    // split again `depth` - 1 levels down; anything else is one job.
    void planLevel(const YLHostJson& source, YLHostJson& target, YLHostJsonAllocator& allocator, int depth)
    {
        const YLHostJson* layers = source.IsObject() ? YLHostJsonRead::member(&source, "layers") : nullptr;
        // Pages start at depth 2. A page holding a group of 3 layers and one layer without
        // children gives 3 + 1 = 4 jobs; whatever lies deeper is copied whole inside its job.
        if (depth == 0 || !layers || !layers->IsArray() || layers->Empty()) {
            m_shared->jobs.push_back({&source, &target});
            return;
        }
        target.SetObject();
        for (const auto& member : source.GetObject()) {
            YLHostJson name(member.name.GetString(), member.name.GetStringLength(), allocator);
            if (&member.value != layers) {
                target.AddMember(name, YLHostJsonWrite::deepCopy(member.value, allocator), allocator);
                continue;
            }
            // Null slots are set up now and filled by the jobs, which keeps the layers in order
            // whichever thread finishes first.
            YLHostJson children(rapidjson::kArrayType);
            children.Reserve(layers->Size(), allocator);
            for (rapidjson::SizeType i = 0; i < layers->Size(); ++i)
                children.PushBack(YLHostJson(), allocator);
            target.AddMember(name, children, allocator);
        }
        // Planned once the object is whole: adding members may move the array, never its elements.
        YLHostJson& planned = target["layers"];
        for (rapidjson::SizeType i = 0; i < layers->Size(); ++i)
            planLevel((*layers)[i], planned[i], allocator, depth - 1);
    }

    std::shared_ptr<Shared> m_shared;
};

} // namespace

// The order of steps counts: plan() only notes most of the copying, so pages are wrapped after
// run(), once their JSON is filled in. Library masters are wrapped from the copied document JSON,
// so later edits here do not reach the result.
std::shared_ptr<const MSDocumentData> MSDocumentData::immutableSnapshot() const
{
    if (!m_storage)
        return nullptr;
    const YLHostDocumentStorage& source = *m_storage;
    auto storage = std::make_shared<YLHostDocumentStorage>();
    // Copies with the target's own allocator, then moves the value in through the base class,
    // because a RapidJSON document has no assignment from a plain value.
    const auto copyInto = [](YLHostJsonDocument& target, const YLHostJson& value) {
        YLHostJson copy = YLHostJsonWrite::deepCopy(value, target.GetAllocator());
        static_cast<YLHostJson&>(target) = std::move(copy);
    };
    copyInto(storage->document, source.document);
    copyInto(storage->meta, source.meta);
    storage->hasUser = source.hasUser;
    if (source.hasUser)
        copyInto(storage->user, source.user);
    storage->otherEntries = source.otherEntries;
    storage->readOptions = source.readOptions;
    storage->canvasFrames = source.canvasFrames;
    // A snapshot of a snapshot refers straight to the storage with the archive, so dataForEntry
    // follows one step at most. The reference also keeps that storage alive after its document is
    // gone.
    storage->entrySource = source.entrySource ? source.entrySource : m_storage;

    std::shared_ptr<MSDocumentData> data(new MSDocumentData());
    YLHostModelAccess::set(*data, storage, &storage->document);
    storage->documentData = data.get();
    data->m_warnings = m_warnings;
    YLHostLayerFactory::Context context;
    context.canvasFrames = storage->canvasFrames;
    // The pages' layers are copied on several threads while this one waits: nothing edits the document
    // meanwhile, and each thread allocates from a pool of its own that the copy keeps.
    SnapshotCopies copies(storage);
    for (const std::shared_ptr<MSPage>& page : m_pages) {
        const YLHostJson* json = YLHostModelAccess::json(*page);
        QString entryName;
        for (const YLHostDocumentStorage::Page& stored : source.pages) {
            // The entry name is kept only in the storage, so the page's is found by the address of
            // its JSON root.
            if (stored.json.get() == json)
                entryName = stored.entryName;
        }
        auto copy = std::make_unique<YLHostJsonDocument>();
        copies.plan(*json, *copy, copy->GetAllocator());
        // Only the pointer moves; the slots already planned inside the page's tree keep their
        // addresses.
        storage->pages.push_back({entryName, std::move(copy), QByteArray()});
    }
    copies.run();
    for (const YLHostDocumentStorage::Page& page : storage->pages)
        data->m_pages.append(
            std::static_pointer_cast<MSPage>(YLHostLayerFactory::wrap(storage, page.json.get(), context)));
    auto* foreign = const_cast<YLHostJson*>(YLHostJsonRead::member(&storage->document, "foreignSymbols"));
    if (foreign && foreign->IsArray()) {
        for (YLHostJson& entry : foreign->GetArray()) {
            auto* master = const_cast<YLHostJson*>(YLHostJsonRead::member(&entry, "symbolMaster"));
            // The static cast below relies on this check of "_class"; other entries get no
            // MSForeignSymbol but stay in the copied JSON.
            if (!master || !master->IsObject() || YLHostJsonRead::string(master, "_class") != u"symbolMaster")
                continue;
            auto wrapped = std::static_pointer_cast<MSSymbolMaster>(YLHostLayerFactory::wrap(storage, master, context));
            data->m_foreignSymbols.append(MSForeignSymbol(storage, &entry, wrapped));
        }
    }
    return data;
}

namespace {

// Takes the concrete writer type because PrettyWriter hides Writer's methods instead of overriding
// virtual ones; through a Writer reference the indentation would be lost.
template <typename Writer> void writeDump(Writer& writer, const YLHostDocumentStorage& storage)
{
    writer.StartObject();
    writer.Key("document");
    writer.StartObject();
    for (const auto& member : storage.document.GetObject()) {
        writer.Key(member.name.GetString(), member.name.GetStringLength());
        if (std::strcmp(member.name.GetString(), "pages") == 0) {
            // The pages in place of their file references, as they were read.
            writer.StartArray();
            for (const YLHostDocumentStorage::Page& page : storage.pages)
                page.json->Accept(writer);
            writer.EndArray();
        } else {
            member.value.Accept(writer);
        }
    }
    writer.EndObject();
    writer.Key("meta");
    storage.meta.Accept(writer);
    if (storage.hasUser) {
        writer.Key("user");
        storage.user.Accept(writer);
    }
    writer.EndObject();
}

} // namespace

// Both branches write the same content; pretty adds line breaks and an indent of two spaces.
// Without a storage the result is empty, not "{}".
QByteArray MSDocumentData::dumpJSON(bool pretty) const
{
    if (!m_storage)
        return {};
    rapidjson::StringBuffer buffer;
    if (pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 2);
        writeDump(writer, *m_storage);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writeDump(writer, *m_storage);
    }
    // Strings keep the bytes read; a document holding invalid UTF-8 still dumps as valid UTF-8.
    return YLHostUtf8::sanitized(QByteArray(buffer.GetString(), qsizetype(buffer.GetSize())));
}
