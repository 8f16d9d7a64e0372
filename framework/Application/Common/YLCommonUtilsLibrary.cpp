// Libraries, foreign symbols, files and images of YLCommonUtils.
#include "Application/Common/YLCommonUtils.h"

#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/YLBundle.h"

#include "app/AppController.h"
#include "app/MSAssetLibrary.h"
#include "app/MSAssetLibraryController.h"
#include "app/MSForeignObjectCollector.h"
#include "app/MSForeignSymbolProvider.h"
#include "app/MSSharedLayerStyleProvider.h"
#include "app/MSSharedTextStyleProvider.h"
#include "app/MSSwatchProvider.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostException.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>

using namespace Qt::StringLiterals;

namespace {

// Chooses the provider by an exact, case-sensitive type name and binds it to the document. An
// unknown type gives null, which the caller must test.
std::shared_ptr<MSForeignObjectProvider> providerFor(const QString& type, MSDocument* document)
{
    if (type == u"Symbol"_s)
        return std::make_shared<MSForeignSymbolProvider>(document);
    if (type == u"LayerStyle"_s)
        return std::make_shared<MSSharedLayerStyleProvider>(document);
    if (type == u"TextStyle"_s)
        return std::make_shared<MSSharedTextStyleProvider>(document);
    if (type == u"Swatch"_s)
        return std::make_shared<MSSwatchProvider>(document);
    return nullptr;
}

} // namespace

QList<MSAssetLibrary*> YLCommonUtils::getLocalAllLibraries()
{
    MSAssetLibraryController* libraries = AppController::sharedInstance()->librariesController();
    try {
        // Only a YLHostException leads to the shorter route below; other exceptions go on to the
        // caller.
        return libraries->libraries();
    } catch (const YLHostException&) {
        return libraries->appLibraries();
    }
}

// No value means an unknown type, a null library or no matching entry. A matching entry without
// references gives an empty list instead, so callers can tell the two apart.
std::optional<QList<MSShareableObjectReference>>
YLCommonUtils::getImportableReferencesForDocument(MSDocument* document, const MSAssetLibrary* library,
                                                  const QString& type)
{
    std::shared_ptr<MSForeignObjectProvider> provider = providerFor(type, document);
    if (!provider || !library)
        return std::nullopt;
    std::optional<QList<MSShareableObjectReference>> found;
    const QString libraryID = library->libraryID();
    const QString name = library->name();
    for (const MSForeignObjectCollectionEntry& entry : MSForeignObjectCollector(provider).buildCollectionWithFilter()) {
        // The last entry of the same library wins.
        if (entry.library && entry.library->libraryID() == libraryID && entry.library->name() == name)
            found = entry.objectRefs;
    }
    return found;
}

// Adds the masters of the document's foreign symbols to the document itself and reports them
// through the two outputs. Either output may be null; the document is changed all the same.
void YLCommonUtils::foreignSymbolsLocal(MSDocument* document, QStringList* foreignSymbolIDs,
                                        QHash<QString, YLForeignSymbolInfo>* foreignSymbolInfos)
{
    MSDocumentData* data = document ? document->documentData() : nullptr;
    if (!data)
        return;
    for (const MSForeignSymbol& foreign : data->foreignSymbols()) {
        const std::shared_ptr<MSSymbolMaster> master = foreign.symbolMaster();
        // A foreign symbol without a master is neither added nor reported.
        if (!master)
            continue;
        data->addSymbolMaster(master);
        const QString objectID = master->objectID();
        if (foreignSymbolIDs)
            foreignSymbolIDs->append(objectID);
        // The first entry for an ID keeps its library details, while the ID list above receives
        // one item per foreign symbol, repeats included.
        if (foreignSymbolInfos && !foreignSymbolInfos->contains(objectID))
            foreignSymbolInfos->insert(objectID, {objectID, foreign.libraryID(), foreign.sourceLibraryName()});
    }
}

std::optional<YLFileInfo> YLCommonUtils::getFileInfo(const QString& path)
{
    const QFileInfo info(path);
    // A missing path, or a link whose target is gone, gives no value rather than a size of 0.
    if (path.isEmpty() || !info.exists())
        return std::nullopt;
    return YLFileInfo{info.size(), info.lastModified().toLocalTime().toString(u"yyyy/MM/dd HH:mm:ss"_s)};
}

// Tries the named asset first, then the file for the current appearance, then the plain file. With
// a dark appearance, "export" leads to export_dark.tiff and then export.tiff. If nothing loads,
// the icon is null.
QIcon YLCommonUtils::loadImage(const QString& name)
{
    if (QIcon named = YLAssets::loadImage(name); !named.isNull())
        return named;
    QString folder = YLBundle::resourcesPath();
    // Without this return the slash added below would turn an empty folder into the root of the
    // file system.
    if (folder.isEmpty())
        return {};
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // The appearance is read at call time, so a file icon loaded before a switch has to be loaded
    // again.
    const QString variant = YLAppearance::instance()->isDark() ? u"_dark"_s : u"_light"_s;
    for (const QString& path : {folder + name + variant + u".tiff"_s, folder + name + u".tiff"_s}) {
        if (QIcon image = YLAssets::imageFromFile(path); !image.isNull())
            return image;
    }
    return {};
}
