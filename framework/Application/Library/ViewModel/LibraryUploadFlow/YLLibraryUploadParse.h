#pragma once

#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUplaodData.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadParam.h"

#include "app/MSAssetLibrary.h"
#include "app/MSShareableObjectReference.h"
#include "model/MSSharedStyle.h"
#include "model/MSSwatch.h"

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class MSDocument;
class MSStyle;
class MSSymbolMaster;

// The host's library-list entry of the document being uploaded, as the parse keeps it: its id and
// name, and the entry itself while the list still holds it (the lookup may have removed it).
struct YLLibraryEntry
{
    QString libraryID;
    QString name;
    QPointer<MSAssetLibrary> library;
};

// What the library entry offers the document, by type word ("Swatch", "TextStyle", "LayerStyle",
// "Symbol"), read from the host's library list on the main thread before the parse starts.
struct YLLibraryReferences
{
    QHash<QString, std::optional<QList<MSShareableObjectReference>>> found;
    // The host raised while listing that type.
    QHash<QString, QString> errors;

    // Main thread. An entry no longer listed is answered by a listed one of the same id and name.
    static YLLibraryReferences gather(MSDocument* document, const YLLibraryEntry& library);
};

// A value of the host outside its word table, or another reason to leave one shared object out.
class YLLibraryParseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Turns the shared objects of a library document (swatches, text styles, layer styles, symbols) into
// design-system resource records, keeping the variable names, descriptions and relations of the
// cloud resources of the same path. One parser serves one upload, on the upload's worker thread; the
// host's library list is read on the main thread.
class YLLibraryUploadParse
{
public:
    YLLibraryUploadParse(MSDocument* document, YLLibraryEntry library, YLLibraryReferences references = {});

    void setUploadParam(const YLLibraryUploadParam& param) { m_uploadParam = param; }
    const YLLibraryUploadParam& uploadParam() const { return m_uploadParam; }

    // The library's own importable objects of each kind, else the document's own lists. Swatches
    // give nothing at all on a host below 69.
    std::optional<QList<MSSwatch>> getSwatchReferences();
    std::optional<QList<MSSharedStyle>> getTextStyleReferences();
    std::optional<QList<MSSharedStyle>> getLayerStyleReferences();
    std::optional<QList<std::shared_ptr<MSSymbolMaster>>> getSymbolReferences();

    // Each keeps the host's order and leaves out an object whose parse fails (logged).
    QList<YLLibraryColorData> parseSwatchReferences(const std::optional<QList<MSSwatch>>& swatches,
                                                    const QJsonArray& cloud);
    QList<YLLibraryFontStyleData> parseFontStyleReferences(const std::optional<QList<MSSharedStyle>>& styles,
                                                           const QJsonArray& cloud);
    QList<YLLibraryLayerStyleData> parseLayerStyleReferences(const std::optional<QList<MSSharedStyle>>& styles,
                                                             const QJsonArray& cloud);
    QList<std::shared_ptr<YLLibraryComponentData>>
    parseSymbolReferences(const std::optional<QList<std::shared_ptr<MSSymbolMaster>>>& symbols,
                          const QJsonArray& cloud);

    // The pieces of a style. They raise YLLibraryParseError for a host number outside its table.
    QList<YLLibraryBorderStyleData> getLayerBorders(const MSStyle& style) const;
    QList<YLLibraryFillStyleData> getLayerFills(const MSStyle& style) const;
    // type: "inner" or "outside"; any other word gives none.
    QList<YLLibraryShadowStyleData> getLayerShadows(const MSStyle& style, const QString& type) const;
    YLLibraryBorderOptionsData getBorderOptions(const MSStyle& style) const;
    std::optional<YLLibraryBlur> getBlur(const MSStyle& style) const;

    // The component's file name: the document file's name, percent-decoded once more, without its
    // last seven characters; empty when there is no file, the decoding fails or the name is shorter.
    static QString componentFileName(MSDocument* document);

private:
    std::optional<QList<MSShareableObjectReference>> importableReferences(const QString& type);

    MSDocument* m_document;
    YLLibraryEntry m_library;
    YLLibraryReferences m_references;
    YLLibraryUploadParam m_uploadParam;
};
