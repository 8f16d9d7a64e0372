#pragma once

#include "model/MSAssetCollection.h"
#include "model/MSForeignSymbol.h"
#include "model/MSModelObject.h"
#include "model/MSSharedStyle.h"
#include "model/MSSwatch.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class MSLayer;
class MSPage;
class MSSymbolMaster;

// The model root of one document: pages, symbols, shared styles, swatches and foreign (library) objects.
// objectID() is the document's id (a library's id when the document is used as a library).
//
// Lookups (symbolWithID, layerWithID) are safe from worker threads while nothing changes the document.
class MSDocumentData : public MSModelObject
{
public:
    ~MSDocumentData() override;
    MSDocumentData(const MSDocumentData&) = delete;
    MSDocumentData& operator=(const MSDocumentData&) = delete;

    QString className() const override { return QStringLiteral("MSDocumentData"); }

    QList<std::shared_ptr<MSPage>> pages() const { return m_pages; }
    // Adds an empty page at the end of the document.
    std::shared_ptr<MSPage> addPage(const QString& name);
    // The page the document was showing when saved.
    int currentPageIndex() const;
    // 0 unmanaged, 1 sRGB, 2 Display P3.
    int colorSpace() const;
    // The format of the file read ("version" of meta.json), 0 when unknown.
    int formatVersion() const;
    YLHostJsonView meta() const;
    YLHostJsonView user() const;

    // Every local symbol master, page by page in document order.
    QList<std::shared_ptr<MSSymbolMaster>> allSymbols() const;
    // The master with this symbolID: local masters first, then foreign ones. nullptr when missing.
    std::shared_ptr<MSSymbolMaster> symbolWithID(const QString& symbolID) const;
    // Any layer on the pages by objectID (pages, artboards and nested layers).
    std::shared_ptr<MSLayer> layerWithID(const QString& objectID) const;
    QList<MSForeignSymbol> foreignSymbols() const { return m_foreignSymbols; }
    // Makes a master local: a copy goes to the end of the "Symbols" page (created when missing) and is
    // returned. Instances with its symbolID then find the local copy first.
    std::shared_ptr<MSSymbolMaster> addSymbolMaster(const std::shared_ptr<MSSymbolMaster>& master);
    // The page named "Symbols"; nullptr when the document has none.
    std::shared_ptr<MSPage> symbolsPage() const;
    // The symbols page, added at the end of the document when missing (main thread).
    std::shared_ptr<MSPage> symbolsPageCreatingIfNeeded();

    // Adds a shared style to the document with a copy of the given style: a text style when the style
    // has a text style, else a layer style. An empty id gives a fresh one. Main thread.
    MSSharedStyle addSharedStyle(const QString& name, const MSStyle& style, const QString& objectID = {});
    // The same from a style's file JSON ({"_class": "style", "fills": [...], ...}).
    MSSharedStyle addSharedStyle(const QString& name, const QJsonObject& style, const QString& objectID = {});
    // The same into the container chosen by the caller (text styles or layer styles).
    MSSharedStyle addSharedStyleOfType(const QString& name, const MSStyle& style, const QString& objectID, bool text);
    // The document's colour assets ("assets" → "colorAssets"), in stored order.
    MSAssetCollection assets() const;

    QList<MSSwatch> allSwatches() const;
    QList<MSSharedStyle> layerStyles() const;
    QList<MSSharedStyle> layerTextStyles() const;
    // The document's own lists under the host's names: the shared swatches (also answered by
    // swatches()), every shared style with the local copies of library styles after the document's
    // own, and the masters defined in the document.
    QList<MSSwatch> sharedSwatches() const { return allSwatches(); }
    QList<MSSwatch> swatches() const { return allSwatches(); }
    QList<MSSharedStyle> allTextStyles() const;
    QList<MSSharedStyle> allLayerStyles() const;
    QList<std::shared_ptr<MSSymbolMaster>> localSymbols() const { return allSymbols(); }
    // A shared style by objectID: local styles first, then the local copies of library styles.
    std::optional<MSSharedStyle> layerStyleWithID(const QString& objectID) const;
    std::optional<MSSharedStyle> textStyleWithID(const QString& objectID) const;
    std::optional<MSSwatch> swatchWithID(const QString& objectID) const;

    // A new object id (upper-case UUID).
    static QString generateObjectID();
    // Gives the document a fresh id (main thread); the file gets it at the next save.
    void setObjectID(const QString& objectID);

    // Bytes of another archive entry ("images/…"), read from the document's file; empty when missing.
    QByteArray dataForEntry(const QString& entryName) const;
    // While alive, objects this thread makes from the document share a reference of the thread's own to
    // its storage instead of the document's: threads reading one document side by side then do not all
    // count on one shared counter. Objects may outlive it; they keep the storage alive either way.
    class ThreadReference
    {
    public:
        explicit ThreadReference(const MSDocumentData& data);
        ~ThreadReference();
        ThreadReference(const ThreadReference&) = delete;
        ThreadReference& operator=(const ThreadReference&) = delete;

    private:
        const void* m_previous;
        bool m_set = false;
    };

    // Builds the symbol lookup now rather than at the next lookup, so that a reader on another thread
    // never walks the tree to build it while the main thread changes it. (The layer lookup by id is
    // the main thread's alone, and building it walks every layer of the document.)
    void buildSymbolIndex() const;
    // The SHA-1 digest of an entry's bytes (empty when there are none), read and computed once: the
    // entries of the source archive never change, and many layers share one image.
    QByteArray digestForEntry(const QString& entryName) const;
    // Names of the archive's other entries (images, previews, fonts, …).
    QStringList otherEntries() const;

    // An immutable copy of the whole model as it is now, for readers on other threads while the user
    // goes on editing this one: nothing ever changes it, so every read and lookup of it (layerWithID
    // included) is safe from any thread. Image entries are still read from this document's file. Main
    // thread; it copies the JSON of every page, so take it once and share it.
    std::shared_ptr<const MSDocumentData> immutableSnapshot() const;

    // The whole document as one JSON object: {"document": … with its pages inlined, "meta": …, "user": …}.
    QByteArray dumpJSON(bool pretty = false) const;

    // Whether the document was read by a host with canvas frames (artboards are MSLayerGroup).
    bool hasCanvasFrames() const;
    // What the reader had to do about the file (unknown classes, unreadable text, unsafe names).
    QStringList warnings() const { return m_warnings; }

    // The model's lookups are rebuilt after the layer tree changed; the symbol lookup only when asked
    // (a change that moves no symbol master keeps it).
    void invalidateIndexes(bool symbolsToo = true);

private:
    MSDocumentData() = default;
    void rebuildIndexesLocked() const;
    void rebuildSymbolIndexLocked() const;
    MSSharedStyle addSharedStyleJson(const QString& name, const void* style, const QString& objectID,
                                     std::optional<bool> text);

    QList<std::shared_ptr<MSPage>> m_pages;
    QList<MSForeignSymbol> m_foreignSymbols;
    QStringList m_warnings;

    mutable QMutex m_indexMutex;
    mutable bool m_indexesValid = false;
    mutable bool m_symbolIndexValid = false;
    mutable QHash<QString, MSLayer*> m_layersByID;
    mutable QHash<QString, MSSymbolMaster*> m_localSymbols;

    friend class YLHostSketchReader;
};
